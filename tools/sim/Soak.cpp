// Random play on one level: the possible swaps, the checks of a settled turn, and the games.
//
// Sections: possible swaps; settled-turn checks; games.
#include "tools/sim/Soak.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <ostream>
#include <random>
#include <set>
#include <sstream>

#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/dialogs/DialogGuide.h"
#include "game/level/DataLevel.h"
#include "game/shell/Flag.h"
#include "game/turn/Fall.h"
#include "game/turn/MoveBonus.h"
#include "game/turn/PlayDriver.h"
#include "tools/bot/BoardView.h"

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
// columns, diagonally round corners the walls leave open, and through portals (a portal entry's
// piece goes nowhere else).
std::vector<bool> reachableCells() {
  std::vector<bool> seen(81, false);
  std::deque<Cube*> todo;
  auto visit = [&](Cube* c) {
    if (!passable(c)) return;
    const int k = c->getCubeIndex();
    if (k < 0 || seen[size_t(k)]) return;
    seen[size_t(k)] = true;
    todo.push_back(c);
  };
  for (Cube* top : GameScene::list_TopCube)
    if (Cube::isExist(top) && top->isSpawning && !top->isDoorOut) visit(top);
  while (!todo.empty()) {
    Cube* c = todo.front();
    todo.pop_front();
    // A piece on a portal entry leaves only through its portal, as the fall pass moves it.
    if (c->isDoorIn) {
      visit(GameScene::getCube(int(c->doorTo)));
      continue;
    }
    Cube* down = GameScene::getCube(c->column, c->row - 1);
    if (Cube::isExist(down) && !c->hasStick(down)) visit(down);
    if (Fall::isOkForLeftDown(c)) visit(GameScene::getCube(c->column - 1, c->row - 1));
    if (Fall::isOkForRightDown(c)) visit(GameScene::getCube(c->column + 1, c->row - 1));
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

const char* playerName(Player p) {
  switch (p) {
    case Player::Greedy:
      return "greedy";
    case Player::Booster:
      return "booster";
    default:
      return "random";
  }
}

namespace {

std::string replayCommand(const Request& r, Player player, long seed,
                          const std::vector<Swap>& steps) {
  std::ostringstream s;
  s << "orchardale-sim --levels " << r.levelsDir << " --level " << r.chapter << "-" << r.level
    << " --seed " << seed;
  if (player == Player::Booster)
    s << " --boosters " << kSoakBoosters << "," << kSoakBoosters << "," << kSoakBoosters;
  for (const Swap& sw : steps) s << (sw.booster ? " --use " : " --swap ") << sw.text;
  return s.str();
}

Swap swapOf(int from, int to) {
  Swap s;
  s.from = from;
  s.to = to;
  s.text = std::to_string(from) + "-" + std::to_string(to);
  return s;
}

// The board faults the play driver finds after a turn at rest, while a game of the soak runs.
std::vector<std::string>* boardFaults = nullptr;
void noteBoardFault(const std::string& report) {
  if (boardFaults) boardFaults->push_back(report);
}

// How much the greedy player's weighing is blurred, so that its games differ from seed to seed.
constexpr double kGreedyNoise = 1.5;

// The greedy player's swap: the best of the bot's weighing, among swaps not refused on this
// board; false when none is left.
bool greedySwap(std::mt19937& pick, const std::set<std::pair<int, int>>& refused, Swap& out) {
  std::uniform_real_distribution<double> noise(0.0, kGreedyNoise);
  double best = -1e300;
  bool found = false;
  for (const bot::SwapMove& m : bot::BoardView::capture().acceptedSwaps()) {
    if (refused.count({m.from, m.to})) continue;
    const double v = m.value + noise(pick);
    if (v > best) {
      best = v;
      out = swapOf(m.from, m.to);
      found = true;
    }
  }
  return found;
}

// The booster player's step: a booster of a random kind at a random cell of the board.
Swap boosterStep(std::mt19937& pick) {
  static const char* const kKinds[3] = {"hammer", "bomb", "same"};
  std::vector<int> cells;
  for (int k = 0; k < 81; ++k)
    if (Cube::isExist(GameScene::getCube(k))) cells.push_back(k);
  Swap s;
  s.booster = int(pick() % 3) + 1;
  s.from = s.to = cells.empty() ? 40 : cells[pick() % cells.size()];
  s.text = std::string(kKinds[s.booster - 1]) + ":" + std::to_string(s.from);
  return s;
}

}  // namespace

bool playGame(const Request& r, Player player, long seed, int maxSwaps, SoakFigures& f,
              std::vector<Finding>& found, std::string& error) {
  const std::string level = std::to_string(r.chapter) + "-" + std::to_string(r.level);
  if (player == Player::Booster)
    for (int k = 0; k < 3; ++k) DataLevel::setMagicNum(k, kSoakBoosters);
  const auto o =
      PlayDriver::Options::forLevel(r.chapter, r.level, r.levelsDir, seed).withAssets(r.assetsDir);
  std::vector<std::string> faults;
  std::vector<std::string>* const faultsBefore = boardFaults;
  void (*const onFaultBefore)(const std::string&) = PlayDriver::onBoardFault;
  boardFaults = &faults;
  PlayDriver::onBoardFault = noteBoardFault;
  struct Restore {
    std::vector<std::string>* faults;
    void (*onFault)(const std::string&);
    ~Restore() {
      boardFaults = faults;
      PlayDriver::onBoardFault = onFault;
    }
  } restore{faultsBefore, onFaultBefore};

  PlayDriver driver(o);
  if (!driver.started()) {
    error = driver.error();
    return false;
  }
  ++f.games;
  // The choices have a generator of their own: the game's draws stay the game's.
  std::mt19937 pick(uint32_t(seed) * 2654435761u + 1u + uint32_t(player) * 40503u);
  std::vector<Swap> played;
  auto report = [&](const std::string& what, bool stalled) {
    (stalled ? f.stalled : f.broken) += 1;
    found.push_back(
        {level + " seed " + std::to_string(seed) + " " + playerName(player) + " " + what,
         replayCommand(r, player, seed, played), stalled});
  };
  // The swaps the game slid back on the board as it stands (a refused swap changes nothing).
  std::set<std::pair<int, int>> refused;
  const DialogGuide::Lesson* lesson = DialogGuide::lessonOf(r.chapter, r.level);
  bool finished = false;
  bool bonusSeen = false;
  while (int(played.size()) < maxSwaps) {
    if (driver.levelEnded()) {
      finished = true;
      break;
    }
    Swap s;
    if (lesson && played.empty() && GameScene::dialogGuide) {
      // The lesson lets nothing through but its own swap.
      s = swapOf(lesson->first, lesson->second);
    } else if (player == Player::Booster && pick() % 4 == 0) {
      s = boosterStep(pick);
    } else {
      std::vector<Swap> options = possibleSwaps();
      if (options.empty()) {
        report("swap " + std::to_string(played.size()) + ": play goes on with no possible swap",
               false);
        break;
      }
      std::erase_if(options, [&](const Swap& o) { return refused.count({o.from, o.to}) > 0; });
      if (player != Player::Greedy || !greedySwap(pick, refused, s)) {
        if (options.empty()) {
          std::string offered;
          for (const auto& [a, b] : refused)
            offered += (offered.empty() ? "" : ", ") + std::to_string(a) + "-" + std::to_string(b);
          report("swap " + std::to_string(played.size()) +
                     ": the game refuses every swap the possible-move search offers (" + offered +
                     ") and does not reshuffle",
                 false);
          break;
        }
        s = options[pick() % options.size()];
      }
    }
    played.push_back(s);
    const int scoreBefore = Flag::num_usr_score;
    const uint64_t boardBefore = driver.boardHash();
    faults.clear();
    PlayDriver::Turn t =
        s.booster ? driver.useBooster(s.booster, s.from) : driver.swap(s.from, s.to);
    ++f.swaps;
    if (s.booster) ++f.boosters;
    if (t.accepted) ++f.accepted;
    if (t.accepted || driver.boardHash() != boardBefore)
      refused.clear();
    else if (!s.booster)
      refused.insert({s.from, s.to});
    f.frames += t.frames;
    f.longestTurn = std::max(f.longestTurn, t.frames);
    int limit = kStallFrames;
    if (MoveBonus::flag_movebonus && !bonusSeen) {
      bonusSeen = true;
      limit += kBonusFramesPerMove *
               int(std::lround(Flag::step_left * float(Flag::num_target_movetime)));
    }
    const std::string at = (s.booster ? "use " : "swap ") + std::to_string(played.size());
    if (driver.settled() && t.frames > limit && Flag::XX_SIZE <= 3) {
      ++f.longTurns;
    } else if (!driver.settled() || t.frames > limit) {
      report(at + ": the turn ran " + std::to_string(t.frames) + " frames (" +
                 (driver.settled() ? "settled late" : Fall::stillToDo()) + ")",
             true);
      if (!driver.settled()) break;
    }
    const int state = driver.scene() ? driver.scene()->lastGameState : 0;
    for (const std::string& problem : settledTurnProblems(scoreBefore, state))
      report(at + ": " + problem, false);
    for (const std::string& fault : faults) {
      std::string line = fault;
      std::replace(line.begin(), line.end(), '\n', ' ');
      report(at + ": the board check finds: " + line, false);
    }
  }
  if (!finished) {
    ++f.unfinished;
  } else if (driver.scene() && driver.scene()->lastGameState == 3) {
    ++f.won;
  } else {
    ++f.lost;
  }
  return true;
}

void addFigures(SoakFigures& sum, const SoakFigures& f) {
  sum.games += f.games;
  sum.swaps += f.swaps;
  sum.accepted += f.accepted;
  sum.boosters += f.boosters;
  sum.won += f.won;
  sum.lost += f.lost;
  sum.unfinished += f.unfinished;
  sum.stalled += f.stalled;
  sum.longTurns += f.longTurns;
  sum.broken += f.broken;
  sum.longestTurn = std::max(sum.longestTurn, f.longestTurn);
  sum.frames += f.frames;
}

nlohmann::ordered_json figuresJson(const SoakFigures& f) {
  nlohmann::ordered_json j;
  j["games"] = f.games;
  j["swaps"] = f.swaps;
  j["accepted"] = f.accepted;
  j["boosters"] = f.boosters;
  j["won"] = f.won;
  j["lost"] = f.lost;
  j["unfinished"] = f.unfinished;
  j["stalled"] = f.stalled;
  j["broken"] = f.broken;
  j["long_turns"] = f.longTurns;
  j["longest_turn"] = f.longestTurn;
  j["frames"] = f.frames;
  return j;
}

int soak(const Request& r, int games, int maxSwaps, std::ostream& out, std::ostream& err,
         SoakFigures* figuresOut, Player player) {
  SoakFigures f;
  for (int g = 0; g < games; ++g) {
    std::vector<Finding> found;
    std::string error;
    if (!playGame(r, player, r.seed + g, maxSwaps, f, found, error)) {
      err << "data" << r.chapter << "/data" << r.level << ".txt in " << r.levelsDir << ": " << error
          << "\n";
      return 2;
    }
    for (const Finding& x : found) err << x.what << ": " << x.command << "\n";
  }
  nlohmann::ordered_json j;
  j["level"] = std::to_string(r.chapter) + "-" + std::to_string(r.level);
  j["levels"] = r.levelsDir;
  j.update(figuresJson(f));
  out << j.dump() << "\n";
  if (figuresOut) *figuresOut = f;
  return f.stalled || f.broken ? 1 : 0;
}

}  // namespace sim
