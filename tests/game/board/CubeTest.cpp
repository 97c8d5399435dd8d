// Cells on a built board: index and coordinates, points to cells, cell queries, the booming
// countdown, walls, falls and the shared level-number and distance helpers.
#include <cmath>

#include "engine/media/Sprite.h"
#include "game/board/Tools.h"
#include "tests/game/board/BoardTestSupport.h"

namespace {

class CubeTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    build(kFixtureChapter, 1);  // the full board
    ASSERT_TRUE(playing());
  }
  ox::Vec2 centreOf(int column, int row) const {
    return GameScene::P_Zero + ox::Vec2((column + 0.5f) * Flag::Len, (row + 0.5f) * Flag::Len);
  }
};

}  // namespace

TEST_F(CubeTest, IndexRunsInReadingOrderFromTheTopLeft) {
  struct Case {
    int index, column, row;
  } cases[] = {{0, 0, 8}, {8, 8, 8}, {72, 0, 0}, {80, 8, 0}, {40, 4, 4}, {17, 8, 7}};
  ASSERT_EQ(GameScene::list_Cube.size(), 81u);
  for (const Case& c : cases) {
    Cube* cell = GameScene::getCube(c.index);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->column, c.column) << c.index;
    EXPECT_EQ(cell->row, c.row) << c.index;
    EXPECT_EQ(cell, GameScene::getCube(c.column, c.row));
    EXPECT_EQ(cell->getCubeIndex(), c.index);
    EXPECT_EQ(GameScene::list_row_col[c.index], ox::Vec2(float(c.column), float(c.row)));
    // Each cell stands one cell length from its neighbours, around the board centre.
    EXPECT_NEAR(cell->getPositionX(), centreOf(c.column, c.row).x, 1e-3);
    EXPECT_NEAR(cell->getPositionY(), centreOf(c.column, c.row).y, 1e-3);
  }
  for (auto [column, row] : {std::pair{9, 0}, {0, -1}, {-1, 4}, {4, 9}})
    EXPECT_EQ(GameScene::getCube(column, row), nullptr) << column << "," << row;
  EXPECT_EQ(GameScene::getCube(81), nullptr);
  EXPECT_EQ(GameScene::getCube(-1), nullptr);
}

TEST_F(CubeTest, PointsMapToCellsInsideTheGridOnly) {
  const float L = Flag::Len;
  const ox::Vec2 z = GameScene::P_Zero;
  struct Case {
    ox::Vec2 p;
    ox::Vec2 rc;
  } cases[] = {
      {z, {0, 0}},
      {z + ox::Vec2(0.5f * L, 8.5f * L), {0, 8}},
      {z + ox::Vec2(8.99f * L, 0.01f * L), {8, 0}},
      {z + ox::Vec2(9 * L, 4.5f * L), {9, 4}},  // the right edge belongs to no cell
      {z + ox::Vec2(4.5f * L, 9 * L), {4, 9}},  // nor the top edge
      {z - ox::Vec2(0.01f, 0), {-10, -10}},
      {z - ox::Vec2(0, 0.01f), {-10, -10}},
      {z + ox::Vec2(9 * L + 0.5f, 0), {-10, -10}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameScene::getRowColByPosition(c.p), c.rc) << c.p.x << "," << c.p.y;
    bool onBoard = c.rc.x >= 0 && c.rc.x <= 8 && c.rc.y >= 0 && c.rc.y <= 8;
    EXPECT_EQ(GameScene::getCube(c.p) != nullptr, onBoard);
    EXPECT_EQ(GameScene::getCandy(c.p) != nullptr, onBoard);
  }
  Candy* p = GameScene::array_candy[3][5];
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->getCube(), GameScene::getCube(3, 5));
}

TEST_F(CubeTest, CoveredCellReportsNoPieceWhileTheTableHoldsOne) {
  Cube* cell = GameScene::getCube(4, 4);
  Candy* piece = GameScene::array_candy[4][4];
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(cell->getCandy(), piece);
  EXPECT_TRUE(cell->hasCandy());
  cell->beCoveredByStatic = true;
  EXPECT_EQ(cell->getCandy(), nullptr);
  EXPECT_EQ(GameScene::array_candy[4][4], piece);
  EXPECT_EQ(Cube::getCandy(nullptr), nullptr);
  EXPECT_FALSE(Cube::isExist(nullptr));
  cell->setVisible(false);
  EXPECT_FALSE(cell->hasCandy());  // a hidden cell does not exist for play
}

