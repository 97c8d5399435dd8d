// GameScene: the fill with its colour rule and the tutorial boards, blocker placement, the
// possible-move rebuild's clearing, and the portal and straight-from-top marks.
//
// Sections: tutorial boards; fill; blockers; rebuild; marks.
#include <algorithm>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "game/blockers/BlockerMaker.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/board/Tools.h"
#include "game/level/Tools_ReadWrite.h"
#include "game/shell/Flag.h"

namespace {

// --- tutorial boards: colours of the visible cells of chapter 1 levels 1-4, in cell-index order.
// Each lesson's swap lines up the fruit of its level's goal: the reds of 1-1 (and blueberries
// beside them), the lemons of 1-2, the blueberries of 1-3 and the pears of 1-4.
const std::vector<int> kTutorial[4] = {
    {1, 0, 2, 3, 4, 1, 0, 2, 3, 4, 1, 0, 2, 2, 0, 0, 2, 1,
     3, 0, 2, 2, 0, 0, 4, 1, 0, 2, 3, 0, 1, 0, 2, 3, 4, 1},
    {0, 1, 2, 3, 4, 0, 1, 0, 1, 2, 3, 4, 0, 1, 2, 1, 2, 2, 4, 3, 4, 0, 3, 2,
     3, 1, 3, 1, 0, 1, 1, 3, 4, 0, 1, 2, 1, 2, 1, 4, 0, 1, 2, 3, 4, 0, 0, 1},
    {0, 1, 2, 2, 3, 3, 4, 0, 1, 2, 3, 1, 2, 4, 0, 1, 2, 2, 4, 0, 1, 3,
     4, 0, 3, 1, 2, 1, 0, 4, 0, 1, 4, 4, 0, 0, 2, 2, 3, 1, 0, 3, 2, 2,
     3, 0, 4, 0, 1, 2, 1, 3, 2, 4, 0, 1, 0, 1, 2, 0, 2, 3, 4, 0},
    {3, 1, 2, 0, 4, 3, 1, 2, 1, 2, 0, 4, 3, 1, 2, 1, 2, 2, 4, 0, 4, 3, 3, 1, 1, 3, 2, 3,
     0, 3, 4, 3, 0, 1, 3, 4, 3, 1, 0, 4, 3, 3, 0, 3, 3, 1, 2, 1, 0, 0, 2, 0, 4, 3, 1, 2},
};

// Level 5 of chapter 1 teaches the colour clearer and bomb swap on these cells.
constexpr int kLesson5King = 9;
constexpr int kLesson5Bomb = 10;
constexpr int kLesson5BombColour = 1;
// Colours run from 0 to 4, as in the tutorial tables, so this caps the candidate list in
// getRandomColor.
constexpr int kMaxColours = 5;

bool inChapter1(int lo, int hi) {
  return GameScene::GAME_CHARPTER == 1 && GameScene::GAME_LEVEL >= lo &&
         GameScene::GAME_LEVEL <= hi;
}

// The colour a cell's piece shows to the colour rule, or -2 for none.
int shownColour(const Cube* c) {
  // Two empty or missing cells both answer -2, so the rule must test for that value before it
  // compares colours.
  Candy* p = Cube::isExist(c) ? Cube::getCandy(c) : nullptr;
  return p ? p->color : -2;
}

}  // namespace

// --- fill

void GameScene::fillMap() {
  // Subtracting one is in range because a table is chosen only for levels 1 to 4; elsewhere the
  // pointer stays null and colours are drawn.
  const std::vector<int>* table = inChapter1(1, 4) ? &kTutorial[GAME_LEVEL - 1] : nullptr;
  int i = -1;
  for (Cube* cell : list_Cube) {
    if (!Cube::isExist(cell)) continue;
    // The count moves on before the covered and occupied cells are skipped, so each table entry
    // stays tied to its visible cell. If the third visible cell is covered, entry 2 goes unused
    // and the fourth cell still takes entry 3.
    ++i;
    if (cell->beCoveredByStatic || cell->beCoveredByStatic_Not) continue;
    Candy* old = array_candy[cell->column][cell->row];
    if (old && old->isLocked) continue;
    if (old) continue;  // kept by the rebuild
    int colour = getRandomColor(cell);
    int kind = Candy::kNormal;
    // Visible cells beyond the end of the table keep the drawn colour.
    if (table && i < int(table->size())) colour = (*table)[i];
    if (inChapter1(5, 5)) {
      int index = cell->getCubeIndex();
      if (index == kLesson5King) kind = Candy::kKing;
      if (index == kLesson5Bomb) {
        kind = Candy::kBomb;
        colour = kLesson5BombColour;
      }
    }
    Candy* p = Candy::make(layerCandy, cell->getPosition(), colour, kind, false);
    if (!p) continue;
    // A piece belongs in both the list and the array: clearForRefill walks the list and clears the
    // matching array slot.
    addCandyToList(p);
    array_candy[cell->column][cell->row] = p;
  }
}

