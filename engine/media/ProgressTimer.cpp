// Bar progress: the sprite's quad cut to the uncovered fraction, texture coordinates following.
#include "engine/media/ProgressTimer.h"

#include <algorithm>

namespace ox {

// Draws a rectangle cut out of a sprite's quad in place of the sprite itself. The setters clamp
// and store the midpoint, change rate and percentage, and draw turns them into fractions through
// visibleFraction when it runs, so they can be set in any order. The sprite is held by reference
// and supplies the quad, texture, blend mode and its own tint.
ProgressTimer* ProgressTimer::create(Sprite* sprite) {
  auto* p = new ProgressTimer();
  p->setAnchorPoint({0.5f, 0.5f});
  p->setSprite(sprite);
  return autoreleased(p);
}

void ProgressTimer::setSprite(Sprite* sprite) {
  sprite_ = sprite;
  // The size is taken at this moment and draw scales the fractions by it; a null sprite leaves an
  // empty size.
  setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setMidpoint(Vec2 m) {
  midpoint_ = {std::clamp(m.x, 0.0f, 1.0f), std::clamp(m.y, 0.0f, 1.0f)};
}

void ProgressTimer::setBarChangeRate(Vec2 r) {
  rate_ = {std::clamp(r.x, 0.0f, 1.0f), std::clamp(r.y, 0.0f, 1.0f)};
}

void ProgressTimer::setPercentage(float p) {
  percentage_ = std::clamp(p, 0.0f, 100.0f);
}

Rect ProgressTimer::visibleFraction() const {
  float a = percentage_ / 100;
  auto axis = [a](float mid, float rate, float& lo, float& hi) {
    float f = 1 - rate * (1 - a);  // the uncovered share of this axis
    // The span is f wide wherever the midpoint lies: at 50% with rate 1 and midpoint 0.25 it runs
    // from 0.125 to 0.625. Rate 0 gives f = 1, the whole axis.
    lo = mid * (1 - f);
    hi = mid + (1 - mid) * f;
  };
  float x0, x1, y0, y1;
  axis(midpoint_.x, rate_.x, x0, x1);
  axis(midpoint_.y, rate_.y, y0, y1);
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

void ProgressTimer::draw(Renderer& r, const Affine& world) {
  if (!sprite_ || !sprite_->getSpriteFrame() || displayedOpacity_ == 0) return;
  Rect f = visibleFraction();
  if (f.size.width <= 0 || f.size.height <= 0) return;
  // The sprite's quad spans its content; the uncovered rectangle is cut from it, the texture
  // coordinates interpolated across the quad (turned frames included).
  auto q = sprite_->getQuad();
  Size cs = getContentSize();
  Vec2 lo = q[0].pos, hi = q[2].pos;
  // The quad may be smaller than the content: with content 100 wide, a quad from 20 to 80 and
  // fractions 0 to 0.5, the cut runs from 20 to 50.
  float cx0 = std::max(lo.x, f.minX() * cs.width), cx1 = std::min(hi.x, f.maxX() * cs.width);
  float cy0 = std::max(lo.y, f.minY() * cs.height), cy1 = std::min(hi.y, f.maxY() * cs.height);
  if (cx1 <= cx0 || cy1 <= cy0) return;
  auto uvAt = [&](float x, float y) {
    float s = hi.x > lo.x ? (x - lo.x) / (hi.x - lo.x) : 0;
    float t = hi.y > lo.y ? (y - lo.y) / (hi.y - lo.y) : 0;
    Vec2 bottom = q[0].uv + (q[1].uv - q[0].uv) * s;
    Vec2 top = q[3].uv + (q[2].uv - q[3].uv) * s;
    return bottom + (top - bottom) * t;
  };
  // Both tints are 0-255 factors, so dividing by 255 keeps the product in range: 128 with 128
  // gives 64.
  Color4B c{uint8_t(displayedColor_.r * sprite_->getDisplayedColor().r / 255),
            uint8_t(displayedColor_.g * sprite_->getDisplayedColor().g / 255),
            uint8_t(displayedColor_.b * sprite_->getDisplayedColor().b / 255),
            uint8_t(displayedOpacity_ * sprite_->getDisplayedOpacity() / 255)};
  std::array<Vertex, 4> cut{
      Vertex{{cx0, cy0}, uvAt(cx0, cy0), c}, Vertex{{cx1, cy0}, uvAt(cx1, cy0), c},
      Vertex{{cx1, cy1}, uvAt(cx1, cy1), c}, Vertex{{cx0, cy1}, uvAt(cx0, cy1), c}};
  Vertex v[6];
  appendQuad(cut, world, v);
  r.drawTriangles(sprite_->getTexture(), sprite_->getBlendMode(), v, 6);
}

}  // namespace ox
