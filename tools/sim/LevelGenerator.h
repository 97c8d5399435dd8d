// LevelGenerator: random level files that no designer drew, for the generated-level soak. Every
// file keeps to the format the level checker accepts and uses its whole range: every blocker kind
// and layer, cells listed for two blockers at once, portals, walls on the right and below, cells
// that make no new pieces, timer bombs, hidden cells, move and time limits and every goal kind.
#pragma once

#include <string>
#include <vector>

namespace sim {

// One generated level: the file's text and what it holds, for the soak's figures.
struct GeneratedLevel {
  long seed = 0;
  int attempt = 0;  // the draws thrown away before this one (boards the game would not play)
  std::string text;
  std::vector<std::string> features;  // "portals", "walls", "timer bombs", "lock2", ...
};

class LevelGenerator {
 public:
  // The file that seed `seed` draws (attempt 0) and the draws after it (attempt 1, 2, ...): the
  // same seed and attempt give the same text on every machine. The text always passes
  // LevelChecker::check; whether the game's fill finds a move is the caller's question.
  static GeneratedLevel draw(long seed, int attempt = 0);

  // The first draw of `seed` the game would play: writes each draw to dir/dataC/dataL.txt and
  // boots it headless (seed 0, with the fill's rebuilds, as the level kit does) until a board
  // offers a move. False after kMaxAttempts draws, or when the file cannot be written (error says
  // why). The search paths of the file finder are put back as they were.
  static bool playable(long seed, const std::string& dir, int chapter, int level,
                       GeneratedLevel& out, std::string& error);

  static constexpr int kMaxAttempts = 50;
};

}  // namespace sim
