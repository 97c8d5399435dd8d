// Touch and swap: a rejected swap slides back at no cost, one touch tries one swap, and a drag
// across a wall only nudges the two pieces.
#include "engine/app/Headless.h"
#include "game/blockers/Blocker.h"
#include "game/blockers/BlockerMaker.h"
#include "game/turn/GameSwap.h"
#include "tests/game/turn/TurnTestSupport.h"

using namespace turntest;

namespace {
constexpr int kSoundBlocked = 8;
constexpr int kLockCode = 2;  // a single lock, as line 1 of a level file places it

// Purple at 40 with purple on both sides of 31: dragging 40 up makes a line at 30-31-32,
// dragging it right (to 41) makes nothing.
const std::map<int, std::string> kUpMakesALine = {{40, "4"}, {30, "4"}, {32, "4"}};

// One finger on the board: it touches a cell's centre, moves to points given in cells from
// there and lifts where it is; a frame (or more) runs after each step.
class Finger {
 public:
  Finger(ox::Headless& h, int cell) : h_(h), start_(GameScene::getCube(cell)->getPosition()) {
    at_ = start_;
    h_.touchDown(at_);
    h_.step(1);
  }
  void moveTo(float cellsRight, float cellsUp, int frames = 1) {
    at_ = start_ + ox::Vec2(cellsRight, cellsUp) * Flag::Len;
    h_.touchMove(at_);
    h_.step(frames);
  }
  void lift() {
    h_.touchUp(at_);
    h_.step(1);
  }
  // The system takes the touch away (a call comes in, the phone's own gesture) instead of a lift.
  void cancel() {
    h_.touchCancel(at_);
    h_.step(1);
  }

 private:
  ox::Headless& h_;
  ox::Vec2 start_, at_;
};
}  // namespace

TEST_F(TurnTest, RejectedSwapSlidesBackAndCostsNothing) {
  BoardLayout b = layout(kUpMakesALine);
  auto game = play(2, 2, &b);
  Candy* left = pieceAt(40);
  Candy* right = pieceAt(41);
  const int moves = Flag::num_usr_movetime;
  const int turns = game->scene()->turnsSettled;

  PlayDriver::Turn t = game->swap(40, 41);

  EXPECT_FALSE(t.accepted);
  EXPECT_EQ(Flag::num_usr_movetime, moves);
  EXPECT_EQ(Flag::flag_boom_swaptimes, 0);
  EXPECT_EQ(Flag::num_usr_score, 0);
  EXPECT_EQ(game->scene()->turnsSettled, turns) << "a rejected swap does not end a turn";
  EXPECT_EQ(pieceAt(40), left);
  EXPECT_EQ(pieceAt(41), right);
  EXPECT_EQ(left->getPosition(), GameScene::getCube(40)->getPosition());
  EXPECT_EQ(right->getPosition(), GameScene::getCube(41)->getPosition());
  EXPECT_EQ(plays(kSoundBlocked), 1) << "the slide back plays its sound once";
  EXPECT_TRUE(Flag::FLAG_TOUCH_SWAP_EN);
}

TEST_F(TurnTest, AcceptedSwapSpendsOneMoveAndCrushesTheLine) {
  BoardLayout b = layout(kUpMakesALine);
  auto game = play(2, 2, &b);
  PlayDriver::Turn t = game->swap(40, 31);
  EXPECT_TRUE(t.accepted);
  EXPECT_EQ(Flag::num_usr_movetime, 19);
  EXPECT_EQ(Flag::num_usr_score, 3 * 320);
  EXPECT_EQ(game->scene()->turnsSettled, 1);
  EXPECT_TRUE(Flag::FLAG_TOUCH_SWAP_EN);
}

TEST_F(TurnTest, OneTouchTriesOneSwapHoweverFarTheFingerGoes) {
  BoardLayout b = layout(kUpMakesALine);
  auto game = play(2, 2, &b);
  Finger f(game->headless(), 40);
  f.moveTo(0.6f, 0);  // right: no line, slides back
  game->runUntilSettled();
  f.moveTo(0, 0.8f);  // up would make a line
  f.moveTo(0, 1.5f);
  f.lift();
  game->runUntilSettled();
  EXPECT_EQ(Flag::flag_boom_swaptimes, 0);
  EXPECT_EQ(Flag::num_usr_movetime, 20);
  EXPECT_EQ(plays(kSoundBlocked), 1);

  // A new touch may swap again.
  EXPECT_TRUE(game->swap(40, 31).accepted);
}

