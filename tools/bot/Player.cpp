// The player models' parameters, their names, and the goal readings their habits rest on.
// docs/bot.md tells what each model stands for and where its figures come from.
#include "tools/bot/Player.h"

#include <algorithm>
#include <vector>

#include "game/level/DataLevel.h"
#include "game/shell/Flag.h"

namespace bot {

namespace {

PlayerModel greedyModel() {
  PlayerModel m;
  m.policy = Policy::Greedy;
  return m;
}

PlayerModel randomModel() {
  PlayerModel m;
  m.policy = Policy::Random;
  m.noise = 0;
  return m;
}

// Sees the plain match in front of it and the goal panel's colours a little; misses many swaps,
// thinks about three seconds, and reaches for a booster only when one move is left.
PlayerModel newModel() {
  PlayerModel m;
  m.policy = Policy::New;
  Weights& w = m.weights;
  w.goalColour = 1.5;
  w.brickGoal = w.creamGoal = 2.0;
  w.madeLine = 3.0, w.madeBomb = 4.0, w.madeKing = 6.0;
  w.kingGoal = 6.0;
  w.fruitStep = 2.5, w.fruitExit = 20.0;
  w.timerDefused = 4.0;
  w.lowBoard = 0;
  w.combination = 0.8;
  m.noise = 3.0;
  m.notice = 0.6;
  m.think = {3.0, 0.45, 1.2, 10.0};
  m.boosters.when = BoosterWhen::LastMove;
  m.boosters.hold[0] = m.boosters.hold[1] = m.boosters.hold[2] = 2;  // a fresh store's two each
  m.boosters.mostPerGame = 1;
  m.boosters.lastMoves = 1;
  m.boosters.lastSeconds = 4;
  return m;
}

// Reads the goals, builds specials and sets up combinations; about a second and a half a swap;
// spends a booster when the goals are nearly done and the moves nearly gone.
PlayerModel regularModel() {
  PlayerModel m;
  m.policy = Policy::Regular;
  Weights& w = m.weights;
  w.madeLine = 7.0, w.madeBomb = 10.0, w.madeKing = 15.0;
  w.combination = 1.3;
  w.besideSpecial = 4.0;
  m.noise = 2.0;
  m.notice = 0.9;
  m.think = {1.4, 0.35, 0.6, 5.0};
  m.boosters.when = BoosterWhen::NearMiss;
  // Boosters cost 300 to 600 coins a pack of three and a player earns coins slowly: a regular
  // begins an attempt with a booster of a kind now and then, not with the fresh store's six.
  m.boosters.hold[0] = m.boosters.hold[1] = m.boosters.hold[2] = 1;
  m.boosters.holdChance = 0.15;
  m.boosters.mostPerGame = 3;
  m.boosters.lastMoves = 2;
  m.boosters.lastSeconds = 6;
  m.boosters.openShare = 0.25;
  m.boosters.openCount = 3;
  return m;
}

// The regular's eye, and the best three swaps each played one turn ahead on a copy of the game;
// boosters as the regular, but the one used is the best of two played ahead.
PlayerModel skilledModel() {
  PlayerModel m = regularModel();
  m.policy = Policy::Skilled;
  m.noise = 0.8;
  m.notice = 1.0;
  m.think = {1.5, 0.3, 0.7, 5.0};
  m.lookahead = 3;
  m.aheadWithin = 0.6;
  return m;
}

struct Named {
  Policy policy;
  const char* name;
};
constexpr Named kNames[] = {{Policy::Greedy, "greedy"},
                            {Policy::Random, "random"},
                            {Policy::New, "new"},
                            {Policy::Regular, "regular"},
                            {Policy::Skilled, "skilled"}};

// The goal kinds as (target, gathered) pairs, score first.
struct Goal {
  int target, got;
  double weight;  // goal units of one gathered
};
std::vector<Goal> goals() {
  return {
      {Flag::num_target_score, Flag::num_usr_score, 1.0 / 200.0},  // about one piece
      {Flag::num_target_brick, Flag::num_usr_brick, 4.0},
      {Flag::num_target_candy0, Flag::num_usr_candy0, 1.0},
      {Flag::num_target_candy1, Flag::num_usr_candy1, 1.0},
      {Flag::num_target_candy2, Flag::num_usr_candy2, 1.0},
      {Flag::num_target_candy3, Flag::num_usr_candy3, 1.0},
      {Flag::num_target_fruit0, Flag::num_usr_fruit0, 40.0},
      {Flag::num_target_fruit1, Flag::num_usr_fruit1, 40.0},
      {Flag::num_target_cream, Flag::num_usr_cream, 4.0},
      {Flag::num_target_king, Flag::num_usr_king, 12.0},
  };
}

}  // namespace

bool parsePolicy(const std::string& name, Policy& out) {
  for (const Named& n : kNames)
    if (name == n.name) return out = n.policy, true;
  return false;
}

const char* policyName(Policy p) {
  for (const Named& n : kNames)
    if (n.policy == p) return n.name;
  return "greedy";
}

std::string policyNames() {
  std::string out;
  for (const Named& n : kNames) out += (out.empty() ? "" : "|") + std::string(n.name);
  return out;
}

const PlayerModel& modelOf(Policy p) {
  static const PlayerModel models[] = {greedyModel(), randomModel(), newModel(), regularModel(),
                                       skilledModel()};
  return models[int(p)];
}

double goalProgress() {
  double units = 0;
  for (const Goal& g : goals())
    if (g.target > 0) units += g.weight * std::min(g.got, g.target);
  return units;
}

bool nearMiss(const BoosterHabit& h) {
  bool open = false, first = true;
  for (const Goal& g : goals()) {
    const bool score = first;
    first = false;
    if (g.target <= 0 || g.got >= g.target) continue;
    open = true;
    const int left = g.target - g.got;
    if (double(left) <= h.openShare * double(g.target)) continue;
    if (!score && left <= h.openCount) continue;
    return false;
  }
  return open;
}

bool goalsOpen() {
  for (const Goal& g : goals())
    if (g.target > 0 && g.got < g.target) return true;
  return false;
}

bool wantsBooster(const PlayerModel& m, int usedSoFar) {
  const BoosterHabit& h = m.boosters;
  if (h.when == BoosterWhen::Never || usedSoFar >= h.mostPerGame || !goalsOpen()) return false;
  const bool timed = !Flag::flag_mode_move;
  const int left = Flag::num_usr_movetime;
  // No move left: the level is being decided (a last flight still on its way).
  if (left < 1 || (timed ? left > h.lastSeconds : left > h.lastMoves)) return false;
  if (h.when == BoosterWhen::NearMiss && !nearMiss(h)) return false;
  for (int i = 0; i < 3; ++i)
    if (DataLevel::getMagicNum(i) > 0) return true;
  return false;
}

}  // namespace bot
