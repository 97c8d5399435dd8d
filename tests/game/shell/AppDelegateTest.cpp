// Launch on the headless harness: screen fitting, life cycle, the first-scene and level hooks, and
// the press feedback on a running scene.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/app/Headless.h"
#include "engine/scene/Scene.h"
#include "game/board/GameScene.h"
#include "game/shell/ADUtil.h"
#include "game/shell/AppDelegate.h"
#include "game/shell/Flag.h"
#include "tests/game/GameTestSupport.h"

namespace {

// Launches the application on a headless screen of a chosen pixel size and checks what that leaves
// in the static settings, the director and the running scene. The scene hooks and the launch level
// are statics that take effect during the launch, so a test that needs them sets them before it
// calls launch(). SetUp empties both hooks and TearDown puts the saved ones back, which keeps one
// test's hooks out of the next.
class LaunchTest : public StoreTest {
 protected:
  // The launch of a bare application: no scenes hooked in, restored afterwards.
  void SetUp() override {
    StoreTest::SetUp();
    AppDelegate::firstScene = nullptr;
    AppDelegate::levelScene = nullptr;
  }
  void TearDown() override {
    // The harness goes first, while the hooks are still the test's own; StoreTest's part comes
    // last, mirroring SetUp.
    harness.reset();
    AppDelegate::firstScene = firstScene;
    AppDelegate::levelScene = levelScene;
    AppDelegate::launchChapter = AppDelegate::launchLevel = 0;
    StoreTest::TearDown();
  }
  void launch(float w, float h) {
    ox::HeadlessOptions o;
    o.frameSize = {w, h};
    harness = std::make_unique<ox::Headless>(app, o);
    // A failed ASSERT leaves launch() but not the test that called it, so the caller's next lines
    // still run.
    ASSERT_TRUE(harness->launched());
    harness->step(1);
  }
  AppDelegate app;
  // Declared after app, which it was built on, so it is destroyed first.
  std::unique_ptr<ox::Headless> harness;
  // Member initialisers run before SetUp, so these two keep the hooks as they were before SetUp
  // clears them.
  ox::Scene* (*firstScene)() = AppDelegate::firstScene;
  ox::Scene* (*levelScene)() = AppDelegate::levelScene;
};

ox::Scene* madeScene = nullptr;
// Keeps the pointer of the scene it makes, so a test can tell by identity whether its hook was
// used.
ox::Scene* makeMarkedScene() {
  madeScene = ox::Scene::create();
  return madeScene;
}

}  // namespace

// The width is fitted to 480 and the height follows: 1080x1920 gives 480 * 1920 / 1080 = 853.33,
// scaleY 853.33 / 800 = 1.0667 and scale_change 1080 / 480 = 2.25. A height-to-width ratio of up
// to 1.34 counts as small, so 1000x1340 is small and 1000x1341 is not.
TEST_F(LaunchTest, FittingValues) {
  struct Case {
    float w, h;
    float winH, scaleY, scaleChange;
    bool small;
  } cases[] = {
      {1080, 1920, 853.333f, 1.06667f, 2.25f, false},
      {768, 1024, 640, 0.8f, 1.6f, true},
      {480, 800, 800, 1.0f, 1.0f, false},
      {500, 670, 643.2f, 0.804f, 500.0f / 480, true},  // ratio exactly 1.34
      {1000, 1340, 643.2f, 0.804f, 1000.0f / 480, true},
      {1000, 1341, 643.68f, 0.8046f, 1000.0f / 480, false},
  };
  for (const Case& c : cases) {
    launch(c.w, c.h);
    EXPECT_EQ(Flag::WIN_W, 480) << c.w << "x" << c.h;
    EXPECT_NEAR(Flag::WIN_H, c.winH, 0.01) << c.w << "x" << c.h;
    EXPECT_NEAR(Flag::scaleY, c.scaleY, 1e-4) << c.w << "x" << c.h;
    EXPECT_NEAR(Flag::scale_change, c.scaleChange, 1e-5) << c.w << "x" << c.h;
    EXPECT_EQ(Flag::beSmallPhone, c.small) << c.w << "x" << c.h;
    // Without this, the next launch would build a new harness while the old one still exists, as
    // the assignment frees the old one last.
    harness.reset();
  }
  launch(480, 800);
  EXPECT_EQ(Flag::scaleY, 1.0f);
}

