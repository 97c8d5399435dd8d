// The game's application object: launch, background and foreground.
#pragma once

#include "engine/app/Application.h"

class AppDelegate : public ox::Application {
 public:
  void initGLContextAttrs() override;
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
};
