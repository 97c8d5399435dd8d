// Random level files over the whole range of the level format, from a seed.
//
// Sections: the draws; cell lists; the board's shape; blockers; goals; the file; playable.
#include "tools/sim/LevelGenerator.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/base/FileUtils.h"
#include "game/level/BlockerLists.h"
#include "game/level/LevelChecker.h"
#include "game/level/Tools_ReadWrite.h"
#include "game/turn/PlayDriver.h"

namespace sim {

namespace {

using R = Tools_ReadWrite;

// --- the draws

// The C library's 48-bit generator with a state of its own, so that drawing a level leaves the
// game's draws alone.
class Draws {
 public:
  Draws(long seed, int attempt) {
    const unsigned long long s =
        (unsigned long long)seed * 0x9e3779b97f4a7c15ull + (unsigned long long)attempt * 7919u;
    state_[0] = (unsigned short)(s ^ 0x330e);
    state_[1] = (unsigned short)(s >> 16);
    state_[2] = (unsigned short)(s >> 32);
    for (int i = 0; i < 4; ++i) nrand48(state_);  // mix the seed in
  }
  // 0 .. n-1 (0 when n < 1).
  int below(int n) { return n < 1 ? 0 : int(nrand48(state_) % (unsigned long)n); }
  // lo .. hi.
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }
  // True with probability percent / 100.
  bool chance(int percent) { return below(100) < percent; }
  template <class T>
  const T& pick(const std::vector<T>& v) {
    return v[size_t(below(int(v.size())))];
  }

