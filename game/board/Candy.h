// Candy: a piece on the board. For now only the landing and crush sound
// counter.
#pragma once

class Candy {
public:
  // ===== statics =====
  // Ticks of the scene's 0.001 s timer since the common crush sound last
  // played.
  static int count_sound;
  // ===== end of statics =====
};
