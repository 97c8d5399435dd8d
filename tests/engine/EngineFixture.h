// A bare application on the headless harness, for engine tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/app/Director.h"
#include "engine/app/Headless.h"
#include "engine/scene/Scene.h"

class BareApp : public ox::Application {
 public:
  // Null until launch has run; not owned by this class.
  ox::Scene* scene = nullptr;
  bool applicationDidFinishLaunching() override {
    auto* d = ox::Director::getInstance();
    // The width stays 480 units and the height follows the frame's shape, so a test that picks
    // another frame size sees another visible height.
    d->getOpenGLView()->setDesignResolutionSize(480, 800, ox::ResolutionPolicy::FIXED_WIDTH);
    scene = ox::Scene::create();
    d->runWithScene(scene);
    return true;
  }
  void applicationDidEnterBackground() override { ox::Director::getInstance()->stopAnimation(); }
  void applicationWillEnterForeground() override { ox::Director::getInstance()->startAnimation(); }
};

class EngineTest : public ::testing::Test {
 protected:
  // A derived fixture that overrides this must call it before using the director or scene().
  void SetUp() override {
    harness = std::make_unique<ox::Headless>(app);
    harness->step(1);  // the first scene starts
  }
  void TearDown() override { harness.reset(); }
  ox::Scene* scene() { return app.scene; }
  ox::Director* director() { return ox::Director::getInstance(); }

  // Declared before the harness built on it: members are destroyed in reverse order, so the
  // application outlives the harness even without TearDown.
  BareApp app;
  std::unique_ptr<ox::Headless> harness;
};