 private:
  unsigned short state_[3];
};

int rowOf(int k) {
  return k / 9;  // from the top
}
int colOf(int k) {
  return k % 9;
}

// --- cell lists

// A cell list item and the cells the game reads from it.
struct Item {
  std::string text;
  std::vector<int> cells;
};

Item item(const std::string& text) {
  return {text, R::getDataFromString(text)};
}

// One item over some of `pool`: mostly single cells, else a short range along a row, a small
// rectangle, a vertical run or a diagonal starting at a cell of the pool (these may reach cells
// outside the pool: hidden cells, which the game skips, or cells other blockers hold).
Item drawItem(Draws& d, const std::vector<int>& pool) {
  const int a = d.pick(pool);
  const int r = rowOf(a), c = colOf(a);
  switch (d.below(10)) {
    case 0: {  // a~b along the row
      const int b = a + d.between(0, std::min(3, 8 - c));
      return item(std::to_string(a) + "~" + std::to_string(b));
    }
    case 1: {  // a*b, up to 3 x 3
      const int b = a + 9 * d.between(0, std::min(2, 8 - r)) + d.between(0, std::min(2, 8 - c));
      return item(std::to_string(a) + "*" + std::to_string(b));
    }
    case 2: {  // a|b down the column
      const int b = a + 9 * d.between(0, std::min(3, 8 - r));
      return item(std::to_string(a) + "|" + std::to_string(b));
    }
    case 3: {  // a/b or a\b, two or three cells
      const bool left = d.chance(50) && c > 0;
      const int step = left ? 8 : 10;
      int b = a;
      for (int i = d.between(1, 2); i > 0 && b + step <= 80 && (left || colOf(b) < 8); --i)
        b += step;
      return item(std::to_string(a) + (left ? "/" : "\\") + std::to_string(b));
    }
    default:
      return item(std::to_string(a));
  }
}

// A list of `items` items over the pool, and the cells it gives.
Item drawList(Draws& d, const std::vector<int>& pool, int items) {
  Item out;
  if (pool.empty()) return out;
  for (int i = 0; i < items; ++i) {
    Item one = drawItem(d, pool);
    out.text += (out.text.empty() ? "" : ",") + one.text;
    out.cells.insert(out.cells.end(), one.cells.begin(), one.cells.end());
  }
  return out;
}

std::string joined(const std::vector<int>& cells) {
  std::string s;
  for (int k : cells) s += (s.empty() ? "" : ",") + std::to_string(k);
  return s;
}

// --- the board's shape

struct Shape {
  std::set<int> hidden;
  std::vector<std::pair<int, int>> portals;
  bool visible(int k) const { return k >= 0 && k <= 80 && !hidden.count(k); }
};

Shape drawShape(Draws& d, std::vector<std::string>& out) {
  Shape s;
  std::vector<std::string> features;
  if (d.chance(35)) {  // a smaller rectangle
    const int c0 = d.between(0, 2), c1 = d.between(6, 8);
    const int r0 = d.between(0, 2), r1 = d.between(6, 8);
    for (int k = 0; k < 81; ++k)
      if (colOf(k) < c0 || colOf(k) > c1 || rowOf(k) < r0 || rowOf(k) > r1) s.hidden.insert(k);
    features.push_back("cropped");
  }
  if (d.chance(20)) {  // corners cut
    const int cut = d.between(1, 3);
    for (int k = 0; k < 81; ++k) {
      const int r = rowOf(k), c = colOf(k);
      if (std::min(r, 8 - r) + std::min(c, 8 - c) < cut) s.hidden.insert(k);
    }
    features.push_back("corners cut");
  }
  if (d.chance(25)) {  // a band across the board that portals bridge, or not every column
    const int top = d.between(2, 6), height = d.between(1, 2);
    const bool every = d.chance(70);
    for (int c = 0; c < 9; ++c) {
      if (!every && d.chance(40)) continue;
      for (int r = top; r < top + height && r < 9; ++r) s.hidden.insert(9 * r + c);
      const int from = 9 * (top - 1) + c, to = 9 * (top + height) + c;
      if (to <= 80 && s.visible(from) && s.visible(to) && d.chance(90))
        s.portals.push_back({from, to});
    }
    features.push_back("gap");
  }
  if (d.chance(25)) {  // holes
    for (int i = d.between(1, 8); i > 0; --i) s.hidden.insert(d.below(81));
    features.push_back("holes");
  }
  const size_t bridges = s.portals.size();
  if (d.chance(8)) {
    // Portals no designer of the game's levels draws: from a cell with a cell under it, into a
    // cell with one over it, to another column and a lower row (the checker refuses one that
    // leads up or across; its draw is still made, so every seed draws the level it drew before).
    std::vector<int> shown;
    for (int k = 0; k < 81; ++k)
      if (s.visible(k)) shown.push_back(k);
    for (int i = d.between(1, 3); i > 0 && shown.size() > 1; --i) {
      const int from = d.pick(shown), to = d.pick(shown);
      if (from == to) continue;
      if (rowOf(to) > rowOf(from)) {
        s.portals.push_back({from, to});
      } else {
        d.chance(10);
      }
    }
  }
  // A board needs a dozen cells.
  int shown = 0;
  for (int k = 0; k < 81; ++k) shown += s.visible(k);
  if (shown < 12) return Shape{};  // the full board, then
  if (!s.hidden.empty()) features.push_back("hidden cells");
  if (bridges > 0) features.push_back("portals across a gap");
  if (s.portals.size() > bridges) features.push_back("portals elsewhere");
  out.insert(out.end(), features.begin(), features.end());
  return s;
}

// --- blockers

// How often each of the seventeen blocker lists is used, in percent, and how many items it
// gets at most.
struct ListDraw {
  int percent, maxItems;
};
constexpr ListDraw kListDraws[kBlockerListCount] = {
    {30, 6}, {30, 6},                             // bricks
    {25, 5}, {20, 4},                             // locks
    {20, 4}, {20, 4},                             // ice
    {15, 3}, {12, 3}, {12, 3}, {10, 2}, {10, 2},  // creams
    {15, 2}, {8, 1},                              // virus, shooter
    {12, 2}, {10, 2},                             // creatures
    {15, 4}, {12, 3},                             // coil pieces
};

struct Blockers {
  Item lists[kBlockerListCount];
};

Blockers drawBlockers(Draws& d, const Shape& shape, std::vector<std::string>& features) {
  Blockers b;
  std::vector<int> shown, any;
  for (int k = 0; k < 81; ++k) {
    any.push_back(k);
    if (shape.visible(k)) shown.push_back(k);
  }
  // Levels of every blocker now and then, else a few kinds.
  const int boost = d.chance(10) ? 40 : 0;
  for (int kind = 0; kind < kBlockerListCount; ++kind) {
    if (!d.chance(kListDraws[kind].percent + boost)) continue;
    // A hidden cell in a list now and then: the game places nothing there.
    const std::vector<int>& pool = d.chance(5) ? any : shown;
    b.lists[kind] = drawList(d, pool, d.between(1, kListDraws[kind].maxItems));
    features.push_back(kBlockerLists[kind].name);
  }
  return b;
}

// What takes the piece slot of each cell as the game places the blockers: the first of the lists
// 2-16 to name a visible cell (-1 for none).
std::vector<int> barrierSlots(const Blockers& b, const Shape& shape) {
  std::vector<int> slot(81, -1);
  for (int kind = 2; kind < kBlockerListCount; ++kind)
    for (int k : b.lists[kind].cells)
      if (k >= 0 && k <= 80 && slot[size_t(k)] < 0 && shape.visible(k)) slot[size_t(k)] = kind;
  return slot;
}

// --- goals

struct Goals {
  bool moves = true;
  std::string timeMark = "T";  // a time limit is written T or m
  int limit = 20;
  int score = 0;
  int colours = 5;
  bool brickFlag = false;
  int fruit0 = 0, fruit1 = 0;
  std::string exits;
  int candy[4] = {0, 0, 0, 0};
  int cream = 0, king = 0;
};

Goals drawGoals(Draws& d, const Shape& shape, const Blockers& b,
                std::vector<std::string>& features) {
  Goals g;
  g.moves = d.chance(78);
  g.limit = g.moves ? d.between(5, 40) : d.between(15, 90);
  if (!g.moves && d.chance(30)) g.timeMark = "m";
  features.push_back(g.moves ? "moves" : "seconds");
  g.score = d.chance(70) ? 0 : d.between(1, 99999);
  g.colours = d.between(3, 5);
  g.brickFlag = !b.lists[0].cells.empty() || !b.lists[1].cells.empty() ? d.chance(80) : d.chance(5);
  if (d.chance(50)) {
    for (int i = d.between(1, 3); i > 0; --i) g.candy[d.below(4)] = d.between(5, 80);
    features.push_back("colour goal");
  }
  if (d.chance(22)) {
    // The exits: the lowest visible cell of some columns, now and then any cell.
    std::vector<int> exits;
    for (int c = 0; c < 9; ++c) {
      if (!d.chance(60)) continue;
      for (int r = 8; r >= 0; --r)
        if (shape.visible(9 * r + c)) {
          exits.push_back(9 * r + c);
          break;
        }
    }
    if (d.chance(10)) exits.push_back(d.below(81));
    g.exits = joined(exits);
    g.fruit0 = d.between(0, 4);
    g.fruit1 = d.chance(50) ? d.between(0, 3) : 0;
    if (d.chance(3)) g.fruit0 = 9;
    features.push_back("fruit");
  }
  int creams = 0;
  for (int kind = 6; kind <= 10; ++kind) creams += int(b.lists[kind].cells.size());
  if (creams > 0 ? d.chance(60) : d.chance(4)) {
    g.cream = d.between(1, std::max(1, creams + (d.chance(10) ? 3 : 0)));
    features.push_back("cream goal");
  }
  if (d.chance(15)) {
    g.king = d.between(1, 3);
    features.push_back("colour-special goal");
  }
  return g;
}

// --- the file

std::string fileText(const Goals& g, const Shape& shape, const Blockers& b,
                     const std::string& walls, const std::string& distop,
                     const std::string& timers) {
  std::ostringstream f;
  f << "goals-and-rul[(mode:" << (g.moves ? "M" : g.timeMark) << ")__(moves:" << g.limit
    << ")__(score:" << g.score << ")__(colors:" << g.colours
    << ")__(brick:" << (g.brickFlag ? "y" : "n") << ")__(fruit:" << g.fruit0 << ":" << g.fruit1
    << "(" << g.exits << "))__(candy:" << g.candy[0] << ":" << g.candy[1] << ":" << g.candy[2]
    << ":" << g.candy[3] << ")__(cream:" << g.cream << ")__(king:" << g.king << ")]\n";
  f << "blockers-list{";
  int list = 0;
  for (int group = 0; group < 7; ++group) {
    if (group) f << "__";
    for (int part = 0; part < R::kGroupParts[group]; ++part, ++list)
      f << "(" << b.lists[list].text << ")";
  }
  f << "}\n";
  std::vector<int> hidden(shape.hidden.begin(), shape.hidden.end());
  f << "hidden-cells-[" << (hidden.empty() ? "null" : joined(hidden)) << "]\n";
  f << "portals------[";
  if (shape.portals.empty()) f << "null";
  for (auto [from, to] : shape.portals) f << "(" << from << "," << to << ")";
  f << "]\n";
  f << "walls--------[" << (walls.empty() ? "null" : walls) << "]\n";
  f << "no-new-piece-[" << (distop.empty() ? "null" : distop) << "]\n";
  f << "timer-bombs--[" << (timers.empty() ? "null" : timers) << "]\n";
  return f.str();
}

}  // namespace

