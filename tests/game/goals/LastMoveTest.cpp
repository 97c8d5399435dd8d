// The last move: goals its crush meets count when their flights land, and with no move left the
// game-state check waits for them before it decides.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace goaltest
