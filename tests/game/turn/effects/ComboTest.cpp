// Swap combinations: what two specials swapped together clear, and the pairs that are none.
#include "tests/game/turn/effects/EffectTestSupport.h"

using namespace fxtest;

namespace {
std::vector<int> rows(std::initializer_list<int> rowsFromBottom) {
  std::vector<int> out;
  for (int k = 0; k < 81; ++k)
    for (int r : rowsFromBottom)
      if (8 - k / 9 == r) out.push_back(k);
  return out;
}

// Runs until every line and bomb effect has hit its last cell (their settle has not ended, so
// nothing has fallen yet).
bool hitsDone(PlayDriver& game) {
  return game.headless().stepUntil(
      [] {
        for (ox::Node* n : GameScene::layerAnimation->getChildren()) {
          if (auto* l = dynamic_cast<Crush_HengShu*>(n); l && !l->cellsLeft().empty()) return false;
          if (auto* b = dynamic_cast<Crush_Bomb*>(n); b && !b->cellsLeft().empty()) return false;
        }
        return true;
      },
      240);
}
}  // namespace

TEST_F(EffectTest, TwoRowClearersClearARowAndAColumn) {
  BoardLayout b = layout({{40, "1a"}, {41, "3a"}});
  auto game = play(2, 2, &b);
  const int moves = Flag::num_usr_movetime;
  startSwap(*game, 40, 41);
  ASSERT_TRUE(landed(*game, pieceAt(40)));
  EXPECT_EQ(countRunning<Crush_HengShu>(), 2);
  ASSERT_TRUE(hitsDone(*game));
  // a (from 40) sweeps row 4 from 41; b, turned into a column clearer, sweeps column 4 from 40.
  std::vector<int> want = rows({4});
  for (int r = 0; r < 9; ++r)
    if (r != 4) want.push_back(9 * (8 - r) + 4);
  std::sort(want.begin(), want.end());
  EXPECT_EQ(emptied(), want);
  game->runUntilSettled();
  EXPECT_TRUE(game->settled());
  EXPECT_EQ(Flag::num_usr_movetime, moves - 1);
}

TEST_F(EffectTest, ABombWithARowClearerClearsABandOfThreeRows) {
  const struct {
    const char* name;
    int line, bomb;  // the row clearer is dragged onto the bomb's cell, 40 (row 4)
    int bombKind;    // what the former bomb is when the band starts
  } cases[] = {
      // Side by side: the bomb, a plain piece now, stands in row 4 and is swept with it.
      {"horizontal", 41, 40, Candy::kNormal},
      // One above the other: the former bomb moves up to 31 and carries row 5 as a row clearer.
      {"vertical", 31, 40, Candy::kRowClearer},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BoardLayout b = layout({{c.bomb, "2c"}, {c.line, "1a"}});
    auto game = play(2, 2, &b);
    Candy* bomb = pieceAt(c.bomb);
    ox::RefPtr<Candy> keep(bomb);
    startSwap(*game, c.line, c.bomb);
    ASSERT_TRUE(landed(*game, bomb));
    EXPECT_EQ(bomb->spType, c.bombKind);
    EXPECT_EQ(countRunning<Crush_Bomb>(), 0) << "the bomb never blasts";
    EXPECT_EQ(countRunning<Crush_HengShu>(), 3);
    ASSERT_TRUE(hitsDone(*game));
    EXPECT_EQ(emptied(), rows({3, 4, 5}));
    game->runUntilSettled();
    EXPECT_TRUE(game->settled());
  }
}

TEST_F(EffectTest, ASpecialNextToTheBandIsNeitherConvertedNorCrushed) {
  // The row clearer lands on 40 with a purple row clearer above it and a goal fruit below it:
  // only row 4 is swept.
  BoardLayout b = layout({{40, "2c"}, {41, "1a"}, {31, "4a"}, {49, "F0"}});
  auto game = play(2, 2, &b);
  Candy* above = pieceAt(31);
  Candy* below = pieceAt(49);
  startSwap(*game, 41, 40);
  ASSERT_TRUE(landed(*game, pieceAt(41)));
  ASSERT_TRUE(hitsDone(*game));
  EXPECT_EQ(emptied(), rows({4}));
  EXPECT_EQ(pieceAt(31), above);
  EXPECT_EQ(above->spType, Candy::kRowClearer);
  EXPECT_EQ(pieceAt(49), below);
}

