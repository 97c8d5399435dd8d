// Replays: one level attempt of the window game as a file in the data folder (the --script
// format plus the level, the clock's start and the gift it began with), recorded while playing
// and played back with `orchardale --replay FILE`.
//
//   # Orchardale replay of level 2-5
//   level 2-5
//   seed 1735012345.25       the virtual clock at the level's start (its first frame is frame 1)
//   size 480x800
//   gift 0 0 0               the gift placed on the board: kind, count, colour
//   boosters 2 2 2           hammers, bombs and same-colour boosters owned at the start
//   coins 150                coins owned at the start
//   1 down 240 400
//   2 move 270 400
//   ...
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/app/Headless.h"

// The longest attempt a replay holds: an hour of play from the level's first frame. The recorder
// stops there, so every attempt it keeps plays back.
constexpr long kMaxReplayFrames = 60L * 60 * 60;

// The most boosters of a kind, or coins, a replay may say the player owned.
constexpr int kMaxOwned = 999999999;

struct ReplayFile {
  int chapter = 0, level = 0;
  double seed = 0;
  int width = 480, height = 800;
  int giftKind = 0, giftNum = 0, giftColor = 0;
  // What the player owned at the start; -1 when the file does not say (the store's own).
  int boosters[3] = {-1, -1, -1};
  int coins = -1;
  std::vector<ox::ScriptEvent> events;
};

// Reads a replay; false with "FILE:LINE: what is wrong".
bool parseReplay(const std::string& text, const std::string& file, ReplayFile& out,
                 std::string& error);
// The header lines of a replay (its events follow, one a line).
std::string replayHeader(const ReplayFile& r);
// One event as a script line, without the line end.
std::string scriptLine(const ox::ScriptEvent& e);
// Sets what the level starts from (the launch level, the gift, the boosters and coins owned, in
// the store, which is a scratch one: ScratchProfile.h) for playing `r`.
void prepareReplay(const ReplayFile& r);
// The frames a replay needs: its last event and ten seconds more for the turn to settle.
long replayFrames(const ReplayFile& r);

// Records every level attempt of this process into a folder, one file each, written as the
// attempt goes (a crash leaves the file), keeping the newest kKeep.
class ReplayRecorder {
 public:
  static void install(const std::string& folder, int width, int height);
  // Stops recording and closes the attempt in progress.
  static void uninstall();
  // The file of the attempt in progress, or of the last one.
  static const std::string& lastFile();

  static constexpr int kKeep = 20;
  static constexpr const char* kFolder = "replays";
};
