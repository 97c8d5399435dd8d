// Shared set-up of the blocker tests: a level of the blocker fixtures played headless with a
// hand-made first fill, and small helpers to read and arrange the board around the blockers.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/Headless.h"
#include "engine/base/FileUtils.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/shell/Flag.h"
#include "game/turn/BoardSetup.h"
#include "game/turn/PlayDriver.h"
#include "tests/game/GameTestSupport.h"

// The blocker fixtures are levels of chapter 2.
constexpr int kBlockerChapter = 2;

// Cell index of a column and a row (row 0 at the bottom).
constexpr int at(int column, int row) {
  return 9 * (8 - row) + column;
}

class BlockerTest : public StoreTest {
 public:
  // Overrides of the first fill: (column, row) -> colour.
  using Colours = std::map<std::pair<int, int>, int>;

 protected:
  void SetUp() override {
    StoreTest::SetUp();
    savedPaths_ = ox::FileUtils::instance().searchPaths();
  }
  void TearDown() override {
    driver.reset();
    ox::FileUtils::instance().setSearchPaths(savedPaths_);
    StoreTest::TearDown();
  }

  // Opens a fixture level whose first fill is the stripe pattern (c + 2r) mod 5 with the given
  // overrides. The stripes hold no line and no move and stay line-free when whole columns drop, so
  // nothing cascades by chance; one spare move (cell (2,7) up to (2,8)) keeps the board from being
  // reshuffled.
  void open(int level, const Colours& overrides = {}) {
    BoardLayout layout;
    for (int k = 0; k < 81; ++k) {
      const int c = k % 9, r = 8 - k / 9;
      BoardToken& t = layout[size_t(k)];
      t.keep = false;
      t.spType = Candy::kNormal;
      t.color = (c + 2 * r) % 5;
    }
    auto set = [&](int c, int r, int colour) { layout[size_t(at(c, r))].color = colour; };
    set(1, 8, 1);  // the spare move
    for (const auto& [cell, colour] : overrides) set(cell.first, cell.second, colour);
    const auto o =
        PlayDriver::Options::forLevel(kBlockerChapter, level,
                                      std::string(ORCH_FIXTURE_DIR) + "/levels/blockers", 1000)
            .withAssets(ORCH_ASSET_DIR)
            .withBoard(&layout);
    driver = std::make_unique<PlayDriver>(o);
    ASSERT_TRUE(driver->started()) << driver->error();
  }

  // Plays the spare move, which touches nothing near the blockers.
  void spareMove() { ASSERT_TRUE(driver->swap(at(2, 7), at(2, 8)).accepted); }

  // Lets the turn engine settle a change made outside a swap, as a booster's hit does.
  void settle() {
    Flag::requestCrushCheck();
    driver->runUntilSettled();
  }
  void frames(int n) { driver->headless().step(n); }

  static Cube* cell(int column, int row) { return GameScene::getCube(column, row); }
  static ox::Node* barrier(int column, int row) { return GameScene::array_barrier[column][row]; }
  static ox::Node* bottom(int column, int row) { return GameScene::array_bottom[column][row]; }
  static Candy* piece(int column, int row) { return GameScene::array_candy[column][row]; }
  static std::string barrierName(int column, int row) {
    ox::Node* b = barrier(column, row);
    return b ? b->getName() : std::string();
  }
  static bool onBoard(const Candy* p) {
    for (const Candy* q : GameScene::list_Candy)
      if (q == p) return true;
    return false;
  }
  // Cells (as indices) whose content kind is `what`.
  static std::vector<int> cellsHolding(int what) {
    std::vector<int> out;
    for (int k = 0; k < 81; ++k)
      if (Cube* c = GameScene::getCube(k); Cube::isExist(c) && c->hasWhat == what) out.push_back(k);
    return out;
  }
  // Puts a piece of a colour on a cell, also under a blocker that covers it (the first fill does
  // not reach there).
  static Candy* putPiece(int column, int row, int colour) {
    Candy*& slot = GameScene::array_candy[column][row];
    const bool locked = slot && slot->isLocked;
    if (slot) {
      slot->removeFromParent();
      GameScene::removeCandyFromList(slot);
    }
    Cube* c = cell(column, row);
    Candy* p = Candy::make(GameScene::layerCandy, c->getPosition(), colour, Candy::kNormal, true);
    p->isLocked = locked;
    GameScene::addCandyToList(p);
    slot = p;
    return p;
  }

  std::unique_ptr<PlayDriver> driver;

 private:
  std::vector<std::string> savedPaths_;
};
