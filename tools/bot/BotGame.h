// One bot game: boots a level headless through PlayDriver, plays swaps (and boosters) chosen by a
// player through the real touch handlers until the level is decided, and reports what came of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/bot/Player.h"

namespace bot {

struct GameSpec {
  int chapter = 1, level = 1;
  std::string levelsDir;  // folder holding dataC/dataL.txt
  std::string assetsDir;  // the generated assets (the goal panel and its counters need them)
};

// One turn of a game: the swap the bot made (or the booster it used on cell `from`), whether the
// game counted it, the board after it.
struct TurnRecord {
  int from = 0, to = 0;
  bool accepted = false;
  uint64_t hash = 0;
  int booster = 0;      // 1 hammer, 2 bomb, 3 same colour; 0 for a swap
  int leftBefore = 0;   // moves (or seconds) left when the player made it
  int thinkFrames = 0;  // frames of thought before it
};

struct GameResult {
  bool started = false;
  std::string error;  // why the level could not be played
  bool won = false;
  bool timed = false;  // a level limited by seconds rather than moves
  int left = 0;        // moves (or seconds) left when the level was won
  int score = 0;
  int stars = 0;                  // 1-3 for a win, 0 for a loss
  int stalled = 0;                // turns that did not settle, or a board the bot could not play on
  int moves = 0;                  // swaps the game counted
  int refused = 0;                // swaps the game slid back
  long frames = 0;                // frames run from the level's start to its decision
  int boosters = 0;               // boosters used
  long thinkFrames = 0;           // frames of thought before swaps and boosters, all told
  std::vector<TurnRecord> turns;  // kept only when asked for
};

// The most swaps one game may try before it is called stalled.
constexpr int kMaxSwaps = 1500;

// Plays one game. The seed is the virtual clock's first second and the seed of the game's own
// draws; the bot's own choices (and a model's thinking times) come from generators of their own
// seeded from it too, so the game's draws are never disturbed. keepTurns records every turn.
// fixedThink >= 0 replaces the player's thinking time with that many seconds before every swap
// (greedy included).
GameResult playGame(const GameSpec& target, long seed, Policy policy, bool keepTurns = false,
                    double fixedThink = -1);

// The same, with everything a game can be asked for.
struct PlayOptions {
  bool keepTurns = false;
  double fixedThink = -1;
};
GameResult playGame(const GameSpec& target, long seed, Policy policy, const PlayOptions& options);

}  // namespace bot
