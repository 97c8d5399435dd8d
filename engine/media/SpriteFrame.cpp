// Sprite frames.
#include "engine/media/SpriteFrame.h"

namespace ox {

// Describes which part of a texture page a picture occupies and how it was trimmed. The
// createWithTexture overloads fill in an unturned, untrimmed frame through create(), and
// texCoords() converts the stored pixels to texture coordinates.
SpriteFrame* SpriteFrame::create(Texture* texture, Rect rect, bool rotated, Vec2 offset,
                                 Size originalSize) {
  auto* f = new SpriteFrame();
  f->texture_ = texture;
  f->rect_ = rect;
  f->rotated_ = rotated;
  f->offset_ = offset;
  f->originalSize_ = originalSize;
  return autoreleased(f);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture) {
  // A null texture gives a frame of zero size.
  Size s = texture ? texture->getContentSize() : Size();
  return create(texture, Rect(0, 0, s.width, s.height), false, {}, s);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, Rect rect) {
  return create(texture, rect, false, {}, rect.size);
}

void SpriteFrame::texCoords(Vec2 out[4]) const {
  Texture* t = texture_.get();
  // Dividing by 1 stands in for a missing or zero-sized page.
  const float tw = t && t->width() ? float(t->width()) : 1,
              th = t && t->height() ? float(t->height()) : 1;
  const float px = rect_.origin.x, py = rect_.origin.y;
  const float w = rect_.size.width, h = rect_.size.height;
  if (!rotated_) {
    const float u0 = px / tw, u1 = (px + w) / tw, vt = py / th, vb = (py + h) / th;
    out[0] = {u0, vb};
    out[1] = {u1, vb};
    out[2] = {u1, vt};
    out[3] = {u0, vt};
  } else {
    // Width and height trade places: an upright 60x40 frame spans 40 pixels in u and 60 in v.
    const float u0 = px / tw, u1 = (px + h) / tw, vt = py / th, vb = (py + w) / th;
    out[0] = {u0, vt};
    out[1] = {u0, vb};
    out[2] = {u1, vb};
    out[3] = {u1, vt};
  }
}

}  // namespace ox
