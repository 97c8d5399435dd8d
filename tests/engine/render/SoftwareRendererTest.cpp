// The CPU rasterizer to the bit: exact 8-bit blending, texels shown as they are, quads and
// neighbours whose shared edges blend once, frame edges, and vector rows equal to scalar rows.
#include "engine/render/SoftwareRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/base/Ref.h"
#include "engine/media/Texture.h"
#include "engine/render/RasterSpans.h"

namespace {

using ox::BlendMode;
using ox::Color4B;
using ox::Vertex;

// round(a × b / 255), the rounding every blend uses.
int mul(int a, int b) {
  return int(std::lround(double(a) * double(b) / 255.0));
}

std::string str(Color4B c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a);
}

class SoftwareRendererTest : public ::testing::Test {
 protected:
  void TearDown() override { ox::AutoreleasePool::instance().drain(); }

  // A w × h rectangle turned by `turn` radians about its centre (pixel units, y down), as the
  // two triangles a sprite sends; texture coordinates u0..u1, v0..v1.
  static std::vector<Vertex> quad(float cx, float cy, float w, float h, float turn, Color4B c,
                                  float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
    float cs = std::cos(turn), sn = std::sin(turn);
    auto at = [&](float x, float y) {
      return ox::Vec2{cx + x * cs - y * sn, cy + x * sn + y * cs};
    };
    Vertex tl{at(-w / 2, -h / 2), {u0, v0}, c}, bl{at(-w / 2, h / 2), {u0, v1}, c},
        br{at(w / 2, h / 2), {u1, v1}, c}, tr{at(w / 2, -h / 2), {u1, v0}, c};
    return {tl, bl, br, tl, br, tr};
  }
  static ox::Texture* pattern(int w, int h, bool smooth, uint8_t alpha = 255) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int i = 0; i < w * h; ++i) {
      px[size_t(i) * 4 + 0] = uint8_t(17 * i + 3);
      px[size_t(i) * 4 + 1] = uint8_t(255 - 29 * i);
      px[size_t(i) * 4 + 2] = uint8_t(90 + 41 * i);
      px[size_t(i) * 4 + 3] = alpha;
    }
    ox::Texture* t = ox::Texture::create(w, h, std::move(px));
    t->setSmooth(smooth);
    return t;
  }
  void draw(ox::SoftwareRenderer& r, ox::Texture* t, BlendMode b, const std::vector<Vertex>& v) {
    r.drawTriangles(t, b, v.data(), v.size());
  }
};

TEST_F(SoftwareRendererTest, BlendingRoundsExactly) {
  struct Case {
    const char* name;
    bool textured;
    Color4B texel, tint, under;
    BlendMode blend;
  } cases[] = {
      {"flat half over colour",
       false,
       {},
       {200, 100, 50, 128},
       {10, 20, 30, 255},
       BlendMode::Normal},
      {"flat opaque", false, {}, {200, 100, 50, 255}, {10, 20, 30, 255}, BlendMode::Normal},
      {"tinted texel",
       true,
       {90, 180, 250, 255},
       {255, 128, 64, 255},
       {0, 0, 0, 255},
       BlendMode::Normal},
      {"texel alpha times opacity",
       true,
       {90, 180, 250, 77},
       {255, 255, 255, 201},
       {250, 5, 128, 255},
       BlendMode::Normal},
      {"additive",
       true,
       {90, 180, 250, 200},
       {255, 200, 80, 150},
       {30, 20, 10, 255},
       BlendMode::Additive},
      {"additive saturates",
       false,
       {},
       {250, 240, 230, 255},
       {30, 100, 200, 255},
       BlendMode::Additive},
      {"transparent texel",
       true,
       {90, 180, 250, 0},
       {255, 255, 255, 255},
       {1, 2, 3, 255},
       BlendMode::Additive},
  };
  for (bool smooth : {false, true})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (smooth ? " smooth" : " nearest"));
      ox::SoftwareRenderer r(16, 16);
      r.beginFrame(c.under);
      ox::Texture* t = c.textured ? ox::Texture::createSolid(4, 4, c.texel) : nullptr;
      if (t) t->setSmooth(smooth);
      draw(r, t, c.blend, quad(8, 8, 12, 12, 0, c.tint));
      Color4B s = c.texel;
      if (!c.textured) s = {255, 255, 255, 255};
      int sr = mul(c.tint.r, s.r), sg = mul(c.tint.g, s.g), sb = mul(c.tint.b, s.b),
          sa = mul(c.tint.a, s.a);
      Color4B u = c.under, want;
      if (c.blend == BlendMode::Additive)
        want = {uint8_t(std::min(255, u.r + mul(sr, sa))),
                uint8_t(std::min(255, u.g + mul(sg, sa))),
                uint8_t(std::min(255, u.b + mul(sb, sa))), u.a};
      else
        want = {uint8_t(mul(sr, sa) + mul(u.r, 255 - sa)),
                uint8_t(mul(sg, sa) + mul(u.g, 255 - sa)),
                uint8_t(mul(sb, sa) + mul(u.b, 255 - sa)), uint8_t(sa + mul(u.a, 255 - sa))};
      for (int y = 2; y < 14; ++y)
        for (int x = 2; x < 14; ++x) ASSERT_EQ(str(r.pixelAt(x, y)), str(want)) << x << "," << y;
      EXPECT_EQ(str(r.pixelAt(1, 8)), str(u)) << "outside";
      EXPECT_EQ(str(r.pixelAt(14, 8)), str(u)) << "outside";
    }
}

