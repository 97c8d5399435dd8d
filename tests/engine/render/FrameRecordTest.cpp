// A recorded frame replays into the same picture as drawing it directly, and its hash changes
// with everything that changes what the frame shows, and only with that.
#include "engine/render/FrameRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/base/Ref.h"
#include "engine/media/Texture.h"
#include "engine/render/SoftwareRenderer.h"

namespace {

using ox::BlendMode;
using ox::Vertex;

// Checks that a FrameRecord replays into the pixels that direct drawing gives, that its hash
// follows what is shown, and that changedArea encloses the pixels in which two frames differ.
// Frame describes one small scene, and its fields are what a test may vary; drawOn issues the
// calls, which record and draw pass on to a FrameRecord or a Renderer. The tests change a fresh
// Frame and compare it with the unchanged one. Each quad is two triangles that share the diagonal
// from tl to br.
std::vector<Vertex> quad(float x, float y, float size, ox::Color4B c) {
  Vertex tl{{x, y}, {0, 0}, c}, bl{{x, y + size}, {0, 1}, c}, br{{x + size, y + size}, {1, 1}, c},
      tr{{x + size, y}, {1, 0}, c};
  return {tl, bl, br, tl, br, tr};
}

// A frame with a bit of everything: a textured quad, a clipped additive one, a flat triangle.
struct Frame {
  ox::Texture* texture;
  ox::Color4B tint{255, 255, 255, 255};
  float x = 4;
  BlendMode blend = BlendMode::Additive;
  float clipRight = 30;
  bool extra = false;   // a small quad between the first two calls
  bool clipped = true;  // the second quad clipped (false: the clip's pop moves before it)
  // The order of the calls is written once, here, so a recorded frame and a directly drawn one
  // cannot drift apart.
  void drawOn(const std::function<void(ox::Texture*, BlendMode, const std::vector<Vertex>&)>& draw,
              const std::function<void(const std::vector<std::vector<ox::Vec2>>&)>& push,
              const std::function<void()>& pop) const {
    draw(texture, BlendMode::Normal, quad(x, 4, 16, tint));
    if (extra) draw(nullptr, BlendMode::Normal, quad(34, 34, 4, {255, 0, 0, 255}));
    // The clip is a rectangle from x = 10 to clipRight. The quad drawn next spans 12 to 32, so the
    // default of 30 cuts off its last two columns.
    push({{{10, 0}, {clipRight, 0}, {clipRight, 40}, {10, 40}}});
    // Exactly one of the two pops runs, so pushes and pops stay balanced either way.
    if (!clipped) pop();
    draw(texture, blend, quad(12, 12, 20, {200, 100, 50, 180}));
    if (clipped) pop();
    // The first three vertices, tl, bl and br, make the lower left half of the quad. The vector
    // has a name because both iterators must come from the same object.
    const std::vector<Vertex> q = quad(20, 20, 10, {0, 0, 255, 255});
    draw(nullptr, BlendMode::Normal, {q.begin(), q.begin() + 3});
  }
  void record(ox::FrameRecord& r) const {
    drawOn([&](ox::Texture* t, BlendMode b,
               const std::vector<Vertex>& v) { r.drawTriangles(t, b, v.data(), v.size()); },
           [&](const auto& p) { r.pushClip(p); }, [&] { r.popClip(); });
  }
  void draw(ox::Renderer& r) const {
    drawOn([&](ox::Texture* t, BlendMode b,
               const std::vector<Vertex>& v) { r.drawTriangles(t, b, v.data(), v.size()); },
           [&](const auto& p) { r.pushClip(p); }, [&] { r.popClip(); });
  }
};

class FrameRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<uint8_t> px(8 * 8 * 4);
    // 37 is odd, so modulo 256 the 256 bytes all get different values, and a texel sampled from
    // the wrong place shows up in the picture.
    for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i * 37 + 11);
    texture = ox::Texture::create(8, 8, std::move(px));
    other = ox::Texture::createSolid(8, 8, {0, 255, 0, 255});
  }
  void TearDown() override { ox::AutoreleasePool::instance().drain(); }
  uint64_t hashOf(const Frame& f) {
    ox::FrameRecord r;
    f.record(r);
    // The argument is the same for every frame hashed here, so two results can differ only through
    // the frames themselves.
    return r.hash(7);
  }
  ox::Texture* texture = nullptr;
  ox::Texture* other = nullptr;
};

TEST_F(FrameRecordTest, ReplayDrawsTheSamePictureAsDrawingDirectly) {
  Frame f{texture};
  ox::SoftwareRenderer direct(40, 40), replayed(40, 40);
  direct.beginFrame({10, 20, 30, 255});
  f.draw(direct);
  direct.endFrame();
  ox::FrameRecord rec;
  f.record(rec);
  replayed.beginFrame({10, 20, 30, 255});
  rec.replay(replayed);
  replayed.endFrame();
  EXPECT_EQ(direct.pixels(), replayed.pixels());
  // The replay must also cost the same number of draw calls as drawing directly.
  EXPECT_EQ(direct.drawCalls(), replayed.drawCalls());
  // Two calls use the texture but it is listed once, and the calls without a texture add no null
  // entry.
  EXPECT_EQ(rec.textures(), std::vector<ox::Texture*>({texture}));
}