TEST_F(EffectTest, TwoBombsBlastOnceAndTheSecondScoresAsAPlainPiece) {
  // A green bomb dragged onto a yellow one: one double blast from 41; the yellow bomb, a plain
  // piece now, is crushed by it and counts for yellow.
  BoardLayout b = layout({{40, "3c"}, {41, "1c"}});
  auto game = play(2, 2, &b);
  Candy* second = pieceAt(41);
  ox::RefPtr<Candy> keep(second);
  std::vector<int> reach;
  int yellow = 0;
  for (int k = 0; k < 81; ++k) {
    const int dc = k % 9 - 5, dr = k / 9 - 4;
    if (k != 41 && dc * dc + dr * dr <= 12) {
      reach.push_back(k);
      if (k != 40 && pieceAt(k)->color == Candy::kYellow) ++yellow;
    }
  }
  startSwap(*game, 40, 41);
  int most = 0;
  ASSERT_TRUE(game->headless().stepUntil(
      [&] {
        most = std::max(most, countRunning<Crush_Bomb>());
        return second->isBombing;
      },
      120));
  EXPECT_EQ(second->spType, Candy::kNormal);
  ASSERT_TRUE(hitsDone(*game));
  std::vector<int> want = reach;
  want.push_back(41);
  std::sort(want.begin(), want.end());
  EXPECT_EQ(emptied(), want);
  EXPECT_EQ(most, 1);
  EXPECT_EQ(countRunning<Crush_Bomb>(), 1);
  EXPECT_EQ(Flag::num_usr_candy1, yellow + 1);
  game->runUntilSettled();
  EXPECT_TRUE(game->settled());
}

TEST_F(EffectTest, TwoColourClearersClearTheBoardAndTheSecondCountsAsRed) {
  // On the open level, so that new pieces fill the cleared board.
  BoardLayout b = layout({{40, "K"}, {41, "K"}});
  auto game = play(2, 1, &b);
  int red = 0;
  for (Candy* p : GameScene::list_Candy)
    if (p->color == Candy::kRed) ++red;
  const int score = Flag::num_usr_score;
  startSwap(*game, 40, 41);
  ASSERT_TRUE(game->headless().stepUntil([] { return running<Crush_Bomb>() != nullptr; }, 30));
  ASSERT_TRUE(hitsDone(*game));
  EXPECT_EQ(emptied().size(), 81u) << "every cell is within 9 steps of 41";
  EXPECT_EQ(Flag::num_usr_candy0, red + 1);
  EXPECT_EQ(Flag::num_usr_king, 0);
  EXPECT_GT(Flag::num_usr_score, score);
  game->runUntilSettled();
  EXPECT_TRUE(game->settled());
}

TEST_F(EffectTest, AColourClearerWithANormalPieceFiresAgainstItsColour) {
  BoardLayout b = layout({{40, "K"}});
  auto game = play(2, 2, &b);
  const int colour = pieceAt(41)->color;
  int count = 0;
  for (Candy* p : GameScene::list_Candy)
    if (p->color == colour) ++count;
  auto t = game->swap(40, 41);
  EXPECT_TRUE(t.accepted);
  EXPECT_EQ(Flag::num_usr_king, 1);
  const int counted[4] = {Flag::num_usr_candy0, Flag::num_usr_candy1, Flag::num_usr_candy2,
                          Flag::num_usr_candy3};
  EXPECT_EQ(counted[colour], count);
  EXPECT_TRUE(game->settled());
}

TEST_F(EffectTest, AColourClearerWithATimerBombIsNoCombination) {
  BoardLayout b = layout({{40, "K"}, {41, "0t"}});
  auto game = play(2, 2, &b);
  const int moves = Flag::num_usr_movetime;
  auto t = game->swap(40, 41);
  EXPECT_FALSE(t.accepted);
  EXPECT_EQ(Flag::num_usr_movetime, moves);
  EXPECT_EQ(pieceAt(40)->spType, Candy::kKing) << "slid back";
  EXPECT_EQ(pieceAt(41)->spType, Candy::kTimerBomb);
  EXPECT_EQ(Flag::num_usr_king, 0);
}

// The colour-special goal counts every colour clearer a swap uses up, once its effect has run to
// its end: alone against a colour, with a line or bomb special, or two together.
TEST_F(EffectTest, EveryColourClearerAComboUsesUpCountsForTheGoal) {
  const struct {
    const char* name;
    const char* other;  // the piece swapped with the clearer at 40
    int counted;
  } cases[] = {
      {"with a plain piece", nullptr, 1},
      {"with a row clearer", "2a", 1},
      {"with a bomb", "2c", 1},
      {"two clearers", "K", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<int, std::string> cells{{40, "K"}};
    if (c.other) cells[41] = c.other;
    BoardLayout b = layout(cells);
    auto game = play(2, 1, &b);
    auto t = game->swap(40, 41);
    EXPECT_TRUE(t.accepted);
    EXPECT_TRUE(game->settled());
    EXPECT_EQ(Flag::num_usr_king, c.counted);
  }
}
