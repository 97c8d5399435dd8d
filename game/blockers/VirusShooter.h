// VirusShooter: takes a cell for itself, cannot be hit, and fires a new virus into a neighbouring
// piece at the end of every turn in which no virus spread or was destroyed.
#pragma once

#include "game/blockers/Blocker.h"

class VirusShooter : public Blocker {
 public:
  // Covers the cell and fills its barrier slot.
  static VirusShooter* make(ox::Node* layer, ox::Vec2 position);
  // The firing animation (played whether or not a virus comes out).
  void doJumpAction();
  // The shooter pass of the end of a turn: every shooter fires.
  static bool makeAllExtend();

 protected:
  VirusShooter() = default;
};
