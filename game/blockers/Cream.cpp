// Creams: the five strengths, a hit wearing one off, and the flight of the last to the goal.
#include "game/blockers/Cream.h"

#include <algorithm>
#include <string>

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "game/blockers/BlockerBoom.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/goals/LabelTarget.h"
#include "game/board/Tools.h"
#include "game/shell/Flag.h"

// Carries a cream from placement to the goal. A make per strength fits the sprite and marks its
// cell as covered. A hit does not alter the node but replaces it with a new one of the next
// strength, so the cell's barrier slot has to be rewritten as well. After strength 5 the cell is
// emptied, and the cream either vanishes or flies to the goal panel, where the counters in Flag
// rise on landing.
std::vector<ox::RefPtr<Cream5>> Cream5::list_Cream5;
bool Cream5::isTarget_Cream = false;

// --- strengths

void Cream::setUpCream(ox::Node* layer, ox::Vec2 position, int strength) {
  layer_ = strength;
  const std::string n = std::to_string(strength);
  setUp(layer, position, "cream" + n + ".png", "b_cream" + n);
  // Without a cell at position the cream is still placed, but nothing is marked. The barrier slot
  // is not filled here; doCrush does that itself for the next strength.
  if (Cube* cell = getCell()) {
    cell->hasWhat = Cube::kCream;
    cell->isEmpty = false;
    cell->beCoveredByStatic = true;
  }
}

Cream1* Cream1::make(ox::Node* layer, ox::Vec2 position) {
  auto* c = ox::autoreleased(new Cream1());
  c->setUpCream(layer, position, 1);
  return c;
}

Cream2* Cream2::make(ox::Node* layer, ox::Vec2 position) {
  auto* c = ox::autoreleased(new Cream2());
  c->setUpCream(layer, position, 2);
  return c;
}

Cream3* Cream3::make(ox::Node* layer, ox::Vec2 position) {
  auto* c = ox::autoreleased(new Cream3());
  c->setUpCream(layer, position, 3);
  return c;
}

Cream4* Cream4::make(ox::Node* layer, ox::Vec2 position) {
  auto* c = ox::autoreleased(new Cream4());
  c->setUpCream(layer, position, 4);
  return c;
}

Cream5* Cream5::make(ox::Node* layer, ox::Vec2 position) {
  auto* c = ox::autoreleased(new Cream5());
  c->setUpCream(layer, position, 5);
  list_Cream5.emplace_back(c);
  return c;
}

Cream* makeCream(int strength, ox::Node* layer, ox::Vec2 position) {
  switch (strength) {
    case 1:
      return Cream1::make(layer, position);
    case 2:
      return Cream2::make(layer, position);
    case 3:
      return Cream3::make(layer, position);
    case 4:
      return Cream4::make(layer, position);
    case 5:
      return Cream5::make(layer, position);
    default:
      return nullptr;
  }
}

// --- hits

void Cream::doCrush() {
  // Leaving the parent and the list may drop the last references while this is still in use, so
  // keep holds the cream until the hit is over.
  ox::RefPtr<Cream> keep(this);
  const ox::Vec2 pos = getPosition();
  Cube* cell = getCell();
  BoomCream::boomAction(layer_, pos);
  ox::Node** slot = cell ? &GameScene::array_barrier[cell->column][cell->row] : nullptr;
  if (slot && *slot == this) *slot = nullptr;

  if (layer_ < 5) {
    removeFromParent();
    // A cream of strength 2 makes a Cream3 here, which marks the same cell as covered again; the
    // cell is never open between strengths.
    Cream* next = makeCream(layer_ + 1, GameScene::layerBarrier, pos);
    if (slot) *slot = next;
    return;
  }
  auto* last = static_cast<Cream5*>(this);
  // A cream in the air is not counted yet: at 9 of 10 with one flying, another last cream still
  // flies, and the count ends at 11, which isFinished accepts.
  if (Cream5::isTarget() && !Cream5::isFinished() && GameScene::layerAnimation_2) {
    removeFromParentAndCleanup(false);
    GameScene::layerAnimation_2->addChild(this);
    last->flyToTargetLabel(Flag::p_Target_cream);
  } else {
    removeFromParent();
  }
  std::erase_if(Cream5::list_Cream5,
                [this](const ox::RefPtr<Cream5>& c) { return c.get() == this; });
  if (!cell) return;
  cell->hasWhat = Cube::kNothing;
  cell->isEmpty = true;
  cell->beCoveredByStatic = false;
  GameScene::array_candy[cell->column][cell->row] = nullptr;
}

// --- goal

bool Cream5::isTarget() {
  return isTarget_Cream;
}

bool Cream5::isFinished() {
  return Flag::num_usr_cream >= Flag::num_target_cream;
}

// The flight counts among the goal flights in the air: a last move's decision waits for it.
void Cream5::flyToTargetLabel(ox::Vec2 point) {
  runAction(ox::ScaleTo::create(1.0f, 0.3f));
  // Raised before the flight starts and lowered only in the landing callback, so the two must stay
  // paired.
  ++LabelTarget::flightsInAir;
  runAction(ox::Sequence::create(Tools::getBezier(getPosition(), point, false, 1.0f),
                                 ox::CallFunc::create([this] {
                                   removeFromParent();
                                   ++Flag::num_usr_cream;
                                   Flag::flag_update_target = true;
                                   if (LabelTarget::flightsInAir > 0) --LabelTarget::flightsInAir;
                                 })));
}
