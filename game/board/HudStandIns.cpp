// Stand-ins for the level scene's objects that come with the head-up display, the boosters, the
// goal panel and the dialogs: each places what the board needs now (a plain sprite where a button
// will stand) and is replaced by its own object later.
#include "engine/media/Sprite.h"
#include "game/board/GameScene.h"
#include "game/board/Tools.h"
#include "game/shell/Flag.h"

void GameScene::makePauseButton(ox::Vec2 position) {
  p_paused = position;
  btn_paused = Tools::makeSprite(layerBackground, "btn_pause.png", position, false);
}

void GameScene::addMagicButton(ox::Node* panel, int booster, ox::Vec2 position) {
  static const char* const kImages[3] = {"magic01_hammer.png", "magic02_bomb.png",
                                         "magic03_same.png"};
  if (booster >= 1 && booster <= 3) Tools::makeSprite(panel, kImages[booster - 1], position, true);
}

void GameScene::addPlusButton(ox::Node* panel, int booster, ox::Vec2 position) {
  if (ox::Sprite* plus = Tools::makeSprite(panel, "magic_add.png", position, true))
    plus->setTag(booster);
}

void GameScene::makeGoalPanelContents() {
  Flag::flag_isgame = true;
  if (goalPanel) Flag::p_Target = goalPanel->getPosition();
}

void GameScene::makeLevelTimer() {}
void GameScene::makeGuide() {}

// Until the goal dialog shows the goals and starts play when it slides out, play starts at once.
void GameScene::makeGoalDialog() {
  STATE_OF_GAME = 1;
}
