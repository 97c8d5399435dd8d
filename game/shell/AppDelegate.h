// The game's application object: launch (surface, design resolution, screen fitting, first scene),
// background and foreground.
#pragma once

#include "engine/app/Application.h"
#include "engine/base/Types.h"

namespace ox {
class Scene;
}

// The screen-fitting values the launch computes into Flag.
struct ScreenFit {
  float winW = 0, winH = 0, scaleY = 1, scaleChange = 1;
  bool smallPhone = true;
};

class AppDelegate : public ox::Application {
 public:
  // The first scene (the preload scene once the menus exist). Null: a plain placeholder scene.
  static ox::Scene* (*firstScene)();
  // Makes the scene of the current level (GameScene::GAME_CHARPTER / GAME_LEVEL). Null until the
  // level scene exists; then a level asked for at launch opens the placeholder.
  static ox::Scene* (*levelScene)();
  // A level to open at launch instead of the first scene (the desktop program's --level C-L);
  // 0 for none. A level file that does not pass the checker is logged and the first scene runs.
  static int launchChapter;
  static int launchLevel;

  // The fitting values for a visible size in design units and a screen size in pixels.
  static ScreenFit fit(ox::Size visible, ox::Size frame);

  void initGLContextAttrs() override;
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
};
