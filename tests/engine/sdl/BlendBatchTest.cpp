// Normal and additive triangles of one texture drawn in one batch on a GPU renderer (premultiplied
// alpha) give the picture that split batches and the CPU rasterizer give. Runs on SDL's
// off-screen video driver with OpenGL; skipped where the machine offers no such renderer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/media/DrawNode.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Node.h"
#include "engine/sdl/SdlRenderer.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// The OpenGL driver keeps allocations it never frees and is unloaded with the video subsystem, so
// the leak check could not even name it: what it allocates on this thread while the test runs is
// not counted as leaked (every access is still checked).
struct DriverAllocationsUncounted {
#if defined(__SANITIZE_ADDRESS__)
  DriverAllocationsUncounted() {
    __lsan_disable();
  }
  ~DriverAllocationsUncounted() {
    __lsan_enable();
  }
#endif
};

constexpr int kSize = 64;

class BlendBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uncounted_ = std::make_unique<DriverAllocationsUncounted>();
    if (const char* d = SDL_GetHint(SDL_HINT_VIDEODRIVER)) savedDriver_ = d;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    videoUp_ = true;
    window_ = SDL_CreateWindow("blend", 0, 0, kSize, kSize, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!window_) GTEST_SKIP() << "no OpenGL window: " << SDL_GetError();
    sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!sdl_) GTEST_SKIP() << "no GPU renderer: " << SDL_GetError();
    renderer_ = std::make_unique<ox::SdlRenderer>(sdl_);
    if (!renderer_->mergesBlendModes()) GTEST_SKIP() << "this renderer cannot blend premultiplied";
    renderer_->setKeepLastFrame(true);
    renderer_->setViewTransform(ox::viewTransformFor({kSize, kSize}, {kSize, kSize}));
    root_ = ox::Node::create();
    root_->retain();
  }
  void TearDown() override {
    if (root_) root_->release();
    ox::AutoreleasePool::instance().drain();
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, savedDriver_.empty() ? nullptr : savedDriver_.c_str());
    uncounted_.reset();
  }

  // A 16 × 16 texture: colour across, opacity down (0 at the top row to 255 at the bottom).
  static ox::Texture* ramp() {
    std::vector<uint8_t> px(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        uint8_t* p = &px[size_t(y * 16 + x) * 4];
        p[0] = uint8_t(255 - x * 12);
        p[1] = uint8_t(40 + x * 10);
        p[2] = uint8_t(90 + y * 8);
        p[3] = uint8_t(y * 17);
      }
    return ox::Texture::create(16, 16, std::move(px));
  }

  // Overlapping quads of one texture, normal and additive in turn, tinted and half opaque, over a
  // flat background: five blend runs of one texture.
  void build(ox::Texture* texture) {
    ox::DrawNode* bg = ox::DrawNode::create();
    bg->drawSolidRect({0, 0}, {kSize, kSize}, {40, 60, 90, 255});
    root_->addChild(bg);
    struct Quad {
      float x, y;
      ox::Color3B tint;
      uint8_t opacity;
      ox::BlendMode blend;
    } quads[] = {
        {20, 20, {255, 255, 255}, 255, ox::BlendMode::Normal},
        {28, 24, {255, 128, 0}, 200, ox::BlendMode::Additive},
        {34, 30, {255, 255, 255}, 128, ox::BlendMode::Normal},
        {26, 36, {100, 255, 255}, 255, ox::BlendMode::Additive},
        {40, 40, {200, 200, 255}, 90, ox::BlendMode::Normal},
    };
    for (const Quad& q : quads) {
      ox::Sprite* s = ox::Sprite::createWithTexture(texture);
      s->setPosition(q.x, q.y);
      s->setColor(q.tint);
      s->setOpacity(q.opacity);
      s->setBlendMode(q.blend);
      root_->addChild(s);
    }
  }
  std::vector<uint8_t> draw(ox::Renderer& r) {
    r.beginFrame({0, 0, 0, 255});
    root_->visit(r, ox::Affine::identity());
    r.endFrame();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (auto* sw = dynamic_cast<ox::SoftwareRenderer*>(&r)) return sw->pixels();
    EXPECT_TRUE(renderer_->readPixels(rgba, w, h));
    EXPECT_EQ(w, kSize);
    return rgba;
  }
  static int largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) return 256;
    int most = 0;
    for (size_t i = 0; i < a.size(); ++i)
      if (i % 4 != 3) most = std::max(most, std::abs(int(a[i]) - int(b[i])));
    return most;
  }

  std::string savedDriver_;
  std::unique_ptr<DriverAllocationsUncounted> uncounted_;
  bool videoUp_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<ox::SdlRenderer> renderer_;
  ox::Node* root_ = nullptr;
};

TEST_F(BlendBatchTest, MergedBlendRunsDrawTheSplitRunsPicture) {
  ox::RefPtr<ox::Texture> texture(ramp());
  build(texture.get());
  const std::vector<uint8_t> merged = draw(*renderer_);
  EXPECT_EQ(renderer_->drawCalls(), 2);  // the background, then every quad at once

  renderer_->setMergeBlendModes(false);
  const std::vector<uint8_t> split = draw(*renderer_);
  EXPECT_EQ(renderer_->drawCalls(), 6);
  // 8-bit premultiplied vertex colours and texels round once more than the split draw.
  EXPECT_LE(largestDifference(merged, split), 3);

  ox::SoftwareRenderer cpu(kSize, kSize);
  cpu.setViewTransform(ox::viewTransformFor({kSize, kSize}, {kSize, kSize}));
  const std::vector<uint8_t> software = draw(cpu);
  EXPECT_EQ(cpu.drawCalls(), 2);  // counted as the merged batches
  EXPECT_LE(largestDifference(merged, software), 4);
}

}  // namespace
