// A node of flat-coloured filled shapes: rectangles and convex polygons (stencils, bars, debug).
#pragma once

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace ox {

class DrawNode : public Node {
 public:
  struct Shape {
    std::vector<Vec2> points;  // a convex polygon in node space
    Color4B color;
  };

  static DrawNode* create();

  // The rectangle between two corners.
  void drawSolidRect(Vec2 origin, Vec2 destination, Color4B color);
  // A filled convex polygon; a border of `borderWidth` around it when that is above 0.
  void drawPolygon(const std::vector<Vec2>& points, Color4B fill, float borderWidth = 0,
                   Color4B borderColor = {});
  void drawSolidPoly(const std::vector<Vec2>& points, Color4B color) { drawPolygon(points, color); }
  void drawTriangle(Vec2 a, Vec2 b, Vec2 c, Color4B color) { drawPolygon({a, b, c}, color); }
  // A segment as a band `width` wide.
  void drawSegment(Vec2 from, Vec2 to, float width, Color4B color);
  void clear() { shapes_.clear(); }

  const std::vector<Shape>& shapes() const { return shapes_; }
  void setBlendMode(BlendMode mode) { blend_ = mode; }
  BlendMode getBlendMode() const { return blend_; }
  void draw(Renderer& r, const Affine& world) override;

 protected:
  DrawNode() = default;
  std::vector<Shape> shapes_;
  BlendMode blend_ = BlendMode::Normal;
  std::vector<Vertex> scratch_;
};

}  // namespace ox
