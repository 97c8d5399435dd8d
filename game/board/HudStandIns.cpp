// Stand-ins for the level scene's objects that come with the boosters: each
// places what the board needs now (a plain sprite where a button will stand) and is replaced by its
// own object later.
#include "engine/media/Sprite.h"
#include "game/board/GameScene.h"
#include "game/board/Tools.h"
#include "game/shell/Flag.h"

void GameScene::addMagicButton(ox::Node* panel, int booster, ox::Vec2 position) {
  static const char* const kImages[3] = {"magic01_hammer.png", "magic02_bomb.png",
                                         "magic03_same.png"};
  if (booster >= 1 && booster <= 3) Tools::makeSprite(panel, kImages[booster - 1], position, true);
}

void GameScene::addPlusButton(ox::Node* panel, int booster, ox::Vec2 position) {
  if (ox::Sprite* plus = Tools::makeSprite(panel, "magic_add.png", position, true))
    plus->setTag(booster);
}
