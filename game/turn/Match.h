// Match: the possible-move search over the whole board, and the hint that shows the first pair.
#pragma once

class Match {
 public:
  // ===== statics =====
  static bool flag_match;  // a hint is showing
  // ===== end of statics =====

  // Some cell of the board has a piece and a partner to swap with (top-left first).
  static bool hasMatch();
  // Wiggles the first such pair and marks the hint as shown; false when there is none.
  static bool makeMatch();
  // Takes the hint away: the idle count starts again and every wiggling piece is put back straight
  // on its cell.
  static void stopMatch();
};
