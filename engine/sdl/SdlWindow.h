// The desktop window back end: an SDL2 window that shows the frames and turns mouse, touch and
// keys into engine input.
#pragma once

#include <functional>
#include <string>

#include "engine/app/View.h"
#include "engine/sdl/WindowDrawing.h"

namespace ox {

class Application;

struct WindowOptions {
  int width = 480, height = 800;  // pixels
  bool fullscreen = false;
  std::string title;  // the window's title; "" keeps the name the application gives the surface
  std::string screenshot;                       // PNG of the last frame, written when the loop ends
  WindowDrawing drawing = WindowDrawing::Auto;  // see chooseWindowDrawing
  // Threads of the CPU drawing (0: one a core, up to RowBands::kMostForMachine).
  int drawThreads = 0;
  // Called at the start of each frame's input, before the window's own events (replays).
  std::function<void()> inputHook;
  // The application is never told the window went to the background (lost its focus, was
  // minimized): a replay plays on as it was recorded.
  bool ignoreBackground = false;
  // Full screen always by covering the display with the borderless window, as where no window
  // manager answers, even where one was found (a manager that mishandles SDL's request).
  bool coverDisplayItself = false;
};

// Installs the window factory; the application's launch then makes the window. Call it before
// the game starts threads of its own: with WindowDrawing::Auto it starts the look at OpenGL.
void installSdlWindowFactory(const WindowOptions& options);
// How the window made last draws (Auto before one was made, or when it draws nothing).
WindowDrawing sdlWindowDrawing();
// Runs the frame loop at the director's interval until the program ends or the window closes.
int runSdlLoop(Application& app);

}  // namespace ox
