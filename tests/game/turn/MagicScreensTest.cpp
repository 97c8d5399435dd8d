// Screenshots of the level scene's head-up display on three screens (a four-digit score beside
// the star bar), a chosen booster, the hammer striking, the move bonus's banner and streaks, and
// the booster shop, drawn headless with the real assets. Not part of the normal run:
//   game_tests --gtest_also_run_disabled_tests --gtest_filter='MagicScreens.*'
// writes them to docs/screens.
#include "engine/app/Headless.h"
#include "engine/sdl/SdlRenderer.h"
#include "game/dialogs/DialogBuy.h"
#include "game/turn/MoveBonus.h"
#include "tests/game/turn/MagicTestSupport.h"

using namespace magictest;

namespace {

class MagicScreens : public MagicTest {
 protected:
  void open(const std::string& levels, int chapter, int level, int w, int h) {
    ox::installSdlHeadlessDrawing();
    const auto o = PlayDriver::Options::forLevel(chapter, level, levels, 5)
                       .withAssets(ORCH_ASSET_DIR)
                       .drawn()
                       .onScreen(w, h);
    driver.reset();
    driver = std::make_unique<PlayDriver>(o);
    ASSERT_TRUE(driver->started()) << driver->error();
    driver->runUntilSettled();
  }
  void shoot(const std::string& file) {
    const std::string path = std::string(ORCH_FIXTURE_DIR) + "/../../docs/screens/" + file;
    EXPECT_TRUE(h().view()->saveScreenshot(path)) << path;
  }
};

}  // namespace

TEST_F(MagicScreens, DISABLED_HeadUpDisplayOnThreeScreens) {
  const struct { int w, h; } sizes[] = {{480, 800}, {768, 1024}, {1080, 2340}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.w);
    open(ORCH_LEVEL_DIR, 1, 12, s.w, s.h);
    Flag::num_usr_score = 7380;
    Flag::flag_update_score = true;
    Flag::userprog = 0.7f;
    Flag::flag_update_prog = true;
    h().step(2);
    shoot("hud-" + std::to_string(s.w) + "x" + std::to_string(s.h) + ".png");
  }
}

TEST_F(MagicScreens, DISABLED_BoostersShopAndBonus) {
  open(levelsDir(), kChapter, 1, 480, 800);
  tapButton(magic::kHammer);
  h().step(20);
  shoot("booster-chosen.png");
  tapCell(40);
  h().step(44);
  shoot("booster-hammer.png");
  settle();

  DataLevel::setMagicNum(2, 0);
  DataLevel::setUsrCoins(1250);
  Flag::flag_update_magic = true;
  h().step(2);
  tap(onScreen(plus(magic::kSame)));
  h().step(40);
  shoot("booster-shop.png");

  open(levelsDir(), kChapter, 3, 480, 800);
  Flag::num_usr_movetime = 12;
  Flag::num_usr_score = Flag::num_usr_score_record = Flag::num_target_score;
  Flag::flag_update_score = true;
  turntest::requestCheck();
  ASSERT_TRUE(h().stepUntil([] { return MoveBonus::flag_movebonus; }, 600));
  h().step(33 + 15 * 3 + 6);
  shoot("move-bonus.png");
}
