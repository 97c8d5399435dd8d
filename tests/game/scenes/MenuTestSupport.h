// Shared set-up of the menu scene tests: the game booted headless with the generated images and
// the real levels, a scene put on the stage, and helpers to tap, swipe and find scenes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/Director.h"
#include "engine/app/Headless.h"
#include "engine/base/FileUtils.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/scene/RunningLayer.h"
#include "engine/scene/Scene.h"
#include "game/scenes/ChpScene_Scroll.h"
#include "game/scenes/HelloWorld.h"
#include "game/scenes/SmallLevelScene.h"
#include "game/shell/AppDelegate.h"
#include "game/shell/Flag.h"
#include "tests/game/GameTestSupport.h"

namespace menutest {

class MenuTest : public StoreTest {
 protected:
  void TearDown() override {
    headless.reset();
    app.reset();
    StoreTest::TearDown();
  }
  // Boots the game headless on a screen of `frame` pixels and puts `make`'s scene on the stage.
  void SetUp() override {
    StoreTest::SetUp();
    Flag::scrollPercent = 0;
    Flag::CURRENT_CHARPTER = 1;
    Flag::CURRENT_CHARPTER_RECORD = 0;
    Flag::flag_update_coin = false;
    ChpScene_Scroll::flag_fresh_smalllevel = false;
    SmallLevelScene::CURRENT_PAGE = 0;
  }
  void boot(ox::Scene* (*make)(), bool draw = false, ox::Size frame = {480, 800}) {
    auto& files = ox::FileUtils::instance();
    files.setSearchPaths({ORCH_LEVEL_DIR, ORCH_ASSET_DIR});
    ox::Scene* (*first)() = AppDelegate::firstScene;
    AppDelegate::firstScene = make;
    app = std::make_unique<AppDelegate>();
    ox::HeadlessOptions options;
    options.frameSize = frame;
    headless = std::make_unique<ox::Headless>(*app, options);
    AppDelegate::firstScene = first;
    if (!draw && headless->view()) headless->view()->setRenderer(nullptr);
    for (const std::string& sheet : HelloWorld::sheetFiles())
      if (files.isFileExist(sheet)) ox::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet);
    h().step(1);
  }
  ox::Headless& h() { return *headless; }
  void go(ox::Scene* scene) {
    ox::Director::getInstance()->replaceScene(scene);
    h().step(2);
  }
  void tap(ox::Vec2 p) {
    h().touchDown(p);
    h().step(1);
    h().touchUp(p);
    h().step(1);
  }
  // A drag from a to b in `steps` moves, a frame each.
  void swipe(ox::Vec2 a, ox::Vec2 b, int steps = 8) {
    h().touchDown(a);
    h().step(1);
    for (int i = 1; i <= steps; ++i) {
      h().touchMove(a + (b - a) * (float(i) / float(steps)));
      h().step(1);
    }
    h().touchUp(b);
    h().step(1);
  }
  template <class T>
  bool waitForScene(int frames = 400) {
    return h().stepUntil([] { return ox::runningLayer<T>() != nullptr; }, frames);
  }
  static ox::Vec2 centreOf(const ox::Node* n) {
    ox::Size s = n->getContentSize();
    return n->convertToWorldSpace(ox::Vec2(s.width / 2, s.height / 2));
  }

  std::unique_ptr<AppDelegate> app;
  std::unique_ptr<ox::Headless> headless;
};

}  // namespace menutest
