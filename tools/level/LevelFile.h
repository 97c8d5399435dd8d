// LevelFile: a level as a designer sees it (limit, goals, each blocker list, the board's features),
// read from a level file's text through the game's own reader, and written back as the level kit
// writes every file of levels/: runs within a row as ranges, empty lines as "null".
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/level/BlockerLists.h"

namespace levelkit {

struct LevelFile {
  bool moves = true;  // a move limit, else seconds
  int limit = 0;      // moves or seconds
  int score = 0;      // the score goal
  int colours = 5;
  int fruit0 = 0, fruit1 = 0;   // goal fruit (peaches, acorns) to bring down
  std::vector<int> exits;       // the fruit exits' cells
  int candy[4] = {0, 0, 0, 0};  // colour goals: red, yellow, blue, green
  int cream = 0;                // the cream goal
  int king = 0;                 // the colour-clearer goal
  std::array<std::vector<int>, kBlockerListCount> blockers;  // in kBlockerLists order
  std::vector<int> hidden;
  std::vector<std::pair<int, int>> portals;  // (from, to)
  std::vector<int> wallsRight, wallsDown;
  std::vector<int> noNew;
  std::vector<std::pair<int, int>> bombs;  // (cell, count)
};

// What the game's reader reads from the text (a text it cannot read gives what it reads anyway).
LevelFile readLevel(const std::string& text);
// The file's text, seven lines each ending in a line feed.
std::string writeLevel(const LevelFile& level);
// A cell list in the file's notation: sorted, each cell once, runs within a row as A~B.
std::string cellList(std::vector<int> cells);

// The level as JSON for the editor: every field above by its name, the blocker lists by their
// kBlockerLists names.
nlohmann::json toJson(const LevelFile& level);
// Back from JSON; false with a message for JSON that is not a level.
bool fromJson(const nlohmann::json& j, LevelFile& out, std::string& error);

}  // namespace levelkit
