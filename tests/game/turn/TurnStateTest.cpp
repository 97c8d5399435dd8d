// The turn state machine: the idle hint, its tutorial-level rule, the reshuffle of a board with
// no move left, the loss by a timer bomb and the win after the move bonus.
#include <algorithm>

#include "engine/app/Headless.h"
#include "game/turn/MoveBonus.h"
#include "game/turn/Match.h"
#include "tests/game/turn/TurnTestSupport.h"
#include "tests/game/turn/effects/EffectTestSupport.h"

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
  // The first touch there is the lesson's swipe.
  ASSERT_TRUE(game->swap(50, 41).accepted);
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

// Soak level 2-2 has one wall, right of cell 31. On seed 314 the first fill's only move was a swap
// across it: the fill looked for a move before the wall stood, and play began with none.
TEST_F(TurnTest, PlayBeginsWithAMoveTheWallsLeave) {
  const auto o =
      PlayDriver::Options::forLevel(2, 2, std::string(ORCH_FIXTURE_DIR) + "/levels/soak", 314);
  PlayDriver game(o);
  ASSERT_TRUE(game.started()) << game.error();
  ASSERT_TRUE(GameScene::getCube(31)->hasStick(GameScene::getCube(32)));
  EXPECT_TRUE(Match::hasMatch());
}

namespace {
// Runs frames until the game state has been `state` once (or `limit` frames); the frames run.
int framesUntilState(PlayDriver& game, int state, int limit) {
  for (int f = 1; f <= limit; ++f) {
    game.headless().step(1);
    if (GameScene::STATE_OF_GAME == state) return f;
  }
  return -1;
}
}  // namespace

TEST_F(TurnTest, ABoardLeftWithOnePieceAndNoRefillEndsTheLevelInsteadOfWaiting) {
  // Level 2-2 makes no new pieces: clear all but one and the board can never move again.
  BoardLayout b = quietLayout();
  auto game = play(2, 2, &b);
  for (int k = 0; k < 80; ++k) takeOff(k);
  ASSERT_FALSE(Match::hasMatch());
  requestCheck();
  game->headless().step(1);
  game->runUntilSettled();
  EXPECT_EQ(game->scene()->pendingEnd, Flag::kEndLossPending);
  EXPECT_FALSE(Flag::FLAG_TOUCH_SWAP_EN);
  EXPECT_GT(framesUntilState(*game, 2, 200), 0) << "the fail flow follows";
}

TEST_F(TurnTest, ATimerBombAtZeroLosesTheLevelAfterTheEndDelay) {
  BoardLayout b = layout({{72, "4"}, {73, "4"}, {65, "4"}, {40, "4t"}});
  auto game = play(2, 2, &b);
  Candy* bomb = pieceAt(40);
  ASSERT_EQ(bomb->spType, Candy::kTimerBomb);
  // Restart its countdown at one move.
  ASSERT_TRUE(bomb->timerLabel && bomb->timerLabel->getParent());
  bomb->timerLabel->getParent()->removeFromParent();
  bomb->timerLabel = nullptr;
  bomb->setToTimerBomb(1);
  const int failsBefore = Flag::TIME_OF_FAIL;

  ASSERT_TRUE(game->swap(65, 74).accepted);
  EXPECT_EQ(game->scene()->pendingEnd, Flag::kEndLossPending);
  EXPECT_EQ(GameScene::STATE_OF_GAME, 0);
  EXPECT_EQ(Flag::num_usr_score, 3 * 320 + 320) << "the bomb goes off as a crushed piece";
  EXPECT_FALSE(game->swap(72, 73).accepted) << "no more swaps";
  const int frames = framesUntilState(*game, 2, 200);
  EXPECT_GE(frames, 77) << "about 1.3 s after the turn";
  EXPECT_LE(frames, 80);
  game->headless().step(1);
  EXPECT_EQ(Flag::TIME_OF_FAIL, failsBefore + 1);
  EXPECT_EQ(GameScene::STATE_OF_GAME, 0);
}

TEST_F(TurnTest, GoalsMetWithMovesLeftRunTheMoveBonusBeforeTheWin) {
  // Level 1-6 asks for a score of 1000: a line of four purple is worth 1280.
  BoardLayout b = layout({{72, "4"}, {73, "4"}, {75, "4"}, {65, "4"}});
  auto game = play(1, 6, &b);
  ASSERT_EQ(Flag::num_usr_movetime, 20);
  fxtest::startSwap(*game, 65, 74);
  // The 19 moves left turn into specials on the board, which fire and score; the win waits.
  int mostSpecials = 0;
  bool bonusRan = false, wonDuringTheBonus = false;
  const bool won = game->headless().stepUntil(
      [&] {
        int specials = 0;
        for (const Candy* p : GameScene::list_Candy) specials += Candy::isSpecialCandy(p);
        mostSpecials = std::max(mostSpecials, specials);
        bonusRan = bonusRan || MoveBonus::is_movebonus_doing;
        wonDuringTheBonus =
            wonDuringTheBonus || (MoveBonus::is_movebonus_doing && GameScene::STATE_OF_GAME == 3);
        return GameScene::STATE_OF_GAME == 3;
      },
      60 * 90);
  ASSERT_TRUE(won);
  EXPECT_TRUE(bonusRan);
  EXPECT_FALSE(wonDuringTheBonus) << "the win waits for the bonus to settle";
  EXPECT_FLOAT_EQ(Flag::step_left, 19.0f / 20.0f) << "the stars count the moves the player left";
  EXPECT_EQ(game->scene()->lastGameState, 3);
  EXPECT_EQ(Flag::num_usr_movetime, 0) << "every move left went into the bonus";
  EXPECT_GE(mostSpecials, 19) << "each move left became a special";
  for (const Candy* p : GameScene::list_Candy)
    EXPECT_FALSE(Candy::isSpecialCandy(p)) << "every special fired before the win";
  EXPECT_GT(Flag::num_usr_score, 19 * 1000) << "the blasts scored";
}
