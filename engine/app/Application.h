// The application object: the three life-cycle handlers the platform calls.
#pragma once

namespace ox {

class Application {
 public:
  Application();
  virtual ~Application();
  static Application* getInstance();

  // Asked before the drawing surface is made (colour, depth and stencil bits).
  virtual void initGLContextAttrs() {}
  // Launch: returns true when the game started.
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;
};

}  // namespace ox
