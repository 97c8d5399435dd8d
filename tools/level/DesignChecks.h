// The level kit's design checks of one level: what a player can take in (goals a player can count,
// a move or time budget in the set's range, timer bombs that can go off, a score goal, few kinds of
// element) and what the builder refuses (goals the board cannot give, exits and bombs where they
// cannot be, a column cut off from the pieces falling in). The level kit's `check --design` and
// the browser's level editor both say these words.
#pragma once

#include <string>
#include <vector>

#include "tools/level/LevelFile.h"

namespace levelkit {

struct DesignProblem {
  int line;  // 1-based line of the file the problem is on
  int cell;  // the cell it is about, or -1
  std::string message;
};

// The level's design problems. A lesson level (chapter 1's first five) is kept as it is and has
// none; `text` is the file's own text (its first line must name the score).
std::vector<DesignProblem> designProblems(const LevelFile& level, const std::string& text,
                                          int chapter = 0, int levelNumber = 0);

// The names of the element kinds on the board, sorted ("brick", "portal", "timer bomb", ...).
std::vector<std::string> elementKinds(const LevelFile& level);

// The name of blocker list i (kBlockerLists order) as a designer calls what it holds.
const char* elementName(int list);

}  // namespace levelkit
