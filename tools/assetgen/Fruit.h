// The fruit pieces: five colours with five silhouettes, their specials, goal fruits and coils.
#pragma once

#include "Canvas.h"

namespace assetgen {

constexpr int kPieceSize = 120;

// Piece colours 0 red apple, 1 yellow lemon, 2 blue berries, 3 green pear, 4 purple grapes.
const char* colourName(int colour);
// The main tone of a colour (effects and fonts use it).
Rgba colourTone(int colour);

// Kind suffix "" normal, "a" row clearer, "b" column clearer, "c" bomb, "t" timer bomb.
Image pieceImage(int colour, const std::string& suffix, int size = kPieceSize);
Image colourClearerImage(int size = kPieceSize);
Image goalFruitImage(int which, int size = kPieceSize);
Image coilImage(bool doubled, int size = kPieceSize);

}  // namespace assetgen
