// Shared set-up of the turn tests: a level played headless from the turn fixture levels, boards
// drawn on a background that holds no line and no move, and small board helpers.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/shell/Flag.h"
#include "game/turn/BoardSetup.h"
#include "game/turn/PlayDriver.h"
#include "tests/game/GameTestSupport.h"

namespace turntest {

// The fixture levels of the turn tests (1, 5 and 6 ask for 99 creams they do not have, so they
// are never won). Chapter 2: 1 open (five colours, every column spawns),
// 2 still (nothing spawns), 3 walls (a wall right of cell 40 and one under cell 31, nothing
// spawns), 4 slides (hidden 28, 30, 31, 34, 35, 38, 42, nothing spawns), 5 portal (22 into 58
// past the hidden cells 31, 40, 49, with 48 and 50 hidden too), 6 walls, hidden corners and four
// colours. Chapter 1 level 1 is the
// first tutorial level.
inline std::string levelsDir() {
  return std::string(ORCH_FIXTURE_DIR) + "/levels/turn";
}

// The colour of the background at a cell: four colours, none of them `avoid`, laid out so that
// no line and no possible move exists.
inline int backgroundColour(int index, int avoid = 4) {
  int column = index % 9, row = 8 - index / 9;
  int k = (column + 2 * row) % 4;
  int c = 0;
  for (int colour = 0; colour < 5; ++colour) {
    if (colour == avoid) continue;
    if (k-- == 0) {
      c = colour;
      break;
    }
  }
  return c;
}

// A layout of the background with some cells set to a token ("4", "2a", "K", "F0", ...).
inline BoardLayout layout(const std::map<int, std::string>& cells, int avoid = 4) {
  std::string text;
  for (int k = 0; k < 81; ++k) {
    auto it = cells.find(k);
    text += it != cells.end() ? it->second : std::to_string(backgroundColour(k, avoid));
    text += k % 9 == 8 ? "\n" : " ";
  }
  BoardLayout out;
  std::string error;
  EXPECT_TRUE(BoardSetup::parse(text, "layout", out, error)) << error;
  return out;
}

// The background with one possible move kept far from the middle (purple at 72 and 73, and at 65
// above 74), so that a settled turn does not reshuffle the board.
inline BoardLayout quietLayout() {
  return layout({{72, "4"}, {73, "4"}, {65, "4"}});
}

// The piece on a cell index (from the board table).
inline Candy* pieceAt(int index) {
  Cube* c = GameScene::getCube(index);
  return c ? GameScene::array_candy[c->column][c->row] : nullptr;
}

// Takes the piece off a cell as a crush would leave it, without scoring.
inline void takeOff(int index) {
  Cube* c = GameScene::getCube(index);
  Candy* p = pieceAt(index);
  ASSERT_TRUE(c && p);
  p->removeFromParent();
  GameScene::removeCandyFromList(p);
  GameScene::array_candy[c->column][c->row] = nullptr;
  c->isEmpty = true;
  c->hasWhat = Cube::kNothing;
}

// Asks the turn for a crush check, as an effect that changed the board does.
inline void requestCheck() {
  Flag::requestCrushCheck();
}

class TurnTest : public StoreTest {
 protected:
  std::unique_ptr<PlayDriver> play(int chapter, int level, const BoardLayout* board = nullptr,
                                   long seed = 1) {
    const auto o =
        PlayDriver::Options::forLevel(chapter, level, levelsDir(), seed).withBoard(board);
    auto d = std::make_unique<PlayDriver>(o);
    // A test of play on a level that did not start stops here.
    if (!d->started())
      throw std::runtime_error("level " + std::to_string(chapter) + "-" + std::to_string(level) +
                               ": " + d->error());
    d->runUntilSettled();
    return d;
  }
  // Effect plays of one sound id so far.
  int plays(int id) {
    const char* file = Flag::soundFile(id);
    int n = 0;
    for (const auto& e : audio().effects())
      if (file && e.path.find(file) != std::string::npos) ++n;
    return n;
  }
};

}  // namespace turntest
