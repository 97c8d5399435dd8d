// Shared set-up of the booster, shop and move-bonus tests: a level of the booster fixtures played
// headless with the generated images (the panel and the shop need them), taps through injected
// touches, and a host whose offer wall only counts its calls.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/app/Headless.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/level/DataLevel.h"
#include "game/shell/Flag.h"
#include "game/turn/BoardSetup.h"
#include "game/turn/Magic.h"
#include "game/turn/PlayDriver.h"
#include "host/bridge/HostBridge.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/turn/TurnTestSupport.h"

namespace magictest {

// The booster fixtures, chapter 2: 1 a move level whose top row makes no pieces, with a coil
// piece on 0, a lock on 4, ice on 8, a two-layer cream on 72 and a brick under 76; 2 a timed
// level of 60 seconds; 3 the same as 1 without blockers. None has a goal beyond the score.
constexpr int kChapter = 2;
inline std::string levelsDir() {
  return std::string(ORCH_FIXTURE_DIR) + "/levels/boosters";
}

class MagicTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    HostBridge::instance().registerStatic(HostBridge::kActivity, "showOffer", "()V",
                                          [this](const HostBridge::Args&) {
                                            ++offers;
                                            return 0;
                                          });
  }
  void TearDown() override {
    driver.reset();
    StoreTest::TearDown();
  }
  // Opens a level (boosters and coins as stored now) and runs until play has begun and the
  // board is at rest.
  void play(int level, const BoardLayout* board = nullptr, int width = 480, int height = 800) {
    const auto o = PlayDriver::Options::forLevel(kChapter, level, levelsDir(), 3)
                       .withAssets(ORCH_ASSET_DIR)
                       .withBoard(board)
                       .onScreen(width, height);
    driver.reset();
    driver = std::make_unique<PlayDriver>(o);
    ASSERT_TRUE(driver->started()) << driver->error() << ox::logCapture();
    driver->runUntilSettled();
  }
  ox::Headless& h() { return driver->headless(); }
  GameScene* scene() { return driver->scene(); }

  // A finger down and up again at a point of the screen.
  void tap(ox::Vec2 p) {
    h().touchDown(p);
    h().step(1);
    h().touchUp(p);
    h().step(1);
  }
  // The panel sprite, a booster's button (type 1-3) and its plus sign, and where they are.
  ox::Node* panel() { return scene()->magicPanel; }
  ox::Node* button(int type) { return panel()->getChildByTag(magic::byType(type)->tag); }
  ox::Node* plus(int type) { return panel()->getChildByName(magic::byType(type)->plusName); }
  ox::Node* dot(int type) { return panel()->getChildByName("dot" + std::to_string(type)); }
  ox::Vec2 onScreen(ox::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }
  void tapButton(int type) { tap(onScreen(button(type))); }
  void tapCell(int index) { tap(GameScene::getCube(index)->getPosition()); }
  // Runs until the turn a booster started has settled and its animation is over.
  void settle() {
    h().stepUntil(
        [&] {
          return scene()->magicType == magic::kNone && !scene()->isMagicRunning &&
                 driver->settled();
        },
        1200);
  }
  // Effect plays of one sound id so far.
  int plays(int id) {
    const char* file = Flag::soundFile(id);
    int n = 0;
    for (const auto& e : audio().effects())
      if (file && e.path.find(file) != std::string::npos) ++n;
    return n;
  }
  int pieces() {
    int n = 0;
    for (int k = 0; k < 81; ++k) n += turntest::pieceAt(k) != nullptr;
    return n;
  }

  std::unique_ptr<PlayDriver> driver;
  int offers = 0;
};

}  // namespace magictest
