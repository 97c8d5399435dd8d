// BoardCheck: the rules of a board at rest, cell by cell, then the piece list.
//
// Sections: helpers; cells; the piece list.
#include "game/turn/BoardCheck.h"

#include <algorithm>
#include <map>

#include "engine/scene/Node.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"

namespace {

// --- helpers

std::string cellName(int index) {
  // Indexes run along the rows of nine from the top, where the row number is 8, down to row 0.
  // Index 10 therefore reads "cell 10 (1,7)".
  return "cell " + std::to_string(index) + " (" + std::to_string(index % 9) + "," +
         std::to_string(8 - index / 9) + ")";
}

const char* whatName(int what) {
  switch (what) {
    case Cube::kNothing:
      return "nothing";
    case Cube::kCandy:
      return "piece";
    case Cube::kCream:
      return "cream";
    case Cube::kLock:
      return "lock";
    case Cube::kIce:
      return "ice";
    case Cube::kVirus:
      return "virus";
    case Cube::kVirusShooter:
      return "virus shooter";
    case Cube::kMoveable:
      return "creature";
    default:
      return "unknown";
  }
}

// The blocker names each content kind stands for ("b_cream" covers the five strengths).
bool barrierFits(int what, const std::string& name) {
  // Searching backwards from position 0 can match at the very start alone, which makes this a
  // prefix test.
  const auto starts = [&name](const char* prefix) { return name.rfind(prefix, 0) == 0; };
  switch (what) {
    case Cube::kLock:
      return name == "b_lock" || name == "b_lockX";
    case Cube::kIce:
      return name == "b_ice_shang" || name == "b_ice_xia";
    case Cube::kCream:
      return starts("b_cream");
    case Cube::kVirus:
      return name == "b_virus";
    case Cube::kVirusShooter:
      return name == "b_virus_shooter";
    case Cube::kMoveable:
      return starts("b_moveable");
    default:
      return false;
  }
}

// A node of the board stands on the board and on `cell`.
void checkPlaced(const ox::Node* n, const Cube* cell, const char* what, const std::string& where,
                 std::vector<std::string>& out) {
  // Without a parent the position has no board to refer to, so the place check below is skipped.
  if (!n->getParent()) {
    out.push_back(where + ": the " + std::string(what) + " in the table is off the board");
    return;
  }
  // Compares cell pointers, so a node passes anywhere inside its own cell and need not be centred.
  if (GameScene::getCube(n->getPosition()) != cell)
    out.push_back(where + ": the " + std::string(what) + " in the table stands elsewhere");
}

// --- cells

void checkCell(int k, std::map<const Candy*, int>& inTable, std::vector<std::string>& out) {
  // Checks one cell from its structure to its marks, and records its piece in inTable for the
  // later pass over the piece list. Structural problems return early, because the remaining rules
  // would then only produce misleading follow-up messages.
  const std::string where = cellName(k);
  Cube* cell = GameScene::list_Cube[size_t(k)];
  const int c = k % 9, r = 8 - k / 9;
  if (!cell) {
    out.push_back(where + ": no cell in the cell list");
    return;
  }
  // The same cell must be reachable by list index and by column and row; otherwise the contents
  // read below could belong to a different cell.
  if (cell->column != c || cell->row != r || GameScene::array_cube[c][r] != cell) {
    out.push_back(where + ": the cell list and the cell table disagree");
    return;
  }
  Candy* piece = GameScene::array_candy[c][r];
  ox::Node* barrier = GameScene::array_barrier[c][r];
  ox::Node* bottom = GameScene::array_bottom[c][r];
  // A hidden cell must have all three tables empty. Its marks are not examined, and a piece found
  // there is not recorded in inTable.
  if (!cell->isExist()) {
    if (piece || barrier || bottom) out.push_back(where + ": a hidden cell holds something");
    return;
  }
  if (piece) {
    if (inTable.count(piece))
      out.push_back(where + ": its piece is also in the table at " + cellName(inTable[piece]));
    // Overwrites an earlier entry, so if a piece sits in three cells the third message names the
    // second cell.
    inTable[piece] = k;
    checkPlaced(piece, cell, "piece", where, out);
    if (std::find(GameScene::list_Candy.begin(), GameScene::list_Candy.end(), piece) ==
        GameScene::list_Candy.end())
      out.push_back(where + ": its piece is not in the piece list");
  }
  if (barrier) checkPlaced(barrier, cell, "blocker", where, out);
  if (bottom) checkPlaced(bottom, cell, "brick", where, out);

  const int what = cell->hasWhat;
  const std::string marked = where + ": marked " + whatName(what);
  // The lock is left out on purpose of the rule: a locked piece is marked by its own isLocked
  // flag, compared further down, and its cell must not count as covered.
  const bool covers = what == Cube::kIce || what == Cube::kCream || what == Cube::kVirus ||
                      what == Cube::kVirusShooter || what == Cube::kMoveable;
  switch (what) {
    case Cube::kNothing:
      if (piece) out.push_back(marked + " but holds a piece");
      if (barrier) out.push_back(marked + " but holds the blocker " + barrier->getName());
      break;
    case Cube::kCandy:
      if (!piece) out.push_back(marked + " but holds no piece");
      if (barrier) out.push_back(marked + " but holds the blocker " + barrier->getName());
      break;
    case Cube::kLock:
      // A lock needs both a piece and a blocker, so it adds the piece test and then shares the
      // blocker test with the kinds below.
      if (!piece) out.push_back(marked + " but holds no piece");
      [[fallthrough]];
    case Cube::kIce:
    case Cube::kMoveable:
    case Cube::kCream:
    case Cube::kVirus:
    case Cube::kVirusShooter:
      if (!barrier)
        out.push_back(marked + " but holds no blocker");
      else if (!barrierFits(what, barrier->getName()))
        out.push_back(marked + " but holds the blocker " + barrier->getName());
      // Ice and creatures may stand over a piece or over none, so neither case is reported for
      // them.
      if (piece && (what == Cube::kCream || what == Cube::kVirus || what == Cube::kVirusShooter))
        out.push_back(marked + " but holds a piece");
      break;
    default:
      out.push_back(marked);
  }
  // Empty means marked kNothing, not merely without a piece: a cell with ice and no piece must
  // have isEmpty false.
  if (cell->isEmpty != (what == Cube::kNothing))
    out.push_back(where + (cell->isEmpty ? ": empty" : ": not empty") + " but marked " +
                  whatName(what));
  if (cell->beCoveredByStatic != covers)
    out.push_back(where + (covers ? ": not covered" : ": covered") + " but marked " +
                  whatName(what));
  // This mark follows the piece and not the content kind, so a coil piece under ice needs it as
  // well as the covered mark.
  const bool coil = piece && piece->isWenxiang;
  if (cell->beCoveredByStatic_Not != coil)
    out.push_back(where + (coil ? ": holds a coil piece not marked so"
                                : ": marked for a coil piece it does not hold"));
  if (cell->hasBrick != (bottom != nullptr))
    out.push_back(where + (bottom ? ": holds a brick not marked so"
                                  : ": marked for a brick it does not hold"));
  // Works in both directions: a locked piece without a lock is reported, and so is an unlocked
  // piece under one.
  if (piece && piece->isLocked != (what == Cube::kLock))
    out.push_back(where + (piece->isLocked ? ": its piece is locked but the cell holds no lock"
                                           : ": its piece is not locked under the lock"));
}

}  // namespace

