// Screenshots at 480 x 800 of the lesson guide (levels 1 and 5), the gift before and after its box
// is opened, a star reward, and the video and rating offers, drawn headless with the real assets.
// Not part of the normal run:
//   game_tests --gtest_also_run_disabled_tests --gtest_filter='DialogScreens*'
// writes them to docs/screens.
#include <gtest/gtest.h>

#include "engine/app/Headless.h"
#include "engine/sdl/SdlRenderer.h"
#include "game/board/GameScene.h"
#include "game/dialogs/DialogGift.h"
#include "game/dialogs/DialogGuide.h"
#include "game/dialogs/DialogRate.h"
#include "game/dialogs/DialogStar.h"
#include "game/dialogs/DialogVideo.h"
#include "game/level/DataLevel.h"
#include "game/turn/PlayDriver.h"
#include "tests/game/scenes/MenuTestSupport.h"

namespace {

// ORCH_FIXTURE_DIR is tests/fixtures, so two steps up reach the folder that holds both tests and
// docs.
std::string screen(const char* file) {
  return std::string(ORCH_FIXTURE_DIR) + "/../../docs/screens/" + file;
}

class DialogScreensLevel : public StoreTest {
 protected:
  void TearDown() override {
    // The driver goes before the base teardown, so no game is still running while the base cleans
    // up.
    driver.reset();
    StoreTest::TearDown();
  }
  void play(int chapter, int level) {
    ox::installSdlHeadlessDrawing();
    const auto o = PlayDriver::Options::forLevel(chapter, level, ORCH_LEVEL_DIR, 2)
                       .withAssets(ORCH_ASSET_DIR)
                       .drawn();
    // Assigning alone would build the new driver while the old one still lives, so the old one is
    // dropped first and two games never overlap.
    driver.reset();
    driver = std::make_unique<PlayDriver>(o);
    ASSERT_TRUE(driver->started()) << driver->error();
  }
  void shoot(const char* file) {
    EXPECT_TRUE(driver->headless().view()->saveScreenshot(screen(file))) << file;
  }
  // Loses the level on a third loss and waits until the offer has come to rest.
  void loseThird(bool video) {
    // The answer picks the offer: true leads to the video, false to the rating. It has to be
    // registered before the loss, because the game asks when the level is lost.
    HostBridge::instance().registerStatic(
        HostBridge::kActivity, "can_PlayVideo", "()Z",
        [video](const HostBridge::Args&) -> long long { return video; });
    // Two earlier losses make the coming one the third, and a count of zero with a requested check
    // brings it about without playing the level out.
    Flag::TIME_OF_FAIL = 2;
    Flag::num_usr_movetime = 0;
    Flag::requestCrushCheck();
    // A wait that runs out passes silently here; the callers assert the dialog they expect before
    // taking the shot.
    driver->headless().stepUntil([] { return GameScene::dialogVideo || GameScene::dialogRate; },
                                 200);
    driver->headless().step(70);
  }
  std::unique_ptr<PlayDriver> driver;
};

TEST_F(DialogScreensLevel, DISABLED_GuideAndOffers) {
  play(1, 1);
  driver->headless().step(60);
  shoot("guide-1-1-480x800.png");
  play(1, 5);
  driver->headless().step(110);  // the finger on its way
  shoot("guide-1-5-480x800.png");
  play(2, 4);
  loseThird(true);
  Flag::flag_update_movetime = true;
  driver->headless().step(2);
  ASSERT_NE(GameScene::dialogVideo, nullptr);
  shoot("video-offer-480x800.png");
  play(2, 4);
  loseThird(false);
  Flag::flag_update_movetime = true;
  driver->headless().step(2);
  ASSERT_NE(GameScene::dialogRate, nullptr);
  shoot("rating-offer-480x800.png");
}

}  // namespace

namespace menutest {
namespace {

class DialogScreensMenu : public MenuTest {
 protected:
  void shoot(const char* file) { EXPECT_TRUE(h().view()->saveScreenshot(screen(file))) << file; }
};

TEST_F(DialogScreensMenu, DISABLED_GiftAndStarReward) {
  ox::installSdlHeadlessDrawing();
  // Registered before boot, so the answer is in place whenever the menu asks for it.
  HostBridge::instance().registerStatic(HostBridge::kActivity, "beGiftAvailable", "()Z",
                                        [](const HostBridge::Args&) -> long long { return 1; });
  boot(&ChpScene_Scroll::createScene, true);
  GameScene::GAME_CHARPTER = 2;
  GameScene::GAME_LEVEL = 7;
  ox::Layer* list = running<ChpScene_Scroll>();
  GameScene::gotoGameScene(list);
  h().step(40);
  shoot("gift-closed-480x800.png");
  DialogGift* gift = nullptr;
  // The gift opens as a child of the chapter list, not as a scene of its own, so it is looked up
  // among the list's children.
  for (ox::Node* n : list->getChildren())
    if (auto* d = dynamic_cast<DialogGift*>(n)) gift = d;
  ASSERT_NE(gift, nullptr);
  gift->getIt();
  h().step(50);
  shoot("gift-opened-480x800.png");
  // The first run is taken down completely, so the second boot builds its chapter list from the
  // level results and coins stored below.
  headless.reset();
  app.reset();

  for (int level = 1; level <= 29; ++level) DataLevel::setLevelData(3, level, 3);
  DataLevel::setUsrCoins(350);
  boot(&ChpScene_Scroll::createScene, true);
  h().step(20);
  tap(centreOf(running<ChpScene_Scroll>()->getListView()->getItem(2)));
  h().step(40);
  shoot("star-reward-480x800.png");
}

}  // namespace
}  // namespace menutest