TEST_F(SoftwareRendererTest, TexelsAtScaleOneAndWholeScalesShowUnchanged) {
  struct Case {
    const char* name;
    bool smooth, flip;
    float scale, turn;
    uint8_t alpha;
  } cases[] = {
      {"nearest opaque", false, false, 1, 0, 255},
      {"nearest opaque doubled", false, false, 2, 0, 255},
      {"nearest opaque flipped", false, true, 1, 0, 255},
      {"nearest opaque quarter turn", false, false, 1, float(M_PI / 2), 255},
      {"nearest translucent", false, false, 1, 0, 180},
      {"smooth on texel centres", true, false, 1, 0, 255},
      {"smooth flipped", true, true, 1, 0, 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ox::Texture* t = pattern(7, 5, c.smooth, c.alpha);
    ox::SoftwareRenderer r(40, 40);
    r.beginFrame({0, 0, 0, 255});
    // Corners on whole pixels: no pixel centre lies on a texel's edge.
    float w = 7 * c.scale, h = 5 * c.scale;
    float cx = std::fmod(w, 2.0f) == 1 ? 20.5f : 20, cy = std::fmod(h, 2.0f) == 1 ? 20.5f : 20;
    draw(r, t, BlendMode::Normal,
         quad(cx, cy, w, h, c.turn, {255, 255, 255, 255}, c.flip ? 1 : 0, 0, c.flip ? 0 : 1, 1));
    for (int ty = 0; ty < 5; ++ty)
      for (int tx = 0; tx < 7; ++tx) {
        // Where texel (tx, ty) lands: the frame of the turned, scaled, flipped sprite.
        float lx = (float(c.flip ? 6 - tx : tx) + 0.5f) * c.scale - w / 2;
        float ly = (float(ty) + 0.5f) * c.scale - h / 2;
        float cs = std::cos(c.turn), sn = std::sin(c.turn);
        int px = int(std::floor(cx + lx * cs - ly * sn)),
            py = int(std::floor(cy + lx * sn + ly * cs));
        Color4B want = t->pixelAt(tx, ty);
        if (c.alpha != 255)
          want = {uint8_t(mul(want.r, c.alpha)), uint8_t(mul(want.g, c.alpha)),
                  uint8_t(mul(want.b, c.alpha)), 255};
        ASSERT_EQ(str(r.pixelAt(px, py)), str(want)) << "texel " << tx << "," << ty;
      }
  }
}

TEST_F(SoftwareRendererTest, SmoothingMixesNeighboursButNeverReadsPastItsRectangle) {
  // A 4 × 1 sheet: red, green | blue, white. The left cell drawn 4 times wider.
  std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  ox::Texture* t = ox::Texture::create(4, 1, std::move(px));
  ox::SoftwareRenderer r(8, 4);
  r.beginFrame({0, 0, 0, 255});
  draw(r, t, BlendMode::Normal, quad(4, 2, 8, 4, 0, {255, 255, 255, 255}, 0, 0, 0.5f, 1));
  // Pixel x samples u = (x + 0.5) / 4 texels, mixed from u - 0.5 and clamped to 0..1.
  for (int x = 0; x < 8; ++x) {
    float fu = std::clamp((float(x) + 0.5f) / 4 - 0.5f, 0.0f, 1.0f);
    int w = int(fu * 256);
    Color4B want{uint8_t((255 * (256 - w)) >> 8), uint8_t((255 * w) >> 8), 0, 255};
    EXPECT_EQ(str(r.pixelAt(x, 1)), str(want)) << x;
    EXPECT_EQ(r.pixelAt(x, 1).b, 0) << "blue of the next cell bled in at " << x;
  }
}

TEST_F(SoftwareRendererTest, SharedEdgesBlendOnceAndTheFrameEdgeCuts) {
  // Additive quads whose diagonals and shared sides run through pixel centres: a pixel blended
  // twice or missed shows. Pixels clearly inside must be lit once, clearly outside not at all.
  struct Shape {
    float cx, cy, w, h, turn;
  };
  struct Case {
    const char* name;
    std::vector<Shape> shapes;
    int lit;  // pixels drawn, when known exactly
  } cases[] = {
      {"diagonal through centres", {{20, 20, 16, 16, 0}}, 256},
      {"scaled like a blocker", {{20.5f, 19.5f, 25.6f, 25.6f, 0}}, -1},
      {"side by side on half pixels",
       {{10.25f, 20, 10.5f, 14, 0}, {20.75f, 20, 10.5f, 14, 0}},
       21 * 14},
      {"stacked", {{20, 10.5f, 20, 9, 0}, {20, 19.5f, 20, 9, 0}}, 20 * 18},
      {"eighth turn", {{20, 20, 20, 20, float(M_PI / 4)}}, -1},
      {"particle-like turn", {{17.3f, 21.1f, 9.6f, 9.6f, 2.3f}}, -1},
      {"over every frame edge", {{20, 20, 60, 60, 0.3f}}, 40 * 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ox::SoftwareRenderer r(40, 40);
    r.beginFrame({0, 0, 0, 255});
    for (const Shape& q : c.shapes)
      draw(r, nullptr, BlendMode::Additive,
           quad(q.cx, q.cy, q.w, q.h, q.turn, {100, 100, 100, 255}));
    int lit = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        uint8_t v = r.pixelAt(x, y).r;
        ASSERT_TRUE(v == 0 || v == 100) << "pixel " << x << "," << y << " = " << int(v);
        lit += v == 100;
        bool in = false, out = true;
        for (const Shape& q : c.shapes) {
          float dx = float(x) + 0.5f - q.cx, dy = float(y) + 0.5f - q.cy;
          float lx = dx * std::cos(q.turn) + dy * std::sin(q.turn);
          float ly = -dx * std::sin(q.turn) + dy * std::cos(q.turn);
          float ex = std::abs(lx) - q.w / 2, ey = std::abs(ly) - q.h / 2;
          in = in || (ex < -1e-3f && ey < -1e-3f);
          out = out && (ex > 1e-3f || ey > 1e-3f);
        }
        if (in) {
          EXPECT_EQ(v, 100) << "hole at " << x << "," << y;
        }
        if (out) {
          EXPECT_EQ(v, 0) << "spill at " << x << "," << y;
        }
      }
    if (c.lit >= 0) {
      EXPECT_EQ(lit, c.lit);
    }
  }
}

// Every vector loop this processor runs (two and four pixels a step) against the scalar loop:
// small textures whose rows clamp at every edge, larger ones whose rows run long inside them,
// steps of either sign, rows turned a quarter (no step in u) or steep, rectangles reaching past the
// texture, rows on texel centres, and additive rows over pixels partly white already.
TEST_F(SoftwareRendererTest, VectorRowsMatchScalarRowsBitForBit) {
  std::vector<ox::SpanIsa> isas{ox::SpanIsa::Sse2};
  if (ox::bestSpanIsa() == ox::SpanIsa::Avx2) isas.push_back(ox::SpanIsa::Avx2);
  std::mt19937 rng(7);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 2000; ++round) {
    const bool large = pick(0, 2) == 0;
    int tw = pick(1, large ? 40 : 9), th = pick(1, large ? 40 : 9);
    std::vector<uint8_t> tex(size_t(tw) * size_t(th) * 4);
    for (uint8_t& b : tex) b = uint8_t(pick(0, 3) == 0 ? 0 : pick(0, 3) == 0 ? 255 : pick(0, 255));
    ox::SpanSetup s;
    // Some textures let no light through: rows may then skip blending.
    if (pick(0, 2) == 0) {
      for (size_t i = 3; i < tex.size(); i += 4) tex[i] = 255;
      s.opaque = true;
    } else if (pick(0, 1) == 0) {  // a sprite: opaque but for a few clear texels
      for (size_t i = 3; i < tex.size(); i += 4) tex[i] = pick(0, 7) == 0 ? 0 : 255;
    }
    s.texels = tex.data();
    s.tw = tw;
    s.th = th;
    const int64_t one = int64_t(1) << 32;
    s.du = int64_t(pick(-3 * 65536, 3 * 65536)) << 16;
    s.dv = pick(0, 1) ? 0 : int64_t(pick(-65536, 65536)) << 16;
    if (pick(0, 5) == 0) s.du = 0;                              // turned a quarter
    if (pick(0, 19) == 0) s.du = int64_t(pick(-40, 40)) << 32;  // steep, as a degenerate triangle
    s.uLo = int64_t(pick(0, tw - 1)) * one;
    s.uHi = std::max(s.uLo, int64_t(pick(0, tw)) * one - one);
    s.vLo = int64_t(pick(0, th - 1)) * one;
    s.vHi = std::max(s.vLo, int64_t(pick(0, th)) * one - one);
    if (pick(0, 9) == 0) s.uHi += int64_t(pick(1, 2)) * one;  // texture coordinates past 1
    if (pick(0, 9) == 0) s.vHi += int64_t(pick(1, 2)) * one;
    bool tint = pick(0, 1), additive = pick(0, 1), smooth = pick(0, 2) != 0;
    const bool textured = pick(0, 4) != 0;  // else a flat colour
    if (tint) {
      s.r = uint32_t(pick(0, 255));
      s.g = uint32_t(pick(0, 255));
      s.b = uint32_t(pick(0, 255));
      s.a = uint32_t(pick(1, 255));
    }
    int64_t u = int64_t(pick(-2 * 65536, (tw + 2) * 65536)) << 16;
    int64_t v = int64_t(pick(-2 * 65536, (th + 2) * 65536)) << 16;
    if (pick(0, 3) == 0) u = (u & ~(one - 1)) + one / 2, s.du = s.du & ~(one - 1);  // centres
    if (pick(0, 3) == 0) {  // unscaled along a texel row, centres on texels or not
      s.du = one, s.dv = 0;
      if (pick(0, 1)) u = (u & ~(one - 1)) + one / 2, v = (v & ~(one - 1)) + one / 2;
    }
    int n = pick(1, large ? 48 : 20);
    std::vector<uint8_t> row(size_t(n) * 4 + 8);
    for (uint8_t& b : row) b = uint8_t(pick(0, 255));
    if (pick(0, 2) == 0)  // white already in places: light added there changes nothing
      for (size_t i = 0; i + 4 <= row.size(); i += 4)
        if (pick(0, 2) != 0) row[i] = row[i + 1] = row[i + 2] = 255;
    std::vector<uint8_t> scalar = row;
    ox::pickScalarSpan(textured, smooth, tint, additive, false)(s, scalar.data() + 4, 0, n - 1,
                                                                0.5f, u, v);
    for (ox::SpanIsa isa : isas) {
      std::vector<uint8_t> vec = row;
      ox::pickSpan(textured, smooth, tint, additive, false, isa)(s, vec.data() + 4, 0, n - 1, 0.5f,
                                                                 u, v);
      ASSERT_EQ(vec, scalar) << "round " << round << " isa " << int(isa) << " tint " << tint
                             << " additive " << additive << " smooth " << smooth << " textured "
                             << textured;
    }
  }
}

}  // namespace

