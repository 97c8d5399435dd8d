// Soak play: seeded games on one level by a random, a greedy or a booster-using player, each
// played to its end, with the checks of a settled turn after every swap. The simulator's --random
// and --generated modes and the soak script play this way.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "tools/sim/Sim.h"

namespace sim {

// The figures of a run of games on one level.
struct SoakFigures {
  int games = 0;
  int swaps = 0;     // swaps and boosters tried
  int accepted = 0;  // swaps the game counted as a move, boosters it applied
  int boosters = 0;  // boosters tried (the booster player)
  int won = 0, lost = 0;
  int unfinished = 0;   // games stopped by the swap cap, a stall or a board without a move
  int stalled = 0;      // turns over kStallFrames frames, or not settled at all
  int longTurns = 0;    // turns of a three-colour board over kStallFrames that settled
  int broken = 0;       // settled turns that broke a rule below
  int longestTurn = 0;  // frames
  long frames = 0;
};

// A turn that runs longer than this has stalled (50 s of play), though on a board of three colours
// refills make new lines so often that a turn that settles may run longer (to 80 s in 1.4 million
// generated-level swaps; never on four or five): there it counts as a long turn, not a stall...
constexpr int kStallFrames = 3000;
// ... unless it won the level with moves left: the move bonus then fires one special for each,
// and may take this much longer for each move left when it began.
constexpr int kBonusFramesPerMove = 150;
// Swaps a game may take before it counts as unfinished (unless the caller sets a cap).
constexpr int kMaxSwapsPerGame = 400;

// What a settled turn must hold, given the score before it: the score has not fallen, no counter
// is negative, the game state is 0-3, and every cell that pieces can reach from a spawning column
// (falls, slides and portals past the blockers as they stand) holds a piece or a blocker. One
// line per broken rule.
std::vector<std::string> settledTurnProblems(int scoreBefore, int gameState);

// The swaps a player could make now: for each cell, the partner the game's possible-move check
// offers, as "A-B" cell indices.
std::vector<Swap> possibleSwaps();

// Who chooses the swaps: the game's possible moves at random, the bot's greedy weighing of every
// swap the game would count, or random possible moves with a booster at a random cell one turn in
// four (owning kSoakBoosters of each).
enum class Player { Random, Greedy, Booster };
const char* playerName(Player p);
constexpr int kSoakBoosters = 99;

// A stalled turn or a broken rule: what happened, and the command that plays the game again up
// to that step.
struct Finding {
  std::string what;  // "2-1 seed 11 swap 10: the turn ran 7203 frames (...)"
  std::string command;
  bool stalled = false;
};

// Plays one game of `player` on level r.chapter-r.level of r.levelsDir with seed `seed` to its
// end or `maxSwaps` steps, adding to `f` and to `found`. On a lesson level the lesson's swap comes
// first, as a player must make it. False when the level cannot be played (error says why).
bool playGame(const Request& r, Player player, long seed, int maxSwaps, SoakFigures& f,
              std::vector<Finding>& found, std::string& error);

// Adds f to sum (the longest turn is the longer of the two).
void addFigures(SoakFigures& sum, const SoakFigures& f);
// The figures as JSON keys: games, swaps, accepted, boosters, won, lost, unfinished, stalled,
// broken, longest_turn, frames.
nlohmann::ordered_json figuresJson(const SoakFigures& f);

// Plays `games` games with seeds r.seed, r.seed + 1, ..., each to its end or `maxSwaps` swaps;
// writes one JSON summary line to out and one line per stalled turn or broken rule to err, each
// with the command that plays it again. Returns 0 when nothing stalled or broke, 1 when something
// did, 2 when the level cannot be played.
int soak(const Request& r, int games, int maxSwaps, std::ostream& out, std::ostream& err,
         SoakFigures* figures = nullptr, Player player = Player::Random);

}  // namespace sim