TEST_F(FrameRecordTest, TheHashChangesWithWhatIsShownAndOnlyWithThat) {
  const uint64_t base = hashOf(Frame{texture});
  EXPECT_EQ(hashOf(Frame{texture}), base) << "the same frame again";
  // Each case changes a single field, some by the smallest step there is, such as green from 255
  // to 254.
  struct Case {
    const char* what;
    std::function<void(Frame&)> change;
  } cases[] = {
      {"moved", [](Frame& f) { f.x = 5; }},
      {"tinted", [](Frame& f) { f.tint.g = 254; }},
      {"another texture", [this](Frame& f) { f.texture = other; }},
      {"blended otherwise", [](Frame& f) { f.blend = BlendMode::Normal; }},
      {"clipped otherwise", [](Frame& f) { f.clipRight = 31; }},
  };
  for (const Case& c : cases) {
    Frame f{texture};
    c.change(f);
    EXPECT_NE(hashOf(f), base) << c.what;
  }
  // Smoothing belongs to the texture and not to the Frame. It is switched back on below, or the
  // last check would differ from `base` for this reason too.
  texture->setSmooth(false);
  EXPECT_NE(hashOf(Frame{texture}), base) << "sampled unsmoothed";
  texture->setSmooth(true);
  ox::FrameRecord r;
  Frame{texture}.record(r);
  // The frame is the unchanged one again; only the argument differs, 8 instead of the 7 used by
  // hashOf.
  EXPECT_NE(r.hash(8), base) << "the target's own state is part of it";
}

// Where two frames differ: outside the changed area their pictures are the same pixel for pixel,
// and the area is no larger than the calls that changed.
TEST_F(FrameRecordTest, TwoFramesDifferOnlyInsideTheirChangedArea) {
  auto draw = [](const Frame& f, ox::FrameRecord& rec, std::vector<uint8_t>& px) {
    f.record(rec);
    ox::SoftwareRenderer r(48, 48);
    r.setScaleOnce(false);
    r.beginFrame({10, 20, 30, 255});
    rec.replay(r);
    r.endFrame();
    px = r.pixels();
  };
  // `within` encloses the old and the new place of what changed. The moved quad is 16 wide and
  // goes from x = 4 to x = 7, so it covers 4 to 20 and then 7 to 23: together 4 to 23.
  struct Case {
    const char* what;
    std::function<void(Frame&)> change;
    ox::FrameRecord::Box within;  // the area must lie inside this (design units = pixels here)
  } cases[] = {
      {"the first quad moved", [](Frame& f) { f.x = 7; }, {4, 4, 23, 20}},
      {"the first quad tinted", [](Frame& f) { f.tint.g = 20; }, {4, 4, 20, 20}},
      {"another texture (the clip between its quads too)",
       [this](Frame& f) { f.texture = other; },
       {4, 0, 32, 40}},
      {"the clipped quad blended otherwise",
       [](Frame& f) { f.blend = BlendMode::Normal; },
       {12, 12, 32, 32}},
      {"the clip narrowed", [](Frame& f) { f.clipRight = 20; }, {10, 0, 30, 40}},
      {"a call added in the middle", [](Frame& f) { f.extra = true; }, {10, 0, 38, 40}},
      {"the clip popped before its quad", [](Frame& f) { f.clipped = false; }, {12, 12, 32, 32}},
  };
  ox::FrameRecord baseRec;
  std::vector<uint8_t> basePx;
  draw(Frame{texture}, baseRec, basePx);
  EXPECT_TRUE(ox::FrameRecord::changedArea(baseRec.pieces(), baseRec.pieces()).empty())
      << "the same calls change nothing";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frame f{texture};
    c.change(f);
    ox::FrameRecord rec;
    std::vector<uint8_t> px;
    draw(f, rec, px);
    // Tried in both directions: a call that is gone must count as much as one that was added.
    for (const auto& [from, to] : {std::pair{&baseRec, &rec}, std::pair{&rec, &baseRec}}) {
      const ox::FrameRecord::Box box = ox::FrameRecord::changedArea(from->pieces(), to->pieces());
      ASSERT_FALSE(box.empty());
      // These bounds keep the area tight. Without them an area covering the whole frame would pass
      // the pixel check below.
      EXPECT_GE(box.x0, c.within.x0);
      EXPECT_GE(box.y0, c.within.y0);
      EXPECT_LE(box.x1, c.within.x1);
      EXPECT_LE(box.y1, c.within.y1);
      int outside = 0, differing = 0;
      for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
          // Pixel x covers x to x + 1 and counts as inside when it overlaps the box at all, since
          // box edges may fall within a pixel. For a box from 4 to 23, pixels 4 to 22 are inside.
          const bool in = x + 1 > box.x0 && x < box.x1 && y + 1 > box.y0 && y < box.y1;
          // Rows of 48 pixels, four bytes each.
          const size_t i = (size_t(y) * 48 + size_t(x)) * 4;
          const bool same = std::equal(&px[i], &px[i] + 4, &basePx[i]);
          differing += same ? 0 : 1;
          if (!in && !same) ++outside;
        }
      // Without a visible difference, finding none outside the area would mean nothing.
      EXPECT_GT(differing, 0) << "the change shows";
      EXPECT_EQ(outside, 0) << "pixels changed outside the area";
    }
  }
}

}  // namespace