// Rows shared out between threads: the frame must be the very frame one thread draws, whatever
// falls on the band edges (quads, triangles, both blends, smoothed and crisp textures).
TEST_F(SoftwareRendererTest, ThreadsDrawTheFrameOneThreadDraws) {
  std::mt19937 rng(11);
  auto pick = [&](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
  };
  ox::Texture* smooth = pattern(7, 5, true, 200);
  ox::Texture* crisp = pattern(4, 4, false);
  std::vector<std::pair<ox::Texture*, std::vector<Vertex>>> scene;
  for (int i = 0; i < 60; ++i) {
    Color4B c{uint8_t(pick(0, 255)), uint8_t(pick(0, 255)), uint8_t(pick(0, 255)),
              uint8_t(pick(40, 255))};
    ox::Texture* t = i % 3 == 0 ? nullptr : i % 3 == 1 ? smooth : crisp;
    std::vector<Vertex> v =
        quad(pick(-5, 45), pick(-5, 70), pick(2, 30), pick(2, 30), pick(0, 3), c);
    if (i % 4 == 0) v.resize(3);  // a lone triangle
    scene.emplace_back(t, std::move(v));
  }
  for (float scale : {1.0f, 2.5f}) {
    SCOPED_TRACE(scale);
    std::vector<uint8_t> frames[2];
    for (int threads : {1, 3}) {
      ox::SoftwareRenderer r(int(40 * scale), int(64 * scale));
      r.setThreads(threads);
      r.setViewTransform({scale, 0, 0, scale, 0, 0});
      r.beginFrame({10, 20, 30, 255});
      for (size_t i = 0; i < scene.size(); ++i)
        draw(r, scene[i].first, i % 2 ? BlendMode::Additive : BlendMode::Normal, scene[i].second);
      r.endFrame();
      frames[threads == 1 ? 0 : 1] = r.pixels();
    }
    EXPECT_TRUE(frames[0] == frames[1]);
  }
}