std::vector<std::string> BoardCheck::faults() {
  std::vector<std::string> out;
  // checkCell indexes the list from 0 to 80, so a list of another size ends the check here instead
  // of being read out of range.
  if (GameScene::list_Cube.size() != 81) {
    out.push_back("the cell list holds " + std::to_string(GameScene::list_Cube.size()) +
                  " cells, not 81");
    return out;
  }
  // Filled by the cell pass and read by the piece list pass, so the cells have to be checked
  // first.
  std::map<const Candy*, int> inTable;
  for (int k = 0; k < 81; ++k) checkCell(k, inTable, out);

  // --- the piece list
  std::map<const Candy*, int> seen;
  for (const Candy* p : GameScene::list_Candy) {
    if (!p) {
      out.push_back("the piece list holds a null");
      continue;
    }
    // The count is compared before it is raised: the first sighting sees 0, the second sees 1 and
    // reports, and further copies add no more messages.
    if (seen[p]++ == 1) out.push_back("a piece is in the piece list twice");
    // Null for a piece that stands on no cell, so the index is asked for after the test in the
    // name below.
    const Cube* cell = p->getCube();
    const std::string name =
        cell ? "the piece on " + cellName(cell->getCubeIndex()) : "a piece off the board";
    if (p->moveState == 1) out.push_back(name + " is still moving");
    // Catches listed pieces that the cell pass did not record, including those whose table slot
    // belongs to a hidden or mismatched cell. A piece recorded under the wrong cell passes here,
    // since checkPlaced has already reported it.
    if (!inTable.count(p))
      out.push_back(name + (cell ? " is not in the table there" : " is in the piece list"));
  }
  return out;
}

std::string BoardCheck::report() {
  // One fault per line, each ended by a newline; an empty text means that no rule was broken.
  std::string text;
  for (const std::string& f : faults()) text += f + "\n";
  return text;
}
