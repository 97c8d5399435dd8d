// The lesson guide of chapter 1 levels 1 to 5: when it shows, which swipes get through (only the
// lesson's, on one of its two pulsing pieces), the pause button within reach, the sign a wrong
// swap gets, finger positions outside a copy, the levels without a guide, and a replay showing it
// again.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/app/Director.h"
#include "engine/app/Headless.h"
#include "engine/media/Sprite.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/dialogs/DialogGuide.h"
#include "game/dialogs/DialogTarget.h"
#include "game/shell/Flag.h"
#include "game/turn/PlayDriver.h"
#include "tests/game/GameTestSupport.h"

namespace {

class GuideTest : public StoreTest {
 protected:
  void TearDown() override {
    driver.reset();
    StoreTest::TearDown();
  }
  // Opens a level (of the game's own files unless `fixtures` names a fixture folder); play has
  // begun when it returns.
  void play(int chapter, int level, const char* fixtures = nullptr) {
    const auto o =
        PlayDriver::Options::forLevel(
            chapter, level,
            fixtures ? std::string(ORCH_FIXTURE_DIR) + "/levels/" + fixtures : ORCH_LEVEL_DIR, 3)
            .withAssets(ORCH_ASSET_DIR);
    driver = std::make_unique<PlayDriver>(o);
    ASSERT_TRUE(driver->started()) << driver->error();
  }
  ox::Headless& h() { return driver->headless(); }
  static ox::Vec2 centre(int cell) { return GameScene::getCube(cell)->getPosition(); }
  static int colourAt(int cell) {
    Candy* p = GameScene::getCube(cell)->getCandy();
    return p ? p->color * 100 + p->spType : -1;
  }
  // A finger put down at `from` and moved through `path` (offsets from `from` in cells), a frame
  // for each point, then lifted.
  void drag(ox::Vec2 from, std::initializer_list<ox::Vec2> path) {
    h().touchDown(from);
    h().step(1);
    ox::Vec2 last = from;
    for (ox::Vec2 d : path) {
      last = from + d * Flag::Len;
      h().touchMove(last);
      h().step(1);
    }
    h().touchUp(last);
    h().step(1);
  }
  // The guide's swipe from a cell by a small step in a direction (inside the copy all the way).
  void swipe(int cell, ox::Vec2 dir) { drag(centre(cell), {dir * 0.1f, dir * 0.2f, dir * 0.3f}); }

  std::unique_ptr<PlayDriver> driver;
};

const ox::Vec2 kUp(0, 1), kDown(0, -1), kLeft(-1, 0), kRight(1, 0);

TEST_F(GuideTest, TheGuideShowsFifteenFramesAfterTheGoalsHaveGone) {
  play(1, 1);
  DialogGuide* g = GameScene::dialogGuide;
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->getParent(), GameScene::layerAnimation);
  EXPECT_EQ(GameScene::dialogTarget, nullptr) << "play begins as the goal dialog leaves";
  int frames = 0;
  while (!g->isVisible() && frames < 60) {
    h().step(1);
    ++frames;
  }
  // The frame in which the goals went counts as the first.
  EXPECT_EQ(frames + 1, DialogGuide::kShowFrame);
  EXPECT_FALSE(DialogTarget::flag_over) << "the guide takes the goal dialog's mark";
  ASSERT_NE(g->firstCopy(), nullptr);
  ASSERT_NE(g->secondCopy(), nullptr);
  EXPECT_EQ(g->firstCopy()->getTag(), DialogGuide::kTagUp);
  EXPECT_EQ(g->secondCopy()->getTag(), DialogGuide::kTagDown);
  EXPECT_EQ(GameScene::candyStart, GameScene::getCube(50)->getCandy());
  EXPECT_EQ(GameScene::candyEnd, GameScene::getCube(41)->getCandy());
  EXPECT_NEAR(g->firstCopy()->getPositionX(), centre(50).x, 0.01);
  EXPECT_NE(DialogGuide::bg, nullptr);
}

TEST_F(GuideTest, OnlyTheLessonsSwipeOnAPulsingPieceSwaps) {
  const struct {
    int level, cell;
    ox::Vec2 dir;
    bool swaps;
  } cases[] = {
      {1, 50, kUp, true},     {1, 41, kDown, true},  {1, 50, kRight, false}, {1, 50, kLeft, false},
      {1, 41, kRight, false}, {1, 50, kDown, false}, {1, 41, kUp, false},    {1, 40, kUp, false},
      {1, 49, kRight, false}, {1, 59, kUp, false},   {5, 9, kRight, true},   {5, 10, kLeft, true},
      {5, 9, kUp, false},     {5, 9, kDown, false},  {5, 10, kRight, false}, {5, 10, kUp, false},
      {5, 18, kUp, false},    {5, 11, kLeft, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", cell " << c.cell << " by ("
                                    << c.dir.x << ", " << c.dir.y << ")");
    play(1, c.level);
    h().step(20);
    const auto& lesson = *DialogGuide::lessonOf(1, c.level);
    const int a = colourAt(lesson.first), b = colourAt(lesson.second);
    swipe(c.cell, c.dir);
    driver->runUntilSettled();
    EXPECT_EQ(GameScene::dialogGuide == nullptr, c.swaps);
    EXPECT_EQ(Flag::flag_boom_swaptimes, c.swaps ? 1 : 0) << "a move counted";
    EXPECT_EQ(Flag::flag_touch_start, c.swaps);
    if (!c.swaps) {
      EXPECT_EQ(colourAt(lesson.first), a);
      EXPECT_EQ(colourAt(lesson.second), b);
    }
    driver.reset();
  }
}

