// The level scene's head-up display: its counters, the goal panel over its backdrop, the star
// bar's refresh and the one-second clock of a timed level.
#include "engine/media/Sprite.h"
#include "game/board/GameScene.h"
#include "game/goals/HudLabels.h"
#include "game/goals/LabelTarget.h"
#include "game/goals/Label_TimerCandy.h"
#include "game/goals/MyTimer.h"
#include "game/goals/StarProgress.h"
#include "game/shell/Flag.h"
#include "game/turn/MoveBonus.h"

// Places the level's counters, goals and star bar on layerBackground, with x as a share of the
// screen width and y measured down from the top in fractions of T. Each counter is made from
// values already held in Flag and GameScene, so the level's data has to be loaded first. The goal
// contents also reset per-level label state, and the timer is attached to the scene itself.
void GameScene::makeLabels(float T) {
  const float W = Flag::WIN_W, H = Flag::WIN_H;
  p_levelLabel = {0.885f * W, H - 0.725f * T};
  p_moveLabel = {65.0f / 480.0f * W, H - 0.47f * T};
  p_scoreLabel = {324.0f / 480.0f * W, H - 0.89f * T};
  LabelChpLevel::makeBMF(layerBackground, p_levelLabel, GAME_CHARPTER, GAME_LEVEL);
  LabelMoveTime::makeBMF(layerBackground, p_moveLabel, Flag::num_usr_movetime);
  Flag::num_target_movetime = Flag::num_usr_movetime;
  MoveBonus::p_mt = p_moveLabel - ox::Vec2(0, 0.25f * T);
  LabelScore::makeBMF(layerBackground, p_scoreLabel, Flag::num_usr_score);
}

void GameScene::makeGoalPanelContents() {
  // Both resets run before the new goal labels are built.
  LabelTarget::resetForLevel();
  Label_TimerCandy::resetForLevel();
  // Set before makeBMF; the goal dialog clears it before making its own copy of the goals.
  Flag::flag_isgame = true;
  if (goalPanel) {
    Flag::p_Target = goalPanel->getPosition();
    LabelTarget::makeBMF(layerBackground, goalPanel->getPosition(), goalPanel->getContentSize(),
                         Flag::num_target_brick, Flag::num_target_candy0, Flag::num_target_candy1,
                         Flag::num_target_candy2, Flag::num_target_candy3, Flag::num_target_fruit0,
                         Flag::num_target_fruit1, Flag::num_target_cream, Flag::num_target_king);
  }
  // Made even when there is no goal panel.
  StarProgress::make(layerBackground);
}

void GameScene::makeLevelTimer() {
  MyTimer::make(this);
}
