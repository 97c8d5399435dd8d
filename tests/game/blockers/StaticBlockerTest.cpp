// Static blockers in play: bricks, creams, locks, ice and coil pieces worn down by matches, by
// crushes next to them and by direct hits.
#include "engine/base/Ref.h"
#include "game/blockers/Brick.h"
#include "game/blockers/Cream.h"
#include "tests/game/blockers/BlockerTestSupport.h"

namespace {

// Row 0 then holds 4 4 . 4 at columns 3-6 over a stripe board: swapping (5,0) with (6,0) makes
// the line 3-5 (the cells under and beside a blocker at (4,1)).
const BlockerTest::Colours kLineUnderColumn4 = {{{3, 0}, 4}, {{6, 0}, 4}};
void swapLineUnderColumn4(PlayDriver& d) {
  ASSERT_TRUE(d.swap(at(5, 0), at(6, 0)).accepted);
}

}  // namespace

// --- bricks

TEST_F(BlockerTest, TwoLayerBrickTakesTwoCrushesAndCountsOnce) {
  // Brick1 under (4,0); a line through (4,0) from swapping (5,1) down.
  open(2, {{{3, 0}, 4}, {{5, 1}, 4}});
  Brick2::isTarget_Brick = true;
  EXPECT_EQ(Flag::num_target_brick, 1);
  ASSERT_TRUE(cell(4, 0)->hasBrick);
  ASSERT_EQ(bottom(4, 0)->getName(), "b_brick1");

  ASSERT_TRUE(driver->swap(at(5, 0), at(5, 1)).accepted);
  ASSERT_NE(bottom(4, 0), nullptr);
  EXPECT_EQ(bottom(4, 0)->getName(), "b_brick2");
  EXPECT_TRUE(cell(4, 0)->hasBrick);
  EXPECT_EQ(Flag::num_usr_brick, 0);

  // The piece that fell onto the brick is crushed by a direct hit: the brick goes with it and
  // flies to the goal.
  ASSERT_TRUE(cell(4, 0)->hasCandy());
  cell(4, 0)->setCrush();
  EXPECT_EQ(bottom(4, 0), nullptr);
  EXPECT_FALSE(cell(4, 0)->hasBrick);
  settle();
  frames(90);
  EXPECT_EQ(Flag::num_usr_brick, 1);
  EXPECT_EQ(Flag::num_target_brick, 1);
  EXPECT_TRUE(Brick2::list_brick2.empty());
}

// --- creams

TEST_F(BlockerTest, OneMatchTouchingACreamFromTwoSidesHitsItTwice) {
  // Cream1 at (4,1). Swapping (3,0) with (4,0) makes two lines: column 3 rows 0-2 (touching the
  // cream from the left) and row 0 columns 4-6 (touching it from below).
  open(3, {{{3, 1}, 2}, {{4, 0}, 2}, {{3, 0}, 1}, {{5, 0}, 1}, {{6, 0}, 1}});
  ASSERT_EQ(barrierName(4, 1), "b_cream1");
  ASSERT_TRUE(cell(4, 1)->beCoveredByStatic);
  EXPECT_EQ(Cube::getCandy(cell(4, 1)), nullptr);

  ASSERT_TRUE(driver->swap(at(3, 0), at(4, 0)).accepted);
  EXPECT_EQ(barrierName(4, 1), "b_cream3");
  EXPECT_EQ(cell(4, 1)->hasWhat, Cube::kCream);
}

TEST_F(BlockerTest, CreamWearsDownLayerByLayerAndTheLastFliesToTheGoal) {
  open(3);
  Cream5::isTarget_Cream = true;
  ASSERT_EQ(Flag::num_target_cream, 1);
  Cube* c = cell(4, 1);
  for (const char* name : {"b_cream2", "b_cream3", "b_cream4", "b_cream5"}) {
    c->setBarrierCrush();
    EXPECT_EQ(barrierName(4, 1), name);
    EXPECT_TRUE(c->beCoveredByStatic);
  }
  ASSERT_EQ(Cream5::list_Cream5.size(), 1u);
  c->setBarrierCrush();
  EXPECT_EQ(barrier(4, 1), nullptr);
  EXPECT_EQ(c->hasWhat, Cube::kNothing);
  EXPECT_TRUE(c->isEmpty);
  EXPECT_FALSE(c->beCoveredByStatic);
  EXPECT_TRUE(Cream5::list_Cream5.empty());
  settle();
  frames(90);
  EXPECT_EQ(Flag::num_usr_cream, 1);
  EXPECT_TRUE(c->hasCandy()) << "the refill fills the cleared cell";
}

// --- locks

