// Crush_Bomb: the blast of a bomb. Until the blast itself is built a bomb that is crushed simply
// leaves the board, and its effect ends at once.
#pragma once

#include "engine/media/Sprite.h"

class Candy;

class Crush_Bomb : public ox::Sprite {
 public:
  // Starts the blast of a crushed bomb on the layer; ends the special's blast flag.
  static Crush_Bomb* make(ox::Node* layer, Candy* piece);
};
