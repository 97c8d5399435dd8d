// Group search and special choice: the special each shape earns and the piece that leaves it,
// and the pieces that never join a line.
#include "tests/game/turn/TurnTestSupport.h"

using namespace turntest;

namespace {

// Cell numbers grow by 1 to the right and by 9 downward, so 39, 40, 41 lie side by side and 31,
// 40, 49 stand in one column.
struct ShapeCase {
  const char* name;
  std::vector<int> cells;  // purple pieces, the first starts the search
  int owner;               // cell of the piece that leaves the special, -1 for none
  int special;             // its kind
};

std::map<int, std::string> purple(const std::vector<int>& cells) {
  std::map<int, std::string> m;
  for (int k : cells) m[k] = "4";
  return m;
}

}  // namespace

TEST_F(TurnTest, EachShapeEarnsItsSpecialOnItsOwnPiece) {
  // Where two lines cross, the owner is the shared cell: in the T, 38-39-40 and 21-30-39 meet at
  // 39. A straight five uses its middle, so 4, 13, 22, 31, 40 gives 22. Groups of 8 and 9 earn
  // nothing.
  const ShapeCase cases[] = {
      {"line of 3", {39, 40, 41}, -1, -1},
      {"line of 5 across, searched from its end", {38, 39, 40, 41, 42}, 40, Candy::kKing},
      {"line of 5 down, searched from its end", {4, 13, 22, 31, 40}, 22, Candy::kKing},
      {"L of 5", {20, 29, 38, 39, 40}, 38, Candy::kBomb},
      {"T of 5", {38, 39, 40, 30, 21}, 39, Candy::kBomb},
      {"cross of 5", {40, 39, 41, 31, 49}, 40, Candy::kBomb},
      {"line of 4 crossed by a line of 3 (6)", {38, 39, 40, 41, 30, 48}, 39, Candy::kBomb},
      {"two crossing lines of 4 (7)", {38, 39, 40, 41, 30, 48, 57}, 39, Candy::kKing},
      {"line of 5 crossed by a line of 3 (7)", {38, 39, 40, 41, 42, 31, 49}, 40, Candy::kKing},
      {"line of 5 crossed by a line of 4 (8)", {38, 39, 40, 41, 42, 22, 31, 49}, -1, -1},
      {"two crossing lines of 5 (9)", {38, 39, 40, 41, 42, 22, 31, 49, 58}, -1, -1},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    BoardLayout b = layout(purple(c.cells));
    auto game = play(2, 2, &b);
    Candy* start = pieceAt(c.cells.front());
    // The search and the choice are called directly, without a turn, so the marks can be read
    // before anything is crushed.
    std::vector<Candy*> group = start->getCrushList();
    ASSERT_EQ(group.size(), c.cells.size());
    start->setSpType(group);
    for (int k : c.cells) {
      Candy* p = pieceAt(k);
      EXPECT_TRUE(p->isIncluded) << k;
      // The special is only announced in nextSpType here; the piece's own spType is not what this
      // test looks at.
      EXPECT_EQ(p->nextSpType, k == c.owner ? c.special : -1) << k;
      // With an owner, the other pieces must carry its position as their target. Shapes without
      // one skip these checks, so nothing is claimed about their flags.
      if (c.owner >= 0 && k != c.owner) {
        EXPECT_TRUE(p->isToSpecial) << k;
        EXPECT_EQ(p->specialPos, GameScene::getCube(c.owner)->getPosition()) << k;
      }
    }
  }
}