TEST_F(BlockerTest, MatchBreaksTheLockOfItsPieceWhichStaysAndAnotherLockBesideItHolds) {
  // Locks at (4,0), in the line, and (6,0), beside it.
  open(4, {{{3, 0}, 4}, {{5, 1}, 4}});
  ox::RefPtr<Candy> held(piece(4, 0));
  ASSERT_TRUE(held->isLocked);
  ASSERT_EQ(cell(4, 0)->hasWhat, Cube::kLock);

  ASSERT_TRUE(driver->swap(at(5, 0), at(5, 1)).accepted);
  EXPECT_EQ(barrier(4, 0), nullptr);
  EXPECT_EQ(piece(4, 0), held.get()) << "the locked piece stays where it was";
  EXPECT_FALSE(held->isLocked);
  EXPECT_TRUE(onBoard(held));
  EXPECT_EQ(cell(4, 0)->hasWhat, Cube::kCandy);
  EXPECT_EQ(barrierName(6, 0), "b_lock") << "a crush next to a lock does not touch it";
  EXPECT_TRUE(piece(6, 0)->isLocked);
}

TEST_F(BlockerTest, DoubleLockNeedsTwoHitsAndASweepNeverCrushesTheLockedPiece) {
  open(5, {{{3, 0}, 4}, {{5, 1}, 4}});
  ox::RefPtr<Candy> held(piece(4, 0));
  ASSERT_EQ(barrierName(4, 0), "b_lockX");

  ASSERT_TRUE(driver->swap(at(5, 0), at(5, 1)).accepted);
  EXPECT_EQ(barrierName(4, 0), "b_lock");
  EXPECT_TRUE(held->isLocked);
  EXPECT_EQ(cell(4, 0)->hasWhat, Cube::kLock);

  // A line special's sweep hits the cell directly.
  cell(4, 0)->setCrush();
  EXPECT_EQ(barrier(4, 0), nullptr);
  EXPECT_EQ(piece(4, 0), held.get());
  EXPECT_FALSE(held->isLocked);
  EXPECT_FALSE(held->isBombing);
  settle();
  EXPECT_EQ(piece(4, 0), held.get());
}

// --- ice

TEST_F(BlockerTest, MeltedIceFreesItsPieceWhichMatchesAtOnce) {
  // Ice_Xia over a red piece at (4,1) with two reds to its left; the line under it melts it.
  Colours colours = kLineUnderColumn4;
  colours[{2, 1}] = 0;
  open(6, colours);
  ox::RefPtr<Candy> frozen(putPiece(4, 1, Candy::kRed));
  ASSERT_EQ(barrierName(4, 1), "b_ice_xia");
  ASSERT_EQ(Cube::getCandy(cell(4, 1)), nullptr);

  swapLineUnderColumn4(*driver);
  EXPECT_EQ(barrier(4, 1), nullptr);
  EXPECT_FALSE(onBoard(frozen)) << "the freed piece was matched with the reds beside it";
  EXPECT_GE(Flag::num_usr_candy0, 3);
}

TEST_F(BlockerTest, UpperIceLeavesTheLowerLayerAndOnlyThenThePieceIsFree) {
  open(1);  // every blocker kind; Ice_Shang at (2,1)
  Cube* c = cell(2, 1);
  ox::RefPtr<Candy> frozen(putPiece(2, 1, Candy::kPurple));  // no line with its neighbours
  ASSERT_EQ(barrierName(2, 1), "b_ice_shang");
  EXPECT_EQ(c->hasWhat, Cube::kIce);
  EXPECT_FALSE(c->isAvailable());

  c->setBarrierCrush();
  EXPECT_EQ(barrierName(2, 1), "b_ice_xia");
  EXPECT_TRUE(c->beCoveredByStatic);
  EXPECT_EQ(Cube::getCandy(c), nullptr) << "still frozen under the lower layer";

  c->setBarrierCrush();
  EXPECT_EQ(barrier(2, 1), nullptr);
  EXPECT_FALSE(c->beCoveredByStatic);
  EXPECT_EQ(c->hasWhat, Cube::kCandy);
  EXPECT_EQ(Cube::getCandy(c), frozen.get());
}

// --- coil pieces

TEST_F(BlockerTest, DoubleCoilPieceBecomesACoilPieceThenLeavesAndItsCellRefills) {
  open(7, kLineUnderColumn4);
  ASSERT_NE(piece(4, 1), nullptr);
  ASSERT_EQ(piece(4, 1)->getName(), "b_wenxiangX");

  swapLineUnderColumn4(*driver);
  Candy* coil = nullptr;
  for (Candy* p : GameScene::list_Candy)
    if (p->isWenxiang) {
      ASSERT_EQ(coil, nullptr) << "one coil piece";
      coil = p;
    }
  ASSERT_NE(coil, nullptr);
  EXPECT_EQ(coil->getName(), "b_wenxiang");
  Cube* home = coil->getCube();
  ASSERT_NE(home, nullptr);
  EXPECT_TRUE(home->beCoveredByStatic_Not);

  // A crush next to it (a direct hit on the piece above) removes it; the cell fills again.
  const int column = home->column, row = home->row;
  cell(column, row + 1)->setCrush();
  settle();
  for (const Candy* p : GameScene::list_Candy) EXPECT_FALSE(p->isWenxiang);
  EXPECT_FALSE(cell(column, row)->beCoveredByStatic_Not);
  ASSERT_TRUE(cell(column, row)->hasCandy());
  EXPECT_FALSE(piece(column, row)->isWenxiang);
}
