// Crushing and scoring: every crushed piece scores by its colour, and only by it.
#include "tests/game/turn/TurnTestSupport.h"

using namespace turntest;

TEST_F(TurnTest, ALineOfThreeScoresByItsColour) {
  const struct {
    int colour;
    int score;
  } cases[] = {{0, 240}, {1, 420}, {2, 600}, {3, 780}, {4, 960}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colour);
    // Two of the colour on the bottom row, a third above the cell that completes the line; the
    // background holds none of the colour.
    const std::string t = std::to_string(c.colour);
    BoardLayout b = layout({{72, t}, {73, t}, {65, t}}, c.colour);
    auto game = play(2, 2, &b);
    ASSERT_TRUE(game->swap(65, 74).accepted);
    EXPECT_EQ(Flag::num_usr_score, c.score);
    EXPECT_EQ(Flag::num_usr_score_record, c.score) << "the turn's end records its score";
    const int counted[4] = {Flag::num_usr_candy0, Flag::num_usr_candy1, Flag::num_usr_candy2,
                            Flag::num_usr_candy3};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(counted[k], k == c.colour ? 3 : 0) << k;
    EXPECT_LE(Flag::userprog, 1.0f);
  }
}

TEST_F(TurnTest, ALockedPieceInALineLosesItsLockAndStays) {
  BoardLayout b = layout({{72, "4"}, {73, "4"}, {65, "4"}});
  auto game = play(2, 2, &b);
  Candy* locked = pieceAt(72);
  locked->isLocked = true;
  ASSERT_TRUE(game->swap(65, 74).accepted);
  EXPECT_EQ(pieceAt(72), locked);
  EXPECT_FALSE(locked->isLocked);
  EXPECT_EQ(Flag::num_usr_score, 2 * 320);
}
