// LevelNav: level order and the ways out of a level.
#include "game/dialogs/LevelNav.h"

#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "game/board/GameScene.h"

#include "game/scenes/ChpScene_Scroll.h"

// Steps a chapter and level pair in place, carrying between chapters and stopping at both ends,
// and replaces the scene to enter or leave a level.
void LevelNav::next(int& chapter, int& level) {
  ++level;
  if (level > kLevels) {
    level = 1;
    ++chapter;
  }
  // From 4/48 the step gives 5/1, which is put back to 4/48.
  if (chapter > kChapters) {
    chapter = kChapters;
    level = kLevels;
  }
}

void LevelNav::previous(int& chapter, int& level) {
  --level;
  if (level < 1) {
    level = kLevels;
    --chapter;
  }
  // 2/1 becomes 1/48, while 1/1 becomes 0/48 and returns to 1/1.
  if (chapter < 1) {
    chapter = 1;
    level = 1;
  }
}

void LevelNav::enterLevel(ox::Node* from) {
  GameScene::gotoGameScene(from);
}

void LevelNav::toChapterMap(ox::Node*) {
  ox::Director::getInstance()->replaceScene(ChpScene_Scroll::createScene());
}
