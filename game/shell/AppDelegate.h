// The game's application object: launch (surface, design resolution, screen fitting, first scene),
// background and foreground.
#pragma once

#include "engine/app/Application.h"
#include "engine/base/Types.h"

#include <string>
#include <vector>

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
  // The first scene. Null: a plain placeholder scene.
  static ox::Scene* (*firstScene)();
  // Makes the scene of the current level (GameScene::GAME_CHARPTER / GAME_LEVEL). Null: a level
  // asked for at launch opens the first scene.
  static ox::Scene* (*levelScene)();
  // Hooks the game's own scenes in: the preload scene first, the game scene for a level asked for
  // at launch. Every program calls it once before it launches; a test that changes a hook puts
  // back what it found.
  static void useGameScenes();
  // The files the preload scene loads (sprite sheets with their page images, sound effects) that
  // no search path holds: a missing or partial assets folder. Empty when all are there.
  static std::vector<std::string> missingAssets();
  // A level to open at launch instead of the first scene (the desktop program's --level C-L);
  // 0 for none. A level file that does not pass the checker is logged, its first problem kept in
  // GameScene::refusedWhy, and the first scene runs.
  static int launchChapter;
  static int launchLevel;

  // The fitting values for a visible size in design units and a screen size in pixels.
  static ScreenFit fit(ox::Size visible, ox::Size frame);

  // The running scene made afresh for a new screen size (a menu lays itself out again), or null
  // when the running scene is a level (it stays framed as it was built) or has no fresh copy.
  static ox::Scene* (*sceneForNewSize)(ox::Scene* running);
  // Whether the running scene is a level's.
  static bool (*levelRunning)(ox::Scene* running);

  // A new screen size: the fitting values are computed again at once and the running menu scene
  // is made afresh for them; a level keeps the layout it was built with (drawn with bars) and
  // the new size is taken when it is left (applyPendingSize).
  void applicationScreenSizeChanged(float width, float height) override;
  // Takes a screen size that waited for the level to end; the level scene calls it as it goes.
  static void applyPendingSize();
  // Computes the fitting values into Flag for the view's frame.
  static void fitToScreen();

  void initGLContextAttrs() override;
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

 private:
  static ox::Size pendingSize;  // 0 x 0: none waits
};
