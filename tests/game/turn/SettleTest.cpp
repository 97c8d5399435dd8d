// Every turn settles: boards that drain until no reshuffle can give a move end the level as lost
// once, and swap lists that once froze the board now settle.
#include "engine/actions/ActionInterval.h"
#include "engine/app/Headless.h"
#include "game/board/Tools.h"
#include "game/dialogs/DialogGift.h"
#include "game/turn/Fall.h"
#include "game/turn/Match.h"
#include "tests/game/turn/TurnTestSupport.h"

using namespace turntest;

namespace {

std::string settleLevels() {
  return std::string(ORCH_FIXTURE_DIR) + "/levels/settle";
}

// Every kind of blocker, portals and walls together (2-5).
std::string goodLevels() {
  return std::string(ORCH_FIXTURE_DIR) + "/levels/good";
}

// A turn that runs this long has stalled.
constexpr int kStallFrames = 3000;

}  // namespace

// Level 2-2 makes no new pieces: what is taken off stays empty. The pieces kept stand on the
// bottom row, so nothing falls.
TEST_F(TurnTest, ABoardNoReshuffleCanHelpIsLostOnce) {
  struct Case {
    const char* name;
    std::map<int, std::string> kept;  // bottom-row cells and their pieces
  } cases[] = {
      // No colour has three pieces left: no arrangement holds a move.
      {"two of each colour", {{72, "0"}, {73, "0"}, {74, "1"}, {75, "1"}, {76, "2"}, {77, "2"}}},
      // Three of a colour, but on cells of which no two are neighbours.
      {"three apart", {{72, "0"}, {74, "0"}, {76, "0"}, {78, "1"}, {80, "1"}}},
  };
  const int failsBefore = Flag::TIME_OF_FAIL;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardLayout b = layout(c.kept);
    auto game = play(2, 2, &b);
    for (int k = 0; k < 81; ++k)
      if (!c.kept.count(k)) takeOff(k);
    ASSERT_FALSE(Match::hasMatch());
    const int failsAtStart = Flag::TIME_OF_FAIL;
    requestCheck();
    game->headless().step(1);
    game->runUntilSettled(kStallFrames);
    ASSERT_TRUE(game->levelEnded()) << "still reshuffling after " << game->scene()->reshuffles;
    EXPECT_LE(game->scene()->reshuffles, 3);
    game->headless().stepUntil([] { return GameScene::dialogFail != nullptr; }, 300);
    game->headless().step(300);
    EXPECT_NE(GameScene::dialogFail, nullptr);
    EXPECT_EQ(game->scene()->lastGameState, 2);
    EXPECT_EQ(Flag::TIME_OF_FAIL, failsAtStart + 1) << "the fail flow opens once";
  }
  Flag::TIME_OF_FAIL = failsBefore;
}

