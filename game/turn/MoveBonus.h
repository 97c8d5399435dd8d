// MoveBonus: the end-of-level move bonus. For now only its running flags.
#pragma once

class MoveBonus {
 public:
  // ===== statics =====
  static bool flag_movebonus;      // the move bonus is running
  static bool is_movebonus_doing;  // a move-bonus step is in progress
  // ===== end of statics =====
};
