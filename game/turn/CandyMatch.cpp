// Candy group search: the line through a piece, the group of crossing lines it belongs to, the
// special the group earns and the piece that leaves it, and the hand-over to the crush queue.
//
// Sections: cell eligibility; lines and groups; group search; special choice.
#include <algorithm>

#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/board/Tools.h"
#include "game/shell/Flag.h"

namespace {

constexpr int kSoundGroupFound = 1;

struct CellPos {
  int column = -10, row = -10;
};

CellPos cellOf(const Candy* piece) {
  ox::Vec2 rc = GameScene::getRowColByPosition(piece->getPosition());
  return {int(rc.x), int(rc.y)};
}

// --- cell eligibility

// The piece of a neighbouring cell when it can join a line of `color`: an existing cell holding
// a free or locked piece, no coil piece, not covered, and a settled piece of exactly that colour
// that is not a goal fruit.
Candy* lineNeighbour(const Cube* cell, int color) {
  if (!Cube::isExist(cell)) return nullptr;
  if (!cell->hasCandy() && !cell->hasLock()) return nullptr;
  if (cell->beCoveredByStatic_Not) return nullptr;
  Candy* p = cell->getCandy();
  if (!p || p->moveState == 1 || p->isFruit() || p->isWenxiang) return nullptr;
  return p->color == color ? p : nullptr;
}

int countSharing(const Candy* piece, const std::vector<Candy*>& group, bool column) {
  CellPos me = cellOf(piece);
  int n = 0;
  for (const Candy* other : group) {
    if (other == piece) continue;
    CellPos o = cellOf(other);
    if (column ? o.column == me.column : o.row == me.row) ++n;
  }
  return n;
}

bool allShare(const std::vector<Candy*>& group, bool column) {
  CellPos first = cellOf(group.front());
  for (const Candy* p : group) {
    CellPos o = cellOf(p);
    if (column ? o.column != first.column : o.row != first.row) return false;
  }
  return true;
}

}  // namespace

// --- lines and groups

std::vector<Candy*> Candy::getSameLine(int direction) {
  std::vector<Candy*> line{this};
  for (size_t i = 0; i < line.size(); ++i) {
    CellPos at = cellOf(line[i]);
    for (int step : {-1, 1}) {
      Cube* n = direction == 0 ? GameScene::getCube(at.column + step, at.row)
                               : GameScene::getCube(at.column, at.row + step);
      Candy* p = lineNeighbour(n, color);
      if (p && !Tools::hasElement(line, p)) line.push_back(p);
    }
  }
  return line;  // each piece once, in the order found
}

std::vector<Candy*> Candy::getCrushList() {
  std::vector<Candy*> group{this};
  for (size_t i = 0; i < group.size(); ++i) {
    Candy* member = group[i];
    for (int direction : {0, 1}) {
      std::vector<Candy*> line = member->getSameLine(direction);
      if (line.size() < 3) continue;
      for (Candy* p : line) p->isIncluded = true;
      for (Candy* p : line)
        if (!Tools::hasElement(group, p)) group.push_back(p);
    }
  }
  return group;  // each piece once, in the order joined
}

// --- group search

bool Candy::makeGroupCrush() {
  if (isIncluded) return false;
  // Only a piece standing in its own cell searches: one still moving (a special that finished
  // growing in mid-fall) would take the cell it is passing for its own, and its landing searches
  // anyway.
  if (moveState == 1) return false;
  if (Cube* cell = getCube(); !cell || GameScene::array_candy[cell->column][cell->row] != this)
    return false;
  std::vector<Candy*> group = getCrushList();
  if (group.size() < 3) return false;
  Flag::playSound(kSoundGroupFound);
  setSpType(group);
  for (Candy* p : group)
    if (!Tools::hasElement(list_CommonCrush, p)) list_CommonCrush.push_back(p);
  if (!Flag::FLAG_IS_CRUSHING) CommonCrush();
  return true;
}

// --- special choice

void Candy::sortToBigger(std::vector<Candy*>& list, bool byRow) {
  std::stable_sort(list.begin(), list.end(), [byRow](const Candy* a, const Candy* b) {
    CellPos pa = cellOf(a), pb = cellOf(b);
    return byRow ? pa.row < pb.row : pa.column < pb.column;
  });
}

Candy* Candy::getBombCandy(const std::vector<Candy*>& group) {
  for (Candy* p : group)
    if (countSharing(p, group, true) == 2 && countSharing(p, group, false) == 2) return p;
  return nullptr;
}

Candy* Candy::getHengShuCandy(const std::vector<Candy*>& group) {
  for (Candy* p : group) {
    CellPos me = cellOf(p);
    int inColumn = 0, inRow = 0;
    for (const Candy* other : group) {
      if (other == p) continue;
      CellPos o = cellOf(other);
      if (o.column == me.column) ++inColumn;
      if (o.row == me.row) ++inRow;
      if ((inColumn == 3 && inRow == 2) || (inColumn == 2 && inRow == 3)) return p;
    }
  }
  return nullptr;
}

Candy* Candy::getKingCandy(const std::vector<Candy*>& group) {
  for (Candy* p : group)
    if (countSharing(p, group, true) + countSharing(p, group, false) >= 6) return p;
  return nullptr;
}

void Candy::setSpType(std::vector<Candy*>& group) {
  Candy* owner = nullptr;
  int special = -1;
  const size_t n = group.size();
  if (n == 4) {
    CellPos a = cellOf(group[0]), b = cellOf(group[1]);
    bool vertical = a.column == b.column, horizontal = a.row == b.row;
    if (vertical || horizontal) {
      special = vertical ? kRowClearer : kColumnClearer;
      sortToBigger(group, vertical);
      Candy* second = group[1];
      Candy* third = group[2];
      if (second->isSwapped)
        owner = second;
      else if (third->isSwapped)
        owner = third;
      else if (second->moveState == 2)
        owner = second;
      else if (third->moveState == 2)
        owner = third;
    }
  } else if (n == 5) {
    if (allShare(group, true) || allShare(group, false)) {
      special = kKing;
      sortToBigger(group, allShare(group, true));
      owner = group[2];
    } else {
      special = kBomb;
      owner = getBombCandy(group);
    }
  } else if (n == 6) {
    special = kBomb;
    owner = getHengShuCandy(group);
  } else if (n == 7) {
    special = kKing;
    owner = getKingCandy(group);
  }
  if (!owner) return;
  owner->nextSpType = special;
  for (Candy* p : group) {
    if (p == owner || isSpecialCandy(p)) continue;
    p->isToSpecial = true;
    p->specialPos = owner->getPosition();
  }
}
