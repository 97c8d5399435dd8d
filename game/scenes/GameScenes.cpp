// The game's own scenes hooked into the launch, by one explicit call of each program, and the
// files the first of them needs.
#include "engine/base/FileUtils.h"
#include "game/board/GameScene.h"
#include "game/scenes/ChpScene_Scroll.h"
#include "game/scenes/HelloWorld.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/SmallLevelScene.h"
#include "game/scenes/StartScene.h"
#include "game/shell/AppDelegate.h"

namespace {

// The running scene's layer of type T, or null.
template <class T>
T* layerOf(ox::Scene* scene) {
  for (ox::Node* child : scene->getChildren())
    if (auto* layer = dynamic_cast<T*>(child)) return layer;
  return nullptr;
}

bool isLevel(ox::Scene* running) {
  return layerOf<GameScene>(running) != nullptr;
}

// The menus lay themselves out when made: a fresh one fits the new size. The preload scene and a
// level's notice go on as they are (they end by themselves in a moment).
ox::Scene* freshMenu(ox::Scene* running) {
  if (layerOf<StartScene>(running)) return StartScene::createScene();
  if (layerOf<ChpScene_Scroll>(running)) return ChpScene_Scroll::createScene();
  if (layerOf<SmallLevelScene>(running)) return SmallLevelScene::createScene();
  if (layerOf<LoadingScene>(running)) return LoadingScene::createScene();
  return nullptr;
}

}  // namespace

void AppDelegate::useGameScenes() {
  firstScene = &HelloWorld::createScene;
  levelScene = &GameScene::createScene;
  sceneForNewSize = &freshMenu;
  levelRunning = &isLevel;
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
