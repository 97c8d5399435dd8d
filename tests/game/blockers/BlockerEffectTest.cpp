// Blockers under real special effects: a swap fires a line clearer or a bomb, and its blast meets
// creatures, locks, creams, bricks and viruses.
#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "game/blockers/BlockerBoom.h"
#include "game/blockers/Brick.h"
#include "game/blockers/Virus.h"
#include "game/blockers/VirusShooter.h"
#include "game/turn/BoardSetup.h"
#include "tests/game/blockers/BlockerTestSupport.h"

namespace {

// A special (or plain) piece put on the stripe board at a cell.
struct Placed {
  int column, row, colour, kind;
};

// The firing swap of every case here: a special of colour 4 at (1,4) and a 4 at (1,5); moving
// the 4 at (0,3) right makes the column 1 line of rows 3-5, which crushes the special.
constexpr int kFiringColour = 4;
std::vector<Placed> firing(int kind) {
  return {{1, 4, kFiringColour, kind}, {1, 5, kFiringColour, 0}, {0, 3, kFiringColour, 0}};
}

// The cells whose barrier slot holds an object of the given name.
std::vector<int> cellsNamed(const std::string& name) {
  std::vector<int> out;
  for (int k = 0; k < 81; ++k) {
    const int c = k % 9, r = 8 - k / 9;
    ox::Node* b = GameScene::array_barrier[c][r];
    if (b && b->getName() == name) out.push_back(k);
  }
  return out;
}

}  // namespace

class BlockerEffectTest : public BlockerTest {
 protected:
  // Opens a fixture level on the stripe board of BlockerTest::open (its spare move included)
  // with the given pieces put on it.
  void openWith(int level, const std::vector<Placed>& pieces) {
    BoardLayout layout;
    for (int k = 0; k < 81; ++k) {
      const int c = k % 9, r = 8 - k / 9;
      layout[size_t(k)] = BoardToken{false, (c + 2 * r) % 5, Candy::kNormal};
    }
    layout[size_t(at(1, 8))].color = 1;
    for (const Placed& p : pieces)
      layout[size_t(at(p.column, p.row))] = BoardToken{false, p.colour, p.kind};
    const auto o =
        PlayDriver::Options::forLevel(kBlockerChapter, level,
                                      std::string(ORCH_FIXTURE_DIR) + "/levels/blockers", 1000)
            .withAssets(ORCH_ASSET_DIR)
            .withBoard(&layout);
    driver = std::make_unique<PlayDriver>(o);
    ASSERT_TRUE(driver->started()) << driver->error();
    for (const Placed& p : pieces) {
      const Candy* c = piece(p.column, p.row);
      ASSERT_TRUE(c && c->spType == p.kind) << p.column << "," << p.row;
    }
  }
  // Plays the firing swap and runs the turn to its end.
  void fire() { ASSERT_TRUE(driver->swap(at(0, 3), at(1, 3)).accepted) << BoardSetup::describe(); }
};

// --- creatures

struct SplitCase {
  const char* name;
  int level;
  int kind;                // the special the firing swap crushes at (1,4)
  int bigAt;               // the big creature's cell
  std::set<int> secondAt;  // where the second small creature may land
};
void PrintTo(const SplitCase& c, std::ostream* os) {
  *os << c.name;
}

class BigCreatureHit : public BlockerEffectTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(BigCreatureHit, SplitsIntoTwoThatSurviveTheBlastAndNoCreatureJumps) {
  // A big creature in the blast; a small one at (7,1), away from it, that could jump.
  const SplitCase& tc = GetParam();
  const int bc = tc.bigAt % 9, br = 8 - tc.bigAt / 9;
  openWith(tc.level, firing(tc.kind));
  ASSERT_EQ(barrierName(bc, br), "b_moveable1");
  ASSERT_EQ(barrierName(7, 1), "b_moveable2");
  ox::RefPtr<Candy> covered(piece(bc, br));
  std::vector<ox::RefPtr<Candy>> beside;
  for (int k : tc.secondAt) beside.emplace_back(piece(k % 9, 8 - k / 9));