TEST_F(CubeTest, BoomingMarkClearsAfterThirtyOneTicksOfPlayOnly) {
  Cube* cell = GameScene::getCube(2, 2);
  Flag::Flag_En_Check_Fall = Flag::kFallIdle;
  GameScene::STATE_OF_GAME = 4;  // paused: the countdown waits
  cell->isBooming = true;
  cell->count_booming = 0;
  harness->step(60);
  EXPECT_TRUE(cell->isBooming);
  EXPECT_EQ(cell->count_booming, 0);
  EXPECT_TRUE(Cube::hasBooming());

  GameScene::STATE_OF_GAME = 1;
  int frames = 0;
  while (cell->isBooming && frames < 100) {
    harness->step(1);
    ++frames;
  }
  // 31 ticks of 0.01 s are 18.6 frames of 1/60 s.
  EXPECT_GE(frames, 18);
  EXPECT_LE(frames, 20);
  EXPECT_EQ(cell->count_booming, 0);
  EXPECT_EQ(Flag::Flag_En_Check_Fall, Flag::kFallRunning);
  EXPECT_FALSE(Cube::hasBooming());
}

TEST_F(CubeTest, JumpDirectionAndDistanceOrder) {
  Cube* c = GameScene::getCube(4, 4);
  EXPECT_EQ(c->getJumpDirection(GameScene::getCube(4, 5)), 0);
  EXPECT_EQ(c->getJumpDirection(GameScene::getCube(4, 3)), 1);
  EXPECT_EQ(c->getJumpDirection(GameScene::getCube(3, 4)), 2);
  EXPECT_EQ(c->getJumpDirection(GameScene::getCube(5, 4)), 3);
  EXPECT_EQ(c->getJumpDirection(GameScene::getCube(5, 3)), 1);  // vertical wins
  EXPECT_EQ(c->getJumpDirection(c), 0);

  // From a corner, cells 10 or more steps away are left out; the order is by distance.
  Cube* corner = GameScene::getCube(0, 8);
  std::vector<Cube*> near = Cube::getLingXingList(corner, GameScene::list_Cube);
  int last = 1, expected = 0;
  for (Cube* k : GameScene::list_Cube) {
    int d = std::abs(k->column) + std::abs(k->row - 8);
    expected += d >= 1 && d <= 9;
  }
  EXPECT_EQ(int(near.size()), expected);
  for (Cube* k : near) {
    int d = std::abs(k->column) + std::abs(k->row - 8);
    EXPECT_GE(d, last);
    EXPECT_LE(d, 9);
    last = d;
  }
  EXPECT_EQ(near.front(), GameScene::getCube(1, 8));  // ties keep list order
}

TEST_F(CubeTest, FallEndStopsAtWallsBlockersAndOccupiedCells) {
  // Column 3: the pieces of rows 0-5 on their way out, so a piece from row 6 can drop. Play is
  // held so that no turn moves them meanwhile.
  GameScene::STATE_OF_GAME = 0;
  for (int r = 0; r <= 5; ++r) {
    GameScene::getCube(3, r)->isEmpty = true;
    GameScene::array_candy[3][r]->moveState = 1;
  }
  Cube* start = GameScene::getCube(3, 6);
  EXPECT_EQ(Cube::getDownEndCube_plus(start), GameScene::getCube(3, 0));
  GameScene::getCube(3, 2)->setBorder(Cube::kWallBelow);  // wall between rows 2 and 1
  EXPECT_EQ(Cube::getDownEndCube_plus(start), GameScene::getCube(3, 2));
  GameScene::getCube(3, 4)->isEmpty = false;
  EXPECT_EQ(Cube::getDownEndCube_plus(start), GameScene::getCube(3, 5));
  GameScene::getCube(3, 5)->isBooming = true;
  EXPECT_EQ(Cube::getDownEndCube_plus(start), nullptr);
}

TEST(ToolsTest, LevelNumbersOfFortyEightLevelChapters) {
  struct Case {
    int n, chapter, level;
  } cases[] = {{1, 1, 1}, {47, 1, 47}, {48, 1, 48}, {49, 2, 1}, {96, 2, 48}, {97, 3, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(Tools::getChpNum(c.n), c.chapter) << c.n;
    EXPECT_EQ(Tools::getLevelNum(c.n), c.level) << c.n;
  }
}

TEST(ToolsTest, ListsRandomAndGeometry) {
  std::vector<int> visible = Tools::getVisibleList({0, 80, 40, 40});
  EXPECT_EQ(visible.size(), 78u);
  EXPECT_EQ(visible.front(), 1);
  EXPECT_EQ(visible.back(), 79);
  EXPECT_EQ(Tools::getIndexOfList(visible, 41), 39);
  EXPECT_EQ(Tools::getIndexOfList(visible, 40), -1);
  EXPECT_EQ(Tools::getArray("star")[9], "star9.png");
  for (int i = 0; i < 200; ++i) {
    int r = Tools::getRandom(7);
    EXPECT_GE(r, 0);
    EXPECT_LT(r, 7);
  }
  EXPECT_EQ(Tools::getRandom(0), 0);  // no choice at all
  ox::Vec2 p = Tools::getPointByAngle({1, 1}, {2, 1}, 90);
  EXPECT_NEAR(p.x, 1, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  EXPECT_EQ(Tools::getPointByA({0, 0}, {10, 20}, 0.25f), ox::Vec2(2.5f, 5));
}
