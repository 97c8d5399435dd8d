// Filled shapes, drawn as triangle fans in one batch.
#include "engine/media/DrawNode.h"

namespace ox {

// Keeps a list of coloured convex polygons and turns them into triangles when drawn. The draw
// calls only append to shapes_, which stays until clear(); draw() tints each shape, cuts it into a
// fan and sends all of them as one batch.
DrawNode* DrawNode::create() {
  return autoreleased(new DrawNode());
}

void DrawNode::drawSolidRect(Vec2 o, Vec2 d, Color4B color) {
  shapes_.push_back({{o, {d.x, o.y}, d, {o.x, d.y}}, color});
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, Color4B fill, float borderWidth,
                           Color4B borderColor) {
  if (points.size() < 3) return;
  // A fully transparent fill is not stored, so it is absent from shapes() too. Each border edge
  // becomes a shape of its own.
  if (fill.a > 0) shapes_.push_back({points, fill});
  if (borderWidth > 0)
    for (size_t i = 0; i < points.size(); ++i)
      drawSegment(points[i], points[(i + 1) % points.size()], borderWidth, borderColor);
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float width, Color4B color) {
  Vec2 d = to - from;
  float len = d.length();
  if (len <= 0 || width <= 0) return;
  // n is perpendicular to the segment and half the width long: from (0,0) to (10,0) with width 4
  // it is (0,2).
  Vec2 n = Vec2(-d.y, d.x) * (width / 2 / len);
  shapes_.push_back({{from - n, to - n, to + n, from + n}, color});
}

void DrawNode::draw(Renderer& r, const Affine& world) {
  scratch_.clear();
  for (const Shape& s : shapes_) {
    Color4B c = s.color;
    c.r = uint8_t(c.r * displayedColor_.r / 255);
    c.g = uint8_t(c.g * displayedColor_.g / 255);
    c.b = uint8_t(c.b * displayedColor_.b / 255);
    c.a = uint8_t(c.a * displayedOpacity_ / 255);
    if (c.a == 0) continue;
    Vec2 p0 = world.apply(s.points[0]);
    // A shape of 5 points gives 3 triangles, all sharing p0.
    for (size_t i = 1; i + 1 < s.points.size(); ++i) {
      scratch_.push_back({p0, {}, c});
      scratch_.push_back({world.apply(s.points[i]), {}, c});
      scratch_.push_back({world.apply(s.points[i + 1]), {}, c});
    }
  }
  if (!scratch_.empty()) r.drawTriangles(nullptr, blend_, scratch_.data(), scratch_.size());
}

}  // namespace ox
