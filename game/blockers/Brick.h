// Bricks: tiles under the pieces in the bottom slot. A two-layer brick (Brick1) turns into a
// one-layer brick (Brick2) when the piece above it is crushed; the next crush clears it, and a
// cleared brick flies to the brick goal while that goal is open.
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "game/blockers/Blocker.h"

class Brick1 : public Blocker {
 public:
  // Places a two-layer brick and marks the cell as bricked; the caller fills the bottom slot.
  static Brick1* make(ox::Node* layer, ox::Vec2 position);
  // Leaves a Brick2 in its place.
  void doCrush() override;

 protected:
  Brick1() = default;
};

class Brick2 : public Blocker {
 public:
  // Every Brick2 of the level, held so that a brick keeps living while it flies to the goal.
  static std::vector<ox::RefPtr<Brick2>> list_brick2;
  // The brick goal is shown on the goal panel.
  static bool isTarget_Brick;

  static Brick2* make(ox::Node* layer, ox::Vec2 position);
  // Clears the brick: it flies to the goal or is removed, and the cell loses its brick.
  void doCrush() override;

  static bool isTarget();
  static bool isFinished();
  // Flies into the goal panel and counts one brick on arrival.
  void flyToTargetLabel(ox::Vec2 point);

 protected:
  Brick2() = default;
};
