// The level start: layers, centring, blockers in kind order, the score goal, gift specials, timer
// bombs, walls, portals, fruit exits, top cells and their straight-from-top marks.
#include <cmath>

#include "engine/media/Label.h"
#include "engine/media/TimelineNode.h"
#include "game/board/Tools.h"
#include "game/dialogs/DialogGift.h"
#include "tests/game/board/BoardTestSupport.h"

namespace {

class BuildTest : public BoardTest {
 protected:
  void TearDown() override {
    DialogGift::type_num = 0;
    BoardTest::TearDown();
  }
};

ox::Node* barrierAt(int index) {
  Cube* c = GameScene::getCube(index);
  return GameScene::array_barrier[c->column][c->row];
}
ox::Node* bottomAt(int index) {
  Cube* c = GameScene::getCube(index);
  return GameScene::array_bottom[c->column][c->row];
}
Candy* pieceAt(int index) {
  Cube* c = GameScene::getCube(index);
  return GameScene::array_candy[c->column][c->row];
}
bool listed(Candy* p) {
  return Tools::hasElement(GameScene::list_Candy, p);
}

}  // namespace

TEST_F(BuildTest, TenLayersInDrawingOrder) {
  build(kFixtureChapter, 1);
  ASSERT_TRUE(playing());
  std::vector<int> z;
  for (ox::Node* c : game->getChildren()) z.push_back(c->getLocalZOrder());
  EXPECT_EQ(z, (std::vector<int>{1, 2, 3, 5, 7, 8, 10, 12, 13, 20}));
  EXPECT_EQ(game->getCubeLayer()->getChildrenCount(), 81u);
  EXPECT_EQ(GameScene::layerCandy->getChildrenCount(), 81u);
  EXPECT_EQ(GameScene::STATE_OF_GAME, 1);
  ASSERT_NE(GameScene::array_cube[0][0]->getTexture(), nullptr);
  EXPECT_FALSE(GameScene::array_cube[0][0]->getTexture()->isSmooth());
  EXPECT_NEAR(GameScene::array_cube[0][0]->getBoundingBox().size.width, Flag::Len, 1e-3);
}

TEST_F(BuildTest, UsedPartOfTheGridIsCentred) {
  struct Case {
    int chapter, level;
    float dx, dy;  // in cells
  } cases[] = {
      {kFixtureChapter, 5, 1, -1},  // columns 0-6, rows 2-8 from the bottom
      {1, 1, 0.5f, 0.5f},           // columns 1-6, rows 1-6
      {1, 3, 0.5f, 0.5f},           // columns 0-7, rows 0-7
      {kFixtureChapter, 2, 0, 0},   // a hole changes nothing
  };
  for (const Case& c : cases) {
    build(c.chapter, c.level);
    ASSERT_TRUE(playing());
    // A full grid's cell (0, 0) has its lower-left corner 4.5 cells from the board's centre;
    // the shift is in cells of the level's own size (nine columns shrink them to fit the frame).
    const ox::Vec2 centre(Flag::WIN_W / 2, game->getBoardHeightRatio() * Flag::WIN_H);
    ox::Vec2 d = (GameScene::P_Zero - centre) / Flag::Len + ox::Vec2(4.5f, 4.5f);
    EXPECT_NEAR(d.x, c.dx, 1e-4) << c.chapter << "-" << c.level;
    EXPECT_NEAR(d.y, c.dy, 1e-4) << c.chapter << "-" << c.level;
    EXPECT_NEAR(Flag::vec_delta.x, c.dx * Flag::Len, 1e-3);
  }
  // The board is midway between the title bar and the booster panel.
  float mid = game->getBoardHeightRatio() * Flag::WIN_H;
  EXPECT_GT(mid, 0.3f * Flag::WIN_H);
  EXPECT_LT(mid, 0.7f * Flag::WIN_H);
}

