// LevelElements: the board elements a level file brings (goal fruit, bricks, locks, ice, creams,
// coils, viruses, virus shooters, creatures, portals, walls, timer bombs), and the ones a level is
// the first of the game to bring, found by reading the levels before it in play order, so that
// it follows the level files whatever their design.
#pragma once

#include <string>
#include <vector>

namespace levelelements {

enum class Element {
  GoalFruit,
  Bricks,
  Locks,
  Ice,
  Creams,
  Coils,
  Viruses,
  Shooters,
  Creatures,
  Portals,
  Walls,
  TimerBombs,
};
inline constexpr int kElementCount = 12;

// How a card tells of an element: a picture (a sheet frame or an image file) and one line.
struct ElementInfo {
  Element element;
  const char* name;     // for messages and tests: "bricks", "goal fruit", ...
  const char* picture;  // the sheet frame of the element
  const char* line;     // what the player needs to know: two short lines, in the font's letters
  unsigned tint;        // 0xRRGGBB the picture is tinted with, 0 for none
};
const ElementInfo& info(Element e);

// The elements a level file's text brings, in the order of Element.
std::vector<Element> elementsOf(const std::string& levelText);

// The elements level C-L (chapters 1-4, levels 1-48) is the first of the game to bring. Empty
// when the level or any level before it cannot be read (a folder of a few levels only knows no
// first levels).
std::vector<Element> firstIn(int chapter, int level);

// The first level (chapter, level) that brings each element, for the docs and tests; {0, 0} for
// an element no readable level brings (the scan stops at the first level it cannot read).
struct LevelId {
  int chapter = 0, level = 0;
};
std::vector<LevelId> firstLevels();

inline constexpr int kChapters = 4;
inline constexpr int kLevelsPerChapter = 48;

}  // namespace levelelements
