// Crush_KingSpecial: a colour clearer swapped with a line or bomb special. Only its phase is
// known until the effect itself is built.
#pragma once

class Crush_KingSpecial {
 public:
  // ===== statics =====
  // 0 pulling, 1 shooting, 2 crushing (falls wait), 3 done.
  static int flag_start_crush;
  // ===== end of statics =====
};
