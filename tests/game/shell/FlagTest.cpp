// Flag helpers: the star bar, stars, move counting, press feedback and the level-start reset.
#include <gtest/gtest.h>

#include "game/board/GameScene.h"
#include "game/shell/Flag.h"
#include "game/turn/MoveBonus.h"
#include "tests/game/GameTestSupport.h"

// Drives Flag's static helpers by writing their inputs straight into static fields and comparing
// the results with worked numbers. These fields outlive a test, so the tests set the inputs they
// need first and put some back at the end. getUserProg() reads the old userprog to choose a band
// and then overwrites it, so the order of calls and assignments matters in the bar tests.
TEST(FlagUserProg, BandsFollowTheOldValue) {
  Flag::num_target_score = 1000;
  MoveBonus::flag_movebonus = false;
  Flag::userprog = 0;
  Flag::num_usr_score = 1000;
  // First band: score / (4 * goal), so 1000 / 4000.
  EXPECT_FLOAT_EQ(Flag::getUserProg(), 0.25f);
  Flag::num_usr_score = 1300;
  EXPECT_FLOAT_EQ(Flag::getUserProg(), 0.325f);
  // The same score gives a new result because the stored 0.325 now selects the second band: 1300 /
  // 8000 + 0.3 = 0.4625.
  EXPECT_FLOAT_EQ(Flag::getUserProg(), 0.4625f);
  Flag::num_usr_score = 20000;
  // The second band would give 20000 / 8000 + 0.3 = 2.8, which is capped at 1.
  EXPECT_FLOAT_EQ(Flag::getUserProg(), 1.0f);
}

TEST(FlagUserProg, MoveBonusFillsBand3FourTimesFaster) {
  Flag::num_target_score = 1000;
  Flag::num_usr_score = 1200;
  Flag::userprog = 0.7f;
  MoveBonus::flag_movebonus = false;
  EXPECT_FLOAT_EQ(Flag::getUserProg(), 1200.0f / 48000 + 0.6f);
  // The call above stored 0.625; setting 0.7 again leaves the bonus flag as the one difference
  // between the two results, 0.625 and 0.7.
  Flag::userprog = 0.7f;
  MoveBonus::flag_movebonus = true;
  EXPECT_FLOAT_EQ(Flag::getUserProg(), 1200.0f / 12000 + 0.6f);
  Flag::userprog = 0.95f;
  EXPECT_FLOAT_EQ(Flag::getUserProg(), 1200.0f / 16000 + 0.9f);
  MoveBonus::flag_movebonus = false;
}

TEST(FlagUserProg, NoScoreGoalNeverDividesByZero) {
  Flag::num_target_score = 0;
  Flag::userprog = 0;
  Flag::num_usr_score = 0;
  // A plain 0 / 0 would be NaN, which equals nothing and would fail here. With a goal of zero, a
  // score above zero fills the bar.
  EXPECT_EQ(Flag::getUserProg(), 0.0f);
  Flag::num_usr_score = 10;
  EXPECT_EQ(Flag::getUserProg(), 1.0f);
}

// Progress gives 0 to 3 stars with steps at 0.3, 0.6 and 0.9; step_left adds one above 0.3 and two
// above 0.6; the sum is held between 1 and 3. So {0.5, 0.7} is 1 + 2 = 3, {0.95, 0.7} is 3 + 2 cut
// to 3, and {0.89, 0.3} is 2 + 0.
TEST(FlagStarRate, BaseAndBonus) {
  struct Case {
    float prog, left;
    int stars;
  } cases[] = {{0.1f, 0.2f, 1},  {0.95f, 0.7f, 3}, {0.5f, 0.4f, 2}, {0.5f, 0.7f, 3},
               {0.0f, 0.0f, 1},  {0.3f, 0.0f, 1},  {0.6f, 0.0f, 2}, {0.9f, 0.0f, 3},
               {0.1f, 0.31f, 1}, {0.1f, 0.61f, 2}, {0.89f, 0.3f, 2}};
  for (auto c : cases) {
    Flag::userprog = c.prog;
    Flag::step_left = c.left;
    EXPECT_EQ(Flag::getStarRate(), c.stars) << c.prog << " " << c.left;
  }
}

TEST(FlagFreshMoves, MoveAndTimeLevels) {
  Flag::resetForLevel();
  Flag::flag_mode_move = true;
  Flag::num_usr_movetime = 1;
  Flag::freshMoves();
  EXPECT_EQ(Flag::num_usr_movetime, 0);
  // A second call at zero moves must not go negative, but it still counts as a swap.
  Flag::freshMoves();
  EXPECT_EQ(Flag::num_usr_movetime, 0);
  EXPECT_EQ(Flag::flag_boom_swaptimes, 2);
  EXPECT_TRUE(Flag::flag_update_movetime);
  EXPECT_TRUE(Flag::flag_update_everymove);

  Flag::resetForLevel();
  // Cleared after the reset, so that a flag found set below was set by freshMoves().
  Flag::flag_update_movetime = false;
  Flag::flag_update_everymove = false;
  Flag::flag_mode_move = false;
  Flag::num_usr_movetime = 60;
  Flag::freshMoves();
  EXPECT_EQ(Flag::num_usr_movetime, 60);
  EXPECT_EQ(Flag::flag_boom_swaptimes, 1);
  EXPECT_FALSE(Flag::flag_update_movetime);
  EXPECT_TRUE(Flag::flag_update_everymove);
}

TEST(FlagReset, LevelStartValues) {
  Flag::WIN_W = 480;
  Flag::scaleY = 0.8f;
  Flag::beSmallPhone = true;
  Flag::Flag_En_Check_Crush = Flag::kCrushConfirmed;
  Flag::FLAG_KING_CRUSH_EN = true;
  Flag::num_usr_score = 500;
  Flag::TIME_OF_FAIL = 4;
  Flag::userprog = 0.5f;
  Flag::list_fruit_points = {1, 2};
  GameScene::GAME_LEVEL = 7;
  GameScene::list_brick1 = {3};
  GameScene::STATE_OF_GAME = 3;
  Flag::resetForLevel();
  GameScene::resetStaticsForLevel();
  EXPECT_EQ(Flag::Flag_En_Check_Crush, Flag::kCrushIdle);
  EXPECT_TRUE(Flag::FLAG_KING_CRUSH_EN);  // not touched by a level start
  EXPECT_EQ(Flag::num_usr_score, 0);
  EXPECT_EQ(Flag::TIME_OF_FAIL, 4);
  EXPECT_EQ(Flag::userprog, 0.0f);
  EXPECT_TRUE(Flag::list_fruit_points.empty());
  EXPECT_TRUE(Flag::flag_update_magic);
  // Len is derived from WIN_W and scaleY, so both must be set before the reset; here it is about
  // 42.6.
  EXPECT_FLOAT_EQ(Flag::Len, (480 - 0.046f * 480) / 8.6f * 0.8f);
  EXPECT_EQ(GameScene::GAME_LEVEL, 7);
  EXPECT_TRUE(GameScene::list_brick1.empty());
  EXPECT_EQ(GameScene::STATE_OF_GAME, 0);
  ASSERT_EQ(GameScene::list_row_col.size(), 81u);
  EXPECT_EQ(GameScene::list_row_col[0], ox::Vec2(0, 8));
  EXPECT_EQ(GameScene::list_row_col[80], ox::Vec2(8, 0));
  // Cells run row by row from the top: index i is column i % 9, row 8 - i / 9, so 13 is (4, 7).
  EXPECT_EQ(GameScene::list_row_col[13], ox::Vec2(4, 7));
  GameScene::GAME_LEVEL = 1;
}