// Drops a colour when the two cells at the next higher rows, or the two to the left, both show it,
// since a third would complete a line. With four colours, a pair of 2s above and a pair of 0s to
// the left leave {1, 3}; a draw of 7 gives 7 % 2 = 1, hence colour 3.
int GameScene::getRandomColor(const Cube* cell) {
  // The lower bound of 1 keeps the candidate list from being empty, which the modulo at the end
  // relies on.
  int size = std::clamp(Flag::XX_SIZE, 1, kMaxColours);
  std::vector<int> candidates;
  for (int c = 0; c < size; ++c) candidates.push_back(c);
  auto drop = [&](const Cube* a, const Cube* b) {
    int ca = shownColour(a), cb = shownColour(b);
    if (ca == -2 || ca != cb) return;
    // Keep the last colour: with fewer than three colours a line cannot always be avoided.
    if (candidates.size() > 1) std::erase(candidates, ca);
  };
  drop(getCube(cell->column, cell->row + 1), getCube(cell->column, cell->row + 2));
  drop(getCube(cell->column - 1, cell->row), getCube(cell->column - 2, cell->row));
  return candidates[Tools::getRandom(10) % int(candidates.size())];
}

// --- blockers

void GameScene::setBarrier_all() {
  // The level's blocker data must be read before the loop walks the cell lists. Kinds then go in
  // increasing order, which matters because setBarrier_single turns down cells that are already
  // taken.
  Tools_ReadWrite::getData_Barrier(GAME_LEVEL);
  for (int kind = 0; kind < kBlockerListCount; ++kind)
    for (int index : *kBlockerLists[kind].cells) setBarrier_single(index, kind);
}

void GameScene::setBarrier_single(int index, int kind) {
  Cube* cell = getCube(index);
  if (!Cube::isExist(cell)) return;
  const int c = cell->column, r = cell->row;
  if (array_barrier[c][r]) return;
  const bool brick = kind <= 1;
  // Only kinds 0 and 1 are refused on a cell with an entry in array_bottom; the other kinds may
  // share it.
  if (brick && array_bottom[c][r]) return;

  // Takes the piece out of the list, the node tree and the array together, so that none of them
  // still refers to it.
  auto takePiece = [&] {
    if (Candy* p = array_candy[c][r]) {
      removeCandyFromList(p);
      p->removeFromParent();
      array_candy[c][r] = nullptr;
    }
  };

  // These two kinds live in the piece array and list instead of going through BlockerMaker, so the
  // old piece has to make way first.
  if (kind == 15 || kind == 16) {
    if (cell->beCoveredByStatic_Not) return;  // one coil piece a cell
    takePiece();
    Candy* coil = kind == 15 ? Candy::makeWX(layerCandy, cell->getPosition())
                             : Candy::makeWX_X(layerCandy, cell->getPosition());
    if (!coil) return;
    addCandyToList(coil);
    array_candy[c][r] = coil;
    return;
  }
  BlockerMaker::place(cell, kind);
}

// --- rebuild

void GameScene::clearForRefill() {
  // Survivors are gathered in a second list, because erasing from list_Candy during the walk would
  // upset the iteration.
  std::vector<Candy*> kept;
  for (Candy* p : list_Candy) {
    Cube* cell = p->getCube();
    bool keep = p->isWenxiang ||
                (cell && (cell->hasLock() || cell->hasWhat == Cube::kLock ||
                          cell->hasWhat == Cube::kIce || cell->hasWhat == Cube::kMoveable));
    if (keep) {
      kept.push_back(p);
      continue;
    }
    // The slot is cleared only if it still holds this very piece; another piece registered there
    // stays.
    if (cell && array_candy[cell->column][cell->row] == p)
      array_candy[cell->column][cell->row] = nullptr;
    p->removeFromParent();
    // The release comes after the removal from the parent, since p must still be alive for that
    // call.
    p->release();
  }
  list_Candy = kept;
}

// --- marks

void GameScene::setDoorFlag() {
  for (Cube* c : list_Cube)
    if (Cube::isExist(c) && c->isDoorIn) c->checkGoodDoorOut();
}

// Marks the unbroken run of cells below each spawning top cell that holds a piece. With a top at
// row 8 and a barrier at row 5, rows 8, 7 and 6 are marked. Old marks are cleared first, so the
// result reflects the current board only.
void GameScene::setTopStraightFlag() {
  for (Cube* c : list_Cube) c->_isStraightCube = false;
  for (Cube* top : list_TopCube) {
    if (!Cube::isExist(top) || !top->hasCandy() || top->isDoorOut || !top->isSpawning) continue;
    const Cube* above = nullptr;
    for (int i = 0, r = top->row; i < 9 && r >= 0; ++i, --r) {
      Cube* c = getCube(top->column, r);
      if (!Cube::isExist(c) || c->hasBarrier() || c->isDoorOut) break;
      // A portal entrance is itself marked, but the run ends beneath it. The first cell has
      // nothing above it, hence the null test.
      if (above && (c->hasStick(above) || above->isDoorIn)) break;
      c->_isStraightCube = true;
      above = c;
    }
  }
}

void GameScene::scaleArrow(ox::Node* arrow) {
  if (!arrow) return;
  // Equal distances down and up bring the arrow back to its start each 1.5 seconds, so the endless
  // loop does not drift.
  float d = 0.1f * Flag::Len;
  arrow->runAction(ox::RepeatForever::create(
      ox::Sequence::create(ox::MoveBy::create(1.0f, {0, -d}), ox::MoveBy::create(0.5f, {0, d}))));
}