  fire();
  EXPECT_TRUE(cellsNamed("b_moveable1").empty());
  const std::vector<int> small = cellsNamed("b_moveable2");
  EXPECT_EQ(small.size(), 3u) << "two from the split and the one at (7,1)";
  EXPECT_EQ(barrierName(bc, br), "b_moveable2") << "one stays in the big creature's cell";
  EXPECT_EQ(barrierName(7, 1), "b_moveable2") << "no creature jumped this turn";
  int second = -1;
  for (int k : small)
    if (k != tc.bigAt && k != at(7, 1)) second = k;
  EXPECT_TRUE(tc.secondAt.contains(second)) << "second small creature at " << second;
  EXPECT_EQ(piece(bc, br), covered.get()) << "the covered piece stays under the creature";
  EXPECT_EQ(Cube::getCandy(cell(bc, br)), nullptr);
  if (second >= 0) {
    Candy* under = piece(second % 9, 8 - second / 9);
    EXPECT_NE(under, nullptr);
    EXPECT_TRUE(std::any_of(beside.begin(), beside.end(), [&](auto& p) { return p == under; }))
        << "the second creature covers the piece that stood there";
  }
  EXPECT_FALSE(BoomMoveable::flag_crush_cat) << "the turn's flag is spent";
  EXPECT_TRUE(driver->settled());

  // The next turn's step lets them jump again.
  EXPECT_TRUE(driver->scene()->handleVirusMoveable());
  EXPECT_NE(cellsNamed("b_moveable2"), small);
}

