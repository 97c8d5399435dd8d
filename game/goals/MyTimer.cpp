// MyTimer: the one-second clock of a timed level.
#include "game/goals/MyTimer.h"

#include "game/board/GameScene.h"
#include "game/dialogs/DialogBuy.h"
#include "game/shell/Flag.h"
#include "game/turn/MoveBonus.h"

MyTimer* MyTimer::make(ox::Node* parent) {
  if (Flag::flag_mode_move) return nullptr;
  auto* t = ox::initialised(new MyTimer());
  if (!t) return nullptr;
  t->schedule([](float dt) { Func(dt); }, 1.0f, "clock");
  if (parent) parent->addChild(t);
  return t;
}

void MyTimer::Func(float) {
  // The clock waits before the first touch, during the move bonus, outside play and while the
  // booster shop is open.
  if (!Flag::flag_touch_start || MoveBonus::flag_movebonus || GameScene::STATE_OF_GAME != 1 ||
      DialogBuy::isOpen())
    return;
  const int left = Flag::num_usr_movetime - 1;
  if (left > 0) {
    Flag::num_usr_movetime = left;
  } else {
    // Time is up: the settled board decides the level.
    Flag::num_usr_movetime = 0;
    Flag::requestCrushCheck();
  }
  Flag::flag_update_movetime = true;
}
