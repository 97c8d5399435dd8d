// LevelNav: level order and the ways out of a level.
#include "game/dialogs/LevelNav.h"

#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "game/board/GameScene.h"

// ===== chapter list (menu scenes) =====
#if __has_include("game/scenes/ChpScene_Scroll.h")
#include "game/scenes/ChpScene_Scroll.h"
#define ORCH_HAVE_CHAPTER_LIST 1
#endif
// ===== end of chapter list =====

void LevelNav::next(int& chapter, int& level) {
  ++level;
  if (level > kLevels) {
    level = 1;
    ++chapter;
  }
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
  if (chapter < 1) {
    chapter = 1;
    level = 1;
  }
}

void LevelNav::enterLevel(ox::Node* from) {
  GameScene::gotoGameScene(from);
}

void LevelNav::toChapterMap(ox::Node* from) {
  // ===== chapter list (menu scenes) =====
#ifdef ORCH_HAVE_CHAPTER_LIST
  ox::Director::getInstance()->replaceScene(ChpScene_Scroll::createScene());
#else
  enterLevel(from);
#endif
  // ===== end of chapter list =====
}
