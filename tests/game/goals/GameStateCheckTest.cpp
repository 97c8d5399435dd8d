// The settled-board check: every goal kind in turn, a goal met exactly at its target, the answer
// with and without moves left, and the move bonus's two answers.
#include <gtest/gtest.h>

#include "game/board/Tools.h"
#include "game/shell/Flag.h"
#include "game/turn/MoveBonus.h"

namespace {

// Writes goal counts and targets straight into Flag, with no board, and checks
// Tools::Checker_GameState's answer: 1 to play on, 2 for lost, 3 for won. The table points at the
// game's own static counters, so a loop can move one goal while the others stay met. SetUp meets
// them all with three moves left, and each test departs from there.
struct Goal {
  const char* name;
  int* count;
  int* target;
};

// The loops cover just the kinds listed here, so a new goal kind needs a row of its own.
const Goal kGoals[] = {
    {"score", &Flag::num_usr_score, &Flag::num_target_score},
    {"brick", &Flag::num_usr_brick, &Flag::num_target_brick},
    {"colour 0", &Flag::num_usr_candy0, &Flag::num_target_candy0},
    {"colour 1", &Flag::num_usr_candy1, &Flag::num_target_candy1},
    {"colour 2", &Flag::num_usr_candy2, &Flag::num_target_candy2},
    {"colour 3", &Flag::num_usr_candy3, &Flag::num_target_candy3},
    {"fruit 0", &Flag::num_usr_fruit0, &Flag::num_target_fruit0},
    {"fruit 1", &Flag::num_usr_fruit1, &Flag::num_target_fruit1},
    {"cream", &Flag::num_usr_cream, &Flag::num_target_cream},
    {"colour special", &Flag::num_usr_king, &Flag::num_target_king},
};

class GameStateCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Flag::resetForLevel();
    // Every goal met exactly at a target of 7.
    for (const Goal& g : kGoals) *g.count = *g.target = 7;
    Flag::num_usr_movetime = 3;
  }
  void TearDown() override { Flag::resetForLevel(); }
};

TEST_F(GameStateCheckTest, EveryGoalKindKeepsTheLevelOpenUntilItsCountReachesTheTarget) {
  EXPECT_EQ(Tools::Checker_GameState(), 3) << "counts equal to their targets meet the goals";
  for (const Goal& g : kGoals) {
    SCOPED_TRACE(g.name);
    *g.count = 6;
    // The pass before ended with no moves, so they are given back for each goal.
    Flag::num_usr_movetime = 3;
    EXPECT_EQ(Tools::Checker_GameState(), 1) << "moves left: play on";
    Flag::num_usr_movetime = 0;
    EXPECT_EQ(Tools::Checker_GameState(), 2) << "no move left: lost";
    *g.count = 8;  // above the target is met too
    // No moves are left here either: met goals win over having run out.
    EXPECT_EQ(Tools::Checker_GameState(), 3);
    *g.count = 7;
  }
}

TEST_F(GameStateCheckTest, AZeroTargetIsAlwaysMetAndNegativeCountsStayOpen) {
  for (const Goal& g : kGoals) *g.count = *g.target = 0;
  Flag::num_usr_movetime = 0;
  EXPECT_EQ(Tools::Checker_GameState(), 3);
  Flag::num_target_king = 1;
  Flag::num_usr_king = -1;
  // A count of -1 is short of the target of 1, so with no move left the level is lost.
  EXPECT_EQ(Tools::Checker_GameState(), 2);
}

TEST_F(GameStateCheckTest, TheMoveBonusHoldsTheDecisionAndThenWins) {
  Flag::num_usr_score = 0;  // the score goal is open
  MoveBonus::flag_movebonus = true;
  MoveBonus::is_movebonus_doing = true;
  EXPECT_EQ(Tools::Checker_GameState(), 1) << "while the bonus runs, even with no move left";
  Flag::num_usr_movetime = 0;
  EXPECT_EQ(Tools::Checker_GameState(), 1);
  MoveBonus::is_movebonus_doing = false;
  // The score is still 0 of 7, so this win can only come from the bonus having been started and
  // finished.
  EXPECT_EQ(Tools::Checker_GameState(), 3) << "after the bonus, whatever the counters";
}

}  // namespace
