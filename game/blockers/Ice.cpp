// Ice: the upper and the lower layer, their hits and break effects.
#include "game/blockers/Ice.h"

#include "game/blockers/BlockerBoom.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/shell/Flag.h"

namespace {
constexpr int kSoundIceUpper = 4;
constexpr int kSoundIceLower = 42;

// Shared by both layers, so when the lower ice replaces the upper the cell is marked covered again
// without a gap.
void coverCell(Cube* cell) {
  if (!cell) return;
  cell->hasWhat = Cube::kIce;
  cell->isEmpty = false;
  cell->beCoveredByStatic = true;
}

void leaveBarrierSlot(const ox::Node* b, const Cube* cell) {
  // Compares before clearing, so ice that no longer owns the slot cannot empty it for another
  // blocker.
  if (cell && GameScene::array_barrier[cell->column][cell->row] == b)
    GameScene::array_barrier[cell->column][cell->row] = nullptr;
}
}  // namespace

// --- upper layer

Ice_Shang* Ice_Shang::make(ox::Node* layer, ox::Vec2 position) {
  auto* i = ox::autoreleased(new Ice_Shang());
  i->setUp(layer, position, "ice_shang.png", "b_ice_shang");
  coverCell(i->getCell());
  return i;
}

void Ice_Shang::doCrush() {
  // Keeps the ice alive past removeFromParent, because its address is still needed to check the
  // slot.
  ox::RefPtr<Ice_Shang> keep(this);
  const ox::Vec2 pos = getPosition();
  Cube* cell = getCell();
  boomAction(pos);
  removeFromParent();
  leaveBarrierSlot(this, cell);
  Ice_Xia* next = Ice_Xia::make(GameScene::layerBarrier, pos);
  // Ice_Xia::make covers the cell but leaves the slot to its caller. The piece under the ice is
  // not touched by this first hit.
  if (cell) GameScene::array_barrier[cell->column][cell->row] = next;
}

void Ice_Shang::boomAction(ox::Vec2 position) {
  playBlockerBoom(kSoundIceUpper, position, 2, 0.75f, "csb_effect1/tietu/piece_iceshang.png");
}

// --- lower layer

Ice_Xia* Ice_Xia::make(ox::Node* layer, ox::Vec2 position) {
  auto* i = ox::autoreleased(new Ice_Xia());
  i->setUp(layer, position, "ice_xia.png", "b_ice_xia");
  coverCell(i->getCell());
  return i;
}

void Ice_Xia::doCrush() {
  ox::RefPtr<Ice_Xia> keep(this);
  const ox::Vec2 pos = getPosition();
  Cube* cell = getCell();
  boomAction(pos);
  removeFromParent();
  leaveBarrierSlot(this, cell);
  if (!cell) return;
  // The cover comes off before the freed piece is tested for a group below.
  cell->beCoveredByStatic = false;
  // Ice never takes the piece out of array_candy, so whatever was frozen is still found here.
  Candy* freed = GameScene::array_candy[cell->column][cell->row];
  if (!freed) {
    // Nothing was frozen here: the cell takes the next falling piece.
    cell->hasWhat = Cube::kNothing;
    cell->isEmpty = true;
    return;
  }
  // The cell was marked kIce while covered; it must read as a piece again before the group test.
  cell->hasWhat = Cube::kCandy;
  // A freed piece may complete a group where it stands, without any move, so a crush check is
  // requested only when the test succeeds.
  if (freed->makeGroupCrush()) {
    Flag::requestCrushCheck();
  }
}

void Ice_Xia::boomAction(ox::Vec2 position) {
  playBlockerBoom(kSoundIceLower, position, 2, 0.75f, "csb_effect1/tietu/piece_icexia.png");
}
