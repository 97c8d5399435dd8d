// Studio: the set-up the screenshot tool draws in. Each shot starts from a fresh settings store
// (as on a new install) and a host with nothing registered; a level is played through the play
// driver and a menu scene booted headless, both drawn by the software renderer.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/app/Director.h"
#include "engine/app/Headless.h"
#include "engine/base/Types.h"
#include "engine/scene/RunningLayer.h"
#include "game/shell/AppDelegate.h"
#include "game/turn/BoardSetup.h"
#include "game/turn/PlayDriver.h"

#include "engine/scene/Scene.h"

namespace screens {

// Where the tool reads from and writes to.
struct Folders {
  std::string out;       // the PNG files go here
  std::string assets;    // the generated assets
  std::string levels;    // the game's levels
  std::string fixtures;  // tests/fixtures (fixture levels)
};

class Studio {
 public:
  explicit Studio(Folders folders);
  ~Studio();
  Studio(const Studio&) = delete;
  Studio& operator=(const Studio&) = delete;

  const Folders& folders() const { return folders_; }
  // Forgets the last shot's game: a new settings store, a host with nothing registered, the
  // menu state of a fresh start, the generator seeded alike.
  void fresh();

  // Opens a level of `levels` drawn on a screen of w x h pixels and runs until play has begun
  // and the board is at rest; false after a message on stderr.
  bool play(const std::string& levels, int chapter, int level, long seed, int w = 480, int h = 800,
            const BoardLayout* board = nullptr);
  PlayDriver& driver() { return *driver_; }
  // Boots the game headless, drawn, with `make`'s scene as the first one.
  void boot(ox::Scene* (*make)());

  // The headless game running now (the level's or the menu's).
  ox::Headless& h();
  void tap(ox::Vec2 p);
  // Touches cell a, drags toward its neighbour b and lifts the finger, without waiting.
  void startSwap(int a, int b);
  // Writes the frame drawn last as out/file; false after a message on stderr.
  bool shoot(const std::string& file);
  // Shots written and shots that failed so far.
  int written = 0, failed = 0;

 private:
  Folders folders_;
  std::string store_;
  std::unique_ptr<PlayDriver> driver_;
  std::unique_ptr<AppDelegate> app_;
  std::unique_ptr<ox::Headless> menu_;
};

// A board of four colours (none purple) that holds no line and no move, with some cells set to a
// token of the board files ("4", "2a", "K", ...).
BoardLayout quietBoard(const std::map<int, std::string>& cells);
// The centre of a node on the screen.
ox::Vec2 centreOf(const ox::Node* n);

}  // namespace screens
