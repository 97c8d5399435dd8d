// The result dialogs: a won level's dialog after its wait with the result stored, the stars and
// their sounds in both layouts, the fail dialog, and where the buttons lead.
#include <gtest/gtest.h>

#include "engine/app/Director.h"
#include "engine/media/Sprite.h"
#include "game/dialogs/DialogFail.h"
#include "game/dialogs/DialogSuccess.h"
#include "game/dialogs/LevelNav.h"
#include "game/level/DataLevel.h"
#include "tests/game/goals/GoalsTestSupport.h"

namespace goaltest {
namespace {

// Brings a level to a win or a loss, or hangs a win dialog over it directly, then checks the
// outcome through sound frames, button nodes and the static game state. Star times count from
// `opened`, which openWin sets as it clears the sound record, so it has to come after play and
// before the frames are stepped. Tests with several cases reset the driver after each one, so that
// the next play starts a level afresh. The arrow-key test at the end needs no level and only works
// on chapter and level numbers.
class ResultDialogTest : public GoalsTest {
 protected:
  // Opens the win dialog directly over the running level, as the won state does.
  DialogSuccess* openWin(float prog, float stepLeft, bool native) {
    // These are set before make() so that the dialog finds them however early it reads them. By
    // the cases below, 0.95 with 0 left gives three stars, 0.5 with 0.4 two, and 0.1 with 0 one.
    Flag::userprog = prog;
    Flag::step_left = stepLeft;
    Flag::flag_has_native = native;
    // Sounds the level has already played would spoil the star checks, which expect exactly one
    // play each.
    audio().clear();
    opened = frame();
    auto* d = DialogSuccess::make();
    GameScene::layerPaused->addChild(d, 9);
    GameScene::dialogSuccess = d;
    return d;
  }
  ox::Sprite* button(ox::Node* dialog, const char* name) {
    // A name the panel lacks gives null, which the cast keeps, so callers test the result before
    // using it.
    return static_cast<ox::Sprite*>(
        static_cast<ResultDialog*>(dialog)->panel()->getChildByName(name));
  }
  long opened = 0;
};

TEST_F(ResultDialogTest, AWonLevelShowsItsDialogAfterTheWaitAndKeepsTheStars) {
  play(kChapter, 5);
  GameScene::GAME_CHARPTER = kChapter;
  Flag::num_usr_movetime = 0;  // no move bonus
  winNow();
  ASSERT_TRUE(waitFor([&] { return scene()->pendingEnd == Flag::kEndWinPending; }, 60));
  const long decided = frame();
  ASSERT_TRUE(waitFor([] { return GameScene::dialogSuccess != nullptr; }, 200));
  // At 60 frames a second 1.3 s is 78 frames; the wait is counted from the frame that set
  // pendingEnd, not from the last goal.
  EXPECT_NEAR(double(frame() - decided), 78, 3) << "1.3 s";
  EXPECT_EQ(soundFrames(13).size(), 2u) << "as it opens and as its panel starts to slide";
  EXPECT_EQ(DataLevel::getLevelData(kChapter, 5, 4), Flag::getStarRate());
  EXPECT_EQ(DataLevel::getLevelData(kChapter, 6, 4), 0) << "the next level is open";
}

TEST_F(ResultDialogTest, StarsAppearOneByOneWithTheirSounds) {
  const struct {
    const char* name;
    float prog, stepLeft;
    bool native;
    // One entry for each star expected, so the size is also the star count; the stars past it must
    // stay silent.
    std::vector<double> seconds;
  } cases[] = {
      {"three stars", 0.95f, 0.0f, false, {1.5, 2.0, 2.5}},
      {"one star", 0.1f, 0.0f, false, {1.5}},
      {"three stars, native layout", 0.95f, 0.0f, true, {0.5, 1.0, 1.5}},
      {"two stars, native layout", 0.5f, 0.4f, true, {0.5, 1.0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    play(kChapter, 5);
    DialogSuccess* d = openWin(c.prog, c.stepLeft, c.native);
    EXPECT_EQ(d->isNative(), c.native);
    // 200 frames are about 3.3 s, well past the latest star at 2.5 s, so a sound not heard by then
    // is really absent.
    h().step(200);
    for (size_t i = 0; i < 3; ++i) {
      // Star i has its own sound, 33 + i, so the three stars use 33, 34 and 35.
      std::vector<long> at = soundFrames(33 + int(i));
      if (i < c.seconds.size()) {
        ASSERT_EQ(at.size(), 1u) << "star " << i;
        EXPECT_NEAR(double(at[0] - opened) / 60, c.seconds[i], 0.04) << "star " << i;
      } else {
        EXPECT_TRUE(at.empty()) << "star " << i;
      }
    }
    EXPECT_EQ(d->panel()->getChildByName("pause_panel.png") == nullptr, true);
    // In the native layout the panel itself bears this name; in neither layout is it a child of
    // the panel.
    EXPECT_EQ(d->panel()->getName() == "pause_panel.png", c.native);
    ox::Sprite* next = button(d, ResultDialog::kNext);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isVisible());
    EXPECT_NEAR(next->getScale(), c.native ? 0.8f : 1.0f, 1e-4);
    driver.reset();
  }
}

TEST_F(ResultDialogTest, NextLeadsOnAtTheChapterEndsAndStopsAtTheLast) {
  const struct {
    int chapter, level, nextChapter, nextLevel;
  } cases[] = {{2, 48, 3, 1}, {4, 48, 4, 48}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.chapter << "-" << c.level);
    play(c.chapter, c.level);
    DialogSuccess* d = openWin(0.95f, 0, false);
    h().step(120);
    ox::Sprite* next = button(d, ResultDialog::kNext);
    ASSERT_TRUE(next && next->isVisible());
    // At 4-48 the chapter and level stay as they were, so only a change of running scene shows
    // that the button acted.
    ox::Scene* before = ox::Director::getInstance()->getRunningScene();
    // Pressed on the button, lifted elsewhere: it still acts.
    h().touchDown(centreOf(next));
    h().step(1);
    h().touchMove({5, 5});
    h().step(1);
    h().touchUp({5, 5});
    h().step(3);
    EXPECT_EQ(GameScene::GAME_CHARPTER, c.nextChapter);
    EXPECT_EQ(GameScene::GAME_LEVEL, c.nextLevel);
    EXPECT_NE(ox::Director::getInstance()->getRunningScene(), before) << "a new level scene";
    driver.reset();
  }
}

TEST_F(ResultDialogTest, ALostLevelShowsTheFailDialogWhoseRetryReplaysIt) {
  // A first loss since the start, whatever earlier tests lost: no second-chance offer.
  struct KeepFails {
    // Restored by the destructor, so the old count comes back even when a failed ASSERT leaves the
    // test early.
    int saved = Flag::TIME_OF_FAIL;
    ~KeepFails() { Flag::TIME_OF_FAIL = saved; }
  } keep;
  Flag::TIME_OF_FAIL = 0;
  play(kChapter, 5);
  loseNow();
  ASSERT_TRUE(waitFor([] { return GameScene::dialogFail != nullptr; }, 200));
  EXPECT_EQ(soundFrames(12).size(), 1u);
  DialogFail* d = GameScene::dialogFail;
  EXPECT_FALSE(d->isNative());
  h().step(90);
  // A touch beside the buttons is swallowed and does nothing.
  Flag::flag_touch_start = false;
  tap({8, 8});
  EXPECT_FALSE(Flag::flag_touch_start);
  EXPECT_EQ(GameScene::dialogFail, d);
  ox::Sprite* retry = button(d, ResultDialog::kRetry);
  ASSERT_TRUE(retry && retry->isVisible());
  ox::Scene* before = ox::Director::getInstance()->getRunningScene();
  // Two presses in one frame leave the level once.
  const ox::Vec2 at = centreOf(retry);
  // The place is taken once before the loop, so the second press asks nothing of a button whose
  // level may already be on its way out.
  for (int i = 0; i < 2; ++i) {
    h().touchDown(at);
    h().touchUp(at);
  }
  h().step(3);
  EXPECT_EQ(GameScene::GAME_CHARPTER, kChapter);
  EXPECT_EQ(GameScene::GAME_LEVEL, 5);
  EXPECT_NE(ox::Director::getInstance()->getRunningScene(), before);
}

TEST(LevelNavTest, ArrowKeyOrderAcrossChapters) {
  const struct {
    // The start, then the level expected after it and the one before it. The two ends stay put:
    // 1-1 is its own previous level and 4-48 its own next.
    int c, l, nc, nl, pc, pl;
  } cases[] = {
      {1, 1, 1, 2, 1, 1}, {2, 48, 3, 1, 2, 47}, {3, 1, 3, 2, 2, 48}, {4, 48, 4, 48, 4, 47}};
  for (const auto& k : cases) {
    int c = k.c, l = k.l;
    LevelNav::next(c, l);
    // Packs the pair into one number, so 2-48 is 248 and its next level 301; levels stay below
    // 100, so no two pairs collide.
    EXPECT_EQ(c * 100 + l, k.nc * 100 + k.nl) << k.c << "-" << k.l;
    // next() changed both variables in place, so the start is put back before going the other way.
    c = k.c, l = k.l;
    LevelNav::previous(c, l);
    EXPECT_EQ(c * 100 + l, k.pc * 100 + k.pl) << k.c << "-" << k.l;
  }
}

}  // namespace
}  // namespace goaltest
