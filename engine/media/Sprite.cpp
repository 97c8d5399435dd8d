// Sprites: creation, frames and textures, and the textured quad they draw.
#include "engine/media/Sprite.h"

#include <utility>

#include "engine/media/SpriteFrameCache.h"

namespace ox {

// Builds sprites and works out the quad they draw. Whatever the source, a picture ends up as a
// SpriteFrame passed to setSpriteFrame(SpriteFrame*), which keeps frame_ and the content size in
// step. getQuad() derives positions and texture coordinates from that frame afresh on each call,
// so flips and colour changes need no cached geometry updated. draw() takes that quad through the
// world transform as six vertices.
Sprite* Sprite::create() {
  auto* s = new Sprite();
  s->setAnchorPoint({0.5f, 0.5f});
  return autoreleased(s);
}

Sprite* Sprite::create(const std::string& file) {
  return createWithSpriteFrame(SpriteFrameCache::instance().frameForImage(file));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
  SpriteFrame* f = SpriteFrameCache::instance().findSpriteFrame(name);
  return f ? createWithSpriteFrame(f) : nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  if (!frame) return nullptr;
  Sprite* s = create();
  s->setSpriteFrame(frame);
  return s;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
  if (!texture) return nullptr;
  Sprite* s = create();
  s->setTexture(texture);
  return s;
}

Sprite* Sprite::createWithTexture(Texture* texture, Rect rect) {
  if (!texture) return nullptr;
  return createWithSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
  frame_ = frame;
  setContentSize(frame ? frame->getOriginalSize() : Size());
}

void Sprite::setSpriteFrame(const std::string& name) {
  // Acts only on a frame that was found, whereas passing a null frame to the other overload
  // empties the sprite and sets its size to zero.
  if (SpriteFrame* f = SpriteFrameCache::instance().findSpriteFrame(name)) setSpriteFrame(f);
}

void Sprite::setTexture(Texture* texture) {
  setSpriteFrame(texture ? SpriteFrame::createWithTexture(texture) : nullptr);
}

void Sprite::setTexture(const std::string& file) {
  if (SpriteFrame* f = SpriteFrameCache::instance().frameForImage(file)) setSpriteFrame(f);
}

void Sprite::setTextureRect(Rect rect) {
  if (Texture* t = getTexture()) setSpriteFrame(SpriteFrame::createWithTexture(t, rect));
}

std::array<Vertex, 4> Sprite::getQuad() const {
  std::array<Vertex, 4> q{};
  if (!frame_) return q;
  Rect r = frame_->getRect();
  Size o = frame_->getOriginalSize();
  Vec2 off = frame_->getOffset();
  float w = r.size.width, h = r.size.height;
  // Centres the trimmed picture in the original size, then shifts it: a 60x40 picture from a
  // 100x80 original with offset (5, -10) starts at (25, 10).
  float x0 = (o.width - w) / 2 + off.x, y0 = (o.height - h) / 2 + off.y;
  // Mirrors the trim margin within the original size: x0 = 25 above becomes 100 - 85 = 15. The
  // picture itself is mirrored further down by swapping texture coordinates.
  if (flipX_) x0 = o.width - (x0 + w);
  if (flipY_) y0 = o.height - (y0 + h);
  q[0].pos = {x0, y0};
  q[1].pos = {x0 + w, y0};
  q[2].pos = {x0 + w, y0 + h};
  q[3].pos = {x0, y0 + h};

  Texture* t = frame_->getTexture();
  float tw = t && t->width() ? float(t->width()) : 1,
        th = t && t->height() ? float(t->height()) : 1;
  float px = r.origin.x, py = r.origin.y;
  if (!frame_->isRotated()) {
    float u0 = px / tw, u1 = (px + w) / tw, vt = py / th, vb = (py + h) / th;
    q[0].uv = {u0, vb};
    q[1].uv = {u1, vb};
    q[2].uv = {u1, vt};
    q[3].uv = {u0, vt};
  } else {  // stored turned clockwise: the frame's lower-left is the region's top-left
    // The stored region has its sides exchanged, so u spans h and v spans w: an upright 60x40
    // frame covers 40 across and 60 down on the page.
    float u0 = px / tw, u1 = (px + h) / tw, vt = py / th, vb = (py + w) / th;
    q[0].uv = {u0, vt};
    q[1].uv = {u0, vb};
    q[2].uv = {u1, vb};
    q[3].uv = {u1, vt};
  }
  if (flipX_) {
    // Works for turned frames too, since the coordinates are already listed by upright corner.
    std::swap(q[0].uv, q[1].uv);
    std::swap(q[2].uv, q[3].uv);
  }
  if (flipY_) {
    std::swap(q[0].uv, q[3].uv);
    std::swap(q[1].uv, q[2].uv);
  }
  Color4B c{displayedColor_.r, displayedColor_.g, displayedColor_.b, displayedOpacity_};
  for (auto& v : q) v.color = c;
  return q;
}

void appendQuad(const std::array<Vertex, 4>& q, const Affine& world, Vertex* out) {
  // Writes from out[0] on, so the caller must provide room for six vertices.
  static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) {
    out[i] = q[size_t(kOrder[i])];
    out[i].pos = world.apply(out[i].pos);
  }
}

void Sprite::draw(Renderer& r, const Affine& world) {
  if (!frame_ || displayedOpacity_ == 0) return;
  Vertex v[6];
  appendQuad(getQuad(), world, v);
  r.drawTriangles(frame_->getTexture(), blend_, v, 6);
}

}  // namespace ox
