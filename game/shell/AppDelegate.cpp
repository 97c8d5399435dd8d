// Launch: the drawing surface, the design resolution, the screen-fitting values and the first
// scene; background and foreground stop and restart the frame loop.
#include "game/shell/AppDelegate.h"

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "game/board/GameScene.h"
#include "game/level/LevelChecker.h"
#include "game/shell/ADUtil.h"
#include "game/shell/Flag.h"

// Starts the game and keeps its layout values in step with the screen. Launch sets up the view and
// design resolution, computes the fitting values into Flag, and only then builds a scene, because
// scenes lay themselves out from those values. The function pointers let the program supply its
// scenes and must be set before launch to have effect there. A later size change either refits and
// rebuilds the running menu at once or, during a level, waits in pendingSize until
// applyPendingSize takes it.
ox::Scene* (*AppDelegate::firstScene)() = nullptr;
ox::Scene* (*AppDelegate::levelScene)() = nullptr;
int AppDelegate::launchChapter = 0;
int AppDelegate::launchLevel = 0;
ox::Scene* (*AppDelegate::sceneForNewSize)(ox::Scene*) = nullptr;
bool (*AppDelegate::levelRunning)(ox::Scene*) = nullptr;
ox::Size AppDelegate::pendingSize;

namespace {

constexpr float kDesignW = 480;
constexpr float kDesignH = 800;
// Screens at most this much taller than wide are "small phones" (4:3 and the like).
constexpr double kSmallPhoneRatio = 1.34;

ox::Scene* placeholderScene() {
  ox::Scene* scene = ox::Scene::create();
  scene->addChild(ox::LayerColor::create({250, 236, 208, 255}));
  return scene;
}

ox::Scene* makeFirstScene() {
  ox::Scene* s = AppDelegate::firstScene ? AppDelegate::firstScene() : nullptr;
  return s ? s : placeholderScene();
}

}  // namespace

// Pure arithmetic, with nothing stored. A 768 x 1024 screen seen as 480 x 640 gives scaleY 0.8,
// scaleChange 1.6 and ratio 1.333, a small phone; 1080 x 1920 has ratio 1.778 and is not.
ScreenFit AppDelegate::fit(ox::Size visible, ox::Size frame) {
  ScreenFit f;
  f.winW = visible.width;
  f.winH = visible.height;
  f.scaleY = f.winH / kDesignH;
  // Compared on the pixel sizes, which give the same ratio without the rounding of the design
  // height: a ratio of exactly 1.34 is a small phone.
  double ratio = frame.width > 0 ? double(frame.height) / double(frame.width) : 0;
  // The tiny margin keeps a ratio of 1.34 inside the limit despite floating-point rounding. A zero
  // width gives ratio 0, which also counts as small.
  f.smallPhone = ratio <= kSmallPhoneRatio + 1e-9;
  f.scaleChange = f.winW > 0 ? frame.width / f.winW : 1.0f;
  return f;
}

void AppDelegate::fitToScreen() {
  ox::Director* director = ox::Director::getInstance();
  ox::Size visible = director->getVisibleSize();
  ox::Size frame = director->getFrameSize();
  ScreenFit f = fit(visible, frame);
  Flag::WIN_W = f.winW;
  Flag::WIN_H = f.winH;
  Flag::scaleY = f.scaleY;
  Flag::beSmallPhone = f.smallPhone;
  Flag::scale_change = f.scaleChange;
  ox::log("screen %gx%g px, visible %gx%g, scaleY %g, scale %g", frame.width, frame.height,
          visible.width, visible.height, Flag::scaleY, Flag::scale_change);
}

void AppDelegate::applicationScreenSizeChanged(float width, float height) {
  ox::Director* director = ox::Director::getInstance();
  ox::View* view = director->getOpenGLView();
  if (!view || width < 1 || height < 1) return;
  const ox::Size size(width, height);
  ox::Scene* running = director->getRunningScene();
  // Tested before the size is compared or applied, so nothing in Flag changes under a running
  // level. A newer size replaces one already waiting.
  if (running && levelRunning && levelRunning(running)) {
    pendingSize = size;  // the level stays as it was built, with bars, until it is left
    return;
  }
  // Drops any older waiting size, so a later applyPendingSize cannot bring it back.
  pendingSize = {};
  if (view->getFrameSize().width == size.width && view->getFrameSize().height == size.height)
    return;
  view->setFrameSize(size);
  fitToScreen();
  // The replacement is made after the refit because it reads the new values. If the hook is unset
  // or returns null, the running scene stays.
  if (ox::Scene* fresh = running && sceneForNewSize ? sceneForNewSize(running) : nullptr)
    director->replaceScene(fresh);
}

void AppDelegate::applyPendingSize() {
  ox::View* view = ox::Director::getInstance()->getOpenGLView();
  // Sizes below 1 are turned away before they are stored, so a width under 1 here means that none
  // waits.
  if (!view || pendingSize.width < 1) return;
  view->setFrameSize(pendingSize);
  pendingSize = {};
  fitToScreen();
}

void AppDelegate::initGLContextAttrs() {
  ox::View::setGLContextAttrs({8, 8, 8, 8, 24, 8});
}

bool AppDelegate::applicationDidFinishLaunching() {
  ox::Director* director = ox::Director::getInstance();
  // A view that the platform has already set is kept.
  if (!director->getOpenGLView()) {
    director->setOpenGLView(ox::View::createWithRect("Orchardale-2017.12.19-3.15",
                                                     ox::Rect(0, 0, kDesignW, kDesignH), 1.0f));
  }
  director->setDisplayStats(false);
  director->setAnimationInterval(1.0 / 60);
  // The width stays 480 design units and the height follows the screen's shape, so this must come
  // before fitToScreen reads the visible size.
  director->getOpenGLView()->setDesignResolutionSize(kDesignW, kDesignH,
                                                     ox::ResolutionPolicy::FIXED_WIDTH);
  director->setProjection2D();

  pendingSize = {};
  fitToScreen();

  if (!Flag::flag_Locked_And_Test) ADUtil::flag_hasAD = true;

  ox::Scene* scene = nullptr;
  if (launchChapter > 0 && launchLevel > 0) {
    // Emptied first so that a reason from an earlier attempt is not taken for this one's.
    GameScene::refusedWhy.clear();
    if (!LevelChecker::checkGameLevel(launchChapter, launchLevel, &GameScene::refusedWhy)) {
      ox::log("level %d-%d is not opened; the first scene runs", launchChapter, launchLevel);
    } else {
      // Set before levelScene is called, since it takes the level to build from these two values.
      GameScene::GAME_CHARPTER = launchChapter;
      GameScene::GAME_LEVEL = launchLevel;
      scene = levelScene ? levelScene() : nullptr;
      if (!scene) ox::log("level %d-%d: no level scene yet", launchChapter, launchLevel);
    }
  }
  // Falls back in steps: the requested level, then the firstScene hook, then the plain
  // placeholder, so a scene is always run.
  director->runWithScene(scene ? scene : makeFirstScene());
  return true;
}

void AppDelegate::applicationDidEnterBackground() {
  ox::Director::getInstance()->stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
  ox::Director::getInstance()->startAnimation();
  // Asks for the coin display to be redrawn on return.
  Flag::flag_update_coin = true;
}
