// LevelNav: level order and the ways out of a level.
#include "game/dialogs/LevelNav.h"

#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "game/board/GameScene.h"
#include "game/level/DataLevel.h"
#include "game/scenes/ChpScene_Scroll.h"
#include "game/scenes/SmallLevelScene.h"
#include "game/shell/Flag.h"

// Both arguments change in place: (2, 48) becomes level 49 and wraps to (3, 1). At the very end
// (4, 48) first becomes (5, 1) and is then put back to (4, 48), so an unchanged pair tells the
// arrow keys there is nowhere to go.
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

// The mirror of next: (3, 1) becomes (2, 48), while (1, 1) passes through (0, 48) and is put back
// to (1, 1).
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

void LevelNav::toChapterMap(ox::Node*) {
  ox::Director::getInstance()->replaceScene(ChpScene_Scroll::createScene());
}

void LevelNav::toLevelGrid(ox::Node*) {
  const int chapter = GameScene::GAME_CHARPTER;
  const int level = GameScene::GAME_LEVEL;
  if (chapter < 1 || chapter > kChapters || level < 1 || level > kLevels) {
    toChapterMap(nullptr);  // a level from outside the chapters has no grid to go back to
    return;
  }
  Flag::CURRENT_CHARPTER = chapter;
  ChpScene_Scroll::flag_fresh_smalllevel = false;
  // Pages count from 0, so the minus one keeps level kPerPage on the first page and puts the level
  // after it on the second.
  SmallLevelScene::CURRENT_PAGE = (level - 1) / SmallLevelScene::kPerPage;
  ox::Director::getInstance()->replaceScene(SmallLevelScene::createScene());
}

bool LevelNav::isOpen(int chapter, int level) {
  if (chapter == 1 && level == 1) return true;
  return DataLevel::getLevelData(chapter, level, DataLevel::kLocked) != DataLevel::kLocked;
}
