// Jumping creatures: sit on a piece and, once a turn, jump onto a neighbouring piece, leaving the
// one they covered free to match. A small creature (Moveable2) is destroyed by any hit; a big one
// (Moveable1) is hurt only by a direct hit and splits into two small ones.
#pragma once

#include "game/blockers/Blocker.h"

class Moveable1 : public Blocker {
 public:
  // Covers the cell's piece and fills the cell's barrier slot.
  static Moveable1* make(ox::Node* layer, ox::Vec2 position);
  // Splits (unless jumping): a small creature stays in the cell, another lands on a neighbouring
  // piece.
  void doCrush() override;
  // The jump animation toward target; the creature is busy until it ends.
  void doJumpAction(ox::Vec2 target);

  bool isBusy = false;  // jumping

 protected:
  Moveable1() = default;
};

class Moveable2 : public Blocker {
 public:
  // How long a new small creature ignores hits, in seconds.
  static constexpr float kNewTime = 0.1f;

  static Moveable2* make(ox::Node* layer, ox::Vec2 position);
  // Destroyed (unless new or jumping): its piece comes back into play.
  void doCrush() override;
  void doJumpAction(ox::Vec2 target);
  // Ends the creature's first moments, in which it ignores hits.
  void resetMaking();

  bool isBusy = false;  // jumping
  bool isNew = true;    // made less than kNewTime ago

 protected:
  Moveable2() = default;
};
