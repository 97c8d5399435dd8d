// Sprite frames.
#include "engine/media/SpriteFrame.h"

namespace ox {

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
  Size s = texture ? texture->getContentSize() : Size();
  return create(texture, Rect(0, 0, s.width, s.height), false, {}, s);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, Rect rect) {
  return create(texture, rect, false, {}, rect.size);
}

}  // namespace ox
