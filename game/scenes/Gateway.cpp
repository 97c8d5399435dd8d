// The gateway into a level: the gift dialog or the pre-level scene, then the game scene.
#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "game/board/GameScene.h"

void GameScene::gotoGameScene(ox::Node*) {
  ox::Director::getInstance()->replaceScene(GameScene::createScene());
}
