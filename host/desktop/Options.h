// Command-line options of the desktop program.
#pragma once

#include <string>

// The largest screen side the game is played at, in pixels (--size, replays).
constexpr int kMaxScreenSide = 4096;

struct DesktopOptions {
  bool headless = false;
  long frames = -1;  // frames to run headless (required there)
  long seed = -1;    // start second of the virtual clock; -1: real time
  int width = 480, height = 800;
  bool sizeGiven = false;  // --size was given (a replay keeps its own size otherwise)
  std::string dataDir;
  std::string script;
  std::string replay;  // a level attempt to play back (Replay.h)
  std::string screenshot;
  std::string level;  // "C-L"
  std::string levelsDir;
  std::string assetsDir;
  bool fullscreen = false;
  bool report = false;            // print what a headless run ended on (RunReport.h)
  std::string renderer = "auto";  // the window's drawing: auto, gpu or cpu (WindowDrawing.h)
  int drawThreads = 0;            // threads of the window's CPU drawing; 0: one a core, up to 4
};

// Parses argv. Returns -1 to go on, else the exit status (help, version, usage error).
int parseDesktopOptions(int argc, char** argv, DesktopOptions& out);
