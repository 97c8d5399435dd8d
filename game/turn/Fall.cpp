// Fall: the board's gravity: the fall pass, straight falls, diagonal slides, portal passages,
// the refill from the top, and the test that keeps the fall check running.
//
// Sections: fall pass; one piece; corner and reservation tests; anything still to do; refill;
// goal fruit supply.
#include "game/turn/Fall.h"

#include <algorithm>

#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/board/Tools.h"
#include "game/shell/Flag.h"
#include "game/turn/effects/Crush_KingCombo.h"
#include "game/blockers/MoveableJump.h"

namespace {

bool stickBetween(const Cube* a, const Cube* b) {
  return a && b && a->hasStick(b);
}

Cube* below(const Cube* c) {
  return c ? GameScene::getCube(c->column, c->row - 1) : nullptr;
}
Cube* above(const Cube* c) {
  return c ? GameScene::getCube(c->column, c->row + 1) : nullptr;
}

// Some existing cell can take a piece. Every fall, slide, portal passage and drop-in needs one,
// so a pass over a board without one would move nothing.
bool anyCellAvailable() {
  if (decltype(Cube::isEmpty)::holders() == 0) return false;  // no cell anywhere is empty
  for (int c = 0; c < 9; ++c)
    for (int r = 0; r < 9; ++r)
      if (const Cube* cell = GameScene::array_cube[c][r]; cell && cell->isAvailable()) return true;
  return false;
}

bool canFallFrom(const Candy* p) {
  return p && !p->isLocked && !p->isReadyCrush && p->moveState != 1 && !p->isBombing;
}

}  // namespace

// --- fall pass

void GameScene::makeAllFall() {
  if (!anyCellAvailable()) return;
  // The existing cells, bottom row first and, within a row, right to left.
  for (int r = 0; r < 9; ++r)
    for (int c = 8; c >= 0; --c) {
      Cube* cell = getCube(c, r);
      if (!Cube::isExist(cell)) continue;
      Candy* p = cell->getCandy();
      if (!canFallFrom(p)) continue;
      if (cell->isDoorIn) {
        // Through the portal; when its exit cannot take the piece, straight down into the cells
        // under the entry, which nothing else can fill.
        if (!Fall::One_tranFall(p)) Fall::strFallFrom(p, cell);
      } else if (!Fall::strFallFrom(p, cell)) {
        Fall::diagFallFrom(p, cell);
      }
    }
  Fall::topFall();
}

// --- one piece

bool Fall::One_StrFall(Candy* piece) {
  return piece && strFallFrom(piece, piece->getCube());
}

bool Fall::strFallFrom(Candy* piece, Cube* cell) {
  Cube* target = Cube::getDownEndCube_plus(cell);
  if (!target) return false;
  piece->moveByForStraight(target);
  return true;
}

// The target is looked at first: most pieces have none, and the corner test is the dearer one.
bool Fall::canSlideLeft(const Cube* cell) {
  if (!cell) return false;
  Cube* t = GameScene::getCube(cell->column - 1, cell->row - 1);
  return t && t->isAvailable() && isOkForLeftDown(cell) && !isForStraightFall(t);
}

bool Fall::canSlideRight(const Cube* cell) {
  if (!cell) return false;
  Cube* t = GameScene::getCube(cell->column + 1, cell->row - 1);
  return t && t->isAvailable() && isOkForRightDown(cell) && !isForStraightFall(t);
}

bool Fall::One_diagFall(Candy* piece) {
  return piece && diagFallFrom(piece, piece->getCube());
}

bool Fall::diagFallFrom(Candy* piece, Cube* cell) {
  if (!cell) return false;
  // Pieces slide toward the middle of the board.
  const bool leftFirst = cell->column >= 4;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const bool left = (attempt == 0) == leftFirst;
    if (left ? canSlideLeft(cell) : canSlideRight(cell)) {
      piece->moveByForDiagonal(GameScene::getCube(cell->column + (left ? -1 : 1), cell->row - 1));
      return true;
    }
  }
  return false;
}

bool Fall::One_tranFall(Candy* piece) {
  if (!piece) return false;
  Cube* entry = piece->getCube();
  if (!entry || !entry->isDoorIn) return false;
  Cube* exit = GameScene::getCube(int(entry->doorTo));
  if (!exit || !exit->isAvailable()) return false;
  piece->moveByForTrans(exit);
  return true;
}

// --- corner and reservation tests

namespace {
// The corner between a cell C, its side neighbour S, the cell below B and the diagonal cell BS
// is cut when both two-step paths C-S-BS and C-B-BS cross walls.
bool cornerOpen(const Cube* c, const Cube* side, const Cube* b, const Cube* bs) {
  const bool cs = stickBetween(c, side), bbs = stickBetween(b, bs);
  const bool cb = stickBetween(c, b), sbs = stickBetween(side, bs);
  return !((cs && bbs) || (cb && sbs) || (cb && cs) || (bbs && sbs));
}
}  // namespace

