// GameSwap's special combinations: what two swapped pieces fire together when at least one is a
// colour clearer or both are line or bomb specials. Tried in this order on a swap's arrival.
//
// Sections: colour clearers; bomb and line; two lines; two bombs or two colour clearers.
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/shell/Flag.h"
#include "game/turn/GameSwap.h"
#include "game/turn/effects/Crush_King.h"
#include "game/turn/effects/Crush_KingCombo.h"
#include "game/turn/effects/EffectKit.h"

namespace {
bool isLine(const Candy* p) {
  return p->spType == Candy::kRowClearer || p->spType == Candy::kColumnClearer;
}

// The swap stands and its crush check is due.
void accepted() {
  Flag::Flag_En_Check_Crush = Flag::kCrushRequested;
  Flag::FLAG_SWAPCRSUH_OCCUR = Flag::kSwapAccepted;
}
}  // namespace

// --- colour clearers

bool GameSwap::swap_king_common(Candy* a, Candy* b) {
  if (!a || !b) return false;
  Candy* clearer = a->spType == Candy::kKing ? a : b;
  Candy* other = clearer == a ? b : a;
  if (clearer->spType != Candy::kKing || other->spType != Candy::kNormal) return false;
  Flag::flag_sp_boomming = true;
  Crush_King::make(GameScene::layerAnimation, clearer, other);
  Flag::FLAG_KING_CRUSH_EN = true;
  return true;
}

bool GameSwap::swap_king_special(Candy* a, Candy* b) {
  if (!a || !b) return false;
  Candy* clearer = a->spType == Candy::kKing ? a : b;
  Candy* other = clearer == a ? b : a;
  if (clearer->spType != Candy::kKing || !other->isHSBCandy()) return false;
  Flag::flag_sp_boomming = true;
  Crush_KingSpecial::make(GameScene::layerAnimation, clearer, other);
  return true;
}

// --- bomb and line

bool GameSwap::swap_bomb_hengshu(Candy* a, Candy* b) {
  if (!a || !b) return false;
  Candy* bomb = a->spType == Candy::kBomb ? a : b;
  Candy* line = bomb == a ? b : a;
  if (bomb->spType != Candy::kBomb || !isLine(line)) return false;
  ox::RefPtr<Candy> keepBomb(bomb), keepLine(line);
  bomb->spType = Candy::kNormal;
  const int kind = line->spType;
  Cube* at = effects::cellOf(line);
  Cube* across[2] = {nullptr, nullptr};
  if (at) {
    if (kind == Candy::kRowClearer) {
      across[0] = GameScene::getCube(at->column, at->row + 1);
      across[1] = GameScene::getCube(at->column, at->row - 1);
    } else {
      across[0] = GameScene::getCube(at->column + 1, at->row);
      across[1] = GameScene::getCube(at->column - 1, at->row);
    }
  }
  line->doCrush();
  for (Cube* cell : across) {
    if (!Cube::isExist(cell)) continue;
    Candy* p = cell->getCandy();
    // Only a plain, free piece carries the band on: specials, goal fruits, timer bombs, coil
    // pieces and locked pieces keep what they are.
    if (!p || p->spType != Candy::kNormal || p->isLocked || !p->isNormal()) continue;
    p->spType = kind;
    p->doCrush();
  }
  accepted();
  return true;
}

// --- two lines

bool GameSwap::swap_hengshu(Candy* a, Candy* b) {
  if (!a || !b || !isLine(a) || !isLine(b)) return false;
  ox::RefPtr<Candy> ka(a), kb(b);
  if (a->spType == b->spType)
    b->spType = b->spType == Candy::kRowClearer ? Candy::kColumnClearer : Candy::kRowClearer;
  a->doCrush();
  b->doCrush();
  accepted();
  return true;
}

// --- two bombs or two colour clearers

bool GameSwap::swap_bombbomb_kingking(Candy* a, Candy* b) {
  if (!a || !b) return false;
  ox::RefPtr<Candy> ka(a), kb(b);
  if (a->spType == Candy::kBomb && b->spType == Candy::kBomb) {
    a->isDoubleBomb = true;
    a->doCrush();
    b->spType = Candy::kNormal;
  } else if (a->spType == Candy::kKing && b->spType == Candy::kKing) {
    a->isBoardBomb = true;
    a->spType = Candy::kBomb;
    a->doCrush();
    b->spType = Candy::kNormal;
    b->color = Candy::kRed;
  } else {
    return false;
  }
  accepted();
  return true;
}