TEST_F(TurnTest, ALineOfFourLeavesItsClearerOnTheSwappedOrLandedMiddlePiece) {
  struct Case {
    const char* name;
    std::vector<int> cells;  // the line, in order along it
    int swapped;             // cell whose piece was just swapped (-1 none)
    int landed;              // cell whose piece just landed (-1 none)
    int owner;
    int special;
  } cases[] = {
      {"down, second swapped", {22, 31, 40, 49}, 31, -1, 31, Candy::kRowClearer},
      {"down, third swapped", {22, 31, 40, 49}, 40, -1, 40, Candy::kRowClearer},
      {"across, third landed", {38, 39, 40, 41}, -1, 40, 40, Candy::kColumnClearer},
      {"across, swapped wins over landed", {38, 39, 40, 41}, 40, 39, 40, Candy::kColumnClearer},
      {"across, an end swapped", {38, 39, 40, 41}, 38, -1, -1, -1},
      {"across, nothing moved", {38, 39, 40, 41}, -1, -1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardLayout b = layout(purple(c.cells));
    auto game = play(2, 2, &b);
    // These marks stand in for a real swap or landing, with moveState 2 meaning landed. They must
    // be set before setSpType() picks the owner from them.
    if (c.swapped >= 0) pieceAt(c.swapped)->isSwapped = true;
    if (c.landed >= 0) pieceAt(c.landed)->moveState = 2;
    std::vector<Candy*> group = pieceAt(c.cells.front())->getCrushList();
    ASSERT_EQ(group.size(), 4u);
    pieceAt(c.cells.front())->setSpType(group);
    for (int k : c.cells) EXPECT_EQ(pieceAt(k)->nextSpType, k == c.owner ? c.special : -1) << k;
  }
}

TEST_F(TurnTest, ASwapThatMakesALineOfFiveLeavesAColourClearerInItsMiddle) {
  // Purple at 74, 75, 77, 78 on the bottom row and at 67 above the gap.
  BoardLayout b = layout(purple({74, 75, 77, 78, 67}));
  auto game = play(2, 2, &b);
  // Cell 67 is row 7, column 4 and 76 is directly below it, so the swap drops the purple piece
  // into the gap and completes 74 to 78.
  ASSERT_TRUE(game->swap(67, 76).accepted);
  ASSERT_NE(pieceAt(76), nullptr);
  EXPECT_EQ(pieceAt(76)->spType, Candy::kKing);
  // The total must be exactly 1600, so a further group crushed later in the turn would also fail
  // this check.
  EXPECT_EQ(Flag::num_usr_score, 5 * 320) << "all five score, the one that leaves the clearer too";
}

TEST_F(TurnTest, FruitsMovingAndCoilPiecesNeverJoinALineLockedOnesDo) {
  struct Case {
    const char* name;
    void (*spoil)(int cell);
    size_t line;
  } cases[] = {
      {"goal fruit", nullptr, 2},
      {"moving piece", [](int k) { pieceAt(k)->moveState = 1; }, 2},
      {"coil mark on the cell", [](int k) { GameScene::getCube(k)->beCoveredByStatic_Not = true; },
       2},
      {"locked piece", [](int k) { pieceAt(k)->isLocked = true; }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<int, std::string> cells = purple({38, 39, 40});
    // A goal fruit is a different piece and has to come from the layout. The other cases change a
    // piece or cell of the running game, which is why spoil runs after play().
    if (!c.spoil) cells[40] = "F0";
    BoardLayout b = layout(cells);
    auto game = play(2, 2, &b);
    if (c.spoil) c.spoil(40);
    // The line counts its starting piece: 38, 39 and 40 make 3, and a spoiled 40 leaves 2, one
    // short of a group.
    EXPECT_EQ(pieceAt(38)->getSameLine(0).size(), c.line);
    EXPECT_EQ(pieceAt(38)->makeGroupCrush(), c.line >= 3);
  }
}

TEST_F(TurnTest, APieceAlreadyInAFoundGroupStartsNoSecondSearch) {
  BoardLayout b = layout(purple({39, 40, 41}));
  auto game = play(2, 2, &b);
  Candy* p = pieceAt(40);
  // Set by hand, this is the mark setSpType() leaves on a found group. The three purple pieces
  // would otherwise match, so the mark alone causes the refusal.
  p->isIncluded = true;
  EXPECT_FALSE(p->makeGroupCrush());
  EXPECT_EQ(Flag::num_usr_score, 0);
}