INSTANTIATE_TEST_SUITE_P(
    Blockers, BigCreatureHit,
    ::testing::Values(
        // Creams above and below it: the second lands right of it, where the sweep goes next.
        SplitCase{
            "RowSweepOnlyTheSweptNeighbourFree", 14, Candy::kRowClearer, at(4, 4), {at(5, 4)}},
        // The left neighbour was swept empty just before: any other one.
        SplitCase{"RowSweepFreeNeighbours",
                  15,
                  Candy::kRowClearer,
                  at(4, 4),
                  {at(5, 4), at(4, 5), at(4, 3)}},
        // Up column 1 to (1,7): the cells under it are swept empty, the covered piece stays.
        SplitCase{
            "ColumnSweep", 20, Candy::kColumnClearer, at(1, 7), {at(0, 7), at(2, 7), at(1, 8)}},
        // One step from a bomb, creams on two sides: the second lands on (2,3), the last but one
        // cell the blast hits.
        SplitCase{"BombBlast", 21, Candy::kBomb, at(2, 4), {at(2, 3)}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- locks

TEST_F(BlockerEffectTest, ASweepBreaksALockAndWearsADoubleLockOneLayer) {
  // A lock at (4,4) and a double lock at (6,4) in the swept row; a column clearer of colour 3 at
  // (6,1) for the second sweep, fired by moving the 3 at (5,0) up into row 1.
  std::vector<Placed> pieces = firing(Candy::kRowClearer);
  pieces.push_back({6, 1, 3, Candy::kColumnClearer});
  pieces.push_back({7, 1, 3, Candy::kNormal});
  pieces.push_back({5, 0, 3, Candy::kNormal});
  openWith(16, pieces);
  ox::RefPtr<Candy> single(piece(4, 4)), twice(piece(6, 4));
  ASSERT_EQ(barrierName(4, 4), "b_lock");
  ASSERT_EQ(barrierName(6, 4), "b_lockX");
  ASSERT_TRUE(single->isLocked && twice->isLocked);
  const int score = Flag::num_usr_score;

  fire();
  EXPECT_EQ(barrier(4, 4), nullptr) << "the lock broke";
  EXPECT_EQ(piece(4, 4), single.get()) << "its piece stays";
  EXPECT_FALSE(single->isLocked);
  EXPECT_EQ(cell(4, 4)->hasWhat, Cube::kCandy);
  EXPECT_EQ(Cube::getCandy(cell(4, 4)), single.get()) << "the freed piece can be reached";
  EXPECT_EQ(barrierName(6, 4), "b_lock") << "one layer of the double lock";
  EXPECT_EQ(piece(6, 4), twice.get());
  EXPECT_TRUE(twice->isLocked);
  EXPECT_EQ(cell(6, 4)->hasWhat, Cube::kLock);
  // The line of three purples (960) and the six swept pieces, colours 3 0 1 3 0 1 (960); the two
  // locked pieces score nothing.
  EXPECT_EQ(Flag::num_usr_score - score, 960 + 960);

  // A second sweep, down column 6, breaks the lock that is left.
  ASSERT_TRUE(driver->swap(at(5, 0), at(5, 1)).accepted) << BoardSetup::describe();
  EXPECT_TRUE(cellsNamed("b_lock").empty());
  EXPECT_TRUE(cellsNamed("b_lockX").empty());
  EXPECT_TRUE(onBoard(twice)) << "the piece survives the sweep that freed it";
  EXPECT_FALSE(twice->isLocked);
}

// --- creams

TEST_F(BlockerEffectTest, ASweepWearsACreamOneLayerForItsHitAndOneForEachPieceCrushedBesideIt) {
  // Five-layer creams (Cream1) at (4,4), (7,4) and (8,4) in the swept row, and at (5,3) below it.
  openWith(17, firing(Candy::kRowClearer));
  struct Case {
    int column, row;
    const char* after;
    const char* why;
  };
  const Case cases[] = {
      {8, 4, "b_cream2", "the sweep's hit; its one neighbour in the row is a cream"},
      {7, 4, "b_cream3", "the sweep's hit and the crush of (6,4)"},
      {4, 4, "b_cream4", "the sweep's hit and the crushes of (3,4) and (5,4)"},
      {5, 3, "b_cream2", "beside the row: the crush of (5,4)"},
  };
  for (const Case& c : cases) ASSERT_EQ(barrierName(c.column, c.row), "b_cream1");

  fire();
  for (const Case& c : cases) {
    EXPECT_EQ(barrierName(c.column, c.row), c.after) << c.column << "," << c.row << ": " << c.why;
    EXPECT_EQ(cell(c.column, c.row)->hasWhat, Cube::kCream);
    EXPECT_TRUE(cell(c.column, c.row)->beCoveredByStatic);
  }
}

// --- bricks

TEST_F(BlockerEffectTest, BricksUnderASweptRowCountOnceEach) {
  // Row 4: one-layer bricks under columns 0-4 (the clearer's own cell among them), two-layer
  // bricks under columns 5-8.
  openWith(18, firing(Candy::kRowClearer));
  ASSERT_EQ(Flag::num_target_brick, 9);
  EXPECT_TRUE(Brick2::isTarget_Brick) << "the goal panel shows the brick goal";

  fire();
  frames(120);  // the last flights land
  for (int c = 0; c < 9; ++c) {
    ox::Node* b = bottom(c, 4);
    if (c <= 4) {
      EXPECT_EQ(b, nullptr) << c;
      EXPECT_FALSE(cell(c, 4)->hasBrick) << c;
    } else {
      ASSERT_NE(b, nullptr) << c;
      EXPECT_EQ(b->getName(), "b_brick2") << c;
      EXPECT_TRUE(cell(c, 4)->hasBrick) << c;
    }
  }
  EXPECT_EQ(Flag::num_usr_brick, 5) << "each destroyed tile once; worn tiles not yet";
  EXPECT_EQ(Brick2::list_brick2.size(), 4u);
}

// --- viruses

TEST_F(BlockerEffectTest, AVirusDestroyedByABombKeepsEveryVirusAndShooterStillThatTurn) {
  // A bomb at (1,4) with a virus at (3,4), two steps away; a free virus at (7,7) and a free
  // shooter at (7,1) far from the blast.
  openWith(19, firing(Candy::kBomb));
  ASSERT_EQ(cellsHolding(Cube::kVirus), (std::vector<int>{at(7, 7), at(3, 4)}));
  auto* shooter = dynamic_cast<VirusShooter*>(barrier(7, 1));
  ASSERT_NE(shooter, nullptr);

  fire();
  EXPECT_EQ(cellsHolding(Cube::kVirus), (std::vector<int>{at(7, 7)})) << BoardSetup::describe();
  EXPECT_NE(cell(3, 4)->hasWhat, Cube::kVirus);
  EXPECT_FLOAT_EQ(shooter->getScale(), shooter->baseScale) << "the shooter did not fire";
  EXPECT_FALSE(Virus::FLAG_VIRUS_CRUSH) << "the turn's flag is spent";

  // The next turn's step spreads the virus that is left.
  EXPECT_TRUE(driver->scene()->handleVirusMoveable());
  EXPECT_EQ(cellsHolding(Cube::kVirus).size(), 2u);
}