TEST_F(LaunchTest, SurfaceAndEngineSettings) {
  launch(480, 800);
  ox::Director* d = ox::Director::getInstance();
  EXPECT_FALSE(d->isDisplayStats());
  EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 1.0 / 60);
  EXPECT_EQ(d->getOpenGLView()->getDesignResolutionSize(), ox::Size(480, 800));
  ox::GLContextAttrs a = ox::View::getGLContextAttrs();
  EXPECT_EQ(a.alpha, 8);
  EXPECT_EQ(a.depth, 24);
  EXPECT_EQ(a.stencil, 8);
  EXPECT_TRUE(ADUtil::flag_hasAD);
  // Both hooks are empty here, yet a scene runs.
  EXPECT_NE(harness->scene(), nullptr);
}

TEST_F(LaunchTest, BackgroundStopsForegroundRestartsAndRefreshesCoins) {
  launch(480, 800);
  uint64_t f = harness->frame();
  harness->background();
  // Steps asked for in the background do not advance the frame counter; the same five steps after
  // foreground() do.
  harness->step(5);
  EXPECT_EQ(harness->frame(), f);
  Flag::flag_update_coin = false;
  harness->foreground();
  EXPECT_TRUE(Flag::flag_update_coin);
  harness->step(5);
  EXPECT_EQ(harness->frame(), f + 5);
}

TEST_F(LaunchTest, FirstSceneHook) {
  AppDelegate::firstScene = makeMarkedScene;
  launch(480, 800);
  EXPECT_EQ(harness->scene(), madeScene);
}

TEST_F(LaunchTest, LaunchLevelOpensTheLevelSceneWhenItsFileIsGood) {
  ox::FileUtils::instance().addSearchPath(std::string(ORCH_FIXTURE_DIR) + "/levels/good", true);
  AppDelegate::levelScene = makeMarkedScene;
  AppDelegate::launchChapter = 2;
  AppDelegate::launchLevel = 5;
  launch(480, 800);
  EXPECT_EQ(GameScene::GAME_CHARPTER, 2);
  EXPECT_EQ(GameScene::GAME_LEVEL, 5);
  EXPECT_EQ(harness->scene(), madeScene);
  // These statics outlast the test, so the default level is put back.
  GameScene::GAME_CHARPTER = GameScene::GAME_LEVEL = 1;
}

TEST_F(LaunchTest, LaunchLevelWithABrokenFileRunsTheFirstScene) {
  ox::FileUtils::instance().addSearchPath(std::string(ORCH_FIXTURE_DIR) + "/levels/broken", true);
  AppDelegate::levelScene = makeMarkedScene;
  AppDelegate::launchChapter = 1;
  AppDelegate::launchLevel = 9;
  // Clears the scene left by an earlier test; if it is still null after the launch, the level hook
  // was not called.
  madeScene = nullptr;
  GameScene::GAME_CHARPTER = GameScene::GAME_LEVEL = 1;  // whatever earlier tests left
  launch(480, 800);
  EXPECT_EQ(madeScene, nullptr);
  EXPECT_NE(harness->scene(), nullptr);
  // The refused level 9 must not be stored.
  EXPECT_EQ(GameScene::GAME_LEVEL, 1);
  EXPECT_NE(ox::logCapture().find("data1/data9.txt:5: walls on the right: cell 8"),
            std::string::npos)
      << ox::logCapture();
}

TEST_F(LaunchTest, PressFeedbackOnce) {
  launch(480, 800);
  Flag::flag_en_sound = true;
  audio().clear();
  ox::Node* n = ox::Node::create();
  harness->scene()->addChild(n);
  n->setScale(2.0f);
  // Three presses within one frame give one click. The pulse is above the base scale after 3
  // frames and back at exactly 2.0 after 15, so repeated presses do not pile up.
  Flag::pressedAction(n);
  Flag::pressedAction(n);
  Flag::pressedAction(n, true, 1.5f);
  ASSERT_EQ(audio().effects().size(), 1u);
  EXPECT_EQ(audio().effects()[0].path, "music/msc_button_down.mp3");
  harness->step(3);
  EXPECT_GT(n->getScale(), 2.0f);
  harness->step(12);
  EXPECT_FLOAT_EQ(n->getScale(), 2.0f);
  Flag::pressedAction(n, false);
  EXPECT_EQ(audio().effects().size(), 1u);
  harness->step(12);
  // The float argument picks another overload: both calls click, taking the count from 1 to 3.
  Flag::pressedAction(n, 2.0f);  // shrinks around the scale and always clicks
  Flag::pressedAction(n, 2.0f);
  EXPECT_EQ(audio().effects().size(), 3u);
  harness->step(3);
  EXPECT_LT(n->getScale(), 2.0f);
}
