// BoardCheck: a debug check of the board at rest, which the play driver runs after each turn in
// the tests. It finds table entries off the board, pieces missing from the list or the table, and
// cell marks that disagree with what stands on the cell.
#pragma once

#include <string>
#include <vector>

class BoardCheck {
 public:
  // What is wrong with the board of the running level, one line a fault, each naming the cell
  // ("cell 40 (4,4): ...") or the piece; empty when the board is sound. Meant for a board at rest
  // (no piece moving, no crush or fall pending); a board in mid-turn breaks the rules by design.
  //
  // The rules, cell by cell (hidden cells hold nothing):
  // - tables: the cell list holds the 81 cells in index order, each the table entry at its column
  //   and row; a piece, blocker or brick in a table is still on the board and stands on its cell;
  // - pieces: each piece of the table is in the piece list, once; each piece of the list stands in
  //   the table at the cell under it, and is at rest;
  // - marks: `hasWhat` names what the cell holds (kNothing: no piece and no blocker; kCandy: a
  // piece
  //   and no blocker; kLock: a locked piece under a lock; kIce and kMoveable: ice or a creature,
  //   over a piece or none; kCream, kVirus, kVirusShooter: that blocker and no piece), `isEmpty`
  //   holds exactly for kNothing, `beCoveredByStatic` for the blockers that cover the cell (ice,
  //   cream, virus, shooter, creature), `beCoveredByStatic_Not` for a coil piece, `hasBrick` for a
  //   brick under the cell, and a piece is locked exactly under a lock.
  static std::vector<std::string> faults();
  // The faults as one text, one line each ("" when there are none).
  static std::string report();
};
