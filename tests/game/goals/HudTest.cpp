// The head-up display: the timed level's clock, two timer bombs counting moves, the star bar's
// marks and the score label's one redraw per frame.
#include <gtest/gtest.h>

#include "engine/media/Label.h"
#include "engine/media/ProgressTimer.h"
#include "engine/media/Sprite.h"
#include "game/board/Candy.h"
#include "game/goals/HudLabels.h"
#include "game/goals/Label_TimerCandy.h"
#include "game/goals/StarProgress.h"
#include "game/turn/GameSwap.h"
#include "tests/game/goals/GoalsTestSupport.h"

namespace goaltest {
namespace {

// Plays fixture levels headless and drives the display by writing the Flag statics, stepping
// frames and reading back labels, star sprites and the progress timer. play() has to run first in
// a test, because it builds the driver and the scene that the checks look into. The flag_update_
// statics act as requests: a test or freshMoves() raises one, the next step serves and lowers it,
// so the checks come after a step.
class HudTest : public GoalsTest {};

TEST_F(HudTest, TheClockWaitsForTheFirstTouchStopsAtZeroAndEndsTheLevel) {
  play(kChapter, 3);
  ASSERT_FALSE(Flag::flag_mode_move);
  h().step(180);
  EXPECT_EQ(Flag::num_usr_movetime, 3) << "no second is taken before the first touch";
  Flag::flag_touch_start = true;
  h().step(61);
  EXPECT_EQ(Flag::num_usr_movetime, 2);
  GameScene::STATE_OF_GAME = 0;  // a dialog holds the game: the clock stands still
  h().step(120);
  EXPECT_EQ(Flag::num_usr_movetime, 2);
  GameScene::STATE_OF_GAME = 1;
  // The waits are bounded at 70 frames instead of stepping an exact count, since part of the
  // current second may have run before the pause.
  ASSERT_TRUE(waitFor([] { return Flag::num_usr_movetime == 1; }, 70));
  ASSERT_TRUE(waitFor([] { return Flag::num_usr_movetime == 0; }, 70));
  // The last second asks for the check, which finds the score goal open: lost.
  ASSERT_TRUE(waitFor([&] { return scene()->pendingEnd == Flag::kEndLossPending; }, 60));
  EXPECT_EQ(Flag::num_usr_movetime, 0);
  ASSERT_TRUE(waitFor([] { return GameScene::dialogFail != nullptr; }, 120));
  h().step(120);
  EXPECT_EQ(Flag::num_usr_movetime, 0) << "never below 0";
}

TEST_F(HudTest, TwoTimerBombsCountEachMoveOnce) {
  play(kChapter, 4);
  // array_candy is indexed column first: cell 40 is 4 * 9 + 4, and cell 41 is 4 * 9 + 5, so its
  // column 5 comes before its row 4.
  Candy* a = GameScene::array_candy[4][4];  // cell 40
  Candy* b = GameScene::array_candy[5][4];  // cell 41
  ASSERT_TRUE(a && b && a->timerLabel && b->timerLabel);
  auto text = [](Candy* p) { return static_cast<ox::Label*>(p->timerLabel)->getString(); };
  EXPECT_EQ(text(a), "3");
  EXPECT_EQ(text(b), "5");
  Flag::freshMoves();
  h().step(1);
  EXPECT_EQ(text(a), "2");
  EXPECT_EQ(text(b), "4");
  EXPECT_FALSE(Flag::flag_update_everymove);
  h().step(5);
  EXPECT_EQ(text(a), "2") << "one move counts once";
  // Three more moves take a from 2 to -1 and b from 4 to 1. The count itself passes below zero
  // while the text is held at 0, so the two are checked apart.
  for (int i = 0; i < 3; ++i) {
    Flag::freshMoves();
    h().step(1);
  }
  EXPECT_EQ(text(a), "0") << "the text stops at 0";
  EXPECT_EQ(text(b), "1");
  auto* countdown = static_cast<Label_TimerCandy*>(a->timerLabel->getParent());
  EXPECT_EQ(countdown->getCount(), -1);
}

TEST_F(HudTest, StarMarksLightAtTheirStepsAndStayLit) {
  play(kChapter, 5);
  ox::Sprite* marks[3] = {GameSwap::sp_star0, GameSwap::sp_star1, GameSwap::sp_star2};
  for (ox::Sprite* m : marks) ASSERT_NE(m, nullptr);
  auto lit = [&] {
    int n = 0;
    for (ox::Sprite* m : marks) n += m->getName() == "prog_star_up.png";
    return n;
  };
  // The marks light at 0.3, 0.6 and 0.9, each limit included. The last step falls back to 0.1: the
  // bar shrinks to 10 percent, but three stars stay lit.
  const struct {
    float prog;
    int lit;
  } steps[] = {{0.29f, 0}, {0.3f, 1}, {0.59f, 1}, {0.6f, 2}, {0.9f, 3}, {0.1f, 3}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.prog);
    Flag::userprog = s.prog;
    Flag::flag_update_prog = true;
    h().step(1);
    EXPECT_FALSE(Flag::flag_update_prog);
    EXPECT_EQ(lit(), s.lit);
    EXPECT_NEAR(static_cast<ox::ProgressTimer*>(GameScene::progTimer)->getPercentage(),
                s.prog * 100, 1e-3);
  }
}

TEST_F(HudTest, TwoScoreChangesInOneFrameRedrawOnceWithTheLast) {
  play(kChapter, 5);
  LabelScore* score = nullptr;
  for (ox::Node* n : scene()->getBackgroundLayer()->getChildren())
    if (auto* s = dynamic_cast<LabelScore*>(n)) score = s;
  ASSERT_NE(score, nullptr);
  Flag::num_usr_score = 120;
  Flag::flag_update_score = true;
  // The flag is not raised again: the redraw reads the score when the frame runs, so 300 is shown
  // and 120 never is.
  Flag::num_usr_score = 300;
  h().step(1);
  EXPECT_EQ(score->getLabel()->getString(), "300");
  EXPECT_FALSE(Flag::flag_update_score);
}

}  // namespace
}  // namespace goaltest
