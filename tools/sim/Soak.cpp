// Random play on one level: the possible swaps, the checks of a settled turn, and the games.
//
// Sections: possible swaps; settled-turn checks; games.
#include "tools/sim/Soak.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <ostream>
#include <random>
#include <sstream>

#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/shell/Flag.h"
#include "game/turn/Fall.h"
#include "game/turn/MoveBonus.h"
#include "game/turn/PlayDriver.h"

namespace sim {

// --- possible swaps

std::vector<Swap> possibleSwaps() {
  std::vector<Swap> out;
  out.reserve(GameScene::list_Cube.size());
  for (Cube* cell : GameScene::list_Cube) {
    if (!cell || !cell->getCandy()) continue;
    // hasMatch() hands back the partner piece rather than its cell, so the cell is looked up from
    // the piece. A pair found from both ends is listed twice, once in each direction.
    Candy* partner = cell->hasMatch();
    Cube* other = partner ? partner->getCube() : nullptr;
    if (!other) continue;
    Swap s;
    s.from = cell->getCubeIndex();
    s.to = other->getCubeIndex();
    // The same A-B form that --swap reads, so replayCommand() can print it unchanged.
    s.text = std::to_string(s.from) + "-" + std::to_string(s.to);
    out.push_back(s);
  }
  return out;
}

// --- settled-turn checks

namespace {

// A piece can pass through the cell: it is part of the level and no blocker or lock holds it.
bool passable(const Cube* c) {
  // The existence test comes first because visit() passes on whatever getCube() returned,
  // unchecked.
  if (!Cube::isExist(c) || c->hasBarrier()) return false;
  const Candy* p = GameScene::array_candy[c->column][c->row];
  return !(p && p->isLocked);
}

// The cells pieces can reach as the blockers stand: from every spawning top cell down the
// columns, diagonally round corners the walls leave open, and through portals.
std::vector<bool> reachableCells() {
  std::vector<bool> seen(81, false);
  std::deque<Cube*> todo;
  auto visit = [&](Cube* c) {
    if (!passable(c)) return;
    const int k = c->getCubeIndex();
    if (k < 0 || seen[size_t(k)]) return;
    // A cell is marked when it is queued, not when it is taken out. Each one is therefore queued
    // at most once, and portals that lead back to an earlier cell cannot keep the search going.
    seen[size_t(k)] = true;
    todo.push_back(c);
  };
  for (Cube* top : GameScene::list_TopCube)
    if (Cube::isExist(top) && top->isSpawning && !top->isDoorOut) visit(top);
  while (!todo.empty()) {
    Cube* c = todo.front();
    todo.pop_front();
    // Row 0 is the bottom, so down is row - 1: from column 4, row 4 the search tries (4, 3), then
    // (3, 3) and (5, 3) if Fall allows the diagonals.
    Cube* down = GameScene::getCube(c->column, c->row - 1);
    // down has to exist before hasStick() is asked about it; the diagonal steps leave their corner
    // rules to Fall, which the game's falling code also owns.
    if (Cube::isExist(down) && !c->hasStick(down)) visit(down);
    if (Fall::isOkForLeftDown(c)) visit(GameScene::getCube(c->column - 1, c->row - 1));
    if (Fall::isOkForRightDown(c)) visit(GameScene::getCube(c->column + 1, c->row - 1));
    if (c->isDoorIn) visit(GameScene::getCube(int(c->doorTo)));
  }
  return seen;
}

}  // namespace

// Meant for a turn that has settled. Each problem found becomes one message, and an empty list
// means that the turn passed.
std::vector<std::string> settledTurnProblems(int scoreBefore, int gameState) {
  std::vector<std::string> out;
  if (Flag::num_usr_score < scoreBefore)
    out.push_back("the score fell from " + std::to_string(scoreBefore) + " to " +
                  std::to_string(Flag::num_usr_score));
  const std::pair<const char*, int> counters[] = {
      {"num_usr_score", Flag::num_usr_score},   {"num_usr_movetime", Flag::num_usr_movetime},
      {"num_usr_brick", Flag::num_usr_brick},   {"num_usr_candy0", Flag::num_usr_candy0},
      {"num_usr_candy1", Flag::num_usr_candy1}, {"num_usr_candy2", Flag::num_usr_candy2},
      {"num_usr_candy3", Flag::num_usr_candy3}, {"num_usr_fruit0", Flag::num_usr_fruit0},
      {"num_usr_fruit1", Flag::num_usr_fruit1}, {"num_usr_cream", Flag::num_usr_cream},
      {"num_usr_king", Flag::num_usr_king}};
  for (const auto& [name, value] : counters)
    if (value < 0) out.push_back(std::string(name) + " is " + std::to_string(value));
  if (gameState < 0 || gameState > 3)
    out.push_back("the game state is " + std::to_string(gameState));
  // A board still blasted is not at rest: only a timer bomb that ends the level leaves one so.
  if (Cube::hasBooming()) return out;
  // The cells left empty first: on a full board no search of the reachable cells is needed.
  std::vector<int> unfilled;
  for (int k = 0; k < 81; ++k) {
    Cube* c = GameScene::getCube(k);
    if (!Cube::isExist(c) || c->hasBarrier()) continue;
    // A cell without a piece still counts as filled when hasWhat says that something else stands
    // in it.
    if (GameScene::array_candy[c->column][c->row] || c->hasWhat != Cube::kNothing) continue;
    unfilled.push_back(k);
  }
  if (unfilled.empty()) return out;
  const std::vector<bool> reachable = reachableCells();
  std::string empty;
  // An empty cell that no piece can get to, such as one shut in by blockers, is allowed. With 12,
  // 13 and 40 unfilled and 40 out of reach, the message lists "12,13".
  for (int k : unfilled)
    if (reachable[size_t(k)]) empty += (empty.empty() ? "" : ",") + std::to_string(k);
  if (!empty.empty()) out.push_back("cells pieces can reach stay empty: " + empty);
  return out;
}

// --- games

namespace {

// The command holds the seed and every swap up to the one at fault, which is enough to repeat the
// game because soak() sets no board, boosters or gift.
std::string replayCommand(const Request& r, long seed, const std::vector<Swap>& swaps) {
  std::ostringstream s;
  s << "orchardale-sim --levels " << r.levelsDir << " --level " << r.chapter << "-" << r.level
    << " --seed " << seed;
  for (const Swap& sw : swaps) s << " --swap " << sw.text;
  return s.str();
}

}  // namespace

int soak(const Request& r, int games, int maxSwaps, std::ostream& out, std::ostream& err,
         SoakFigures* figuresOut) {
  SoakFigures f;
  const std::string level = std::to_string(r.chapter) + "-" + std::to_string(r.level);
  for (int g = 0; g < games; ++g) {
    // Each game has its own seed, so it can be replayed alone: a request with seed 5 and three
    // games plays 5, 6 and 7.
    const long seed = r.seed + g;
    const auto o = PlayDriver::Options::forLevel(r.chapter, r.level, r.levelsDir, seed)
                       .withAssets(r.assetsDir);
    PlayDriver driver(o);
    if (!driver.started()) {
      err << "data" << r.chapter << "/data" << r.level << ".txt in " << r.levelsDir << ": "
          << driver.error() << "\n";
      // A level that cannot start ends the whole soak: no summary line is written and figuresOut
      // is left untouched.
      return 2;
    }
    ++f.games;
    // The swap choice has a generator of its own: the game's draws stay the game's.
    std::mt19937 pick(uint32_t(seed) * 2654435761u + 1u);
    std::vector<Swap> played;
    bool finished = false;
    bool bonusSeen = false;
    while (int(played.size()) < maxSwaps) {
      if (driver.levelEnded()) {
        finished = true;
        break;
      }
      std::vector<Swap> options = possibleSwaps();
      if (options.empty()) {
        ++f.broken;
        err << level << " seed " << seed
            << ": play goes on with no possible swap: " << replayCommand(r, seed, played) << "\n";
        break;
      }
      // The options are not empty here, so the remainder is defined. The pick depends on the seed
      // and the board alone, which makes a rerun choose the same swaps.
      const Swap s = options[pick() % options.size()];
      // Recorded before it is played, so that a replay command printed for this turn includes the
      // swap that caused the trouble.
      played.push_back(s);
      const int scoreBefore = Flag::num_usr_score;
      PlayDriver::Turn t = driver.swap(s.from, s.to);
      ++f.swaps;
      if (t.accepted) ++f.accepted;
      f.frames += t.frames;
      f.longestTurn = std::max(f.longestTurn, t.frames);
      int limit = kStallFrames;
      // The bonus for leftover moves lengthens one turn, so the extra frames are granted once per
      // game. step_left is a share of the move target: 0.5 of 30 moves allows for 15 more.
      // Rounding keeps a float product just under 15 from losing a move.
      if (MoveBonus::flag_movebonus && !bonusSeen) {
        bonusSeen = true;
        limit += kBonusFramesPerMove *
                 int(std::lround(Flag::step_left * float(Flag::num_target_movetime)));
      }
      if (!driver.settled() || t.frames > limit) {
        ++f.stalled;
        err << level << " seed " << seed << " swap " << played.size() << ": the turn ran "
            << t.frames << " frames (" << (driver.settled() ? "settled late" : Fall::stillToDo())
            << "): " << replayCommand(r, seed, played) << "\n";
        // A turn that settled late is counted and play goes on. One that never settled ends the
        // game here, because the checks below expect a board at rest.
        if (!driver.settled()) break;
      }
      const int state = driver.scene() ? driver.scene()->lastGameState : 0;
      for (const std::string& problem : settledTurnProblems(scoreBefore, state)) {
        ++f.broken;
        err << level << " seed " << seed << " swap " << played.size() << ": " << problem << ": "
            << replayCommand(r, seed, played) << "\n";
      }
    }
    // Games cut off by the swap limit, by a board with no swap or by an unsettled turn land here,
    // so won, lost and unfinished add up to the games played.
    if (!finished) {
      ++f.unfinished;
    } else if (driver.scene() && driver.scene()->lastGameState == 3) {
      ++f.won;
    } else {
      ++f.lost;
    }
  }
  nlohmann::ordered_json j;
  j["level"] = level;
  j["levels"] = r.levelsDir;
  j["games"] = f.games;
  j["swaps"] = f.swaps;
  j["accepted"] = f.accepted;
  j["won"] = f.won;
  j["lost"] = f.lost;
  j["unfinished"] = f.unfinished;
  j["stalled"] = f.stalled;
  j["broken"] = f.broken;
  j["longest_turn"] = f.longestTurn;
  j["frames"] = f.frames;
  out << j.dump() << "\n";
  if (figuresOut) *figuresOut = f;
  // Lost and unfinished games are normal results of random play; only stalls and broken checks
  // make the soak fail.
  return f.stalled || f.broken ? 1 : 0;
}

}  // namespace sim
