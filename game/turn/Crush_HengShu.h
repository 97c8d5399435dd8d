// Crush_HengShu: the sweep of a row or column clearer. Until the sweep itself is built a clearer
// that is crushed simply leaves the board, and its effect ends at once.
#pragma once

#include "engine/media/Sprite.h"

class Candy;

class Crush_HengShu : public ox::Sprite {
 public:
  // Starts the sweep of a crushed line clearer on the layer; ends the special's blast flag.
  static Crush_HengShu* make(ox::Node* layer, Candy* piece);
};