GeneratedLevel LevelGenerator::draw(long seed, int attempt) {
  Draws d(seed, attempt);
  GeneratedLevel out;
  out.seed = seed;
  out.attempt = attempt;
  const Shape shape = drawShape(d, out.features);
  const Blockers blockers = drawBlockers(d, shape, out.features);
  const Goals goals = drawGoals(d, shape, blockers, out.features);

  std::vector<int> shown;
  for (int k = 0; k < 81; ++k)
    if (shape.visible(k)) shown.push_back(k);

  std::string walls;
  if (d.chance(30)) {
    std::vector<int> right, down;
    for (int i = d.between(0, 8); i > 0; --i)
      if (const int k = d.pick(shown); colOf(k) < 8) right.push_back(k);
    for (int i = d.between(0, 8); i > 0; --i)
      if (const int k = d.pick(shown); rowOf(k) < 8) down.push_back(k);
    walls = "(" + joined(right) + ")(" + joined(down) + ")";
    if (!right.empty()) out.features.push_back("walls on the right");
    if (!down.empty()) out.features.push_back("walls below");
  }

  std::string distop;
  if (d.chance(20)) {
    std::vector<int> cells;
    for (int c = 0; c < 9; ++c)  // the top cell of some columns
      if (d.chance(30))
        for (int r = 0; r < 9; ++r)
          if (shape.visible(9 * r + c)) {
            cells.push_back(9 * r + c);
            break;
          }
    if (d.chance(20)) cells.push_back(d.pick(shown));
    distop = joined(cells);
    if (!cells.empty()) out.features.push_back("no new pieces");
  }

  std::string timers;
  if (d.chance(20)) {
    // On a cell that holds a piece after the blockers: not a cream, virus, shooter or coil.
    const std::vector<int> slot = barrierSlots(blockers, shape);
    std::vector<int> pieces;
    for (int k : shown)
      if (slot[size_t(k)] < 6 || (slot[size_t(k)] >= 13 && slot[size_t(k)] <= 14))
        pieces.push_back(k);
    for (int i = d.between(1, 4); i > 0 && !pieces.empty(); --i)
      timers += "(" + std::to_string(d.pick(pieces)) + "," + std::to_string(d.between(1, 15)) + ")";
    if (!timers.empty()) out.features.push_back("timer bombs");
  }
  out.text = fileText(goals, shape, blockers, walls, distop, timers);
  return out;
}

