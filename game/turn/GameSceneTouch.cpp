// GameScene touches: the tap that skips bonus time, picking a piece, the half-cell drag that
// chooses its neighbour, the blocked nudge across a wall, the swap request, the back key, and the
// slow exchange of the reshuffle.
//
// Sections: touch began; touch moved; touch ended; directions and walls; back key; reshuffle
// exchange.
#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/input/Touch.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/board/Tools.h"
#include "game/shell/Flag.h"
#include "game/turn/GameSwap.h"
#include "game/turn/Match.h"
#include "game/turn/MoveBonus.h"

namespace {
constexpr int kSoundPick = 31;
constexpr int kSoundBlocked = 8;
constexpr float kPressScale = 0.9f;
constexpr float kReshuffleSlide = 0.75f;
}  // namespace

// --- touch began

bool GameScene::onTouchBegan(ox::Touch* touch, ox::Event*) {
  // Bonus time: a tap plays the rest of it out at once, with the same blasts, score and stars.
  if (MoveBonus::flag_movebonus && (STATE_OF_GAME == 1 || pendingEnd == Flag::kEndWinPending)) {
    MoveBonus::skip();
    return true;
  }
  if (STATE_OF_GAME != 1) return false;
  Match::stopMatch();
  touchBeganPos = touch->getLocation();
  Cube* cell = getCube(touchBeganPos);
  Candy* piece = cell ? cell->getCandy() : nullptr;
  if (!Flag::FLAG_TOUCH_SWAP_EN) {
    if (magicType != 0 && !isMagicRunning)
      runMagicAction_Do(magicType, layerAnimation_2, touchBeganPos);
    return false;
  }
  if (piece) {
    if (piece->isLocked) return false;
    if (touchState == 0) {
      Flag::playSound(kSoundPick);
      candyStart = piece;
      piece->setScale(kPressScale * piece->baseScale);
      Flag::flag_touch_start = true;
      touchState = 1;
    }
  }
  return true;
}

// --- touch moved

void GameScene::onTouchMoved(ox::Touch* touch, ox::Event*) {
  touchMovedPos = touch->getLocation();
  if (!Flag::FLAG_TOUCH_SWAP_EN) return;
  if (touchState != 1 || touchMovedPos.distance(touchBeganPos) < Flag::Len / 2) return;
  touchState = 2;  // one swap attempt per touch
  if (!candyStart || !Tools::hasElement(list_Candy, candyStart)) {
    candyStart = nullptr;
    return;
  }
  Cube* startCell = candyStart->getCube();
  Cube* endCell = getEndCube(startCell, getDirection(touchMovedPos - touchBeganPos));
  candyStart->touchScaleAction();
  if (!Cube::isExist(endCell) || !startCell) return;
  if (startCell->hasStick(endCell)) {
    candyEnd = endCell->getCandy();
    candyStart->doStickAction(endCell);
    if (candyEnd) candyEnd->doStickAction(startCell);
    Flag::playSound(kSoundBlocked);
    return;
  }
  candyEnd = endCell->getCandy();
  if (!candyEnd) return;
  if (candyEnd->isLocked) {
    candyEnd = nullptr;
    return;
  }
  GameSwap::flag_swap = true;
}

// --- touch ended

void GameScene::onTouchEnded(ox::Touch*, ox::Event*) {
  if (touchState == 1 && candyStart && Tools::hasElement(list_Candy, candyStart))
    candyStart->touchScaleAction();
  touchState = 0;
}

// --- directions and walls

int GameScene::getDirection(ox::Vec2 d) {
  if (d.y > 0 && d.y > std::fabs(d.x)) return 1;
  if (d.y < 0 && std::fabs(d.x) < -d.y) return 3;
  return d.x < 0 ? 2 : 0;
}

Cube* GameScene::getEndCube(const Cube* cell, int direction) {
  if (!cell) return nullptr;
  static const int kStep[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  if (direction < 0 || direction > 3) return nullptr;
  return getCube(cell->column + kStep[direction][0], cell->row + kStep[direction][1]);
}

bool GameScene::hasStick(const Cube* a, const Cube* b) {
  return a && b && a->hasStick(b);
}

// --- reshuffle exchange

namespace {
// The end of one piece's part of a reshuffle exchange: it lands and looks for a group.
void afterExchange(Candy* p) {
  p->moveState = 2;
  Flag::requestCrushCheck();
  bool found = Candy::isNormal(p) && p->makeGroupCrush();
  Cube* cell = p->getCube();
  if (!found && p->isFruit() && cell && cell->isFruitExit) p->runFruitAction(cell->getPosition());
}
}  // namespace

void GameScene::swapTwoCandy(Candy* a, Candy* b) {
  if (!a || !b) return;
  Cube* cellA = a->getCube();
  Cube* cellB = b->getCube();
  if (!cellA || !cellB) return;
  array_candy[cellA->column][cellA->row] = nullptr;
  array_candy[cellB->column][cellB->row] = nullptr;
  const ox::Vec2 d = cellB->getPosition() - cellA->getPosition();
  a->moveState = 1;
  b->moveState = 1;
  // Each piece takes its new cell when its own slide ends: the other may already have been
  // crushed by then (its end came first and made a group), and the board table must not get it
  // back.
  a->runAction(
      ox::Sequence::create(ox::MoveBy::create(kReshuffleSlide, d), ox::CallFunc::create([a, cellB] {
                             array_candy[cellB->column][cellB->row] = a;
                             afterExchange(a);
                           })));
  b->runAction(ox::Sequence::create(ox::MoveBy::create(kReshuffleSlide, -d),
                                    ox::CallFunc::create([b, cellA] {
                                      array_candy[cellA->column][cellA->row] = b;
                                      afterExchange(b);
                                    })));
}

// --- swap controller

void GameScene::makeSwapController() {
  GameSwap::make();
}
