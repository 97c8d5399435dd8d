// A recorded frame replays into the same picture as drawing it directly, and its hash changes
// with everything that changes what the frame shows, and only with that.
#include "engine/render/FrameRecord.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/base/Ref.h"
#include "engine/media/Texture.h"
#include "engine/render/SoftwareRenderer.h"

namespace {

using ox::BlendMode;
using ox::Vertex;

// Builds a square as two separate triangles, six vertices without an index list, with the corners
// on the shared diagonal repeated. Y grows downwards, and the texture coordinates span the whole
// image. The first three vertices form a complete triangle, which the frame below relies on.
std::vector<Vertex> quad(float x, float y, float size, ox::Color4B c) {
  Vertex tl{{x, y}, {0, 0}, c}, bl{{x, y + size}, {0, 1}, c}, br{{x + size, y + size}, {1, 1}, c},
      tr{{x + size, y}, {1, 0}, c};
  return {tl, bl, br, tl, br, tr};
}

// A frame with a bit of everything: a textured quad, a clipped additive one, a flat triangle.
struct Frame {
  // This stays the first member and has no default, since the tests write Frame{texture} and leave
  // the rest at their defaults.
  ox::Texture* texture;
  ox::Color4B tint{255, 255, 255, 255};
  float x = 4;
  BlendMode blend = BlendMode::Additive;
  // Right edge of the clip. The second quad spans x from 12 to 32, so 30 cuts off its last 2
  // pixels and 31 only the last one.
  float clipRight = 30;
  // The drawing steps are written once against three callbacks, so the recorder and the renderer
  // receive exactly the same sequence.
  void drawOn(const std::function<void(ox::Texture*, BlendMode, const std::vector<Vertex>&)>& draw,
              const std::function<void(const std::vector<std::vector<ox::Vec2>>&)>& push,
              const std::function<void()>& pop) const {
    draw(texture, BlendMode::Normal, quad(x, 4, 16, tint));
    push({{{10, 0}, {clipRight, 0}, {clipRight, 40}, {10, 40}}});
    draw(texture, blend, quad(12, 12, 20, {200, 100, 50, 180}));
    pop();
    const std::vector<Vertex> q = quad(20, 20, 10, {0, 0, 255, 255});
    // Half of the quad, with no texture, drawn after the clip is popped.
    draw(nullptr, BlendMode::Normal, {q.begin(), q.begin() + 3});
  }
  // The vertex vectors are temporaries that end with each draw, before any replay starts.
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
    // The byte pattern varies across texels and channels, starting 11, 48, 85, so a wrong texture
    // coordinate is likely to show in the pixels.
    std::vector<uint8_t> px(8 * 8 * 4);
    for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i * 37 + 11);
    texture = ox::Texture::create(8, 8, std::move(px));
    other = ox::Texture::createSolid(8, 8, {0, 255, 0, 255});
  }
  void TearDown() override { ox::AutoreleasePool::instance().drain(); }
  // Each hash uses the same argument, so two results differ only through the frame's contents.
  uint64_t hashOf(const Frame& f) {
    ox::FrameRecord r;
    f.record(r);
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
  // The clear colour and the frame's begin and end are not in the record, so the caller supplies
  // them around the replay.
  rec.replay(replayed);
  replayed.endFrame();
  EXPECT_EQ(direct.pixels(), replayed.pixels());
  EXPECT_EQ(direct.drawCalls(), replayed.drawCalls());
  // The texture is drawn twice but listed once, and the untextured triangle adds no entry.
  EXPECT_EQ(rec.textures(), std::vector<ox::Texture*>({texture}));
}

TEST_F(FrameRecordTest, TheHashChangesWithWhatIsShownAndOnlyWithThat) {
  const uint64_t base = hashOf(Frame{texture});
  EXPECT_EQ(hashOf(Frame{texture}), base) << "the same frame again";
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
    // Each case starts from a fresh frame, so a difference comes from that one change alone.
    Frame f{texture};
    c.change(f);
    EXPECT_NE(hashOf(f), base) << c.what;
  }
  texture->setSmooth(false);
  EXPECT_NE(hashOf(Frame{texture}), base) << "sampled unsmoothed";
  // Smoothing is state of the shared texture, not of the frame. It is restored so that the last
  // check differs from the base only in the number given to the hash.
  texture->setSmooth(true);
  ox::FrameRecord r;
  Frame{texture}.record(r);
  EXPECT_NE(r.hash(8), base) << "the target's own state is part of it";
}

}  // namespace