TEST_F(BuildTest, BlockersTakeTheirCellsInKindOrder) {
  build(kFixtureChapter, 7);
  ASSERT_TRUE(playing());
  // Ice and cream listed on cell 40: the ice, listed first by kind, wins; the piece stays frozen.
  ASSERT_NE(barrierAt(40), nullptr);
  EXPECT_EQ(barrierAt(40)->getName(), "b_ice_shang");
  Cube* ice = GameScene::getCube(40);
  EXPECT_EQ(ice->hasWhat, Cube::kIce);
  EXPECT_TRUE(ice->beCoveredByStatic);
  EXPECT_FALSE(ice->isEmpty);
  ASSERT_NE(pieceAt(40), nullptr);
  EXPECT_EQ(ice->getCandy(), nullptr);
  EXPECT_TRUE(listed(pieceAt(40)));
  EXPECT_EQ(GameScene::layerBarrier->getChildByName("b_cream1") != nullptr, true);  // on 30

  // Brick and lock on cell 41: both, the piece locked.
  EXPECT_EQ(bottomAt(41)->getName(), "b_brick1");
  EXPECT_EQ(barrierAt(41)->getName(), "b_lock");
  EXPECT_TRUE(pieceAt(41)->isLocked);
  EXPECT_EQ(GameScene::getCube(41)->hasWhat, Cube::kLock);
  EXPECT_TRUE(GameScene::getCube(41)->hasLock());
  EXPECT_TRUE(GameScene::getCube(41)->hasBrick);

  // A brick under a cream: the cream takes the piece away.
  EXPECT_EQ(bottomAt(30)->getName(), "b_brick2");
  EXPECT_EQ(barrierAt(30)->getName(), "b_cream1");
  EXPECT_EQ(pieceAt(30), nullptr);
  EXPECT_EQ(GameScene::getCube(30)->hasWhat, Cube::kCream);
  EXPECT_EQ(Flag::num_target_brick, 2);

  // A virus takes the piece; a creature sits on it; a coil piece replaces it.
  EXPECT_EQ(barrierAt(60)->getName(), "b_virus");
  EXPECT_EQ(pieceAt(60), nullptr);
  EXPECT_EQ(barrierAt(61)->getName(), "b_moveable2");
  EXPECT_NE(pieceAt(61), nullptr);
  EXPECT_EQ(GameScene::getCube(61)->hasWhat, Cube::kMoveable);
  Candy* coil = pieceAt(50);
  ASSERT_NE(coil, nullptr);
  EXPECT_TRUE(coil->isWenxiang);
  EXPECT_EQ(coil->getName(), "b_wenxiang");
  EXPECT_EQ(coil->color, Candy::kWenxiangColour);
  EXPECT_TRUE(GameScene::getCube(50)->beCoveredByStatic_Not);
  EXPECT_TRUE(listed(coil));

  // Nothing on the hidden cell 0.
  EXPECT_EQ(GameScene::array_barrier[0][8], nullptr);
  // Every listed piece stands in the table, and the table holds no piece that is not listed.
  int inTable = 0;
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y)
      if (Candy* p = GameScene::array_candy[x][y]) {
        ++inTable;
        EXPECT_TRUE(listed(p));
      }
  EXPECT_EQ(inTable, int(GameScene::list_Candy.size()));
  EXPECT_EQ(inTable, 80 - 2);  // 80 visible, less the cream's and the virus's
}

TEST_F(BuildTest, ScoreGoal) {
  struct Case {
    int chapter, level, goal;
  } cases[] = {
      {1, 3, 1000},
      {1, 10, 1000},
      {1, 11, 200 * 81},
      {2, 1, 12000},
      {kFixtureChapter, 7, 200 * 78},
      // A file that names its score goal keeps it, the first ten levels included.
      {1, 9, 4321},
      {1, 12, 23456},
  };
  for (const Case& c : cases) {
    build(c.chapter, c.level);
    ASSERT_TRUE(playing()) << c.chapter << "-" << c.level;
    EXPECT_EQ(Flag::num_target_score, c.goal) << c.chapter << "-" << c.level;
  }
}

TEST_F(BuildTest, GiftTurnsTheFirstPlainPiecesOfItsColourIntoSpecials) {
  struct Case {
    int gift, num;
    int kind;
    const char* image;
  } cases[] = {{2, 3, Candy::kBomb, "candy0c.png"}, {0, 1, Candy::kRowClearer, "candy0a.png"}};
  for (const Case& c : cases) {
    DialogGift::type_color = 0;
    DialogGift::type_gift = c.gift;
    DialogGift::type_num = c.num;
    build(kFixtureChapter, 7);
    ASSERT_TRUE(playing());
    EXPECT_EQ(DialogGift::type_num, 0);
    // The first free pieces of the colour in list order are the converted ones.
    int seen = 0;
    for (Candy* p : GameScene::list_Candy) {
      if (p->isLocked || p->isWenxiang || p->color != 0) continue;
      if (seen < c.num) {
        EXPECT_EQ(p->spType, c.kind);
        EXPECT_EQ(p->res, c.image);
      } else {
        EXPECT_EQ(p->spType, Candy::kNormal);
      }
      ++seen;
    }
    EXPECT_GE(seen, c.num);
  }
}

TEST_F(BuildTest, GiftLargerThanTheBoardLeavesTheRestOver) {
  DialogGift::type_color = 2;
  DialogGift::type_gift = 3;  // colour clearers
  DialogGift::type_num = 100;
  build(kFixtureChapter, 7);
  ASSERT_TRUE(playing());
  int kings = 0;
  for (Candy* p : GameScene::list_Candy) {
    if (p->spType == Candy::kKing) {
      ++kings;
      EXPECT_EQ(p->color, -1);
      EXPECT_EQ(p->res, "candyking.png");
    }
    if (!p->isLocked) {
      EXPECT_NE(p->color, 2) << "every free blue piece is converted";
    }
  }
  EXPECT_GT(kings, 0);
  EXPECT_EQ(DialogGift::type_num, 100 - kings);
}