bool Fall::isOkForLeftDown(const Cube* c) {
  if (!c) return false;
  return cornerOpen(c, GameScene::getCube(c->column - 1, c->row), below(c),
                    GameScene::getCube(c->column - 1, c->row - 1));
}

bool Fall::isOkForRightDown(const Cube* c) {
  if (!c) return false;
  return cornerOpen(c, GameScene::getCube(c->column + 1, c->row), below(c),
                    GameScene::getCube(c->column + 1, c->row - 1));
}

bool Fall::isForStraightFall(const Cube* cell) {
  if (!Cube::isExist(cell)) return false;
  if (cell->isTopCube && (!cell->isSpawning || (cell->isDoorOut && !cell->is_good_doorout)))
    return false;
  if (cell->_isStraightCube) return true;
  // A cell held for a straight fall waits only while something can come down into it: once a
  // blocker stands on the cell above, the hold would keep it empty and the turn running for ever.
  if (cell->beForStraightOnly) {
    const Cube* up = above(cell);
    if (Cube::isExist(up) && !up->hasBarrier() && !stickBetween(up, cell)) return true;
  }
  const Cube* lower = cell;
  for (int i = 0; i < 9; ++i) {
    const Cube* cur = above(lower);
    if (!Cube::isExist(cur)) return false;
    if (stickBetween(cur, lower)) return false;
    if (cur->hasBarrier()) return false;
    if (cur->isDoorOut && !cur->is_good_doorout) return false;
    if (cur->hasCandy()) return true;
    if (cur->isTopCube && cur->isSpawning) return true;
    lower = cur;
  }
  return false;
}

// --- anything still to do

// A cell a blocker stands in takes no falling piece, whatever its empty flag says: it must not
// keep the fall check waiting.
bool Fall::hasFallEmpty() {
  if (decltype(Cube::isEmpty)::holders() == 0) return false;
  for (Cube* cell : GameScene::list_Cube)
    if (Cube::isExist(cell) && cell->isEmpty && !cell->hasBarrier() && isForStraightFall(cell))
      return true;
  return false;
}

bool Candy::isDialogFallPossible() {
  Cube* cell = getCube();
  return cell && (Fall::canSlideLeft(cell) || Fall::canSlideRight(cell));
}

// A piece at rest on a portal entry leaves only through its portal (the fall pass tries nothing
// else there): a slide it could make must not keep the fall check waiting for ever.
bool Fall::Fall_DiagnalPossible() {
  for (Cube* cell : GameScene::list_Cube) {
    if (!Cube::isExist(cell) || cell->hasBarrier() || cell->isDoorIn) continue;
    Candy* p = cell->getCandy();
    if (!p || p->moveState == 1 || p->isBombing || p->isLocked) continue;
    if (canSlideLeft(cell) || canSlideRight(cell)) return true;
  }
  return false;
}

// A top cell a blocker stands in (a creature that stepped onto it) takes no new piece either.
bool Fall::hasTopFallEmpty() {
  for (Cube* top : GameScene::list_TopCube)
    if (Cube::isExist(top) && !top->isDoorOut && top->isSpawning && top->isEmpty &&
        !top->hasBarrier())
      return true;
  return false;
}

bool Fall::Fall_TransPossible() {
  for (Cube* cell : GameScene::list_Cube) {
    if (!Cube::isExist(cell) || !cell->isDoorIn) continue;
    Candy* p = cell->getCandy();
    if (!canFallFrom(p)) continue;
    Cube* exit = GameScene::getCube(int(cell->doorTo));
    if (exit && exit->isAvailable()) return true;
  }
  return false;
}

bool Fall::hasFallPossible() {
  bool any = Candy::hasMoving() || Cube::hasBooming() || Flag::flag_sp_boomming ||
             Crush_KingSpecial::flag_start_crush == 2 || hasFallEmpty() || Fall_DiagnalPossible() ||
             hasTopFallEmpty() || Fall_TransPossible() || MoveableJump::hasJumping();
  if (any) Flag::flag_en_makefall = true;
  return any;
}

