// The game's own scenes hooked into the launch, by one explicit call of each program.
#include "game/board/GameScene.h"
#include "game/scenes/HelloWorld.h"
#include "game/shell/AppDelegate.h"

void AppDelegate::useGameScenes() {
  firstScene = &HelloWorld::createScene;
  levelScene = &GameScene::createScene;
}
