// Locks: the single and the double lock, their hits and break effects, and the cell's lock break.
#include "game/blockers/Lock.h"

#include "game/blockers/BlockerBoom.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"

namespace {
constexpr int kSoundLock = 15;

// Locks the piece of the cell under a lock: the piece stays in its slot and the cell holds a lock.
Candy* lockCell(Cube* cell) {
  if (!cell) return nullptr;
  Candy* p = GameScene::array_candy[cell->column][cell->row];
  if (p) p->isLocked = true;
  cell->hasWhat = Cube::kLock;
  cell->isEmpty = false;
  return p;
}

template <class L>
L* lockAt(ox::Vec2 position, const char* name) {
  ox::Node* b = GameScene::getBarrier(position);
  if (!b || b->getName() != name) return nullptr;
  return dynamic_cast<L*>(b);
}

void leaveBarrierSlot(const ox::Node* b, const Cube* cell) {
  if (cell && GameScene::array_barrier[cell->column][cell->row] == b)
    GameScene::array_barrier[cell->column][cell->row] = nullptr;
}
}  // namespace

// --- single lock

Lock* Lock::make(ox::Node* layer, ox::Vec2 position) {
  auto* l = ox::autoreleased(new Lock());
  l->setUp(layer, position, "lock.png", "b_lock");
  l->candy = lockCell(l->getCell());
  return l;
}

Lock* Lock::get(ox::Vec2 position) {
  return lockAt<Lock>(position, "b_lock");
}

void Lock::doCrush() {
  ox::RefPtr<Lock> keep(this);
  const ox::Vec2 pos = getPosition();
  Cube* cell = getCell();
  boomAction(pos);
  removeFromParent();
  leaveBarrierSlot(this, cell);
  // The piece now in the cell is the one to free (a board rebuild may have replaced the one
  // this lock was made over).
  Candy* now = cell ? GameScene::array_candy[cell->column][cell->row] : nullptr;
  for (Candy* p : {candy.get(), now}) {
    if (!p) continue;
    p->isLocked = false;
    p->isReadyCrush = false;
  }
  if (cell) {
    cell->hasWhat = now ? Cube::kCandy : Cube::kNothing;
    if (!now) cell->isEmpty = true;
  }
  candy.reset();
}

void Lock::boomAction(ox::Vec2 position) {
  playBlockerBoom(kSoundLock, position, 2, 0.75f, "csb_effect1/tietu/piece_lock.png");
}

// --- double lock

LockX* LockX::make(ox::Node* layer, ox::Vec2 position) {
  auto* l = ox::autoreleased(new LockX());
  l->setUp(layer, position, "lockX.png", "b_lockX");
  l->candy = lockCell(l->getCell());
  return l;
}

LockX* LockX::get(ox::Vec2 position) {
  return lockAt<LockX>(position, "b_lockX");
}

void LockX::doCrush() {
  ox::RefPtr<LockX> keep(this);
  const ox::Vec2 pos = getPosition();
  Cube* cell = getCell();
  boomAction(pos);
  removeFromParent();
  leaveBarrierSlot(this, cell);
  candy.reset();
  Lock* next = Lock::make(GameScene::layerBarrier, pos);
  if (cell) GameScene::array_barrier[cell->column][cell->row] = next;
}

void LockX::boomAction(ox::Vec2 position) {
  playBlockerBoom(kSoundLock, position, 2, 0.75f, "csb_effect1/tietu/piece_lockX.png");
}

// --- the cell's lock

void Cube::breakLock() {
  const ox::Vec2 pos = getPosition();
  if (LockX* x = LockX::get(pos)) {
    x->doCrush();
  } else if (Lock* l = Lock::get(pos)) {
    l->doCrush();
  } else if (Candy* p = GameScene::array_candy[column][row]) {
    // A piece marked locked with no lock over it: nothing holds it any more.
    p->isLocked = false;
    if (hasWhat == kLock) hasWhat = kCandy;
  }
}
