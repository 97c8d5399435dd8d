// Stand-ins for the turn engine's side of the level scene and the pieces: the per-frame state
// machine, the touch handlers, the swap controller, the group search and the goal count. The turn
// engine's own definitions replace this file.
#include "game/board/Candy.h"
#include "game/board/GameScene.h"

void GameScene::update(float) {}

void GameScene::update_sec(float) {
  ++Candy::count_sound;
  if (pendingEnd != 0) ++endDelayCount;
}

bool GameScene::onTouchBegan(ox::Touch*, ox::Event*) {
  return STATE_OF_GAME == 1;
}
void GameScene::onTouchMoved(ox::Touch*, ox::Event*) {}
void GameScene::onTouchEnded(ox::Touch*, ox::Event*) {
  touchState = 0;
}
void GameScene::onKeyReleased(ox::KeyCode, ox::Event*) {}
void GameScene::makeSwapController() {}

bool Candy::makeGroupCrush() {
  return false;
}
void Candy::candyPlus() {}
