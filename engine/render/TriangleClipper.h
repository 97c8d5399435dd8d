// Cuts triangles to a stack of clip regions (each a union of convex polygons) on the CPU, so that
// clipping is exact for any stencil transform and needs no stencil buffer.
#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace ox {

class TriangleClipper {
 public:
  // A region: the union of convex polygons (either winding). Nested regions intersect.
  void push(const std::vector<std::vector<Vec2>>& polygons);
  void pop();
  bool empty() const { return levels_.empty(); }
  size_t depth() const { return levels_.size(); }
  void clear() { levels_.clear(); }

  // Appends to `out` the parts of the triangles (`count` vertices) inside every region, as
  // triangles with their texture coordinates and colours interpolated. Overlapping polygons of
  // one region draw their common part twice.
  void clip(const Vertex* vertices, size_t count, std::vector<Vertex>& out) const;

 private:
  struct Polygon {
    std::vector<Vec2> points;  // counter-clockwise
    Vec2 lo, hi;               // bounding box
  };
  std::vector<std::vector<Polygon>> levels_;
  mutable std::vector<Vertex> scratchA_, scratchB_, stage_;
};

}  // namespace ox
