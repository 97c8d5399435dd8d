// GameSwap: the swap of two pieces, its test on arrival and the slide back of a rejected swap.
//
// Sections: statics; node; swap; arrival; slide back.
#include "game/turn/GameSwap.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/board/Tools.h"
#include "game/shell/Flag.h"
#include "game/board/ThenCall.h"

// ===== statics =====
bool GameSwap::flag_swap = false;
ox::Sprite* GameSwap::sp_star0 = nullptr;
ox::Sprite* GameSwap::sp_star1 = nullptr;
ox::Sprite* GameSwap::sp_star2 = nullptr;
// ===== end of statics =====

namespace {
constexpr int kSoundSlideBack = 8;

// The piece takes the cell's table slot, and the cell's coil-piece mark goes with the piece.
void putAt(Cube* cell, Candy* piece) {
  if (!cell) return;
  GameScene::array_candy[cell->column][cell->row] = piece;
  cell->beCoveredByStatic_Not = piece && piece->isWenxiang;
}

// The piece is still one of the board's (a crush may have taken it since it was picked).
bool onBoard(const Candy* p) {
  return p && Tools::hasElement(GameScene::list_Candy, p);
}
}  // namespace

// --- node

GameSwap* GameSwap::make() {
  auto* s = ox::initialised(new GameSwap());
  if (!s) return nullptr;
  if (GameScene::layerAnimation_2) GameScene::layerAnimation_2->addChild(s);
  s->scheduleUpdate();
  return s;
}

void GameSwap::update(float) {
  if (!flag_swap) return;
  flag_swap = false;
  Candy* a = GameScene::candyStart;
  Candy* b = GameScene::candyEnd;
  if (onBoard(a) && onBoard(b)) SwapCandy(a, b);
}

// --- swap

void GameSwap::SwapCandy(Candy* a, Candy* b) {
  if (!a || !b) return;
  const ox::Vec2 pa = a->getPosition(), pb = b->getPosition();
  Cube* cellA = a->getCube();
  Cube* cellB = b->getCube();
  // The partner is held until the pair arrives, whatever happens to it meanwhile.
  ox::RefPtr<Candy> partner(b);
  a->runAction(then::afterMoveBy(
      kSlide, pb - pa, [a, partner, cellA, cellB] { onArrival(a, partner.get(), cellA, cellB); }));
  b->runAction(ox::MoveBy::create(kSlide, pa - pb));
  a->moveState = 1;
  b->moveState = 1;
  Flag::FLAG_TOUCH_SWAP_EN = false;
}

// --- arrival

void GameSwap::onArrival(Candy* a, Candy* b, Cube* cellA, Cube* cellB) {
  ox::RefPtr<Candy> ka(a), kb(b);
  for (Candy* p : {a, b}) {
    p->moveState = 2;
    p->isSwapped = true;
    p->resetswapped();
  }
  putAt(cellA, b);
  putAt(cellB, a);

  if (swap_king_common(a, b) || swap_king_special(a, b) || swap_bomb_hengshu(a, b) ||
      swap_hengshu(a, b) || swap_bombbomb_kingking(a, b)) {
    Flag::freshMoves();
    return;
  }

  Flag::Flag_En_Check_Crush = Flag::kCrushRequested;
  // Pieces at rest are in no line being crushed. A special that a line hit while it grew stays
  // marked as in that line; marked, its own group search would find nothing, and the swap the
  // possible-move search offers would be refused, never reshuffled, for good.
  a->isIncluded = b->isIncluded = false;
  const bool foundA = a->makeGroupCrush();
  const bool foundB = b->makeGroupCrush();
  if (!foundA && !foundB) {
    Flag::FLAG_SWAPCRSUH_OCCUR = Flag::kSwapRejected;
    return;
  }
  Flag::FLAG_SWAPCRSUH_OCCUR = Flag::kSwapAccepted;
  Flag::freshMoves();
  Candy* other = foundA ? b : a;
  Cube* cell = other->getCube();
  if (other->isFruit() && cell && cell->isFruitExit && !other->isBombing)
    other->runFruitAction(cell->getPosition());
}

// --- slide back

void GameSwap::SwapReverse(Candy* a, Candy* b) {
  if (!onBoard(a) || !onBoard(b)) {
    Flag::FLAG_TOUCH_SWAP_EN = true;
    return;
  }
  const ox::Vec2 pa = a->getPosition(), pb = b->getPosition();
  Cube* cellA = a->getCube();
  Cube* cellB = b->getCube();
  ox::RefPtr<Candy> partner(b);
  a->runAction(then::afterMoveBy(kSlide, pb - pa, [a, partner, cellA, cellB] {
    Candy* b = partner.get();
    putAt(cellA, b);
    putAt(cellB, a);
    Flag::FLAG_TOUCH_SWAP_EN = true;
  }));
  b->runAction(ox::MoveBy::create(kSlide, pa - pb));
  Flag::playSound(kSoundSlideBack);
}
