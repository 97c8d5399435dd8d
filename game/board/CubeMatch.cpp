// Cube::hasMatch: whether a cell's piece has a neighbour to swap with that makes a line of three
// (or, for specials, a combination). Used by the fill's possible-move rebuild and the hint.
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"

namespace {

// The piece a cell offers to a line: an existing cell that is not covered, holds no coil piece
// and holds a piece (locked pieces take part in lines without moving).
Candy* linePiece(const Cube* c) {
  if (!Cube::isExist(c) || c->beCoveredByStatic_Not) return nullptr;
  Candy* p = Cube::getCandy(c);
  if (!p || p->isWenxiang || p->isFruit()) return nullptr;
  return p;
}

// The piece of a cell that can be swapped into the centre: a free piece that is not a coil piece,
// with no wall between it and the centre.
Candy* movablePiece(const Cube* centre, const Cube* c) {
  if (!c || !c->hasCandy() || c->beCoveredByStatic_Not) return nullptr;
  Candy* p = Cube::getCandy(c);
  if (!p || p->isWenxiang || centre->hasStick(c)) return nullptr;
  return p;
}

}  // namespace

Candy* Cube::hasMatch() const {
  if (!isExist() || beCoveredByStatic || beCoveredByStatic_Not || !hasCandy()) return nullptr;
  Candy* piece = getCandy();
  if (!piece) return nullptr;
  const int f = piece->color;
  auto at = [this](int dc, int dr) { return GameScene::getCube(column + dc, row + dr); };
  Cube* R = at(1, 0);
  Cube* U = at(0, 1);
  Cube* L = at(-1, 0);
  Cube* D = at(0, -1);
  const Cube* sides[4] = {R, U, L, D};

  // A colour clearer fires with a plain piece, a special or another colour clearer (a goal
  // fruit or a timer bomb beside it gives no move); two line or bomb specials combine.
  if (piece->spType == Candy::kKing) {
    for (const Cube* n : sides)
      if (Candy* p = movablePiece(this, n);
          p && (p->spType == Candy::kNormal || Candy::isSpecialCandy(p)))
        return p;
  } else if (Candy::isHSBCandy(piece)) {
    for (const Cube* n : sides)
      if (Candy* p = movablePiece(this, n); Candy::isHSBCandy(p)) return p;
  }

  // A pair of one colour g (not the centre's) and a neighbour of colour g that can move in.
  struct Pattern {
    const Cube* a;
    const Cube* b;
    const Cube* candidates[3];
  };
  const Pattern patterns[6] = {
      {R, L, {U, D, nullptr}},   {U, D, {R, L, nullptr}},  {R, at(2, 0), {U, L, D}},
      {L, at(-2, 0), {U, R, D}}, {U, at(0, 2), {L, R, D}}, {D, at(0, -2), {L, R, U}},
  };
  for (const Pattern& pat : patterns) {
    Candy* pa = linePiece(pat.a);
    Candy* pb = linePiece(pat.b);
    if (!pa || !pb || pa->color != pb->color || pa->color == f) continue;
    const int g = pa->color;
    for (const Cube* cand : pat.candidates) {
      Candy* p = movablePiece(this, cand);
      if (p && p->color == g) return p;
    }
  }
  return nullptr;
}
