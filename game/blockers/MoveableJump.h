// MoveableJump: the jumps of the jumping creatures from cell to cell. Falls wait while one is in
// the air.
#pragma once

class MoveableJump {
 public:
  // ===== Blockers (game/blockers) =====
  // The creature pass of the end of a turn: every creature that may jumps once; true when any
  // did.
  static bool makeAllExtend();
  // Some creature is in mid-jump.
  static bool hasJumping();
  // ===== end of blockers =====
};
