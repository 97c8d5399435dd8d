// BoardText: the board of the running level as text, nine lines of nine tokens, top row first, in
// the notation of the hand-made first fills (BoardSetup): a colour digit 0-4 with a (row clearer),
// b (column clearer), c (bomb) or t (timer bomb), K a colour clearer, F0 and F1 the goal fruits,
// X a coil piece, '-' a cell without a piece and a blank for a hidden cell; each token is padded to
// three characters.
#pragma once

#include <string>

class BoardText {
 public:
  static std::string describe();
};
