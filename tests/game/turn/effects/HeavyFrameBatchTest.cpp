// The heaviest moments of play (two colour clearers, a colour clearer with a bomb, two bombs, on
// boards of specials) and a level board at rest stay within 20 draw calls a frame: every picture,
// effect, particle and font of a level scene comes from a few sheet pages, and normal and additive
// triangles of one page share a call. Drawn headless with the real assets on a small screen (the
// calls do not depend on its size).
#include <algorithm>
#include <memory>
#include <string>

#include "engine/app/Headless.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/sdl/SdlImage.h"
#include "tests/game/turn/effects/EffectTestSupport.h"

namespace {

constexpr int kMostCalls = 20;

// Keeps the most draw calls of any frame it drew.
class CountingRenderer : public ox::SoftwareRenderer {
 public:
  using SoftwareRenderer::SoftwareRenderer;
  void endFrame() override {
    SoftwareRenderer::endFrame();
    most = std::max(most, drawCalls());
  }
  int most = 0;
};

CountingRenderer* g_counting = nullptr;

class HeavyFrameBatchTest : public turntest::TurnTest {
 protected:
  void SetUp() override {
    TurnTest::SetUp();
    dropLoadedAssets();  // size-only pages of earlier tests would draw as flat colour
    ox::installSdlImageDecoder();
    ox::HeadlessView::setRendererFactory([](ox::Size frame) -> std::unique_ptr<ox::Renderer> {
      auto r = std::make_unique<CountingRenderer>(int(frame.width), int(frame.height));
      g_counting = r.get();
      return r;
    });
  }
  void TearDown() override {
    ox::HeadlessView::setRendererFactory(nullptr);
    g_counting = nullptr;
    TurnTest::TearDown();  // drops the decoded sheets
    ox::TextureCache::setDecoder(nullptr);
  }
  static PlayDriver::Options drawnSmall(PlayDriver::Options o) {
    return o.withAssets(ORCH_ASSET_DIR).drawn().onScreen(96, 160);
  }
};

TEST_F(HeavyFrameBatchTest, HeavyMomentsAndABoardAtRestStayWithinTwentyDrawCalls) {
  const char* const boards[] = {"colour-clearers-on-specials.txt",
                                "colour-clearer-bomb-on-specials.txt", "bombs-on-specials.txt"};
  for (const char* file : boards) {
    SCOPED_TRACE(file);
    const std::string path = std::string(ORCH_FIXTURE_DIR) + "/sim/heavy/" + file;
    BoardLayout layout;
    std::string error;
    ASSERT_TRUE(BoardSetup::parse(fixture(std::string("sim/heavy/") + file), path, layout, error))
        << error;
    PlayDriver game(drawnSmall(
        PlayDriver::Options::forLevel(2, 1, turntest::levelsDir(), 1).withBoard(&layout)));
    ASSERT_TRUE(game.started()) << game.error();
    game.runUntilSettled();
    ASSERT_NE(g_counting, nullptr);
    g_counting->most = 0;
    const PlayDriver::Turn turn = game.swap(40, 41);
    EXPECT_TRUE(turn.accepted);
    EXPECT_GT(turn.frames, 30);  // the effects played
    EXPECT_LE(g_counting->most, kMostCalls);
    EXPECT_GT(g_counting->most, 3);  // it drew the scene, not nothing
  }

  PlayDriver rest(drawnSmall(PlayDriver::Options::forLevel(1, 1, ORCH_LEVEL_DIR, 1)));
  ASSERT_TRUE(rest.started()) << rest.error();
  g_counting->most = 0;
  rest.headless().step(60);
  EXPECT_LE(g_counting->most, kMostCalls);
  EXPECT_GT(g_counting->most, 3);
}

}  // namespace
