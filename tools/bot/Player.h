// The players the bot can play as: the two plain policies (greedy, random) and the models of
// people with habits (a new player, a regular, a skilled one), each with how it weighs a swap, how
// long it thinks before one, and when it spends the boosters it holds.
#pragma once

#include <string>

#include "tools/bot/BoardView.h"

namespace bot {

// random and greedy never pause and never use a booster; the others are player models.
enum class Policy { Greedy, Random, New, Regular, Skilled };

// "greedy", "random", "new", "regular" or "skilled"; false for anything else.
bool parsePolicy(const std::string& name, Policy& out);
const char* policyName(Policy p);
// Every name parsePolicy takes, joined by '|', for the program's help.
std::string policyNames();

// Seconds of thought before each swap or booster: a log-normal draw around `median` (`spread` is
// the standard deviation of its logarithm), kept within [least, most]. All 0: no thought.
struct ThinkTime {
  double median = 0, spread = 0, least = 0, most = 0;
};

// When the player reaches for a booster.
enum class BoosterWhen {
  Never,
  LastMove,  // one move (or `lastSeconds`) from losing, whatever is still open
  NearMiss,  // in the last stretch, with little of the goals still open
};

struct BoosterHabit {
  BoosterWhen when = BoosterWhen::Never;
  int hold[3] = {0, 0, 0};  // hammer, bomb, same colour held when a game begins ...
  double holdChance = 1.0;  // ... each (all of its count or none) with this chance
  int mostPerGame = 0;      // boosters it uses in one game at most
  int lastMoves = 0;        // the last stretch: this many moves left or fewer ...
  double lastSeconds = 0;   // ... or this many seconds on a timed level
  double openShare = 0;     // near miss: every open goal has at most this share of it left ...
  int openCount = 0;        // ... or at most this many pieces (bricks, creams, fruits) left
};

struct PlayerModel {
  Policy policy = Policy::Greedy;
  Weights weights;      // the static weighing of a swap
  double noise = 1.5;   // a random amount up to this added to each swap's weight
  double notice = 1.0;  // each possible swap is seen with this chance (at least one always is)
  ThinkTime think;      // thought before each swap
  BoosterHabit boosters;
  int lookahead = 0;       // the best this many swaps by weight are each played one turn ahead ...
  double aheadWithin = 0;  // ... those weighing at least this share of the heaviest
};

// The model of a policy; greedy and random have no thought and no boosters.
const PlayerModel& modelOf(Policy p);

// Goal units of the running level: what each counter has gathered, weighed by how much a player
// makes of it (a fruit delivered is worth many pieces). Used to judge a swap played ahead.
double goalProgress();
// Every open goal of the running level is nearly gathered: at most `openCount` left of it, or
// at most `openShare` of its target (the score goal by its share only). False when none is open.
bool nearMiss(const BoosterHabit& h);
// Some goal of the running level is still open.
bool goalsOpen();
// The player's habit says: a booster now, in the running level, with `usedSoFar` used in it and
// the boosters the store holds.
bool wantsBooster(const PlayerModel& m, int usedSoFar);

}  // namespace bot