// Swap lists found by random play that once left the fall check running for ever.
TEST_F(TurnTest, TurnsThatOnceFrozeTheBoardSettle) {
  struct Case {
    const char* name;
    std::string levels;
    int chapter, level;
    long seed;
    std::vector<std::pair<int, int>> swaps;
    // Played with the sprite sheets loaded, as the simulator plays: their effects time the turn.
    bool assets = false;
  } cases[] = {
      {"special grown in mid-fall over a lock",
       settleLevels(),
       2,
       1,
       11,
       {{19, 20},
        {70, 69},
        {61, 60},
        {58, 67},
        {2, 1},
        {20, 21},
        {59, 68},
        {30, 29},
        {20, 19},
        {47, 38}}},
      // The last swap fires a colour clearer that takes aim at a line clearer of its colour made
      // in the same turn; the beam's hit cannot crush a special that new.
      {"colour clearer aiming at a new special",
       std::string(ORCH_FIXTURE_DIR) + "/levels/turn",
       2,
       1,
       98,
       {{13, 12}, {14, 5}, {50, 51}, {24, 33}, {66, 57}, {20, 29}, {31, 22}, {59, 68}, {39, 30},
        {57, 56}, {14, 5}, {25, 24}, {29, 28}, {25, 34}, {30, 39}, {37, 46}, {33, 42}, {18, 19},
        {25, 34}, {4, 3},  {11, 10}, {39, 40}, {34, 25}, {46, 55}, {41, 42}}},
      // A piece at rest on a portal entry whose exit is filled could slide into a cell only it
      // can reach; the fall pass sends such a piece only through its portal.
      {"piece on a portal entry beside a hole, portal filled",
       goodLevels(),
       2,
       5,
       1004,
       {{28, 19}, {14, 5},  {29, 38}, {49, 58}, {47, 56}, {58, 49}, {20, 29}, {11, 12},
        {30, 21}, {23, 14}, {49, 58}, {31, 22}, {23, 22}, {48, 49}, {58, 49}, {40, 41},
        {47, 46}, {30, 29}, {58, 67}, {47, 56}, {55, 56}, {68, 69}},
       true},
      {"piece on a portal entry above another portal's empty exit",
       goodLevels(),
       2,
       5,
       3019,
       {{27, 36}, {14, 15}, {56, 47}, {73, 64}, {9, 18},  {30, 31}, {22, 23}, {40, 39},
        {64, 73}, {34, 35}, {32, 31}, {73, 72}, {34, 43}, {21, 22}, {32, 41}, {25, 26},
        {42, 33}, {66, 75}, {15, 6},  {15, 14}, {30, 39}, {14, 23}, {32, 23}},
       true},
      // A portal whose entry has a cell under it: with the exit filled, the cells under the
      // entry waited for a straight fall from it that the fall pass never made.
      {"cells under a portal entry whose exit is filled",
       std::string(ORCH_FIXTURE_DIR) + "/levels/soak",
       2,
       4,
       409,
       {{52, 61}},
       true},
      // Portals bridge a hidden row; the cells under an exit were held for the pieces its entry
      // would send, while the entry stood empty under a cream that let nothing reach it.
      {"cells under a portal exit whose entry nothing reaches",
       std::string(ORCH_FIXTURE_DIR) + "/levels/soak",
       2,
       3,
       397,
       {{33, 34}, {55, 56}, {30, 29}, {11, 2},  {20, 29}, {66, 57}, {20, 21}, {31, 30}, {67, 76},
        {20, 19}, {20, 21}, {67, 66}, {40, 31}, {66, 75}, {31, 32}, {29, 28}, {27, 36}, {74, 75},
        {38, 37}, {79, 78}, {28, 37}, {69, 70}, {68, 59}, {76, 67}, {65, 64}, {75, 66}, {76, 67}},
       true},
      // The same under a hidden row bridged in three columns: above the empty entry a wall
      // cuts the column off.
      {"cells under a portal exit whose entry a wall cuts off",
       std::string(ORCH_FIXTURE_DIR) + "/levels/soak",
       2,
       13,
       102605,
       {{13, 12},
        {31, 32},
        {26, 25},
        {35, 26},
        {5, 14},
        {75, 66},
        {15, 16},
        {15, 16},
        {11, 20},
        {17, 16}},
       true},
      // And above the empty entry, a top cell that makes no pieces.
      {"cells under a portal exit whose entry no top cell feeds",
       std::string(ORCH_FIXTURE_DIR) + "/levels/soak",
       2,
       14,
       205916,
       {{58, 49}, {68, 67}},
       true},
      // The turn ends while the bomb of its last cascade still grows, and the virus shooter's
      // shot takes that bomb: its growth never ends, and no fall pass ran again.
      {"virus shot at a special still growing",
       std::string(ORCH_FIXTURE_DIR) + "/levels/blockers",
       2,
       1,
       500033,
       {{7, 8}, {30, 21}, {37, 38}, {41, 40}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto o = PlayDriver::Options::forLevel(c.chapter, c.level, c.levels, c.seed);
    if (c.assets) o = o.withAssets(ORCH_ASSET_DIR);
    PlayDriver game(o);
    ASSERT_TRUE(game.started()) << game.error();
    for (size_t i = 0; i < c.swaps.size(); ++i) {
      PlayDriver::Turn t = game.swap(c.swaps[i].first, c.swaps[i].second);
      ASSERT_TRUE(game.settled()) << "swap " << i + 1 << ": " << Fall::stillToDo();
      EXPECT_LE(t.frames, kStallFrames) << "swap " << i + 1;
    }
  }
}

// Every piece of one colour a colour clearer before the level (as a gift makes them), played
// straight from the first frame: the level is won with clearers left, and the move bonus fires
// them on a board with no plain piece left. A clearer fired with no colour to clear once took
// the other clearers for its targets; claimed, they never fell, and the cells under them waited.
TEST_F(TurnTest, ColourClearersFiredWithNoColourLeftSettle) {
  struct Case {
    int chapter, level;
    long seed;
    int colour;  // of the pieces that become colour clearers
    std::vector<std::pair<int, int>> swaps;
  } cases[] = {
      {3, 13, 1000, 0, {{65, 64}, {52, 51}}},
  };
  const int kind = DialogGift::type_gift, num = DialogGift::type_num,
            colour = DialogGift::type_color;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.chapter) + "-" + std::to_string(c.level) + " seed " +
                 std::to_string(c.seed));
    DialogGift::type_gift = Candy::kKing - 1;
    DialogGift::type_num = 81;
    DialogGift::type_color = c.colour;
    const auto o = PlayDriver::Options::forLevel(c.chapter, c.level, ORCH_LEVEL_DIR, c.seed)
                       .withAssets(ORCH_ASSET_DIR)
                       .withoutGoalDialog();
    PlayDriver game(o);
    ASSERT_TRUE(game.started()) << game.error();
    game.runUntilSettled();
    for (size_t i = 0; i < c.swaps.size(); ++i) {
      PlayDriver::Turn t = game.swap(c.swaps[i].first, c.swaps[i].second);
      ASSERT_TRUE(game.settled()) << "swap " << i + 1 << ": " << Fall::stillToDo();
      EXPECT_LE(t.frames, kStallFrames) << "swap " << i + 1;
    }
  }
  DialogGift::type_gift = kind;
  DialogGift::type_num = num;
  DialogGift::type_color = colour;
}