std::string Fall::stillToDo() {
  auto at = [](const char* what, const Cube* c) {
    return std::string(what) + " at cell " + std::to_string(c ? c->getCubeIndex() : -1);
  };
  for (Candy* p : GameScene::list_Candy)
    if (p && p->moveState == 1) return at("a piece is moving", p->getCube());
  for (Cube* c : GameScene::list_Cube)
    if (Cube::isExist(c) && c->isBooming) return at("a blast mark is on", c);
  if (Flag::flag_sp_boomming) return "a special effect runs";
  if (Crush_KingSpecial::flag_start_crush == 2) return "a colour clearer combination crushes";
  for (Cube* c : GameScene::list_Cube)
    if (Cube::isExist(c) && c->isEmpty && !c->hasBarrier() && isForStraightFall(c))
      return at("an empty cell waits for a straight fall", c);
  for (Cube* c : GameScene::list_Cube) {
    if (!Cube::isExist(c) || c->hasBarrier() || c->isDoorIn) continue;
    Candy* p = c->getCandy();
    if (p && p->moveState != 1 && !p->isBombing && !p->isLocked &&
        (canSlideLeft(c) || canSlideRight(c)))
      return at("a piece can slide", c);
  }
  for (Cube* top : GameScene::list_TopCube)
    if (Cube::isExist(top) && !top->isDoorOut && top->isSpawning && top->isEmpty &&
        !top->hasBarrier())
      return at("a spawning top cell is empty", top);
  if (Fall_TransPossible()) return "a piece can pass a portal";
  if (MoveableJump::hasJumping()) return "a creature is jumping";
  return "";
}

// --- refill

void Fall::topFall() {
  for (int column = 0; column < 9; ++column) {
    Cube* top = GameScene::list_TopCube[column];
    if (!Cube::isExist(top) || top->isDoorOut || !top->isTopCube || !top->isSpawning ||
        !top->isAvailable())
      continue;
    std::vector<Cube*> cells = getDownNothingCubeList(top);
    std::reverse(cells.begin(), cells.end());
    std::vector<Candy*> pieces = addQueue(int(cells.size()), column);
    for (size_t i = 0; i < pieces.size() && i < cells.size(); ++i) {
      cells[i]->isEmpty = false;
      pieces[i]->isFromTop = true;
      pieces[i]->moveByForTop(cells[i]);
    }
  }
}

std::vector<Cube*> Fall::getDownNothingCubeList(Cube* topCell) {
  std::vector<Cube*> out{topCell};
  if (!Cube::isExist(below(topCell))) return out;
  for (Cube* cur : GameScene::getCubeListByRow_Easy(topCell->column, true)) {
    if (stickBetween(cur, below(cur))) break;
    if (cur == topCell) continue;
    if (!cur->isAvailable()) break;
    out.push_back(cur);
    if (!Cube::isExist(below(cur))) break;
  }
  return out;
}

float Fall::getFirstPointY(int column) {
  Cube* top = GameScene::list_TopCube[column];
  return top ? top->getPositionY() + Flag::Len : 0;
}

std::vector<Candy*> Fall::addQueue(int count, int column) {
  std::vector<Candy*> out;
  Cube* top = GameScene::list_TopCube[column];
  if (!top || count <= 0) return out;
  std::vector<int> colours = getRandomColorList(count);
  const float x = top->getPositionX();
  const float y0 = getFirstPointY(column);
  for (int i = 0; i < count; ++i) {
    int kind = Candy::kNormal;
    if (i == 0 && Flag::be_fruit_type && EnableMakeFruit()) kind = getFruitType();
    Candy* p =
        Candy::make(GameScene::layerCandy, ox::Vec2(x, y0 + i * Flag::Len), colours[i], kind, true);
    if (!p) continue;
    p->isAboveBoard = true;
    p->watchReveal();
    p->setVisible(false);
    GameScene::addCandyToList(p);
    out.push_back(p);
  }
  return out;
}

std::vector<int> Fall::getRandomColorList(int count) {
  std::vector<int> out;
  if (count <= 0) return out;
  const int colours = std::max(1, Flag::XX_SIZE);
  out.push_back(Tools::getRandom(colours));
  while (int(out.size()) < count) {
    int c = Tools::getRandom(colours);
    // With one colour in play there is nothing else to draw.
    if (c != out.back() || colours == 1) out.push_back(c);
  }
  return out;
}

// --- goal fruit supply

namespace {
int fruitsOnBoard(int kind) {
  int n = 0;
  for (Candy* p : GameScene::list_Candy)
    if (p && (kind < 0 ? p->isFruit() : p->spType == kind)) ++n;
  return n;
}
}  // namespace

bool Fall::EnableMakeFruit() {
  if (Candy::flag_fruit_flying) return false;
  const int onBoard = fruitsOnBoard(-1);
  if (onBoard >= 2) return false;
  if (onBoard == 1) {
    const int s = Flag::flag_boom_swaptimes;
    return s == 0 || s == 1 || s % 5 == 0;
  }
  return true;
}

int Fall::getFruitType() {
  const bool supplied0 =
      fruitsOnBoard(Candy::kFruit0) == Flag::num_target_fruit0 - Flag::num_usr_fruit0;
  const bool supplied1 =
      fruitsOnBoard(Candy::kFruit1) == Flag::num_target_fruit1 - Flag::num_usr_fruit1;
  if (supplied0 && supplied1) return Candy::kNormal;
  if (supplied0) return Candy::kFruit1;
  if (supplied1) return Candy::kFruit0;
  return Tools::getRandom(10) % 2 == 1 ? Candy::kFruit1 : Candy::kFruit0;
}
