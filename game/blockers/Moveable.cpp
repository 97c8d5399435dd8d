// Jumping creatures: making them, their hits and the big one's split, the jump animation, one
// cell's jump, and the creature pass of the end of a turn.
//
// Sections: creatures; hits; jump animation; jumping; creature pass.
#include "game/blockers/Moveable.h"

#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/media/TimelineNode.h"
#include "game/blockers/BlockerBoom.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/board/Tools.h"
#include "game/shell/Flag.h"
#include "game/blockers/MoveableJump.h"

namespace {
constexpr int kSoundJump = 16;
constexpr float kHiddenScale = 0.001f;
const int kAround[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};  // right, up, left, down

// Puts a creature over the cell's piece and in its barrier slot.
void coverCell(Blocker* b) {
  Cube* cell = b->getCell();
  if (!cell) return;
  cell->hasWhat = Cube::kMoveable;
  cell->beCoveredByStatic = true;
  cell->isEmpty = false;
  GameScene::array_barrier[cell->column][cell->row] = b;
}

// The creature has left the cell (jumped away or destroyed): its piece is back in play. A cell
// with no piece left under it takes the next falling piece.
void uncoverCell(Cube* cell, const ox::Node* creature) {
  if (GameScene::array_barrier[cell->column][cell->row] == creature)
    GameScene::array_barrier[cell->column][cell->row] = nullptr;
  cell->beCoveredByStatic = false;
  if (GameScene::array_candy[cell->column][cell->row]) {
    cell->hasWhat = Cube::kCandy;
    cell->isEmpty = false;
  } else {
    cell->hasWhat = Cube::kNothing;
    cell->isEmpty = true;
  }
}

// The uncovered piece matches at once when it stands in a line (after a creature is destroyed,
// only a plain piece is tried).
void tryGroup(Cube* cell, bool plainOnly) {
  Candy* p = GameScene::array_candy[cell->column][cell->row];
  if (!p || (plainOnly && p->spType != Candy::kNormal)) return;
  if (p->makeGroupCrush()) {
    Flag::requestCrushCheck();
  }
}

// The jump animation of both sizes: the creature hides while its animation leaps to target.
template <class C>
void jump(C* creature, const char* file, ox::Vec2 target) {
  creature->isBusy = true;
  creature->setScale(kHiddenScale);
  ox::RefPtr<C> self(creature);
  auto land = [self] {
    self->setScale(self->baseScale);
    self->isBusy = false;
  };
  if (!GameScene::layerAnimation) {
    land();
    return;
  }
  ox::TimelineNode* anim = ox::loadTimeline(file);
  anim->setPosition(creature->getPosition());
  anim->setScale(creature->baseScale);
  GameScene::layerAnimation->addChild(anim);
  anim->setLastFrameCallFunc([anim, land] {
    land();
    anim->removeFromParent();
  });
  anim->play(false);
  anim->runAction(ox::Sequence::create(ox::DelayTime::create(0.16f),
                                       ox::JumpTo::create(0.24f, target, Flag::Len / 2, 1)));
}
}  // namespace

// --- creatures

Moveable1* Moveable1::make(ox::Node* layer, ox::Vec2 position) {
  auto* m = ox::autoreleased(new Moveable1());
  m->setUp(layer, position, "moveable1.png", "b_moveable1");
  coverCell(m);
  return m;
}

Moveable2* Moveable2::make(ox::Node* layer, ox::Vec2 position) {
  auto* m = ox::autoreleased(new Moveable2());
  m->setUp(layer, position, "moveable2.png", "b_moveable2");
  coverCell(m);
  m->runAction(ox::Sequence::create(ox::DelayTime::create(kNewTime),
                                    ox::CallFunc::create([m] { m->resetMaking(); })));
  return m;
}

void Moveable2::resetMaking() {
  isNew = false;
}

// --- hits