// Swap lists found on generated levels that once left a cell breaking a board rule (the board
// check of every test reports it after the turn).
TEST_F(TurnTest, SwapListsThatOnceBrokeABoardRuleKeepIt) {
  struct Case {
    const char* name;
    int chapter, level;
    long seed;
    std::vector<std::pair<int, int>> swaps;
  } cases[] = {
      // A bomb splits a big creature; the second small one landed on a coil piece beside it, and
      // the rest of the blast wore the coil away from under the creature.
      {"small creature of a split on a coil piece", 2, 5, 1362, {{50, 51}, {50, 51}, {59, 68}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto o = PlayDriver::Options::forLevel(
                       c.chapter, c.level, std::string(ORCH_FIXTURE_DIR) + "/levels/soak", c.seed)
                       .withAssets(ORCH_ASSET_DIR);
    PlayDriver game(o);
    ASSERT_TRUE(game.started()) << game.error();
    for (const auto& [a, b] : c.swaps) {
      game.swap(a, b);
      ASSERT_TRUE(game.settled()) << Fall::stillToDo();
    }
  }
}

// At rest means at rest: once the driver says a turn has settled, nothing on the board changes
// by itself. A special of the last cascade may end its growth after the turn has ended, join a
// line and blast with swaps already allowed; the turn is not at rest until that has run.
TEST_F(TurnTest, NothingChangesOnceATurnIsAtRest) {
  struct Case {
    const char* name;
    int chapter, level;
    long seed;
    std::vector<std::pair<int, int>> swaps;
  } cases[] = {
      {"a special grown after the turn fires", 2, 1, 30031, {{24, 23}}},
  };
  auto possibleMoves = [] {
    int n = 0;
    for (Cube* cell : GameScene::list_Cube) n += cell && cell->hasMatch() != nullptr;
    return n;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto o = PlayDriver::Options::forLevel(c.chapter, c.level, settleLevels(), c.seed)
                       .withAssets(ORCH_ASSET_DIR);
    PlayDriver game(o);
    ASSERT_TRUE(game.started()) << game.error();
    for (const auto& [a, b] : c.swaps) ASSERT_TRUE(game.swap(a, b).accepted);
    ASSERT_TRUE(game.settled());
    ASSERT_FALSE(game.levelEnded());
    const int score = Flag::num_usr_score, moves = possibleMoves();
    const uint64_t board = game.boardHash();
    game.headless().step(60);
    EXPECT_EQ(Flag::num_usr_score, score);
    EXPECT_EQ(possibleMoves(), moves);
    EXPECT_EQ(game.boardHash(), board);
    EXPECT_TRUE(game.settled());
  }
}

// A piece in mid-move (a special that finished growing while it falls) is over a cell that is
// not its own: it starts no group there, its landing searches.
TEST_F(TurnTest, APieceInMidMoveStartsNoGroup) {
  BoardLayout b = quietLayout();  // purple at 72 and 73, and at 65 above 74
  auto game = play(2, 1, &b);
  Candy* moving = pieceAt(65);
  ASSERT_NE(moving, nullptr);
  const ox::Vec2 home = moving->getPosition();
  moving->setPosition(GameScene::getCube(74)->getPosition());
  for (int state : {1, 2}) {  // moving, and landed but not yet in the board table
    SCOPED_TRACE(state);
    moving->moveState = state;
    EXPECT_FALSE(moving->makeGroupCrush());
    EXPECT_TRUE(Candy::list_CommonCrush.empty());
    EXPECT_EQ(pieceAt(72)->color, 4);
  }
  moving->setPosition(home);
  moving->moveState = 0;
}

namespace {
// Every piece in the board table is still on the board.
void expectTableHoldsOnlyBoardPieces() {
  for (int c = 0; c < 9; ++c)
    for (int r = 0; r < 9; ++r)
      if (Candy* p = GameScene::array_candy[c][r]) {
        EXPECT_TRUE(Tools::hasElement(GameScene::list_Candy, p)) << "cell " << 9 * (8 - r) + c;
        EXPECT_NE(p->getParent(), nullptr) << "cell " << 9 * (8 - r) + c;
      }
}
}  // namespace

// A reshuffle exchange whose second piece ends its slide first and makes a line there: the
// piece is crushed, and the first piece's end does not put it back into the board table.
TEST_F(TurnTest, AReshuffleExchangeLeavesNoCrushedPieceInTheTable) {
  BoardLayout b = quietLayout();  // purple at 72 and 73, and at 65 above 74
  auto game = play(2, 1, &b);
  Candy* purple = pieceAt(65);
  Candy* other = pieceAt(74);
  ASSERT_TRUE(purple && other);
  // An older action puts the purple piece's actions first in the frame.
  purple->runAction(ox::DelayTime::create(5.0f));
  const int scoreBefore = Flag::num_usr_score;
  GameScene::swapTwoCandy(other, purple);
  game->headless().step(60);
  expectTableHoldsOnlyBoardPieces();
  game->runUntilSettled();
  expectTableHoldsOnlyBoardPieces();
  EXPECT_GE(Flag::num_usr_score, scoreBefore + 960) << "the purple line was crushed";
}

// A piece a blocker covers is out of reach even when something crushes it directly (the move
// bonus fires the specials on the board so): the hit goes to the blocker, and the cell it stands
// in is never left marked empty under it.
TEST_F(TurnTest, ACoveredPieceCrushedDirectlyHitsItsBlocker) {
  struct Case {
    const char* name;
    int level, cell;
  } cases[] = {
      {"ice", 10, 71},
      {"big creature", 13, 67},
      {"small creature", 14, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto o = PlayDriver::Options::forLevel(
        2, c.level, std::string(ORCH_FIXTURE_DIR) + "/levels/blockers", 2);
    PlayDriver game(o);
    ASSERT_TRUE(game.started()) << game.error();
    Cube* cell = GameScene::getCube(c.cell);
    ASSERT_NE(GameScene::array_barrier[cell->column][cell->row], nullptr);
    Candy* covered = pieceAt(c.cell);
    ASSERT_NE(covered, nullptr);
    covered->doCrush();
    requestCheck();
    game.headless().step(1);
    game.runUntilSettled(kStallFrames);
    ASSERT_TRUE(game.settled()) << Fall::stillToDo();
    if (GameScene::array_barrier[cell->column][cell->row]) {
      EXPECT_NE(cell->hasWhat, Cube::kNothing);
      EXPECT_FALSE(cell->isEmpty);
    }
  }
}
