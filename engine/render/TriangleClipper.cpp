// Sutherland–Hodgman clipping of textured triangles against convex polygons.
#include "engine/render/TriangleClipper.h"

#include <algorithm>

namespace ox {

namespace {

// Twice the signed area of the triangle a, b, p: positive when p lies to the left of a→b with y
// pointing up. For a = (0,0), b = (10,0), the point (3,2) gives 20 and (3,-2) gives -20.
float cross(Vec2 a, Vec2 b, Vec2 p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Adding 0.5 before the cast rounds to nearest: halfway from 0 to 255 is 127.5, which becomes 128.
uint8_t mix8(uint8_t a, uint8_t b, float t) {
  float v = a + (float(b) - float(a)) * t;
  return uint8_t(std::clamp(v + 0.5f, 0.0f, 255.0f));
}

Vertex lerp(const Vertex& a, const Vertex& b, float t) {
  Vertex v;
  v.pos = a.pos + (b.pos - a.pos) * t;
  v.uv = a.uv + (b.uv - a.uv) * t;
  v.color = {mix8(a.color.r, b.color.r, t), mix8(a.color.g, b.color.g, t),
             mix8(a.color.b, b.color.b, t), mix8(a.color.a, b.color.a, t)};
  return v;
}

}  // namespace

void TriangleClipper::push(const std::vector<std::vector<Vec2>>& polygons) {
  std::vector<Polygon> level;
  for (const auto& pts : polygons) {
    if (pts.size() < 3) continue;
    float area = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
      const Vec2 &a = pts[i], &b = pts[(i + 1) % pts.size()];
      area += a.x * b.y - b.x * a.y;
    }
    if (area == 0) continue;  // degenerate: covers nothing
    Polygon p;
    p.points = pts;
    // Every polygon is kept counter-clockwise, so that clip() can take cross() >= 0 as inside for
    // each edge. The points must form a convex outline; this is not checked.
    if (area < 0) std::reverse(p.points.begin(), p.points.end());
    p.lo = p.hi = p.points[0];
    for (Vec2 q : p.points) {
      p.lo = {std::min(p.lo.x, q.x), std::min(p.lo.y, q.y)};
      p.hi = {std::max(p.hi.x, q.x), std::max(p.hi.y, q.y)};
    }
    level.push_back(std::move(p));
  }
  levels_.push_back(std::move(level));  // an empty level clips everything away
}

void TriangleClipper::pop() {
  if (!levels_.empty()) levels_.pop_back();
}

// Appends to `out` without clearing it. The working buffers are members reused from call to call,
// so one clipper must not clip on two threads at once.
void TriangleClipper::clip(const Vertex* vertices, size_t count, std::vector<Vertex>& out) const {
  if (levels_.empty()) {
    out.insert(out.end(), vertices, vertices + count);
    return;
  }
  // Level by level: the triangles that survive one region are cut by the next.
  stage_.assign(vertices, vertices + count - count % 3);
  std::vector<Vertex> next;
  for (const auto& level : levels_) {
    next.clear();
    for (size_t t = 0; t + 2 < stage_.size(); t += 3) {
      const Vertex* tri = &stage_[t];
      Vec2 lo{std::min({tri[0].pos.x, tri[1].pos.x, tri[2].pos.x}),
              std::min({tri[0].pos.y, tri[1].pos.y, tri[2].pos.y})};
      Vec2 hi{std::max({tri[0].pos.x, tri[1].pos.x, tri[2].pos.x}),
              std::max({tri[0].pos.y, tri[1].pos.y, tri[2].pos.y})};
      // Each polygon adds its own piece of the triangle, which makes a level a union, while
      // passing the result on to the next level makes nested levels intersect.
      for (const Polygon& poly : level) {
        if (hi.x < poly.lo.x || lo.x > poly.hi.x || hi.y < poly.lo.y || lo.y > poly.hi.y) continue;
        const auto& pts = poly.points;
        bool inside = true;
        for (size_t i = 0; i < pts.size() && inside; ++i)
          for (int k = 0; k < 3; ++k)
            if (cross(pts[i], pts[(i + 1) % pts.size()], tri[k].pos) < 0) {
              inside = false;
              break;
            }
        // Copied untouched, so vertices shared by neighbouring triangles stay bit-equal, as
        // quadCorners() needs to pair them.
        if (inside) {
          next.insert(next.end(), tri, tri + 3);
          continue;
        }
        scratchA_.assign(tri, tri + 3);
        for (size_t i = 0; i < pts.size() && !scratchA_.empty(); ++i) {
          Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
          scratchB_.clear();
          for (size_t j = 0; j < scratchA_.size(); ++j) {
            const Vertex& p = scratchA_[j];
            const Vertex& q = scratchA_[(j + 1) % scratchA_.size()];
            float dp = cross(a, b, p.pos), dq = cross(a, b, q.pos);
            if (dp >= 0) scratchB_.push_back(p);
            // The ends lie on different sides, so dp - dq is never zero and t stays within 0..1:
            // dp = 6, dq = -2 gives 0.75.
            if ((dp >= 0) != (dq >= 0)) scratchB_.push_back(lerp(p, q, dp / (dp - dq)));
          }
          std::swap(scratchA_, scratchB_);
        }
        // The convex remainder is cut into a fan around its first vertex: five corners give three
        // triangles, fewer than three give none.
        for (size_t j = 1; j + 1 < scratchA_.size(); ++j) {
          next.push_back(scratchA_[0]);
          next.push_back(scratchA_[j]);
          next.push_back(scratchA_[j + 1]);
        }
      }
    }
    std::swap(stage_, next);
    if (stage_.empty()) break;
  }
  out.insert(out.end(), stage_.begin(), stage_.end());
}

}  // namespace ox
