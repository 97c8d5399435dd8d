// PlayDriver: plays one level headless on the virtual clock, through the real touch handlers, one
// swap at a time: the simulator, the bot, the turn tests and the turn benchmark all play this way.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "game/turn/BoardSetup.h"

namespace ox {
class Headless;
}
class AppDelegate;
class GameScene;

class PlayDriver {
 public:
  struct Options {
    int chapter = 1, level = 1;
    std::string levelsDir;  // folder holding dataC/dataL.txt (first on the search path)
    std::string assetsDir;  // folder of the sprite sheets; empty plays without images
    long seed = 0;          // the virtual clock's first second and the generator's seed
    const BoardLayout* board = nullptr;  // replaces the first fill
    bool draw = false;  // draw every frame (screenshots); play alone needs no drawing
    // The goal dialog goes at once, the way it goes when it has no panel to slide, and play
    // begins on the next frame (the bot, which needs no second and a half of goals).
    bool skipGoalDialog = false;
    int width = 480, height = 800;  // the screen in pixels

    // Level dataC/dataL.txt of levelsDir from seed, the rest as above. Each setter below returns
    // the options with one more thing set, so that a caller says only what differs:
    //   PlayDriver::Options::forLevel(2, 1, dir, 7).withAssets(ORCH_ASSET_DIR).withBoard(&b)
    static Options forLevel(int chapter, int level, std::string levelsDir, long seed = 0) {
      Options o;
      o.chapter = chapter;
      o.level = level;
      o.levelsDir = std::move(levelsDir);
      o.seed = seed;
      return o;
    }
    Options withAssets(std::string dir) const {
      Options o = *this;
      o.assetsDir = std::move(dir);
      return o;
    }
    Options withBoard(const BoardLayout* b) const {
      Options o = *this;
      o.board = b;
      return o;
    }
    Options drawn() const {
      Options o = *this;
      o.draw = true;
      return o;
    }
    Options withoutGoalDialog() const {
      Options o = *this;
      o.skipGoalDialog = true;
      return o;
    }
    Options onScreen(int w, int h) const {
      Options o = *this;
      o.width = w;
      o.height = h;
      return o;
    }
  };
  // What one swap did.
  struct Turn {
    bool accepted = false;  // the game counted it as a move
    int frames = 0;         // frames from the touch until the turn settled
  };

  explicit PlayDriver(const Options& options);
  ~PlayDriver();
  PlayDriver(const PlayDriver&) = delete;
  PlayDriver& operator=(const PlayDriver&) = delete;

  // The level was built and play has begun.
  bool started() const { return scene_ != nullptr; }
  const std::string& error() const { return error_; }
  GameScene* scene() const { return scene_; }
  ox::Headless& headless() { return *headless_; }

  // Touches cell index a and drags half a cell and more toward b, then lifts the finger and runs
  // until the turn has settled. Cells that are not neighbours are not touched at all.
  Turn swap(int a, int b);
  // Uses booster type 1-3 (hammer, bomb, same colour) at cell index `cell` the way a player does:
  // taps its button, then the cell, and runs until the turn has settled. Not accepted (and
  // cancelled again with a tap on the button) when the game refuses the cell; a booster with
  // none left is not tapped at all, since its button would open the shop instead.
  Turn useBooster(int type, int cell);
  // Runs frames until the turn has settled (or at most `limit`); the frames run.
  int runUntilSettled(int limit = kSettleLimit);
  // Swaps are allowed again and the board is at rest, or the level has ended.
  bool settled() const;
  bool levelEnded() const;
  // A hash of what stands on every cell (kinds, colours, locks, blockers) and of the score.
  uint64_t boardHash() const;

  static constexpr int kSettleLimit = 60 * 120;

  // Told after each turn of swap() and useBooster() that leaves the board at rest and breaking a
  // rule of BoardCheck: what the turn was and BoardCheck's report. The tests set it (and fail on
  // the report); null, the default, runs no check.
  static void (*onBoardFault)(const std::string& report);

 private:
  // Runs BoardCheck for onBoardFault after a turn (`turn` names it) when the board is at rest.
  void checkBoard(const std::string& turn) const;

  std::unique_ptr<AppDelegate> app_;
  std::unique_ptr<ox::Headless> headless_;
  GameScene* scene_ = nullptr;
  std::string error_;
  std::string level_;  // "C-L", for the board check's report
};
