// Crush_King: a colour clearer fired against one colour. Until its beams are built the clearer
// vanishes at once, counts for the colour-special goal and asks for a crush check.
#pragma once

#include "engine/media/Sprite.h"

class Candy;

class Crush_King : public ox::Sprite {
 public:
  static Crush_King* make(ox::Node* layer, Candy* clearer, Candy* colourPiece);
};