// --- playable

bool LevelGenerator::playable(long seed, const std::string& dir, int chapter, int level,
                              GeneratedLevel& out, std::string& error) {
  const std::string folder = dir + "/data" + std::to_string(chapter);
  const std::string path = folder + "/data" + std::to_string(level) + ".txt";
  if (!ox::makeDirectories(folder)) {
    error = folder + ": the folder cannot be made";
    return false;
  }
  auto& files = ox::FileUtils::instance();
  const std::vector<std::string> paths = files.searchPaths();
  bool plays = false;
  for (int attempt = 0; attempt < kMaxAttempts && !plays; ++attempt) {
    out = draw(seed, attempt);
    if (const auto problems = LevelChecker::check(out.text, chapter, level); !problems.empty()) {
      error = "seed " + std::to_string(seed) + " attempt " + std::to_string(attempt) +
              " drew a file the checker refuses: " + LevelChecker::format(path, problems[0]);
      files.setSearchPaths(paths);
      return false;
    }
    {
      std::ofstream f(path, std::ios::binary | std::ios::trunc);
      f << out.text;
      if (!f.flush()) {
        error = path + ": cannot be written";
        files.setSearchPaths(paths);
        return false;
      }
    }
    PlayDriver game(PlayDriver::Options::forLevel(chapter, level, dir, 0));
    plays = game.started();
  }
  files.setSearchPaths(paths);
  if (!plays) error = "seed " + std::to_string(seed) + ": no draw the game would play";
  return plays;
}

}  // namespace sim
