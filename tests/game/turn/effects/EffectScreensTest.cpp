// Screenshots of the effects in the middle of their work (a line sweep, a bomb blast, a colour
// clearer's beams), drawn headless with the real assets. Not part of the normal run:
//   game_tests --gtest_also_run_disabled_tests --gtest_filter='EffectScreens.*'
// writes them to docs/screens.
#include "engine/app/Headless.h"
#include "engine/sdl/SdlRenderer.h"
#include "tests/game/turn/effects/EffectTestSupport.h"

using namespace fxtest;

namespace {

struct Shot {
  const char* file;
  std::map<int, std::string> cells;
  int from, to;  // the swap that sets the effect off
  int frames;    // frames after the touches
};

void take(const Shot& s) {
  ox::installSdlHeadlessDrawing();
  BoardLayout b = layout(s.cells);
  const auto o = PlayDriver::Options::forLevel(2, 2, turntest::levelsDir(), 1)
                     .withAssets(ORCH_ASSET_DIR)
                     .withBoard(&b)
                     .drawn();
  PlayDriver game(o);
  ASSERT_TRUE(game.started()) << game.error();
  game.runUntilSettled();
  startSwap(game, s.from, s.to);
  game.headless().step(s.frames);
  const std::string path = std::string(ORCH_FIXTURE_DIR) + "/../../docs/screens/" + s.file;
  EXPECT_TRUE(game.headless().view()->saveScreenshot(path)) << path;
}

}  // namespace

TEST(EffectScreens, DISABLED_MiddleOfEachEffect) {
  const Shot shots[] = {
      // Two row clearers: a row and a column sweep out from 40 and 41.
      {"effect-line-sweep.png", {{40, "1a"}, {41, "3a"}}, 40, 41, 12},
      // A bomb dragged onto a bomb: the double blast from 41.
      {"effect-bomb-blast.png", {{40, "3c"}, {41, "1c"}}, 40, 41, 14},
      // A colour clearer with a normal piece: beams to every piece of its colour.
      {"effect-colour-beam.png", {{40, "K"}}, 40, 41, 46},
  };
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.file);
    take(s);
  }
}
