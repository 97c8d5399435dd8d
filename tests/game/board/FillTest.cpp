// The fill: no line on a fresh board and always a move, the colour rule, the tutorial boards (as
// committed) and their lessons, and the guard that turns a level without any move away.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "game/board/Tools.h"
#include "game/turn/BoardSetup.h"
#include "tests/game/board/BoardTestSupport.h"

namespace {

using FillTest = BoardTest;

// The first fill of a tutorial level as committed in tests/fixtures/fills (BoardSetup::describe's
// notation under a purpose line); ORCH_UPDATE_FIXTURES=1 writes the files from the game instead.
std::string committedFill(int level, const std::string& board, bool& wrote) {
  const std::string path =
      std::string(ORCH_FIXTURE_DIR) + "/fills/tutorial-1-" + std::to_string(level) + ".txt";
  const std::string text = "# The first fill of level 1-" + std::to_string(level) +
                           ", the same every time; written by FillTest with "
                           "ORCH_UPDATE_FIXTURES=1.\n" +
                           board;
  if (std::getenv("ORCH_UPDATE_FIXTURES")) {
    std::ofstream(path) << text;
    wrote = true;
    return text;
  }
  std::string want;
  EXPECT_TRUE(ox::readWholeFile(path, want)) << path;
  EXPECT_EQ(text, want) << path << " differs; the fill now is\n" << board;
  return want;
}

}  // namespace

TEST_F(FillTest, FreshBoardsHaveNoLineAndAMove) {
  // Five colours on the full board, three colours, and boards with holes and blockers.
  for (int level : {1, 6, 2, 7, 9}) {
    for (int i = 0; i < 12; ++i) {
      build(kFixtureChapter, level);
      ASSERT_TRUE(playing()) << "level " << level;
      EXPECT_FALSE(hasLine(colours())) << "level " << level << " board " << i;
      EXPECT_TRUE(GameScene::hasPossibleMove()) << "level " << level << " board " << i;
      for (Candy* p : GameScene::list_Candy)
        if (!p->isWenxiang) {
          EXPECT_LT(p->color, Flag::XX_SIZE);
        }
    }
  }
}

TEST_F(FillTest, ThreeColoursLeaveTheOneNotInAPairAboveOrLeft) {
  build(kFixtureChapter, 6);
  ASSERT_EQ(Flag::XX_SIZE, 3);
  Cube* cell = GameScene::getCube(4, 4);
  auto paint = [](int x, int y, int colour) { GameScene::array_candy[x][y]->color = colour; };
  paint(4, 5, 1);
  paint(4, 6, 1);
  paint(3, 4, 2);
  paint(2, 4, 2);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(game->getRandomColor(cell), 0);

  // Only the upper pair: both other colours come up, and only they.
  paint(2, 4, 0);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) seen.insert(game->getRandomColor(cell));
  EXPECT_EQ(seen, (std::set<int>{0, 2}));

  // A hidden neighbour breaks the pair.
  paint(2, 4, 2);
  GameScene::getCube(4, 6)->setVisible(false);
  seen.clear();
  for (int i = 0; i < 200; ++i) seen.insert(game->getRandomColor(cell));
  EXPECT_EQ(seen, (std::set<int>{0, 1}));
}

TEST_F(FillTest, TutorialBoardsAreTheCommittedOnesEveryTime) {
  bool wrote = false;
  for (int level = 1; level <= 4; ++level) {
    for (int round = 0; round < 2; ++round) {
      build(1, level);
      ASSERT_TRUE(playing()) << "level " << level;
      committedFill(level, BoardSetup::describe(), wrote);
      EXPECT_FALSE(hasLine(colours())) << "level " << level;
      EXPECT_EQ(game->getFillCount(), 1);
      EXPECT_EQ(Flag::num_target_score, 1000);
    }
  }
  if (wrote) GTEST_SKIP() << "wrote tests/fixtures/fills";
}

TEST_F(FillTest, LessonSwapsMakeTheirLines) {
  struct Lesson {
    int level, first, second;
    std::set<int> line;  // the cells of the group the swap makes
    size_t longest;      // its longest straight run
    bool bent;           // an L: a run of three each way through one cell
  } lessons[] = {
      {1, 50, 41, {39, 40, 41, 48, 49, 50}, 3, false},
      {2, 58, 49, {48, 49, 50, 51}, 4, false},
      {3, 58, 49, {56, 57, 58, 67, 76}, 3, true},
      {4, 65, 56, {63, 64, 65, 66, 67}, 5, false},
  };
  for (const Lesson& l : lessons) {
    build(1, l.level);
    ASSERT_TRUE(playing());
    Colours b = colours();
    auto& a = b.c[l.first % 9][8 - l.first / 9];
    auto& c = b.c[l.second % 9][8 - l.second / 9];
    EXPECT_NE(a, c) << "level " << l.level;
    std::swap(a, c);
    std::set<int> group;
    size_t longest = 0;
    bool bent = false;
    for (int k : {l.first, l.second}) {
      std::vector<int> h = run(b, k, true), v = run(b, k, false);
      if (h.size() >= 3) group.insert(h.begin(), h.end());
      if (v.size() >= 3) group.insert(v.begin(), v.end());
      longest = std::max({longest, h.size() >= 3 ? h.size() : 0, v.size() >= 3 ? v.size() : 0});
      bent = bent || (h.size() >= 3 && v.size() >= 3);
    }
    EXPECT_EQ(group, l.line) << "level " << l.level;
    EXPECT_EQ(longest, l.longest) << "level " << l.level;
    EXPECT_EQ(bent, l.bent) << "level " << l.level;
  }
}

TEST_F(FillTest, LevelFiveHoldsAColourClearerBesideABomb) {
  build(1, 5);
  ASSERT_TRUE(playing());
  Candy* king = Cube::getCandy(GameScene::getCube(9));
  Candy* bomb = Cube::getCandy(GameScene::getCube(10));
  ASSERT_TRUE(king && bomb);
  EXPECT_EQ(king->spType, Candy::kKing);
  EXPECT_EQ(king->color, -1);
  EXPECT_EQ(king->res, "candyking.png");
  EXPECT_EQ(bomb->spType, Candy::kBomb);
  EXPECT_EQ(bomb->color, 1);
  EXPECT_EQ(bomb->res, "candy1c.png");
}

TEST_F(FillTest, LevelWithoutAnyMoveGoesBackToTheMenu) {
  build(kFixtureChapter, 4);  // two cells touching at a corner can never swap
  EXPECT_FALSE(playing());
  EXPECT_EQ(game->getFillCount(), GameScene::kMaxRebuilds);
  EXPECT_NE(ox::logCapture().find("no fill offers a move; back to the menu"), std::string::npos);
  EXPECT_EQ(GameScene::refusedWhy, "no fill offers a move");
  harness->step(5);  // the menu runs on
}

TEST_F(FillTest, BrokenLevelFileGoesBackToTheMenu) {
  build(kFixtureChapter, 99);
  EXPECT_FALSE(playing());
  EXPECT_NE(ox::logCapture().find("data9/data99.txt"), std::string::npos);
  EXPECT_NE(GameScene::refusedWhy.find("data9/data99.txt:"), std::string::npos)
      << GameScene::refusedWhy;
  EXPECT_NE(ox::logCapture().find(GameScene::refusedWhy + "; back to the menu"), std::string::npos);
  build(kFixtureChapter, 98);  // no file at all
  EXPECT_FALSE(playing());
  harness->step(5);
}
