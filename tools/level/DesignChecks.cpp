// The design checks of one level, rule by rule.
#include "tools/level/DesignChecks.h"

#include <algorithm>
#include <set>

#include "game/dialogs/DialogGuide.h"

namespace levelkit {

namespace {

// Judges a level already read into a LevelFile and returns what is wrong with it as a list, empty
// when nothing is. designProblems first builds the set of hidden cells and, through overOf, a
// table of what covers each cell; the goal, bomb and column rules look things up in these two.
// elementKinds supplies the names that are counted against kMaxKinds. One broken rule does not
// stop the next, so problems come out in the order of the rules, not of the file's lines. Blocker
// lists are known by position, so kNames and the list numbers in the checks must change together.
constexpr int kMaxColourGoal = 99;
constexpr int kLeastMoves = 15, kMostMoves = 35;
constexpr int kLeastScoreOnlyMoves = 12;  // a relief level that asks for nothing but a score
constexpr int kLeastSeconds = 30, kMostSeconds = 120;
constexpr int kBombMargin = 3;  // a timer bomb's count leaves at least this many moves after it
constexpr int kMaxKinds = 4;

const char* const kColourKeys[4] = {"red", "yellow", "blue", "green"};

// Lists 0-1 are bricks, 6-10 creams (five layers down to one), 11-12 viruses and shooters, 15-16
// coil pieces.
const char* const kNames[kBlockerListCount] = {"brick (2 layers)",
                                               "brick",
                                               "lock",
                                               "double lock",
                                               "ice (2 layers)",
                                               "ice",
                                               "cream 5",
                                               "cream 4",
                                               "cream 3",
                                               "cream 2",
                                               "cream 1",
                                               "virus",
                                               "virus shooter",
                                               "small creature",
                                               "big creature",
                                               "coil piece",
                                               "double coil piece"};

// What a cell holds over its piece: the first list naming it (bricks lie under, so not them).
std::vector<int> overOf(const LevelFile& l, const std::set<int>& hidden) {
  // Cell k is row k / 9, column k % 9. A cell stays -1 when no list from 2 up names it, and also
  // when it is hidden.
  std::vector<int> over(81, -1);
  for (int i = 2; i < kBlockerListCount; ++i)
    for (int k : l.blockers[size_t(i)])
      if (k >= 0 && k <= 80 && over[size_t(k)] < 0 && !hidden.count(k)) over[size_t(k)] = i;
  return over;
}

// A brick of either kind counts as a goal in itself, in step with the brick flag that writeLevel
// puts among the goals.
bool scoreOnly(const LevelFile& l) {
  if (!l.blockers[0].empty() || !l.blockers[1].empty()) return false;
  for (int c : l.candy)
    if (c) return false;
  return !l.fruit0 && !l.fruit1 && !l.cream && !l.king;
}

}  // namespace

const char* elementName(int list) {
  return list >= 0 && list < kBlockerListCount ? kNames[list] : "";
}

// The set sorts the names and holds each once, so ten locks are one kind. Layers have names of
// their own, though: cream 5 and cream 4 on one board make two kinds.
std::vector<std::string> elementKinds(const LevelFile& l) {
  std::set<int> hidden(l.hidden.begin(), l.hidden.end());
  std::set<std::string> kinds;
  for (int i = 0; i < kBlockerListCount; ++i)
    for (int k : l.blockers[size_t(i)])
      if (!hidden.count(k)) kinds.insert(kNames[i]);
  if (!l.bombs.empty()) kinds.insert("timer bomb");
  if (!l.portals.empty()) kinds.insert("portal");
  if (!l.wallsRight.empty()) kinds.insert("wall");
  if (!l.wallsDown.empty()) kinds.insert("lower wall");
  if (!l.noNew.empty()) kinds.insert("no new pieces");
  if (!l.exits.empty()) kinds.insert("fruit exit");
  return {kinds.begin(), kinds.end()};
}

std::vector<DesignProblem> designProblems(const LevelFile& l, const std::string& text, int chapter,
                                          int levelNumber) {
  std::vector<DesignProblem> out;
  if (DialogGuide::lessonOf(chapter, levelNumber)) return out;
  // The line numbers given to add follow the order in which writeLevel writes: 1 goals, 2
  // blockers, 3 hidden cells, 7 timer bombs.
  auto add = [&](int line, int cell, std::string m) { out.push_back({line, cell, std::move(m)}); };
  const std::set<int> hidden(l.hidden.begin(), l.hidden.end());
  const std::vector<int> over = overOf(l, hidden);

  // Goals.
  for (int i = 0; i < 4; ++i) {
    if (l.candy[i] > kMaxColourGoal)
      add(1, -1,
          std::string("goal ") + kColourKeys[i] + " " + std::to_string(l.candy[i]) +
              ": more than " + std::to_string(kMaxColourGoal) + " of a colour");
    // Colours are used from index 0 up, so with 3 colours a goal for green, index 3, cannot be
    // met.
    if (l.candy[i] && i >= l.colours)
      add(1, -1,
          std::string("goal ") + kColourKeys[i] + ": the level has only " +
              std::to_string(l.colours) + " colours");
  }
  int creams = 0;
  // Each cell has one entry in over, so a cell in two cream lists counts once. A cream whose cell
  // is also in lists 2-5 is entered under that lower list and not counted.
  for (int k = 0; k < 81; ++k) creams += over[size_t(k)] >= 6 && over[size_t(k)] <= 10;
  if (l.cream > creams)
    add(1, -1,
        "cream goal " + std::to_string(l.cream) + " but " + std::to_string(creams) + " creams");
  if ((l.fruit0 || l.fruit1) && l.exits.empty()) add(1, -1, "fruit goal without exits");
  for (int k : l.exits)
    if (hidden.count(k)) add(1, k, "exit " + std::to_string(k) + " is hidden");

  // The limit and what it allows.
  if (l.moves) {
    const int low = scoreOnly(l) ? kLeastScoreOnlyMoves : kLeastMoves;
    if (l.limit < low || l.limit > kMostMoves)
      add(1, -1,
          std::to_string(l.limit) + " moves: the budget must be " + std::to_string(low) + "-" +
              std::to_string(kMostMoves));
    // With 20 moves the highest count let through is 17, as 18 > 20 - 3. Timed levels skip this
    // rule.
    for (auto [cell, count] : l.bombs)
      if (count > l.limit - kBombMargin)
        add(7, cell,
            "timer bomb on " + std::to_string(cell) + " starts at " + std::to_string(count) +
                " in " + std::to_string(l.limit) + " moves: it can never go off (at most " +
                std::to_string(l.limit - kBombMargin) + ")");
  } else if (l.limit < kLeastSeconds || l.limit > kMostSeconds) {
    add(1, -1,
        std::to_string(l.limit) + " s: a timed level lasts " + std::to_string(kLeastSeconds) + "-" +
            std::to_string(kMostSeconds) + " s");
  }
  if (l.score <= 0) add(1, -1, "no score goal: the stars need one");
  const std::vector<std::string> kinds = elementKinds(l);
  if (int(kinds.size()) > kMaxKinds) {
    std::string names;
    for (const std::string& k : kinds) names += (names.empty() ? "" : ", ") + k;
    add(2, -1,
        std::to_string(kinds.size()) + " kinds of element (at most " + std::to_string(kMaxKinds) +
            "): " + names);
  }
  // Without a line feed find gives npos, and substr then takes the whole text.
  const std::string first = text.substr(0, text.find('\n'));
  if (first.find("(score:") == std::string::npos) add(1, -1, "the file has no score field");

  // The board.
  for (auto [cell, count] : l.bombs) {
    // A cell off the board reads as uncovered, which keeps the index inside over. Lists 2-5, 13
    // and 14 may share a cell with a bomb; creams, viruses, shooters and coil pieces may not.
    const int o = cell >= 0 && cell <= 80 ? over[size_t(cell)] : -1;
    if (hidden.count(cell) || (o >= 6 && o <= 12) || o >= 15)
      add(7, cell, "timer bomb " + std::to_string(cell) + " is not on a plain piece");
  }
  // Each column is one run of cells, unless a portal leads into the lower part.
  std::set<int> portalExits;
  for (auto [from, to] : l.portals) portalExits.insert(to);
  for (int c = 0; c < 9; ++c) {
    std::vector<int> rows;
    for (int r = 0; r < 9; ++r)
      if (!hidden.count(9 * r + c)) rows.push_back(r);
    // rows holds the visible rows from the top down. With only row 3 hidden, 2 is followed by 4,
    // so cell 9 * 4 + c must be where a portal leads. Hidden cells at the top or bottom make no
    // gap. Writing i + 1 < size() keeps an empty column from wrapping below zero.
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
      const int b = rows[i + 1];
      if (b != rows[i] + 1 && !portalExits.count(9 * b + c))
        add(3, 9 * b + c,
            "column " + std::to_string(c) + ": a gap above row " + std::to_string(b) +
                " and no portal into it");
    }
  }
  return out;
}

}  // namespace levelkit