TEST_F(BuildTest, WallsPortalsExitsAndPiecelessCells) {
  build(kFixtureChapter, 8);
  ASSERT_TRUE(playing());
  Cube* c40 = GameScene::getCube(40);
  Cube* c41 = GameScene::getCube(41);
  Cube* c33 = GameScene::getCube(33);
  Cube* c42 = GameScene::getCube(42);
  EXPECT_TRUE(c40->hasStick(c41));
  EXPECT_TRUE(c41->hasStick(c40));
  EXPECT_TRUE(c33->hasStick(c42));
  EXPECT_TRUE(c42->hasStick(c33));
  EXPECT_FALSE(c40->hasStick(GameScene::getCube(49)));
  EXPECT_FALSE(c40->hasStick(GameScene::getCube(39)));
  // Two bars on the cell edges: one upright right of 40, one lying under 33.
  ASSERT_EQ(GameScene::layerStick->getChildrenCount(), 2u);
  ox::Node* lower = GameScene::layerStick->getChildren()[0];
  ox::Node* right = GameScene::layerStick->getChildren()[1];
  EXPECT_EQ(lower->getRotation(), 90);
  EXPECT_NEAR(lower->getPositionY(), c33->getPositionY() - Flag::Len / 2, 1e-3);
  EXPECT_NEAR(lower->getPositionX(), c33->getPositionX(), 1e-3);
  EXPECT_EQ(right->getRotation(), 0);
  EXPECT_NEAR(right->getPositionX(), c40->getPositionX() + Flag::Len / 2, 1e-3);
  EXPECT_NEAR(right->getBoundingBox().size.height, Flag::Len, 1e-2);

  // The portal from 10 down to 28 over the hidden 19.
  Cube* in = GameScene::getCube(10);
  Cube* out = GameScene::getCube(28);
  EXPECT_TRUE(in->isDoorIn);
  EXPECT_EQ(in->doorFrom, 10);
  EXPECT_EQ(in->doorTo, 28);
  EXPECT_TRUE(out->isDoorOut);
  GameScene::setDoorFlag();
  EXPECT_TRUE(out->is_good_doorout);
  in->hasWhat = Cube::kNothing;
  GameScene::setDoorFlag();
  EXPECT_FALSE(out->is_good_doorout);

  // Exit arrows on 76 and 77 although no fruit is asked for.
  EXPECT_TRUE(GameScene::getCube(76)->isFruitExit);
  EXPECT_TRUE(GameScene::getCube(77)->isFruitExit);
  EXPECT_FALSE(Flag::be_fruit_type);
  int arrows = 0, portals = 0;
  for (ox::Node* n : GameScene::layerAnimation->getChildren()) {
    if (dynamic_cast<ox::TimelineNode*>(n)) ++portals;
    if (dynamic_cast<ox::Sprite*>(n) && n->getNumberOfRunningActions() > 0) ++arrows;
  }
  EXPECT_EQ(arrows, 2);
  EXPECT_EQ(portals, 2);

  // Cell 4 drops in no pieces; every column's topmost existing cell is its top cell.
  EXPECT_FALSE(GameScene::getCube(4)->isSpawning);
  for (int x = 0; x < 9; ++x) {
    EXPECT_EQ(GameScene::list_TopCube[x], GameScene::getCube(x, 8));
    EXPECT_TRUE(GameScene::list_TopCube[x]->isTopCube);
  }
  EXPECT_EQ(GameScene::getCubeListByRow_Easy(1, true).size(), 8u);  // 19 is hidden
  EXPECT_EQ(GameScene::getCubeListByRow_Easy(1, false).front(), GameScene::getCube(1, 0));

  // Straight-from-top marks run down from spawning top cells to the first obstacle.
  auto marked = [](int index) { return GameScene::getCube(index)->_isStraightCube; };
  for (int k : {6, 15, 24, 33}) EXPECT_TRUE(marked(k)) << k;  // down to the wall under 33
  EXPECT_FALSE(marked(42));
  for (int k : {4, 13, 40}) EXPECT_FALSE(marked(k)) << k;  // column 4 spawns nothing
  EXPECT_TRUE(marked(1));
  EXPECT_TRUE(marked(10));
  EXPECT_FALSE(marked(28));  // past the hidden cell
  EXPECT_TRUE(marked(80));
  EXPECT_FALSE(GameScene::getCube(49)->isStraightCube());  // nothing marked above
  EXPECT_TRUE(GameScene::getCube(15)->isStraightCube());
  EXPECT_FALSE(c42->isStraightCube());  // the wall cuts it off
}

TEST_F(BuildTest, TimerBombKeepsItsImageAndGetsOneCountdown) {
  build(kFixtureChapter, 8);
  Candy* p = pieceAt(30);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->spType, Candy::kTimerBomb);
  EXPECT_EQ(p->res, Candy::getRes(p->color, Candy::kNormal));
  auto* label = dynamic_cast<ox::Label*>(p->timerLabel);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), "5");
  p->setToTimerBomb(9);
  EXPECT_EQ(p->timerLabel, label);
  EXPECT_EQ(label->getString(), "5");
  EXPECT_EQ(p->getChildrenCount(), 1u);
}

TEST_F(BuildTest, FruitGoalMakesAFruitLevel) {
  build(kFixtureChapter, 10);
  ASSERT_TRUE(playing());
  EXPECT_TRUE(Flag::be_fruit_type);
  EXPECT_TRUE(GameScene::getCube(76)->isFruitExit);
}