void Moveable2::doCrush() {
  if (isNew || isBusy) return;
  ox::RefPtr<Moveable2> keep(this);
  Cube* cell = getCell();
  BoomMoveable::boomAction(2, getPosition());
  removeFromParent();
  if (!cell) return;
  uncoverCell(cell, this);
  tryGroup(cell, true);
}

void Moveable1::doCrush() {
  if (isBusy) return;
  ox::RefPtr<Moveable1> keep(this);
  Cube* cell = getCell();
  BoomMoveable::boomAction(1, getPosition());
  removeFromParent();
  if (!cell) return;
  if (GameScene::array_barrier[cell->column][cell->row] == this)
    GameScene::array_barrier[cell->column][cell->row] = nullptr;
  Moveable2::make(GameScene::layerBarrier, cell->getPosition());

  // The second small creature lands on a neighbouring piece that is at rest and not about to be
  // crushed (a creature never covers a cell whose piece is leaving), and never on a coil piece,
  // as a jump never does: a hit there would wear the coil away from under the creature.
  std::vector<Cube*> free;
  for (const auto& d : kAround) {
    Cube* n = GameScene::getCube(cell->column + d[0], cell->row + d[1]);
    if (!Cube::isExist(n) || n->hasWhat != Cube::kCandy || n->beCoveredByStatic_Not) continue;
    Candy* p = GameScene::array_candy[n->column][n->row];
    if (!p || p->isReadyCrush || p->isBombing || p->moveState == 1) continue;
    free.push_back(n);
  }
  if (free.empty()) return;
  Cube* other = free[size_t(Tools::getRandom(int(free.size())))];
  Moveable2::make(GameScene::layerBarrier, other->getPosition());
  for (int r = other->row - 1; r >= 0; --r)
    if (Cube* below = GameScene::getCube(other->column, r)) below->_isStraightCube = false;
  other->checkGoodDoorOut();
}

// --- jump animation

void Moveable1::doJumpAction(ox::Vec2 target) {
  jump(this, "monster1.csb", target);
}

void Moveable2::doJumpAction(ox::Vec2 target) {
  jump(this, "monster2.csb", target);
}

// --- jumping

bool Cube::setMoveableExtend() {
  if (hasWhat != kMoveable) return false;
  auto* creature = dynamic_cast<Blocker*>(GameScene::array_barrier[column][row]);
  if (!creature) return false;

  std::vector<Cube*> free;
  for (const auto& d : kAround) {
    Cube* n = GameScene::getCube(column + d[0], row + d[1]);
    if (Cube::isExist(n) && n->hasWhat == kCandy && !n->beCoveredByStatic_Not) free.push_back(n);
  }
  if (free.empty()) return false;
  Flag::playSound(kSoundJump);
  Cube* target = free[size_t(Tools::getRandom(int(free.size())))];

  if (auto* big = dynamic_cast<Moveable1*>(creature))
    big->doJumpAction(target->getPosition());
  else if (auto* small = dynamic_cast<Moveable2*>(creature))
    small->doJumpAction(target->getPosition());
  creature->setPosition(target->getPosition());

  uncoverCell(this, creature);
  target->beCoveredByStatic = true;
  target->hasWhat = kMoveable;
  target->isEmpty = false;
  GameScene::array_barrier[target->column][target->row] = creature;
  target->canJump = false;

  tryGroup(this, false);
  return true;
}

// --- creature pass

bool MoveableJump::makeAllExtend() {
  if (BoomMoveable::flag_crush_cat) return false;
  bool jumped = false;
  for (Cube* cell : GameScene::list_Cube)
    if (Cube::isExist(cell) && cell->hasWhat == Cube::kMoveable && cell->canJump &&
        cell->setMoveableExtend())
      jumped = true;
  return jumped;
}

bool MoveableJump::hasJumping() {
  for (auto& column : GameScene::array_barrier)
    for (ox::Node* b : column) {
      if (auto* big = dynamic_cast<Moveable1*>(b); big && big->isBusy) return true;
      if (auto* small = dynamic_cast<Moveable2*>(b); small && small->isBusy) return true;
    }
  return false;
}
