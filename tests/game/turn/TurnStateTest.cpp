// The turn state machine: the idle hint, its tutorial-level rule, and the reshuffle of a board
// with no move left.
#include "engine/app/Headless.h"
#include "game/turn/Match.h"
#include "tests/game/turn/TurnTestSupport.h"

using namespace turntest;

namespace {
constexpr int kSoundNoMoreMatch = 19;

// Frames from a tap on a piece until the hint shows (or `limit`).
int framesToHint(PlayDriver& game, int cell, int limit) {
  ox::Headless& h = game.headless();
  const ox::Vec2 p = GameScene::getCube(cell)->getPosition();
  h.touchDown(p);
  h.step(1);  // the touch takes a hint that shows away
  h.touchUp(p);
  int frames = 1;
  while (!Match::flag_match && frames < limit) {
    h.step(1);
    ++frames;
  }
  return frames;
}
}  // namespace

TEST_F(TurnTest, TheHintShowsAfterExactly500IdleFrames) {
  auto game = play(2, 1);
  EXPECT_EQ(framesToHint(*game, 40, 1000), 500);
  // A touch takes it away, and the count starts again.
  EXPECT_EQ(framesToHint(*game, 40, 1000), 500);
}

TEST_F(TurnTest, FirstTutorialLevelsHintOnlyAfterTheFirstTouch) {
  auto game = play(1, 1);
  game->headless().step(700);
  EXPECT_FALSE(Match::flag_match);
  EXPECT_FALSE(Flag::flag_touch_start);
  int cell = -1;
  for (Cube* c : GameScene::list_Cube)
    if (c && c->isExist() && c->getCandy()) {
      cell = c->getCubeIndex();
      break;
    }
  ASSERT_GE(cell, 0);
  EXPECT_EQ(framesToHint(*game, cell, 1000), 500);

  auto later = play(1, 6);
  int frames = 0;
  while (!Match::flag_match && frames < 1000) {
    later->headless().step(1);
    ++frames;
  }
  EXPECT_TRUE(Match::flag_match) << "level 6 hints without a touch";
}

TEST_F(TurnTest, ABoardWithNoMoveLeftIsReshuffled) {
  BoardLayout b = layout({});  // the background has no possible move
  auto game = play(2, 1, &b);
  ASSERT_FALSE(Match::hasMatch());
  requestCheck();  // the next settled turn looks for a move
  game->headless().step(1);
  game->runUntilSettled();
  EXPECT_GE(game->scene()->reshuffles, 1);
  EXPECT_GE(plays(kSoundNoMoreMatch), 1);
  EXPECT_TRUE(Match::hasMatch());
  EXPECT_TRUE(Flag::FLAG_TOUCH_SWAP_EN);
  EXPECT_EQ(Flag::num_usr_movetime, 50) << "a reshuffle costs no move";
}
