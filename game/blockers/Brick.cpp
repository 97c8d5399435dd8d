// Bricks: the two brick layers, their hits, and the flight of a cleared brick to the goal panel.
#include "game/blockers/Brick.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "game/blockers/BlockerBoom.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/goals/LabelTarget.h"
#include "game/board/Tools.h"
#include "game/shell/Flag.h"

// Wears a brick down in two hits. Brick1::doCrush puts a Brick2 in its own place in array_bottom;
// Brick2::doCrush then frees that slot and either flies the sprite to the goal panel or drops it.
// The goal count rises when a flight lands, so a brick cleared while no goal is open adds nothing.
std::vector<ox::RefPtr<Brick2>> Brick2::list_brick2;
bool Brick2::isTarget_Brick = false;

namespace {
// Empties the bottom slot of the cell at (column, row) when it still holds b.
void leaveBottomSlot(const ox::Node* b, const Cube* cell) {
  if (!cell) return;
  // The slot is emptied only if it still holds this brick, so a successor already placed there is
  // kept.
  if (GameScene::array_bottom[cell->column][cell->row] == b)
    GameScene::array_bottom[cell->column][cell->row] = nullptr;
}
}  // namespace

// --- two layers

Brick1* Brick1::make(ox::Node* layer, ox::Vec2 position) {
  auto* b = ox::autoreleased(new Brick1());
  b->setUp(layer, position, "brick1.png", "b_brick1");
  if (Cube* cell = b->getCell()) cell->hasBrick = true;
  return b;
}

void Brick1::doCrush() {
  // Removal can drop the last other reference, yet this is still compared with the slot
  // afterwards.
  ox::RefPtr<Brick1> keep(this);
  const ox::Vec2 pos = getPosition();
  Cube* cell = getCell();
  BoomBrick::boomAction(1, pos);
  removeFromParent();
  leaveBottomSlot(this, cell);
  Brick2* next = Brick2::make(GameScene::layerBottom, pos);
  // make marks the cell but does not fill the slot, so the successor is stored here. hasBrick
  // stays true between the two layers.
  if (cell) GameScene::array_bottom[cell->column][cell->row] = next;
}

// --- one layer

Brick2* Brick2::make(ox::Node* layer, ox::Vec2 position) {
  auto* b = ox::autoreleased(new Brick2());
  b->setUp(layer, position, "brick2.png", "b_brick2");
  if (Cube* cell = b->getCell()) cell->hasBrick = true;
  list_brick2.emplace_back(b);
  return b;
}

void Brick2::doCrush() {
  ox::RefPtr<Brick2> keep(this);
  const ox::Vec2 pos = getPosition();
  Cube* cell = getCell();
  BoomBrick::boomAction(2, pos);
  if (isTarget() && !isFinished() && GameScene::layerAnimation_2) {
    // The brick changes parent rather than leaving the scene, so it is detached without cleanup
    // and added to the upper animation layer.
    removeFromParentAndCleanup(false);
    GameScene::layerAnimation_2->addChild(this);
    flyToTargetLabel(Flag::p_Target_brick);
  } else {
    removeFromParent();
  }
  // From here keep holds the brick until the method returns; after that a flying brick lives
  // through its new parent.
  std::erase_if(list_brick2, [this](const ox::RefPtr<Brick2>& b) { return b.get() == this; });
  if (cell) cell->hasBrick = false;
  leaveBottomSlot(this, cell);
}

bool Brick2::isTarget() {
  return isTarget_Brick;
}

bool Brick2::isFinished() {
  // Bricks still in flight are not in the count, so the goal stays open until enough have landed.
  // A target of 0 is finished from the start.
  return Flag::num_usr_brick >= Flag::num_target_brick;
}

// The flight counts among the goal flights in the air: a last move's decision waits for it.
void Brick2::flyToTargetLabel(ox::Vec2 point) {
  runAction(ox::ScaleTo::create(1.0f, 0.3f));
  ++LabelTarget::flightsInAir;
  runAction(ox::Sequence::create(Tools::getBezier(getPosition(), point, false, 1.0f),
                                 ox::CallFunc::create([this] {
                                   removeFromParent();
                                   ++Flag::num_usr_brick;
                                   Flag::flag_update_target = true;
                                   if (LabelTarget::flightsInAir > 0) --LabelTarget::flightsInAir;
                                 })));
}
