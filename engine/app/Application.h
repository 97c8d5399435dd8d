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
  // The screen (the window) took a new size in pixels. The surface goes on drawing its frame
  // scaled into the new size, with bars, until the game takes the new size with
  // View::setFrameSize.
  virtual void applicationScreenSizeChanged(float width, float height) {
    (void)width;
    (void)height;
  }
};

}  // namespace ox
