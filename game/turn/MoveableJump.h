// MoveableJump: the jump of a jumping creature from cell to cell. Falls wait while one is in the
// air; until creatures jump, none ever is.
#pragma once

class MoveableJump {
 public:
  // ===== statics =====
  static int jumpsInFlight;  // creatures in mid-jump
  // ===== end of statics =====

  static bool hasJumping() { return jumpsInFlight > 0; }
};