TEST_F(GuideTest, AFingerOutsideTheCopyIsIgnoredAndCountsAgainBackInside) {
  play(1, 1);
  h().step(20);
  h().touchDown(centre(50));
  h().step(1);
  h().touchMove(centre(50) + ox::Vec2(0, 0.8f * Flag::Len));  // upward, but off the copy
  h().step(2);
  EXPECT_NE(GameScene::dialogGuide, nullptr);
  EXPECT_EQ(DialogGuide::pMove, ox::Vec2()) << "not recorded";
  h().touchMove(centre(50) + ox::Vec2(0.1f * Flag::Len, -0.2f * Flag::Len));  // back, downward
  h().step(1);
  EXPECT_NE(GameScene::dialogGuide, nullptr);
  h().touchMove(centre(50) + ox::Vec2(0.1f * Flag::Len, 0.3f * Flag::Len));  // and on upward
  h().step(1);
  EXPECT_EQ(GameScene::dialogGuide, nullptr);
  h().touchUp(centre(50));
  driver->runUntilSettled();
  EXPECT_EQ(Flag::flag_boom_swaptimes, 1);
}

TEST_F(GuideTest, WhileTheGuideIsUpOnlyThePauseButtonAndTheLessonGetThrough) {
  play(1, 1);
  // Hidden at first, it already holds the board.
  swipe(59, kRight);
  EXPECT_FALSE(Flag::flag_touch_start);
  EXPECT_EQ(Flag::flag_boom_swaptimes, 0);
  h().step(20);
  ASSERT_TRUE(GameScene::dialogGuide && GameScene::dialogGuide->isVisible());
  // A phone player's way out of a lesson: the pause button pauses.
  ASSERT_NE(GameScene::btn_paused, nullptr);
  const ox::Size s = GameScene::btn_paused->getContentSize();
  const ox::Vec2 pause = GameScene::btn_paused->convertToWorldSpace({s.width / 2, s.height / 2});
  h().touchDown(pause);
  h().step(1);
  h().touchUp(pause);
  ASSERT_TRUE(h().stepUntil([] { return GameScene::dialogPaused != nullptr; }, 5));
  EXPECT_FALSE(Flag::flag_touch_start) << "the lesson has not started the level";
  // Closed again (the back key), the lesson waits where it was and its swipe works.
  h().step(60);
  h().key(ox::KeyCode::BACK);
  ASSERT_TRUE(h().stepUntil([] { return GameScene::dialogPaused == nullptr; }, 60));
  EXPECT_EQ(GameScene::STATE_OF_GAME, 1);
  ASSERT_NE(GameScene::dialogGuide, nullptr);
  swipe(50, kUp);
  EXPECT_EQ(GameScene::dialogGuide, nullptr);
  driver->runUntilSettled();
  EXPECT_EQ(Flag::flag_boom_swaptimes, 1);
}

