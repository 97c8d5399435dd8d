// CPU clipping of triangles: inside, outside, cut edges with interpolation, nesting.
#include "engine/render/TriangleClipper.h"

#include <gtest/gtest.h>

namespace {

using ox::Vec2;
using ox::Vertex;

// Takes the absolute value of each triangle's cross product, so winding does not matter and both
// orders add up alike. Overlapping triangles count twice, and an empty list gives 0.
float area(const std::vector<Vertex>& v) {
  float sum = 0;
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    Vec2 a = v[i].pos, b = v[i + 1].pos, c = v[i + 2].pos;
    sum += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  return sum;
}

// The corner order matters to callers: indices 0 and 3 are (x0, y0) and index 5 is (x0, y1), which
// together make the left edge. v falls from 1 to 0 as y rises.
std::vector<Vertex> square(float x0, float y0, float x1, float y1) {
  ox::Color4B c{255, 255, 255, 255};
  Vertex a{{x0, y0}, {0, 1}, c}, b{{x1, y0}, {1, 1}, c}, d{{x1, y1}, {1, 0}, c},
      e{{x0, y1}, {0, 0}, c};
  return {a, b, d, a, d, e};
}

std::vector<Vec2> rect(float x0, float y0, float x1, float y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

TEST(TriangleClipper, KeepsCutsAndDropsByArea) {
  struct Case {
    const char* name;
    // One push per outer entry. Polygons within a level add up (2 × 10 + 2 × 10 = 40), while
    // levels intersect (x from 4 to 6 leaves 20). No level at all keeps everything, but a level
    // without polygons keeps nothing.
    std::vector<std::vector<std::vector<Vec2>>> levels;
    float area;
  } cases[] = {
      {"no clip", {}, 100},
      {"covering", {{rect(-5, -5, 20, 20)}}, 100},
      {"half", {{rect(5, -5, 20, 20)}}, 50},
      {"clockwise polygon", {{{{5, 20}, {20, 20}, {20, -5}, {5, -5}}}}, 50},
      {"outside", {{rect(30, 30, 40, 40)}}, 0},
      {"diamond", {{{{5, 0}, {10, 5}, {5, 10}, {0, 5}}}}, 50},
      {"union of two", {{rect(0, 0, 2, 10), rect(8, 0, 10, 10)}}, 40},
      {"nested intersect", {{rect(0, 0, 6, 10)}, {rect(4, 0, 10, 10)}}, 20},
      {"empty region", {{}}, 0},
      {"degenerate polygon", {{{{0, 0}, {10, 10}, {20, 20}}}}, 0},
  };
  for (const auto& c : cases) {
    ox::TriangleClipper clipper;
    for (const auto& level : c.levels) clipper.push(level);
    auto tri = square(0, 0, 10, 10);
    std::vector<Vertex> out;
    clipper.clip(tri.data(), tri.size(), out);
    EXPECT_NEAR(area(out), c.area, 1e-3) << c.name;
    EXPECT_EQ(out.size() % 3, 0u) << c.name;
  }
}

TEST(TriangleClipper, InterpolatesTextureCoordinatesAndColourOnTheCut) {
  ox::TriangleClipper clipper;
  clipper.push({rect(5, -1, 11, 11)});
  auto tri = square(0, 0, 10, 10);
  tri[0].color = tri[3].color = {0, 0, 0, 0};  // the left edge transparent
  tri[5].color = {0, 0, 0, 0};
  std::vector<Vertex> out;
  clipper.clip(tri.data(), tri.size(), out);
  ASSERT_FALSE(out.empty());
  for (const Vertex& v : out) {
    EXPECT_GE(v.pos.x, 5 - 1e-4);
    EXPECT_NEAR(v.uv.x, v.pos.x / 10, 1e-4);
    EXPECT_NEAR(v.uv.y, 1 - v.pos.y / 10, 1e-4);
    // Alpha runs from 0 at x = 0 to 255 at x = 10, so the cut halfway gives 127.5; the tolerance
    // allows either rounding.
    if (std::abs(v.pos.x - 5) < 1e-4) {
      EXPECT_NEAR(v.color.a, 128, 1);
    }
  }
  clipper.pop();
  EXPECT_TRUE(clipper.empty());
}

}  // namespace
