// BoardSetup: a hand-made first fill for a level (the simulator's --board file and the tests'
// fixtures): nine lines of nine tokens, top row first, that replace the pieces the level's own
// fill put on the board. Blockers stay as the level file places them.
//
// A token is a colour digit 0-4, optionally followed by a (row clearer), b (column clearer),
// c (bomb) or t (timer bomb); K is a colour clearer; F0 and F1 are the goal fruits; '.' keeps the
// piece of the level's own fill. Blank lines and lines starting with '#' are skipped.
#pragma once

#include <array>
#include <cstddef>
#include <string>

struct BoardToken {
  bool keep = true;
  int color = 0;
  int spType = 0;
};

using BoardLayout = std::array<BoardToken, 81>;

class BoardSetup {
 public:
  // Countdown a timer bomb of a layout starts from.
  static constexpr int kTimerCount = 5;
  // The largest board file read: nine lines of nine tokens need a few hundred bytes.
  static constexpr size_t kMaxFileBytes = size_t(1) << 20;

  // Reads a layout; false with "FILE:LINE: what is wrong" in error.
  static bool parse(const std::string& text, const std::string& file, BoardLayout& out,
                    std::string& error);
  // Puts the layout's pieces on the board of the running level: each token replaces the piece
  // on its cell (a locked piece keeps its lock); cells without a piece slot (hidden, covered by a
  // blocker, holding a coil piece) are left alone.
  static void apply(const BoardLayout& layout);
  // The board as it stands, in the same notation ('-' for a cell without a piece, 'X' for a
  // coil piece); for test messages and transcripts.
  static std::string describe();
};
