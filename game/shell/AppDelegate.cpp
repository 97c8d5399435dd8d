// Launch: the drawing surface, the design resolution and the first scene.
#include "game/shell/AppDelegate.h"

#include "engine/app/Director.h"
#include "engine/scene/Scene.h"

void AppDelegate::initGLContextAttrs() { ox::View::setGLContextAttrs({8, 8, 8, 8, 24, 8}); }

bool AppDelegate::applicationDidFinishLaunching() {
  ox::Director* director = ox::Director::getInstance();
  if (!director->getOpenGLView()) {
    director->setOpenGLView(
        ox::View::createWithRect("Orchardale-2017.12.19-3.15", ox::Rect(0, 0, 480, 800), 1.0f));
  }
  director->setDisplayStats(false);
  director->setAnimationInterval(1.0 / 60);
  director->getOpenGLView()->setDesignResolutionSize(480, 800, ox::ResolutionPolicy::FIXED_WIDTH);
  director->setProjection2D();
  ox::Scene* scene = ox::Scene::create();
  scene->addChild(ox::LayerColor::create({250, 236, 208, 255}));
  director->runWithScene(scene);
  return true;
}

void AppDelegate::applicationDidEnterBackground() { ox::Director::getInstance()->stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() {
  ox::Director::getInstance()->startAnimation();
}
