// Shared set-up of the goal and dialog tests: a fixture level played headless with the generated
// images (the panels and buttons need them), waited until play begins, and small helpers to end a
// level, find dialogs and count sounds.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/app/Headless.h"
#include "engine/audio/Audio.h"
#include "game/board/GameScene.h"
#include "game/shell/Flag.h"
#include "game/turn/BoardSetup.h"
#include "game/turn/PlayDriver.h"
#include "tests/game/GameTestSupport.h"

namespace goaltest {

// Chapter 9: 1 three goal kinds (colour 0 x5, colour 2 x4, colour specials x2), 2 five kinds,
// 3 a timed level of three seconds, 4 two timer bombs (cell 40 at 3, cell 41 at 5), 5 the score
// alone, 6 colour 0 x3 on a board that makes no new pieces, 7 the bricks under 72, 73 and 74.
// Chapters 2, 3 and 4 hold the levels around the chapter ends (2-48, 3-1, 4-48).
constexpr int kChapter = 9;

inline std::string levelsDir() {
  return std::string(ORCH_FIXTURE_DIR) + "/levels/goals";
}

class GoalsTest : public StoreTest {
 protected:
  void TearDown() override {
    driver.reset();
    StoreTest::TearDown();
  }
  // Opens a level and runs until the goal dialog has gone and play has begun.
  void play(int chapter, int level, const BoardLayout* board = nullptr) {
    const auto o = PlayDriver::Options::forLevel(chapter, level, levelsDir(), 7)
                       .withAssets(ORCH_ASSET_DIR)
                       .withBoard(board);
    driver.reset();
    driver = std::make_unique<PlayDriver>(o);
    ASSERT_TRUE(driver->started()) << driver->error();
  }
  ox::Headless& h() { return driver->headless(); }
  GameScene* scene() { return driver->scene(); }

  // Meets every goal and asks for the settled-board check: the level is won after its wait.
  static void winNow() {
    Flag::num_usr_score = Flag::num_target_score;
    Flag::num_usr_candy0 = Flag::num_target_candy0;
    Flag::num_usr_candy1 = Flag::num_target_candy1;
    Flag::num_usr_candy2 = Flag::num_target_candy2;
    Flag::num_usr_candy3 = Flag::num_target_candy3;
    Flag::num_usr_king = Flag::num_target_king;
    Flag::flag_update_target = true;
    Flag::requestCrushCheck();
  }
  // No move left with the score goal open: the level is lost after its wait.
  static void loseNow() {
    Flag::num_usr_movetime = 0;
    Flag::requestCrushCheck();
  }
  bool waitFor(const std::function<bool()>& pred, int frames = 400) {
    return h().stepUntil(pred, frames);
  }
  // Frames at which effect `id` was asked for.
  std::vector<long> soundFrames(int id) {
    std::vector<long> out;
    const char* file = Flag::soundFile(id);
    for (const auto& e : audio().effects())
      if (file && e.path.find(file) != std::string::npos) out.push_back(e.frame);
    return out;
  }
  long frame() { return long(h().frame()); }
  // A tap in design units.
  void tap(ox::Vec2 p) {
    h().touchDown(p);
    h().step(1);
    h().touchUp(p);
    h().step(1);
  }
  // The centre of a node in design units.
  static ox::Vec2 centreOf(const ox::Node* n) {
    ox::Size s = n->getContentSize();
    return n->convertToWorldSpace(ox::Vec2(s.width / 2, s.height / 2));
  }

  std::unique_ptr<PlayDriver> driver;
};

}  // namespace goaltest
