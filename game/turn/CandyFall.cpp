// Candy moves of gravity and refill: the straight fall, the diagonal slide, the drop-in from above
// the board and the portal passage, and the landing step that ends each of them.
//
// Sections: timing; starting a move; landing.
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/shell/Flag.h"
#include "game/turn/Fall.h"
#include "game/board/ThenCall.h"

namespace {

// --- timing

// One cell takes t0_one; longer falls take 0.08 s per cell of distance.
float fallDuration(float distance, int cells) {
  if (cells == 1 || Flag::Len <= 0) return Fall::t0_one;
  return distance * Fall::kSecondsPerCell / Flag::Len;
}

int cellsOf(float dy) {
  return Flag::Len > 0 ? int(std::lround(std::fabs(dy) / Flag::Len)) : 1;
}

// The piece leaves its cell for a fall or a slide.
void leaveCell(Candy* piece, Cube* source) {
  if (!source) return;
  source->hasWhat = Cube::kNothing;
  source->isEmpty = true;
  source->beCoveredByStatic_Not = false;
  if (GameScene::array_candy[source->column][source->row] == piece)
    GameScene::array_candy[source->column][source->row] = nullptr;
}

// A piece that starts moving again while its landing bounce plays drops the bounce, which would
// otherwise mark it at rest in mid-fall. A special still growing loses its growth with it: it is
// grown at once, or it would stay new for good, never fire, and hold the move bonus for ever.
// A piece the move bonus turned into a special grows the same way: stopped, it stayed small, and
// the bonus, which fires its specials once every one has grown, waited for it for ever.
void stopBounce(Candy* piece) {
  if (!piece->isSpringing) return;
  piece->stopAllActions();
  piece->isSpringing = false;
  piece->isSwapped = false;
  piece->setScale(piece->baseScale);
  if (piece->isNewSpecial) {
    piece->isNewSpecial = false;
    Flag::flag_sp_making = false;
  }
}

}  // namespace

// --- starting a move

void Candy::moveByForStraight(Cube* target) {
  if (!target) return;
  stopBounce(this);
  Cube* source = getCube();
  const ox::Vec2 to = target->getPosition();
  const float d = (to - getPosition()).length();
  const float t = fallDuration(d, cellsOf(to.y - getPositionY()));
  moveState = 1;
  target->isEmpty = false;
  leaveCell(this, source);
  if (source) source->setStraightOnly();
  runAction(then::afterMoveTo(t, to, [this] { CallBack_Straight(); }));
}

void Candy::moveByForDiagonal(Cube* target) {
  if (!target) return;
  stopBounce(this);
  Cube* source = getCube();
  const ox::Vec2 to = target->getPosition();
  moveState = 1;
  target->isEmpty = false;
  leaveCell(this, source);
  Flag::Flag_En_Check_Fall = Flag::kFallRunning;
  Flag::FLAG_TOUCH_SWAP_EN = false;
  runAction(then::afterMoveTo(Fall::t0_one, to, [this] { CallBack_Diagonal(); }));
}

void Candy::moveByForTop(Cube* target) {
  if (!target) return;
  const ox::Vec2 to = target->getPosition();
  const float d = (to - getPosition()).length();
  const int n = cellsOf(to.y - getPositionY());
  const float t = fallDuration(d, n);
  fallTimePerCell = t / float(n > 0 ? n : 1);
  moveState = 1;
  target->isEmpty = false;
  runAction(then::afterMoveTo(t, to, [this] { CallBack_Top(); }));
}

void Candy::moveByForTrans(Cube* exitCell) {
  Cube* entry = getCube();
  if (!entry || !exitCell) return;
  stopBounce(this);
  moveState = 1;
  entry->hasWhat = Cube::kNothing;
  entry->isEmpty = true;
  entry->beCoveredByStatic_Not = false;
  exitCell->isEmpty = false;
  exitCell->is_good_doorout = false;
  if (GameScene::array_candy[entry->column][entry->row] == this)
    GameScene::array_candy[entry->column][entry->row] = nullptr;
  hideAtPortal = true;
  watchReveal();
  portalFrom = entry;
  portalTo = exitCell;
  runAction(then::afterMoveBy(Fall::kPortalLeg, ox::Vec2(0, -Flag::Len),
                              [this] { CallBack_Trans_In(); }));
}

void Candy::CallBack_Trans_In() {
  hideAtPortal = false;
  Cube* exitCell = portalTo;
  if (!exitCell) return;
  setPosition(exitCell->getPosition() + ox::Vec2(0, Flag::Len));
  runAction(then::afterMoveTo(Fall::kPortalLeg, exitCell->getPosition(),
                              [this] { CallBack_Trans_Out(); }));
}

// --- landing

namespace {
enum class Arrival { Straight, Diagonal, Top, Portal };

void land(Candy* piece, Arrival how) {
  Cube* cell = piece->getCube();
  if (!cell) return;
  cell->hasWhat = Cube::kCandy;
  // A coil piece marks the cell it lands on, whichever way it came (through a portal too).
  if (piece->isWenxiang) cell->beCoveredByStatic_Not = true;
  piece->moveState = 2;
  GameScene::array_candy[cell->column][cell->row] = piece;
  cell->beForStraightOnly = false;
  if (how == Arrival::Top) {
    piece->setVisible(true);
    piece->isAboveBoard = false;
  } else if (how == Arrival::Portal) {
    piece->setVisible(true);
    piece->portalFrom = piece->portalTo = nullptr;
  }

  if (piece->isFruit() && cell->isFruitExit) {
    piece->runFruitAction(cell->getPosition());
    return;
  }
  if (Fall::One_StrFall(piece) || Fall::One_diagFall(piece)) return;
  if (piece->makeGroupCrush()) return;

  piece->setPosition(cell->getPosition());
  if (how == Arrival::Top) piece->isFromTop = false;
  piece->doSringAction();
  if (cell->isDoorIn && how != Arrival::Portal) cell->checkGoodDoorOut();
}
}  // namespace

void Candy::CallBack_Straight() {
  land(this, Arrival::Straight);
}
void Candy::CallBack_Diagonal() {
  land(this, Arrival::Diagonal);
}
void Candy::CallBack_Top() {
  land(this, Arrival::Top);
}
void Candy::CallBack_Trans_Out() {
  land(this, Arrival::Portal);
}
