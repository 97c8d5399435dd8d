// Viruses, virus shooters and jumping creatures: their hits, and what they do in the step at the
// end of a turn.
#include <algorithm>

#include "engine/base/Ref.h"
#include "game/blockers/BlockerBoom.h"
#include "game/blockers/Moveable.h"
#include "game/blockers/Virus.h"
#include "game/blockers/VirusShooter.h"
#include "game/blockers/MoveableJump.h"
#include "tests/game/blockers/BlockerTestSupport.h"

namespace {

bool neighbours(int a, int b) {
  const int ca = a % 9, ra = a / 9, cb = b % 9, rb = b / 9;
  return std::abs(ca - cb) + std::abs(ra - rb) == 1;
}

// The cells of `after` that are not in `before`.
std::vector<int> added(const std::vector<int>& before, const std::vector<int>& after) {
  std::vector<int> out;
  for (int k : after)
    if (std::find(before.begin(), before.end(), k) == before.end()) out.push_back(k);
  return out;
}

}  // namespace

// --- viruses

TEST_F(BlockerTest, NoVirusOrShooterSpreadsInATurnInWhichAVirusWasDestroyed) {
  // Viruses at (4,1), right over the line the swap makes, and (8,4); a shooter at (8,8).
  open(8, {{{3, 0}, 4}, {{6, 0}, 4}});
  ASSERT_EQ(cellsHolding(Cube::kVirus), (std::vector<int>{at(8, 4), at(4, 1)}));
  ASSERT_TRUE(driver->swap(at(5, 0), at(6, 0)).accepted);
  EXPECT_EQ(cellsHolding(Cube::kVirus), (std::vector<int>{at(8, 4)}));
  EXPECT_TRUE(cell(4, 1)->hasCandy()) << "the virus's cell was refilled";
  EXPECT_FALSE(Virus::FLAG_VIRUS_CRUSH) << "the turn's flag is spent";

  // The next turn spreads again: the one virus left, and no shooter.
  spareMove();
  const std::vector<int> grown = added({at(8, 4)}, cellsHolding(Cube::kVirus));
  ASSERT_EQ(grown.size(), 1u);
  EXPECT_TRUE(neighbours(grown[0], at(8, 4)));
}

TEST_F(BlockerTest, OnlyTheFirstVirusInCellOrderSpreadsAndShootersThenHoldFire) {
  // Viruses at (6,6) (index 24) and (1,1) (index 64), both free; a shooter at (4,4).
  open(9);
  VirusShooter* shooter = dynamic_cast<VirusShooter*>(barrier(4, 4));
  ASSERT_NE(shooter, nullptr);
  const std::vector<int> before = cellsHolding(Cube::kVirus);
  ASSERT_TRUE(driver->scene()->handleVirusMoveable());
  const std::vector<int> grown = added(before, cellsHolding(Cube::kVirus));
  ASSERT_EQ(grown.size(), 1u);
  EXPECT_TRUE(neighbours(grown[0], at(6, 6)));
  EXPECT_FLOAT_EQ(shooter->getScale(), shooter->baseScale) << "the shooter did not fire";
}

TEST_F(BlockerTest, AVirusHemmedInByBlockersLetsTheNextOneSpread) {
  // The virus at (0,0) has a lock and a coil piece beside it; the one at (6,6) is free. The
  // shooter at (8,0) stays quiet because a virus spread.
  open(10);
  const std::vector<int> before = cellsHolding(Cube::kVirus);
  ASSERT_TRUE(driver->scene()->handleVirusMoveable());
  const std::vector<int> grown = added(before, cellsHolding(Cube::kVirus));
  ASSERT_EQ(grown.size(), 1u);
  EXPECT_TRUE(neighbours(grown[0], at(6, 6)));
  EXPECT_EQ(barrierName(1, 0), "b_lock");
  EXPECT_TRUE(piece(0, 1)->isWenxiang);
}

TEST_F(BlockerTest, EveryShooterFiresWhenNoVirusSpreadEvenWithoutAFreeNeighbour) {
  // Shooters at (4,4), free, and (8,0), hemmed in by a cream and ice.
  open(11);
  auto* free = dynamic_cast<VirusShooter*>(barrier(4, 4));
  auto* hemmed = dynamic_cast<VirusShooter*>(barrier(8, 0));
  ASSERT_TRUE(free && hemmed);
  ASSERT_TRUE(driver->scene()->handleVirusMoveable());
  EXPECT_FLOAT_EQ(hemmed->getScale(), 0.001f) << "the firing animation plays";
  EXPECT_FLOAT_EQ(free->getScale(), 0.001f);
  const std::vector<int> viruses = cellsHolding(Cube::kVirus);
  ASSERT_EQ(viruses.size(), 1u);
  EXPECT_TRUE(neighbours(viruses[0], at(4, 4)));
  frames(120);
  EXPECT_FLOAT_EQ(hemmed->getScale(), hemmed->baseScale);

  // Shooters are never hit.
  cell(8, 0)->setBarrierCrush();
  cell(8, 0)->setCrush();
  EXPECT_EQ(barrier(8, 0), hemmed);
}

TEST_F(BlockerTest, AGrowingVirusCannotBeHit) {
  open(11);
  ASSERT_TRUE(driver->scene()->handleVirusMoveable());
  const int k = cellsHolding(Cube::kVirus).at(0);
  Cube* c = GameScene::getCube(k);
  auto* v = dynamic_cast<Virus*>(barrier(c->column, c->row));
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(v->isBusy);
  c->setBarrierCrush();
  EXPECT_EQ(barrier(c->column, c->row), v);
  EXPECT_FALSE(Virus::FLAG_VIRUS_CRUSH);

  ASSERT_TRUE(driver->headless().stepUntil([v] { return !v->isBusy; }, 600));
  EXPECT_FLOAT_EQ(v->getScale(), v->baseScale);
  c->setBarrierCrush();
  EXPECT_EQ(barrier(c->column, c->row), nullptr);
  EXPECT_TRUE(Virus::FLAG_VIRUS_CRUSH);
  EXPECT_EQ(c->hasWhat, Cube::kNothing);
  EXPECT_TRUE(c->isEmpty);
}

