// Virus: takes a cell for itself and, once a turn, spreads into a neighbouring piece. It cannot be
// hit while it is still growing; a turn in which a virus was destroyed spreads no virus.
#pragma once

#include "game/blockers/Blocker.h"

class Virus : public Blocker {
 public:
  // A virus was destroyed during the current turn.
  static bool FLAG_VIRUS_CRUSH;

  // Covers the cell and fills its barrier slot.
  static Virus* make(ox::Node* layer, ox::Vec2 position);
  // Destroyed (unless growing): the cell becomes empty for the refill.
  void doCrush() override;
  // The growth animation at position; the virus is busy until it ends.
  void doJumpActionX(ox::Vec2 position);
  static void boomAction(ox::Vec2 position);
  // The virus pass of the end of a turn: the first virus in cell order that can spread does.
  static bool makeAllExtend();

  bool isBusy = false;  // growing

 protected:
  Virus() = default;
};
