// Ice: two layers frozen over a piece. While ice covers it the piece cannot be touched, swapped
// or matched; neighbouring crushes wear the ice down, and the freed piece may match at once.
#pragma once

#include "game/blockers/Blocker.h"

class Ice_Shang : public Blocker {
 public:
  // Covers the cell; the caller fills the barrier slot.
  static Ice_Shang* make(ox::Node* layer, ox::Vec2 position);
  // Leaves the lower layer.
  void doCrush() override;
  static void boomAction(ox::Vec2 position);

 protected:
  Ice_Shang() = default;
};

class Ice_Xia : public Blocker {
 public:
  static Ice_Xia* make(ox::Node* layer, ox::Vec2 position);
  // Melts: the piece is free, and matches at once when it stands in a line.
  void doCrush() override;
  static void boomAction(ox::Vec2 position);

 protected:
  Ice_Xia() = default;
};
