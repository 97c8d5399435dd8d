// Pieces: the image rule, the colours the makers force, new specials, the possible-move check of
// a cell, and the animations that guard against running twice.
#include "tests/game/board/BoardTestSupport.h"

namespace {

class CandyTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    build(kFixtureChapter, 1);
    ASSERT_TRUE(playing());
  }
  // Repaints the board: every piece plain and of a colour that makes no line, then the given
  // colours on the given cells.
  static void paint(std::initializer_list<std::pair<int, int>> cells) {
    for (int x = 0; x < 9; ++x)
      for (int y = 0; y < 9; ++y) {
        Candy* p = GameScene::array_candy[x][y];
        if (!p) continue;
        p->spType = Candy::kNormal;
        p->color = 10 + (x + 2 * y) % 5;  // no two neighbours alike, no line anywhere
      }
    for (auto [index, colour] : cells) {
      Candy* p = Cube::getCandy(GameScene::getCube(index));
      p->color = colour;
    }
  }
};

}  // namespace

TEST_F(CandyTest, ImageRule) {
  struct Case {
    int color, kind;
    const char* image;
  } cases[] = {
      {0, 0, "candy0.png"},   {3, 1, "candy3a.png"},  {2, 2, "candy2b.png"},
      {1, 3, "candy1c.png"},  {4, 6, "candy4t.png"},  {-1, 4, "candyking.png"},
      {10, 10, "fruit0.png"}, {10, 11, "fruit1.png"}, {2, 5, "candy2.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(Candy::getRes(c.color, c.kind), c.image);
}

TEST_F(CandyTest, MakersForceTheirColours) {
  // A spare cell for the new pieces: its own piece leaves the board first.
  Cube* spare = GameScene::getCube(0);
  Candy* old = GameScene::array_candy[0][8];
  GameScene::removeCandyFromList(old);
  old->removeFromParent();
  GameScene::array_candy[0][8] = nullptr;
  ox::Vec2 at = spare->getPosition();
  Candy* fruit = Candy::make(GameScene::layerCandy, at, 3, Candy::kFruit1, true);
  EXPECT_EQ(fruit->color, Candy::kFruitColour);
  EXPECT_EQ(fruit->res, "fruit1.png");
  Candy* king = Candy::make(GameScene::layerCandy, at, 2, Candy::kKing, true);
  EXPECT_EQ(king->color, -1);
  EXPECT_EQ(king->res, "candyking.png");
  Candy* timer = Candy::make(GameScene::layerCandy, at, 2, Candy::kTimerBomb, true);
  EXPECT_EQ(timer->res, "candy2.png");  // made as a plain piece of its colour
  EXPECT_NEAR(timer->getBoundingBox().size.width, 0.97f * Flag::Len, 1e-2);

  paint({});  // no neighbour shares the special's colour
  size_t pieces = GameScene::list_Candy.size();
  EXPECT_EQ(Candy::makeSpecial(GameScene::layerCandy, 1, at, -1), nullptr);
  EXPECT_EQ(GameScene::list_Candy.size(), pieces);
  Candy* special = Candy::makeSpecial(GameScene::layerCandy, 1, at, Candy::kBomb);
  ASSERT_NE(special, nullptr);
  EXPECT_TRUE(special->isNewSpecial);
  EXPECT_TRUE(Flag::flag_sp_making);
  EXPECT_EQ(GameScene::array_candy[0][8], special);
  EXPECT_EQ(GameScene::list_Candy.size(), pieces + 1);
  EXPECT_FLOAT_EQ(special->getScale(), 0.1f);
  harness->step(60);  // grown in 0.25 s, settled 0.3 s later
  EXPECT_FLOAT_EQ(special->getScale(), special->baseScale);
  EXPECT_FALSE(special->isNewSpecial);
  EXPECT_FALSE(Flag::flag_sp_making);
}

TEST_F(CandyTest, NormalMeansSettledAndBounceRunsOnce) {
  Candy* p = GameScene::array_candy[4][4];
  EXPECT_TRUE(p->isNormal());
  EXPECT_FALSE(Candy::isNormal(nullptr));
  p->moveState = 1;
  EXPECT_FALSE(p->isNormal());
  EXPECT_TRUE(Candy::hasMoving());
  p->moveState = 2;
  p->isIncluded = true;
  ox::Vec2 home = p->getPosition();
  p->doSringAction();
  size_t running = p->getNumberOfRunningActions();
  p->doSringAction();  // already bouncing: nothing more
  EXPECT_EQ(p->getNumberOfRunningActions(), running);
  harness->step(30);
  EXPECT_EQ(p->moveState, 0);
  EXPECT_FALSE(p->isIncluded);
  EXPECT_FALSE(p->isSpringing);
  EXPECT_NEAR(p->getPositionY(), home.y, 1e-3);
}

TEST_F(CandyTest, CellOffersASwapThatMakesALine) {
  struct Case {
    const char* what;
    std::initializer_list<std::pair<int, int>> cells;
    int centre, partner;  // -1: no partner
  } cases[] = {
      // Pair left and right of the centre (39 and 41), the piece above (31) moves in.
      {"pair around", {{39, 1}, {41, 1}, {31, 1}}, 40, 31},
      {"pair to the right", {{41, 2}, {42, 2}, {49, 2}}, 40, 49},
      {"pair above", {{31, 3}, {22, 3}, {39, 3}}, 40, 39},
      {"no third piece", {{41, 2}, {42, 2}}, 40, -1},
      {"pair of the centre's colour", {{40, 4}, {41, 4}, {42, 4}, {49, 4}}, 40, -1},
  };
  for (const Case& c : cases) {
    paint(c.cells);
    Candy* partner = GameScene::getCube(c.centre)->hasMatch();
    Candy* expected = c.partner < 0 ? nullptr : Cube::getCandy(GameScene::getCube(c.partner));
    EXPECT_EQ(partner, expected) << c.what;
  }
  paint({});
  EXPECT_FALSE(GameScene::hasPossibleMove());
  // A wall between the centre and the piece that would move in blocks the move.
  paint({{41, 2}, {42, 2}, {49, 2}});
  GameScene::getCube(40)->setBorder(Cube::kWallBelow);
  EXPECT_EQ(GameScene::getCube(40)->hasMatch(), nullptr);
  // A colour clearer swaps with any neighbour that fires it: not with a goal fruit or a timer
  // bomb, which the swap refuses. Two line specials side by side combine.
  paint({});
  Cube::getCandy(GameScene::getCube(20))->spType = Candy::kKing;
  EXPECT_NE(GameScene::getCube(20)->hasMatch(), nullptr);
  for (auto [index, kind] : {std::pair{21, Candy::kFruit0}, std::pair{11, Candy::kTimerBomb},
                             std::pair{19, Candy::kFruit1}, std::pair{29, Candy::kFruit0}})
    Cube::getCandy(GameScene::getCube(index))->spType = kind;
  EXPECT_EQ(GameScene::getCube(20)->hasMatch(), nullptr) << "fruit and a timer bomb around";
  Cube::getCandy(GameScene::getCube(29))->spType = Candy::kColumnClearer;
  EXPECT_EQ(GameScene::getCube(20)->hasMatch(), Cube::getCandy(GameScene::getCube(29)));
  paint({});
  Cube::getCandy(GameScene::getCube(60))->spType = Candy::kRowClearer;
  Cube::getCandy(GameScene::getCube(61))->spType = Candy::kBomb;
  EXPECT_EQ(GameScene::getCube(60)->hasMatch(), Cube::getCandy(GameScene::getCube(61)));
  EXPECT_TRUE(GameScene::hasPossibleMove());
}
