// The generated-level soak: levels nobody designed (LevelGenerator), each played by the random,
// the greedy and the booster player with the checks of every settled turn, in worker processes;
// every stalled turn or broken rule is reported with its level file and the command that plays it
// again.
#pragma once

#include <iosfwd>
#include <string>

namespace sim {

struct GeneratedRequest {
  long seed = 1;       // level k of the run is drawn from seed + k
  int levels = 1;      // levels to draw and play
  int jobs = 1;        // worker processes
  int games = 1;       // games of each player on each level (game g plays seed + g)
  int maxSwaps = 200;  // steps a game may take
  std::string outDir;  // where the level files go; empty: a new folder under $TMPDIR
  std::string assetsDir;
};

// The chapter and level a generated level is played as (dataC/dataL.txt in its own folder).
constexpr int kGeneratedChapter = 2;
constexpr int kGeneratedLevel = 1;

// Plays the run. Writes one JSON summary line to out and, on err, one line per finding: the level
// file kept for it, what happened and the command that plays it again. Level folders without a
// finding are removed again. Returns 0 when nothing stalled or broke, 1 when something did or a
// worker died (a crash, a sanitizer's stop), 2 when the run could not be set up.
int generatedSoak(const GeneratedRequest& r, std::ostream& out, std::ostream& err);

}  // namespace sim