// --- creatures

TEST_F(BlockerTest, BigCreatureHitBySweepSplitsIntoTwoThatShrugOffTheSameBlast) {
  open(12);  // big creatures at (4,4), free, and (0,0), hemmed in by creams
  ASSERT_EQ(barrierName(4, 4), "b_moveable1");
  ox::RefPtr<Candy> covered(piece(4, 4));
  cell(4, 4)->setBarrierCrush();
  EXPECT_EQ(barrierName(4, 4), "b_moveable1") << "a neighbouring crush does not hurt it";

  cell(4, 4)->setCrush();
  EXPECT_TRUE(BoomMoveable::flag_crush_cat);
  EXPECT_EQ(barrierName(4, 4), "b_moveable2");
  EXPECT_EQ(piece(4, 4), covered.get()) << "the piece stays under the small creature";
  std::vector<int> small;
  for (int k = 0; k < 81; ++k)
    if (Cube* c = GameScene::getCube(k); barrierName(c->column, c->row) == "b_moveable2")
      small.push_back(k);
  ASSERT_EQ(small.size(), 3u) << "the one made in its cell, one beside it and the one at (8,8)";
  int beside = -1;
  for (int k : small)
    if (neighbours(k, at(4, 4))) beside = k;
  ASSERT_NE(beside, -1);
  Cube* b = GameScene::getCube(beside);

  // The rest of the same blast.
  cell(4, 4)->setCrush();
  b->setCrush();
  EXPECT_EQ(barrierName(4, 4), "b_moveable2");
  EXPECT_EQ(barrierName(b->column, b->row), "b_moveable2");

  // No creature jumps at the end of this turn.
  EXPECT_FALSE(driver->scene()->handleVirusMoveable());
  EXPECT_EQ(barrierName(4, 4), "b_moveable2");
  EXPECT_EQ(barrierName(b->column, b->row), "b_moveable2");

  // Later hits destroy a small creature and give its piece back.
  frames(12);
  cell(4, 4)->setBarrierCrush();
  EXPECT_EQ(barrier(4, 4), nullptr);
  EXPECT_EQ(cell(4, 4)->hasWhat, Cube::kCandy);
  EXPECT_EQ(Cube::getCandy(cell(4, 4)), covered.get());
}

TEST_F(BlockerTest, BigCreatureWithNoPieceBesideItLeavesOneSmallCreature) {
  open(12);
  ASSERT_EQ(barrierName(0, 0), "b_moveable1");
  cell(0, 0)->setCrush();
  EXPECT_EQ(barrierName(0, 0), "b_moveable2");
  EXPECT_EQ(barrierName(1, 0), "b_cream1");
  EXPECT_EQ(barrierName(0, 1), "b_cream1");
  int small = 0;
  for (Cube* c : GameScene::list_Cube) small += barrierName(c->column, c->row) == "b_moveable2";
  EXPECT_EQ(small, 2) << "its own and the one at (8,8)";
}

TEST_F(BlockerTest, CreaturesJumpOncePerTurnAndAHemmedInOneStays) {
  open(12);
  ox::RefPtr<Candy> covered(piece(8, 8));
  ASSERT_TRUE(driver->scene()->handleVirusMoveable()) << "the big creature at (4,4) jumps";
  EXPECT_TRUE(MoveableJump::hasJumping());
  EXPECT_NE(barrierName(4, 4), "b_moveable1");
  EXPECT_EQ(cell(4, 4)->hasWhat, Cube::kCandy);
  int big = 0;
  for (int k = 0; k < 81; ++k) {
    Cube* c = GameScene::getCube(k);
    if (barrierName(c->column, c->row) != "b_moveable1") continue;
    ++big;
    if (k != at(0, 0)) {
      EXPECT_TRUE(neighbours(k, at(4, 4)));
    }
  }
  EXPECT_EQ(big, 2);
  EXPECT_EQ(barrierName(8, 8), "b_moveable2");
  EXPECT_EQ(piece(8, 8), covered.get());
  EXPECT_EQ(Cube::getCandy(cell(8, 8)), nullptr) << "its piece stays covered";
  for (Cube* c : GameScene::list_Cube) EXPECT_TRUE(c->canJump);
  settle();
  EXPECT_FALSE(MoveableJump::hasJumping());
}

TEST_F(BlockerTest, ACreatureThatJumpsAwayLeavesItsPieceFreeToMatch) {
  // A small creature over a red piece at (4,1); (3,1) is a locked red and (2,1) a red. Creams at
  // (5,1) and (4,2) leave (4,0) as its one place to jump. The spare move ends a turn.
  open(13, {{{2, 1}, 0}});
  ox::RefPtr<Candy> covered(putPiece(4, 1, Candy::kRed));
  ASSERT_EQ(barrierName(4, 1), "b_moveable2");
  ASSERT_TRUE(piece(3, 1)->isLocked);

  spareMove();
  EXPECT_EQ(barrierName(4, 0), "b_moveable2");
  EXPECT_FALSE(onBoard(covered)) << "the uncovered piece completed the line at once";
  EXPECT_EQ(barrier(3, 1), nullptr) << "the locked piece in the line lost its lock";
}
