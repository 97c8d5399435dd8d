// BlockerStandIn: a plain blocker sprite that takes a cell the way the level's blocker would
// (frame, node name, slot, cell marks), standing in until the blocker classes themselves exist.
#pragma once

#include "engine/media/Sprite.h"

class Cube;

class BlockerStandIn : public ox::Sprite {
 public:
  // What one blocker code of the level file places.
  struct Kind {
    const char* frame;  // sheet frame
    const char* name;   // node name the hit dispatch goes by
    bool bottom;        // bottom slot (bricks) rather than the barrier slot
    int hasWhat;        // the cell's content kind afterwards (-1 keeps it)
    bool covers;        // sets the barrier flag
    bool takesPiece;    // the cell's piece leaves the board
    bool locks;         // the cell's piece is locked under it
  };
  // Codes 0-14 (15 and 16 are coil pieces, which are pieces); null for any other code.
  static const Kind* kind(int code);

  // Makes the blocker of a code on the layer at the cell's position and marks the cell. The
  // caller fills the slot and takes the piece away when the kind says so.
  static BlockerStandIn* make(int code, ox::Node* layer, Cube* cell);

  int code = -1;
  float baseScale = 1;

 protected:
  BlockerStandIn() = default;
};