// A screen larger than the design size is drawn at design size and scaled up once: an image that
// fills the view fills every pixel of the screen (no row or column of the clear colour at an edge,
// also when the view's height is not a whole number of design units), and shows as it would.
TEST_F(SoftwareRendererTest, LargerScreensAreDrawnAtDesignSizeAndScaledUpOnce) {
  struct Case {
    int w, h;        // screen
    float visibleH;  // design units shown up the screen (480 across)
  } cases[] = {{1080, 1920, 1920.0f / 2.25f}, {768, 1024, 640}, {960, 1600, 800}, {480, 800, 800}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    ox::SoftwareRenderer r(c.w, c.h);
    r.setViewTransform(ox::viewTransformFor({480, c.visibleH}, {float(c.w), float(c.h)}));
    r.beginFrame({0, 0, 0, 255});
    EXPECT_EQ(r.drawnWidth(), c.w > 480 ? 480 : c.w);
    // An opaque picture over exactly the view, in two halves of different colours so that the seam
    // shows where the scaling puts it.
    const Color4B left{200, 40, 90, 255}, right{30, 180, 60, 255};
    draw(r, nullptr, BlendMode::Normal, quad(120, c.visibleH / 2, 240, c.visibleH, 0, left));
    draw(r, nullptr, BlendMode::Normal, quad(360, c.visibleH / 2, 240, c.visibleH, 0, right));
    r.endFrame();
    const float s = float(c.w) / 480;
    const std::vector<uint8_t>& px = r.pixels();
    int wrong = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w && wrong < 5; ++x) {
        const uint8_t* p = &px[(size_t(y) * size_t(c.w) + size_t(x)) * 4];
        const float seam = (float(x) + 0.5f) / s - 240;  // design units right of the seam
        const Color4B& want = seam < 0 ? left : right;
        const bool mixed = std::abs(seam) <= 1;  // mixed there, never darker than both
        const bool ok = p[3] == 255 && (mixed ? p[0] >= 30 && p[1] >= 40
                                              : p[0] == want.r && p[1] == want.g && p[2] == want.b);
        if (!ok) {
          ADD_FAILURE() << x << "," << y << " = " << str({p[0], p[1], p[2], p[3]});
          ++wrong;
        }
      }
  }
}
