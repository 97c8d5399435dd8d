// One game-like frame (81 tiles, 81 pieces, 30 blockers, 20 labels, 300 particle quads) drawn by
// the off-screen software renderer at 480 × 800: time per frame and draw calls.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/base/FileUtils.h"
#include "engine/media/BMFont.h"
#include "engine/media/Label.h"
#include "engine/media/Sprite.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/media/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlImage.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/sdl/SdlRenderer.h"

namespace {

// A 512 × 512 sheet of 64 × 64 cells in code: pieces, blockers and a particle dot.
ox::Texture* makeSheet() {
  // Four bytes a pixel, red, green, blue and alpha; the vector starts out all zero.
  std::vector<uint8_t> px(512 * 512 * 4);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) {
      // Cells are numbered row by row, eight to a row: the pixel at x 70, y 130 is in cell 2 * 8 +
      // 1 = 17.
      int cell = (y / 64) * 8 + x / 64;
      // Measured from the middle of the cell, which lies between pixels 31 and 32, so the disc of
      // radius 28 comes out symmetric.
      float dx = float(x % 64) - 31.5f, dy = float(y % 64) - 31.5f;
      bool inside = dx * dx + dy * dy < 28 * 28;
      uint8_t* p = &px[(size_t(y) * 512 + size_t(x)) * 4];
      // The sums leave 0 to 255 for many cells and the cast keeps the low eight bits: cell 20
      // gives 800, -345 and 490, stored as 32, 167 and 234.
      p[0] = uint8_t(40 * cell);
      p[1] = uint8_t(255 - 30 * cell);
      p[2] = uint8_t(90 + 20 * cell);
      p[3] = inside ? 255 : 0;
    }
  ox::Texture* t = ox::Texture::create(512, 512, std::move(px));
  auto& cache = ox::SpriteFrameCache::instance();
  // buildFrame finds its sprites by these names, so they must be in the cache first. Frame 20 is
  // column 4, row 2: the square at (256, 128).
  for (int i = 0; i < 64; ++i)
    cache.addSpriteFrame(ox::SpriteFrame::createWithTexture(
                             t, ox::Rect(float(i % 8 * 64), float(i / 8 * 64), 64, 64)),
                         "cell" + std::to_string(i) + ".png");
  return t;
}

ox::Scene* buildFrame() {
  ox::Scene* scene = ox::Scene::create();
  scene->setContentSize({480, 800});
  ox::Texture* tile = ox::Texture::createSolid(52, 52, {200, 190, 170, 255});
  tile->setSmooth(false);  // board tiles are drawn crisp
  // Called for the frame names it registers; the sprites below are made from those names, not from
  // the returned texture.
  ox::Texture* sheet = makeSheet();
  (void)sheet;
  // Centres the nine columns on x = 240: the first is at 240 - 208 = 32, the last at 32 + 8 * 52 =
  // 448.
  const float len = 52, left = 240 - 4 * len, bottom = 180;
  ox::Node* tiles = ox::Node::create();
  ox::Node* pieces = ox::Node::create();
  ox::Node* blockers = ox::Node::create();
  ox::Node* labels = ox::Node::create();
  ox::Node* particles = ox::Node::create();
  // One parent for each kind of item, so the sprites sharing a texture are siblings instead of
  // alternating cell by cell.
  for (ox::Node* layer : {tiles, pieces, blockers, labels, particles}) scene->addChild(layer);
  for (int i = 0; i < 81; ++i) {
    ox::Vec2 p(left + float(i % 9) * len, bottom + float(i / 9) * len);
    ox::Sprite* t = ox::Sprite::createWithTexture(tile);
    t->setPosition(p);
    tiles->addChild(t);
    ox::Sprite* piece =
        ox::Sprite::createWithSpriteFrameName("cell" + std::to_string(i % 5) + ".png");
    piece->setPosition(p);
    piece->setScale(0.75f);
    pieces->addChild(piece);
    // Blockers cover the first three rows and three cells of the fourth, and are translucent, so
    // the pieces under them must still be blended.
    if (i < 30) {
      ox::Sprite* b =
          ox::Sprite::createWithSpriteFrameName("cell" + std::to_string(8 + i % 4) + ".png");
      b->setPosition(p);
      b->setScale(0.8f);
      b->setOpacity(200);
      blockers->addChild(b);
    }
  }
  // Four columns and five rows going down: the last label is at x = 60 + 330 = 390, y = 700 - 96 =
  // 604.
  for (int i = 0; i < 20; ++i) {
    ox::Label* l = ox::Label::createWithBMFont("font.fnt", "AB BA AB");
    l->setPosition(60 + float(i % 4) * 110, 700 - float(i / 4) * 24);
    labels->addChild(l);
  }
  // Place, size, turn and opacity come from the index alone, with no random numbers, so both
  // renderers and every run get the same particles.
  for (int i = 0; i < 300; ++i) {
    ox::Sprite* p = ox::Sprite::createWithSpriteFrameName("cell20.png");
    float a = float(i) * 0.37f;
    p->setPosition(240 + std::cos(a) * float(i % 150), 400 + std::sin(a) * float(i % 170));
    p->setScale(0.2f + float(i % 7) * 0.05f);
    p->setRotation(float(i * 13 % 360));
    p->setBlendMode(ox::BlendMode::Additive);
    p->setColor({255, 200, 80});
    p->setOpacity(uint8_t(80 + i % 170));
    particles->addChild(p);
  }
  return scene;
}

// Arg 0: the CPU rasterizer of headless runs; arg 1: SDL's software renderer (the window's path).
void BM_DrawGameFrame(benchmark::State& state) {
  ox::installSdlImageDecoder();
  // Needed before buildFrame, whose labels ask for font.fnt by its bare name.
  ox::FileUtils::instance().addSearchPath(ORCH_FIXTURE_DIR "/engine", true);
  std::unique_ptr<ox::Renderer> r;
  if (state.range(0) == 0)
    r = std::make_unique<ox::SoftwareRenderer>(480, 800);
  else
    r = ox::SdlRenderer::createSoftware(480, 800);
  if (!r) {
    state.SkipWithError("no software renderer");
    return;
  }
  r->setViewTransform(ox::viewTransformFor({480, 800}, {480, 800}));
  ox::Scene* scene = buildFrame();
  // Holds the scene through the timed loop, since no director is running it; the release() after
  // the loop gives this reference back.
  scene->retain();
  for (auto _ : state) {
    r->beginFrame({30, 20, 10, 255});
    scene->visit(*r, ox::Affine::identity());
    r->endFrame();
  }
  state.counters["draw_calls"] = r->drawCalls();
  state.SetLabel(state.range(0) == 0 ? "cpu rasterizer" : "sdl software");
  scene->release();
  ox::AutoreleasePool::instance().drain();
}
BENCHMARK(BM_DrawGameFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