// A swap the lesson does not take is answered: the finger taps twice and the two pieces shake,
// once for each such drag; a tap, a short wiggle or the lesson's own swipe is not.
TEST_F(GuideTest, AWrongSwapDuringTheLessonGetsASign) {
  const struct {
    const char* name;
    int cell;
    ox::Vec2 by;  // in cells
    bool sign;
  } cases[] = {
      {"another piece dragged a cell", 59, {1, 0}, true},
      {"another piece dragged half a cell up", 40, {0, 0.6f}, true},
      {"a lesson piece dragged sideways off itself", 50, {1, 0}, true},
      {"a lesson piece dragged against the lesson", 41, {0, 1}, true},
      {"a tap", 59, {0, 0}, false},
      {"a short wiggle", 59, {0.2f, 0}, false},
      {"the lesson's swipe", 50, {0, 0.3f}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    play(1, 1);
    h().step(20);
    DialogGuide* g = GameScene::dialogGuide;
    ASSERT_TRUE(g && g->isVisible());
    ASSERT_NE(g->finger(), nullptr);
    drag(centre(c.cell), {c.by * 0.5f, c.by});
    if (c.sign) {
      ASSERT_EQ(GameScene::dialogGuide, g);
      EXPECT_EQ(g->wrongSwaps(), 1);
      EXPECT_NE(g->finger()->getActionByTag(DialogGuide::kSignTag), nullptr) << "the finger taps";
      EXPECT_NE(g->firstCopy()->getActionByTag(DialogGuide::kSignTag), nullptr);
      EXPECT_NE(g->secondCopy()->getActionByTag(DialogGuide::kSignTag), nullptr);
      // The pieces shake back to their cells.
      h().step(30);
      EXPECT_EQ(g->firstCopy()->getActionByTag(DialogGuide::kSignTag), nullptr);
      EXPECT_NEAR(g->firstCopy()->getPositionX(), centre(50).x, 0.01);
      // A second wrong drag gets its own sign.
      drag(centre(59), {{0.5f, 0}, {1, 0}});
      EXPECT_EQ(g->wrongSwaps(), 2);
      EXPECT_EQ(Flag::flag_boom_swaptimes, 0) << "no move is made by a wrong drag";
    } else if (GameScene::dialogGuide) {
      EXPECT_EQ(g->wrongSwaps(), 0);
      EXPECT_EQ(g->finger()->getActionByTag(DialogGuide::kSignTag), nullptr);
    }
    driver.reset();
  }
}

// Each lesson teaches toward its level's goal: the line its swap makes is of the goal's fruit,
// so the swap alone takes at least that line off the goal (the bricks of 1-5: at least one).
TEST_F(GuideTest, TheLessonsSwapCountsTowardItsLevelsGoal) {
  const struct {
    int level;
    const int* counter;  // the goal's count of pieces (or bricks) taken
    int atLeast;         // taken by the swap's own line
  } cases[] = {
      {1, &Flag::num_usr_candy0, 3}, {2, &Flag::num_usr_candy1, 4}, {3, &Flag::num_usr_candy2, 5},
      {4, &Flag::num_usr_candy3, 5}, {5, &Flag::num_usr_brick, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "1-" << c.level);
    play(1, c.level);
    h().step(20);
    const auto& lesson = *DialogGuide::lessonOf(1, c.level);
    EXPECT_EQ(*c.counter, 0);
    swipe(lesson.first, lesson.firstTag == DialogGuide::kTagUp ? kUp : kRight);
    ASSERT_EQ(GameScene::dialogGuide, nullptr);
    driver->runUntilSettled();
    EXPECT_GE(*c.counter, c.atLeast);
    driver.reset();
  }
}

// The lesson of 1-5 sets off every lemon as a bomb. Their blasts set off one another, and the
// board, nearly empty, must not then stand still while the combination goes through the bombs
// already gone one at a time: the refill follows the last blast. Measured in the game's frames:
// the longest stretch in which no piece moves and none comes or goes, on a board less than half
// full.
TEST_F(GuideTest, TheGuidedCombinationOfOneFiveRefillsSoonAfterItsLastBlast) {
  play(1, 5);
  h().step(20);
  swipe(9, kRight);
  ASSERT_EQ(GameScene::dialogGuide, nullptr);
  int longest = 0, still = 0, frames = 0;
  size_t lastCount = GameScene::list_Candy.size();
  const size_t full = lastCount;
  for (; frames < 60 * 30 && !driver->settled(); ++frames) {
    h().step(1);
    bool moving = false;
    for (Candy* p : GameScene::list_Candy) moving = moving || p->getNumberOfRunningActions() > 0;
    const size_t count = GameScene::list_Candy.size();
    still = !moving && count == lastCount && 2 * count < full ? still + 1 : 0;
    longest = std::max(longest, still);
    lastCount = count;
  }
  ASSERT_TRUE(driver->settled());
  EXPECT_LE(longest, 48) << "frames of a still, nearly empty board";
  EXPECT_GE(Flag::num_usr_brick, 1);
}

TEST_F(GuideTest, OnlyTheFirstFiveLevelsOfChapterOneHaveAGuideAndAReplayShowsItAgain) {
  const struct {
    int chapter, level;
    const char* fixtures;
    bool guide;
  } cases[] = {{1, 1, nullptr, true}, {1, 2, nullptr, true},  {1, 3, nullptr, true},
               {1, 4, nullptr, true}, {1, 5, nullptr, true},  {1, 6, "turn", false},
               {2, 1, "turn", false}, {3, 1, "goals", false}, {4, 48, "goals", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.chapter << "-" << c.level);
    play(c.chapter, c.level, c.fixtures);
    EXPECT_EQ(GameScene::dialogGuide != nullptr, c.guide);
    if (GameScene::dialogGuide) {
      EXPECT_NE(GameScene::dialogGuide->firstCopy(), nullptr);
      EXPECT_NE(GameScene::dialogGuide->secondCopy(), nullptr);
    }
    driver.reset();
  }
  play(1, 1);
  swipe(50, kUp);
  ASSERT_EQ(GameScene::dialogGuide, nullptr);
  ox::Director::getInstance()->replaceScene(GameScene::createScene());
  ASSERT_TRUE(h().stepUntil([] { return GameScene::STATE_OF_GAME == 1; }, 600));
  ASSERT_NE(GameScene::dialogGuide, nullptr) << "level 1 again, its guide again";
  EXPECT_TRUE(h().stepUntil([] { return GameScene::dialogGuide->isVisible(); }, 20));
}

}  // namespace
