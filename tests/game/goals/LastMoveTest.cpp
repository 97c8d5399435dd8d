// The last move: goals its crush meets count when their flights land, and with no move left the
// game-state check waits for them before it decides.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/goals/LabelTarget.h"
#include "tests/game/goals/GoalsTestSupport.h"
#include "tests/game/turn/TurnTestSupport.h"

namespace goaltest {
namespace {

class LastMoveTest : public GoalsTest {};

// Level 9-1 wants 5 of colour 0, 4 of colour 2 and 2 colour specials. Colour 0 at 38, 39 and
// 31 above 40: the swap 31-40 lines up 38-39-40, whose three pieces fly to the panel.
TEST_F(LastMoveTest, GoalsMetByTheLastMoveWinWhenTheirFlightsLand) {
  struct Case {
    const char* name;
    int redBefore;  // colour 0 collected before the last move
    int moves;      // moves left before it
    int state;      // what the check answers
  } cases[] = {
      {"the last move completes the goal", 2, 1, 3},
      {"the last move leaves it open", 1, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardLayout board =
        turntest::layout({{38, "0"}, {39, "0"}, {31, "0"}, {72, "4"}, {73, "4"}, {65, "4"}}, 0);
    play(kChapter, 1, &board);
    Flag::num_usr_score = Flag::num_target_score;
    Flag::num_usr_candy0 = c.redBefore;
    Flag::num_usr_candy2 = Flag::num_target_candy2;
    Flag::num_usr_king = Flag::num_target_king;
    Flag::num_usr_movetime = c.moves;
    Flag::flag_update_target = true;
    h().step(1);
    PlayDriver::Turn t = driver->swap(31, 40);
    ASSERT_TRUE(t.accepted);
    ASSERT_TRUE(driver->levelEnded());
    EXPECT_EQ(Flag::num_usr_candy0, c.redBefore + 3) << "every flight has landed";
    EXPECT_EQ(LabelTarget::flightsInAir, 0);
    EXPECT_EQ(scene()->lastGameState, c.state);
  }
}

// Level 9-7 wants the bricks under 72, 73 and 74: the last move's line of reds there breaks
// them, and they fly to the panel. They count when they land, and the level is won.
TEST_F(LastMoveTest, BricksBrokenByTheLastMoveWinWhenTheyLand) {
  BoardLayout board = turntest::layout({{72, "0"}, {73, "0"}, {65, "0"}}, 0);
  play(kChapter, 7, &board);
  Flag::num_usr_score = Flag::num_target_score;
  Flag::num_usr_movetime = 1;
  Flag::flag_update_target = true;
  h().step(1);
  ASSERT_EQ(Flag::num_target_brick, 3);
  PlayDriver::Turn t = driver->swap(65, 74);
  ASSERT_TRUE(t.accepted);
  ASSERT_TRUE(driver->levelEnded());
  EXPECT_EQ(Flag::num_usr_brick, 3) << "every brick has landed";
  EXPECT_EQ(scene()->lastGameState, 3);
}

// Level 9-6 wants three of colour 0 and makes no new pieces. The last reds stand at 72, 73 and
// 65 above 74, with a blue and a green beside them and nothing else: the swap 65-74 crushes the
// reds and leaves two pieces, a board no reshuffle can give a move. The goal is met when the
// flights land, not before: the level is won, with moves left and with none.
TEST_F(LastMoveTest, GoalsMetByACrushThatLeavesNoMoveWin) {
  for (int moves : {5, 1}) {
    SCOPED_TRACE(std::to_string(moves) + " moves left before the swap");
    const std::map<int, std::string> kept = {{72, "0"}, {73, "0"}, {65, "0"}, {74, "2"}, {75, "3"}};
    BoardLayout board = turntest::layout(kept, 0);
    play(kChapter, 6, &board);
    for (int k = 0; k < 81; ++k)
      if (!kept.count(k)) turntest::takeOff(k);
    Flag::num_usr_score = Flag::num_target_score;
    Flag::num_usr_movetime = moves;
    Flag::flag_update_target = true;
    h().step(1);
    PlayDriver::Turn t = driver->swap(65, 74);
    ASSERT_TRUE(t.accepted);
    ASSERT_TRUE(driver->levelEnded());
    EXPECT_EQ(Flag::num_usr_candy0, 3) << "every flight has landed";
    EXPECT_EQ(scene()->lastGameState, 3);
    EXPECT_TRUE(waitFor([] { return GameScene::dialogSuccess != nullptr; }, 1200));
    EXPECT_EQ(GameScene::dialogFail, nullptr);
  }
}

}  // namespace
}  // namespace goaltest
