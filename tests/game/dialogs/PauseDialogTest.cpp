// The pause dialog: the button and the back key, the frozen board, one dialog at a time, back
// closing it only once it has stopped moving, requests dropped under other dialogs, the switches,
// and the goal dialog of the level's start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/media/Label.h"
#include "engine/media/Sprite.h"
#include "engine/widgets/CheckBox.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/dialogs/DialogPaused.h"
#include "game/dialogs/DialogSuccess.h"
#include "game/dialogs/DialogTarget.h"
#include "game/level/DataLevel.h"
#include "game/turn/MoveBonus.h"
#include "tests/game/goals/GoalsTestSupport.h"

namespace goaltest {
namespace {

int pauseDialogs() {
  int n = 0;
  for (ox::Node* c : GameScene::layerPaused->getChildren())
    n += dynamic_cast<DialogPaused*>(c) != nullptr;
  return n;
}

class PauseDialogTest : public GoalsTest {};

TEST_F(PauseDialogTest, TheGoalDialogHoldsPlayUntilItHasSlidOut) {
  // The driver waits for play; the goal dialog has gone by then and took about 1.65 s.
  play(kChapter, 1);
  EXPECT_TRUE(DialogTarget::flag_over);
  EXPECT_EQ(GameScene::dialogTarget, nullptr);
  EXPECT_EQ(GameScene::layerPaused->getChildrenCount(), 0u);
  const auto box = soundFrames(11);
  ASSERT_EQ(box.size(), 1u);
  EXPECT_NEAR(double(frame() - box[0]), 99, 3);
}

TEST_F(PauseDialogTest, TheButtonPausesOnceAndBackClosesOnlyWhenTheDialogIsStill) {
  play(kChapter, 1);
  Candy* piece = GameScene::list_Candy.front();
  piece->runAction(ox::MoveBy::create(10, ox::Vec2(50, 0)));
  h().step(2);
  ASSERT_TRUE(GameScene::btn_paused);
  tap(centreOf(GameScene::btn_paused));
  h().step(1);
  ASSERT_NE(GameScene::dialogPaused, nullptr);
  EXPECT_EQ(GameScene::STATE_OF_GAME, 0);
  EXPECT_TRUE(DialogPaused::flag_moving);
  // The board is frozen while the dialog's panel moves.
  const float x = piece->getPositionX();
  h().step(10);
  EXPECT_EQ(piece->getPositionX(), x);
  // Back while the panel slides in: nothing.
  h().key(ox::KeyCode::BACK);
  h().step(1);
  EXPECT_NE(GameScene::dialogPaused, nullptr);
  // A second request finds a dialog up: dropped, still one dialog.
  tap(centreOf(GameScene::btn_paused));
  GameScene::STATE_OF_GAME = 4;
  h().step(2);
  EXPECT_EQ(pauseDialogs(), 1);
  GameScene::STATE_OF_GAME = 0;
  ASSERT_TRUE(waitFor([] { return !DialogPaused::flag_moving; }, 120));
  h().key(ox::KeyCode::BACK);
  ASSERT_TRUE(waitFor([] { return GameScene::dialogPaused == nullptr; }, 60));
  EXPECT_EQ(GameScene::STATE_OF_GAME, 1);
  EXPECT_EQ(GameScene::btn_paused->getPosition(), GameScene::p_paused);
  h().step(2);
  EXPECT_GT(piece->getPositionX(), x) << "the board moves again";
}

// Every control has its word under it, and a resume button resumes play as the close button
// does; either way the board is played again.
TEST_F(PauseDialogTest, ControlsAreNamedAndResumeResumesPlay) {
  for (const char* button : {"btn_resume.png", "btn_close.png"}) {
    SCOPED_TRACE(button);
    play(kChapter, 1);
    tap(centreOf(GameScene::btn_paused));
    ASSERT_TRUE(waitFor([] { return GameScene::dialogPaused && !DialogPaused::flag_moving; }, 120));
    ASSERT_NE(DialogPaused::bg, nullptr);
    std::vector<std::string> words;
    for (ox::Node* c : DialogPaused::bg->getChildren())
      if (auto* l = dynamic_cast<ox::Label*>(c); l && l->getName() == DialogPaused::kWordName)
        words.push_back(l->getString());
    EXPECT_EQ(words, (std::vector<std::string>{"Menu", "Retry", "Music", "Sound"}));
    ox::Node* b = DialogPaused::bg->getChildByName(button);
    ASSERT_NE(b, nullptr);
    tap(centreOf(b));
    ASSERT_TRUE(waitFor([] { return GameScene::dialogPaused == nullptr; }, 60));
    EXPECT_EQ(GameScene::STATE_OF_GAME, 1);
    EXPECT_EQ(GameScene::btn_paused->getPosition(), GameScene::p_paused);
  }
}

TEST_F(PauseDialogTest, NoPauseUnderAnotherDialogOrDuringTheMoveBonus) {
  play(kChapter, 1);
  MoveBonus::flag_movebonus = true;
  h().key(ox::KeyCode::BACK);
  h().step(2);
  EXPECT_EQ(GameScene::STATE_OF_GAME, 1);
  MoveBonus::flag_movebonus = false;

  DialogSuccess* win = DialogSuccess::make();
  GameScene::layerPaused->addChild(win, 9);
  GameScene::dialogSuccess = win;
  h().key(ox::KeyCode::BACK);
  h().step(2);
  EXPECT_EQ(GameScene::dialogPaused, nullptr) << "the request is dropped";
  EXPECT_EQ(GameScene::STATE_OF_GAME, 1) << "and play goes on";
}

TEST_F(PauseDialogTest, MusicSwitchedOffAndOnRestartsTheLevelTrack) {
  play(kChapter, 1);
  h().key(ox::KeyCode::BACK);
  ASSERT_TRUE(waitFor([] { return GameScene::dialogPaused && !DialogPaused::flag_moving; }, 120));
  h().step(40);  // the switches pop in
  auto* music =
      dynamic_cast<ox::CheckBox*>(DialogPaused::bg->getChildByTag(DialogPaused::kTagMusic));
  ASSERT_NE(music, nullptr);
  EXPECT_FALSE(music->isSelected());
  audio().clear();
  tap(centreOf(music));
  EXPECT_FALSE(DataLevel::getEnMusic());
  EXPECT_FALSE(audio().isBackgroundMusicPlaying());
  tap(centreOf(music));
  EXPECT_TRUE(DataLevel::getEnMusic());
  ASSERT_TRUE(audio().isBackgroundMusicPlaying());
  int starts = 0;
  for (const auto& e : audio().events())
    if (e.kind == ox::AudioEvent::PlayMusic) {
      ++starts;
      EXPECT_NE(e.path.find("msc_bg.mp3"), std::string::npos);
    }
  EXPECT_EQ(starts, 1);
}

TEST_F(PauseDialogTest, ATouchOutsideTheButtonsDoesNotReachTheBoard) {
  play(kChapter, 1);
  h().key(ox::KeyCode::BACK);
  ASSERT_TRUE(waitFor([] { return GameScene::dialogPaused && !DialogPaused::flag_moving; }, 120));
  Flag::flag_touch_start = false;
  tap(GameScene::getCube(76)->getPosition());
  EXPECT_FALSE(Flag::flag_touch_start);
  EXPECT_NE(GameScene::dialogPaused, nullptr);
}

}  // namespace
}  // namespace goaltest
