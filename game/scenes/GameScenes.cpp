// The game's own scenes hooked into the launch, by one explicit call of each program, and the
// files the first of them needs.
#include "engine/base/FileUtils.h"
#include "game/board/GameScene.h"
#include "game/scenes/HelloWorld.h"
#include "game/shell/AppDelegate.h"

void AppDelegate::useGameScenes() {
  firstScene = &HelloWorld::createScene;
  levelScene = &GameScene::createScene;
}

std::vector<std::string> AppDelegate::missingAssets() {
  std::vector<std::string> missing;
  const ox::FileUtils& files = ox::FileUtils::instance();
  for (const std::string& sheet : HelloWorld::sheetFiles()) {
    const std::string page = sheet.substr(0, sheet.rfind('.')) + ".png";
    for (const std::string& f : {sheet, page})
      if (!files.isFileExist(f)) missing.push_back(f);
  }
  for (const std::string& sound : HelloWorld::soundFiles())
    if (!files.isFileExist(sound)) missing.push_back(sound);
  return missing;
}
