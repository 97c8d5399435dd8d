// BlockerMaker: puts the blocker of one level-file code on a cell while the board is built, and
// resets the blockers' level state when a new level starts.
#pragma once

class Cube;
namespace ox {
class Node;
}

class BlockerMaker {
 public:
  // Codes 0-14 (bricks, locks, ice, creams, viruses, shooters, creatures) on a cell that exists
  // and whose slot is free: makes the blocker, fills its slot, takes the cell's piece away for the
  // kinds that take the cell for themselves and counts the bricks for the brick goal. Returns the
  // blocker, or null for any other code.
  static ox::Node* place(Cube* cell, int code);
  // Empties the class lists and clears the turn and goal flags of the blockers.
  static void resetForLevel();
};
