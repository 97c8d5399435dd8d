// Shared set-up of the board tests: the game launched headless with the board fixtures first on
// the search path, a level's game scene built on demand, and small board readers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/app/Headless.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/Scene.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/shell/AppDelegate.h"
#include "game/shell/Flag.h"
#include "tests/game/GameTestSupport.h"

// Fixture levels of the board tests live in chapter 9 (and a few in chapters 1 and 2).
constexpr int kFixtureChapter = 9;

class BoardTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    auto& fu = ox::FileUtils::instance();
    savedPaths_ = fu.searchPaths();
    fu.setSearchPaths(
        {std::string(ORCH_FIXTURE_DIR) + "/levels/board", ORCH_ASSET_DIR, ORCH_LEVEL_DIR});
    ox::HeadlessOptions o;
    o.startSecond = 1000;
    harness = std::make_unique<ox::Headless>(app, o);
    ASSERT_TRUE(harness->launched());
    harness->step(1);
  }
  void TearDown() override {
    game.reset();
    scene.reset();
    harness.reset();
    ox::FileUtils::instance().setSearchPaths(savedPaths_);
    StoreTest::TearDown();
  }

  // Builds the game scene of a level and runs its first frame; the scene stays reachable through
  // `game` even when it sent the game back to the menu.
  GameScene* build(int chapter, int level) {
    GameScene::GAME_CHARPTER = chapter;
    GameScene::GAME_LEVEL = level;
    game.reset();
    scene = GameScene::createScene();
    game = static_cast<GameScene*>(scene->getChildren().front());
    ox::Director::getInstance()->replaceScene(scene);
    harness->step(1);
    // The goal dialog slides in and out before play begins.
    if (playing()) harness->stepUntil([] { return GameScene::STATE_OF_GAME == 1; }, 300);
    return game.get();
  }
  // The game scene is still the running scene (it was not sent back to the menu).
  bool playing() const { return ox::Director::getInstance()->getRunningScene() == scene.get(); }

  // The piece colours of the board, [column][row]; -2 where no piece can be seen.
  struct Colours {
    int c[9][9];
    int at(int column, int row) const {
      return column < 0 || column > 8 || row < 0 || row > 8 ? -3 : c[column][row];
    }
  };
  static Colours colours() {
    Colours out;
    for (int x = 0; x < 9; ++x)
      for (int y = 0; y < 9; ++y) {
        Cube* cell = GameScene::getCube(x, y);
        Candy* p = Cube::isExist(cell) ? Cube::getCandy(cell) : nullptr;
        out.c[x][y] = p ? p->color : -2;
      }
    return out;
  }
  // Cells (as indices) of the horizontal or vertical run of one colour through a cell.
  static std::vector<int> run(const Colours& b, int index, bool horizontal) {
    int x = index % 9, y = 8 - index / 9, colour = b.at(x, y);
    std::vector<int> out{index};
    if (colour < 0) return out;
    int dx = horizontal ? 1 : 0, dy = horizontal ? 0 : 1;
    for (int s : {-1, 1})
      for (int i = 1; b.at(x + s * i * dx, y + s * i * dy) == colour; ++i)
        out.push_back(9 * (8 - (y + s * i * dy)) + x + s * i * dx);
    return out;
  }
  // Some row or column holds three pieces of one colour in a row.
  static bool hasLine(const Colours& b) {
    for (int k = 0; k < 81; ++k)
      if (run(b, k, true).size() >= 3 || run(b, k, false).size() >= 3) return true;
    return false;
  }
  // Children of a layer with a given tag.
  static int countTagged(ox::Node* layer, int tag) {
    int n = 0;
    for (ox::Node* c : layer->getChildren()) n += c->getTag() == tag;
    return n;
  }

  AppDelegate app;
  std::unique_ptr<ox::Headless> harness;
  ox::RefPtr<ox::Scene> scene;
  ox::RefPtr<GameScene> game;

 private:
  std::vector<std::string> savedPaths_;
};