TEST_F(TurnTest, ShortDragOrTapStartsNoSwap) {
  BoardLayout b = layout(kUpMakesALine);
  auto game = play(2, 2, &b);
  Finger f(game->headless(), 40);
  EXPECT_TRUE(Flag::flag_touch_start);
  f.moveTo(0, 0.45f);
  f.lift();
  game->runUntilSettled();
  EXPECT_FALSE(GameSwap::flag_swap);
  EXPECT_EQ(Flag::flag_boom_swaptimes, 0);
  EXPECT_EQ(pieceAt(40)->getScale(), pieceAt(40)->baseScale) << "the tap pulse undoes the press";
}

TEST_F(TurnTest, DragAcrossAWallNudgesBothPieces) {
  auto game = play(2, 3);  // a wall right of cell 40
  Candy* a = pieceAt(40);
  Candy* b = pieceAt(41);
  const ox::Vec2 pa = GameScene::getCube(40)->getPosition();
  const ox::Vec2 pb = GameScene::getCube(41)->getPosition();
  Finger f(game->headless(), 40);
  f.moveTo(0.6f, 0, 4);
  EXPECT_GT(a->getPositionX(), pa.x) << "the dragged piece leans toward the wall";
  EXPECT_LT(b->getPositionX(), pb.x) << "the piece behind the wall leans back";
  EXPECT_TRUE(Flag::FLAG_TOUCH_SWAP_EN) << "no swap started";
  f.lift();
  game->runUntilSettled();
  EXPECT_EQ(a->getPosition(), pa);
  EXPECT_EQ(b->getPosition(), pb);
  EXPECT_EQ(pieceAt(40), a);
  EXPECT_EQ(pieceAt(41), b);
  EXPECT_EQ(plays(kSoundBlocked), 1);
  EXPECT_EQ(Flag::num_usr_movetime, 20);
}

TEST_F(TurnTest, ACancelledTouchEndsCleanlyAndTheNextSwipePlays) {
  // Where the finger was when the touch was taken away, in cells from where it came down.
  const struct Case {
    const char* when;
    float right, up;
  } cases[] = {{"right after it came down", 0, 0},
               {"after a drag too short to choose", 0, 0.3f},
               {"after a swap toward no line was tried", 0.6f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    BoardLayout b = layout(kUpMakesALine);
    auto game = play(2, 2, &b);
    Candy* picked = pieceAt(40);
    Finger f(game->headless(), 40);
    if (c.right != 0 || c.up != 0) f.moveTo(c.right, c.up);
    f.cancel();
    game->runUntilSettled();
    EXPECT_EQ(game->scene()->touchState, 0);
    EXPECT_EQ(picked->getScale(), picked->baseScale) << "the press is undone";
    EXPECT_EQ(Flag::num_usr_movetime, 20);

    EXPECT_TRUE(game->swap(40, 31).accepted) << "the next swipe plays";
    EXPECT_EQ(Flag::num_usr_movetime, 19);
  }
}

TEST_F(TurnTest, LockedPiecesAndEmptyCellsCannotBeSwapped) {
  BoardLayout b = layout(kUpMakesALine);
  auto game = play(2, 2, &b);
  auto* lock = static_cast<Blocker*>(BlockerMaker::place(GameScene::getCube(31), kLockCode));
  ASSERT_NE(lock, nullptr);
  ASSERT_TRUE(pieceAt(31)->isLocked);
  EXPECT_FALSE(game->swap(40, 31).accepted) << "toward a locked piece";
  EXPECT_FALSE(game->swap(31, 40).accepted) << "from a locked piece";
  lock->doCrush();
  game->runUntilSettled();
  ASSERT_FALSE(pieceAt(31)->isLocked);
  takeOff(31);
  EXPECT_FALSE(game->swap(40, 31).accepted) << "toward an empty cell";
  EXPECT_EQ(Flag::num_usr_movetime, 20);
}

TEST(TurnDirections, DragVectorsPickTheirNeighbour) {
  struct Case {
    ox::Vec2 d;
    int direction;
  } cases[] = {{{10, 0}, 0},   {{0, 10}, 1},    {{-10, 0}, 2}, {{0, -10}, 3}, {{10, 10}, 0},
               {{-10, 10}, 2}, {{-10, -10}, 2}, {{3, -10}, 3}, {{-3, 10}, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(GameScene::getDirection(c.d), c.direction) << c.d.x << "," << c.d.y;
}
