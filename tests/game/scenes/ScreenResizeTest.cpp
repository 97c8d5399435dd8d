// A screen (a window) that changes size: the fitting values follow at once and a menu is laid out
// afresh for the new size; a level keeps the layout it was built with (drawn with bars) until it
// is left, and the scene after it fits the new size.
#include <gtest/gtest.h>

#include "engine/app/Director.h"
#include "engine/scene/RunningLayer.h"
#include "game/board/GameScene.h"
#include "game/scenes/StartScene.h"
#include "tests/game/scenes/MenuTestSupport.h"

namespace {

using menutest::MenuTest;

class ScreenResizeTest : public MenuTest {
 protected:
  static ox::Size frame() { return ox::Director::getInstance()->getFrameSize(); }
  // The fitting values are those of a launch on a screen of that size.
  static void expectFittedTo(ox::Size px) {
    EXPECT_EQ(frame().width, px.width);
    EXPECT_EQ(frame().height, px.height);
    const ScreenFit f = AppDelegate::fit(ox::Director::getInstance()->getVisibleSize(), px);
    EXPECT_FLOAT_EQ(Flag::WIN_W, 480);
    EXPECT_NEAR(Flag::WIN_H, 480 * px.height / px.width, 1e-3);
    EXPECT_FLOAT_EQ(Flag::scaleY, f.scaleY);
    EXPECT_EQ(Flag::beSmallPhone, f.smallPhone);
    EXPECT_FLOAT_EQ(Flag::scale_change, f.scaleChange);
  }
};

TEST_F(ScreenResizeTest, AMenuIsLaidOutAfreshForEveryNewSize) {
  const struct {
    const char* menu;
    ox::Scene* (*make)();
    bool (*running)();
  } menus[] = {
      {"home", &StartScene::createScene, [] { return ox::runningLayer<StartScene>() != nullptr; }},
      {"chapters", &ChpScene_Scroll::createScene,
       [] { return ox::runningLayer<ChpScene_Scroll>() != nullptr; }},
      {"levels", &SmallLevelScene::createScene,
       [] { return ox::runningLayer<SmallLevelScene>() != nullptr; }},
  };
  const ox::Size sizes[] = {{720, 600}, {1080, 1920}, {768, 1024}, {480, 480}};
  for (const auto& m : menus) {
    SCOPED_TRACE(m.menu);
    boot(m.make);
    for (ox::Size px : sizes) {
      SCOPED_TRACE(testing::Message() << px.width << "x" << px.height);
      ox::Scene* before = ox::Director::getInstance()->getRunningScene();
      h().resizeScreen(px);
      expectFittedTo(px);  // at once
      h().step(2);
      EXPECT_NE(ox::Director::getInstance()->getRunningScene(), before) << "made afresh";
      EXPECT_TRUE(m.running()) << "the same menu";
    }
    // The size it already has: nothing is made again.
    ox::Scene* same = ox::Director::getInstance()->getRunningScene();
    h().resizeScreen(frame());
    h().step(2);
    EXPECT_EQ(ox::Director::getInstance()->getRunningScene(), same);
    headless.reset();
  }
}

TEST_F(ScreenResizeTest, ALevelKeepsItsLayoutUntilItIsLeftAndTheNextSceneFitsTheNewSize) {
  boot(&ChpScene_Scroll::createScene);
  GameScene::GAME_CHARPTER = 1;
  GameScene::GAME_LEVEL = 2;
  go(GameScene::createScene());
  ASSERT_NE(ox::runningLayer<GameScene>(), nullptr);
  ox::Scene* level = ox::Director::getInstance()->getRunningScene();
  const float len = Flag::Len;
  h().resizeScreen({720, 600});
  h().resizeScreen({900, 700});  // the last size counts
  h().step(10);
  EXPECT_EQ(ox::Director::getInstance()->getRunningScene(), level) << "the level goes on";
  expectFittedTo({480, 800});  // as it was built: drawn into the new window with bars
  EXPECT_FLOAT_EQ(Flag::Len, len);
  go(ChpScene_Scroll::createScene());
  ASSERT_NE(ox::runningLayer<ChpScene_Scroll>(), nullptr);
  expectFittedTo({900, 700});
  // The next level is built for the new size.
  go(GameScene::createScene());
  EXPECT_NEAR(Flag::WIN_H, 480 * 700 / 900.0f, 1e-3);
  EXPECT_LT(Flag::Len, len) << "a short, wide screen shrinks the cells";
}

}  // namespace
