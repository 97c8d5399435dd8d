// BoardView: a still picture of the board as the bot sees it between turns (what stands on each
// cell, the walls, the open goals), the swaps the game would accept, and a static weighing of
// what each swap does for the goals. Nothing here changes the game.
#pragma once

#include <cstdint>
#include <vector>

namespace bot {

// One cell as the bot reads it; column 0 at the left, row 0 at the bottom, as the game's tables.
struct CellView {
  bool exists = false;
  bool reachable = false;  // a piece the finger can take and a line can hold (not under ice etc.)
  bool coil = false;       // a coil piece stands here (never joins a line)
  bool locked = false;
  bool moving = false;
  bool included = false;  // counted in a group already: the piece starts no group search
  int what = 0;       // the cell's content kind (0 nothing, 1 piece, 2 cream, 3 lock, 4 ice, ...)
  int sp = -1;        // the piece's kind, -1 for none
  int colour = -100;  // the piece's colour
  int timer = 0;      // moves left on a timer bomb
  int brick = 0;      // layers of brick under the cell (0, 1 or 2)
  int blocker = 0;    // what covers the cell: 0 none, else one of BlockerKind
  int layers = 0;     // a cream's layers
  bool fruitExit = false;
  bool wallRight = false, wallUp = false;  // a wall toward the right / upper neighbour
};

enum BlockerKind { kNoBlocker = 0, kLockB, kIceB, kCreamB, kVirusB, kShooterB, kCreatureB };

// The open goals: how many of each the level still asks for.
struct OpenGoals {
  int colour[4] = {0, 0, 0, 0};  // red, yellow, blue, green
  int bricks = 0, creams = 0, fruits = 0, kings = 0, score = 0;
};

// What the weighing counts, and how much. The defaults are the greedy player's; the player models
// of Player.h change a few (a new player cares less for goals, a regular builds combinations).
struct Weights {
  double piece = 1.0;       // any crushed piece
  double goalColour = 3.0;  // more for a piece of a colour the level still asks for
  double brickGoal = 4.0;   // a brick hit while bricks are a goal
  double creamGoal = 4.0;   // a cream hit while creams are a goal
  double inTheWay = 1.5;    // a blocker beside a crushed piece that is no goal
  double lock = 1.5;        // a lock broken
  double madeLine = 6.0, madeBomb = 9.0, madeKing = 14.0;  // a special made
  double kingGoal = 12.0;      // more for a colour clearer while they are a goal
  double fruitStep = 5.0;      // a goal fruit one cell lower
  double fruitExit = 40.0;     // a goal fruit leaves the board
  double timerDefused = 8.0;   // a timer bomb crushed, more as its count runs low
  double lowBoard = 0.08;      // per row nearer the bottom: more pieces fall afterwards
  double combination = 1.0;    // a swap of two specials: its blast's value times this
  double besideSpecial = 0.0;  // a special made beside another one (a combination to swap next)
};

// A booster used on one cell: type 1 hammer, 2 bomb, 3 same colour (the game's magicType).
struct BoosterMove {
  int type = 0, cell = 0;
  double value = 0;   // the static weighing of what it hits
  int goalUnits = 0;  // goal pieces, bricks, creams it takes from the open goals
};

// A swap of the piece on cell index `from` toward its neighbour `to` (indices in reading order).
struct SwapMove {
  int from = 0, to = 0;
  double value = 0;  // the static weighing (greedy)
};

class BoardView {
 public:
  // Reads the running level's board and goals; swaps and boosters are weighed with `w`.
  static BoardView capture(const Weights& w = Weights{});

  const CellView& at(int column, int row) const { return cells_[column][row]; }
  CellView& at(int column, int row) { return cells_[column][row]; }
  OpenGoals& goals() { return goals_; }

  // Every swap the game would count as a move (it makes a line of three or fires a combination),
  // each with its weighing.
  std::vector<SwapMove> acceptedSwaps() const;
  // Every booster use the game would take: the hammer and the bomb on each cell with something to
  // hit, the same-colour booster once per colour on its first piece; each with its weighing.
  std::vector<BoosterMove> boosterMoves() const;

  // Cell index in reading order from the top-left.
  static int indexOf(int column, int row) { return 9 * (8 - row) + column; }

 private:
  CellView cells_[9][9];
  OpenGoals goals_;
  Weights w_;

  bool inside(int c, int r) const { return c >= 0 && c < 9 && r >= 0 && r < 9; }
  bool wallBetween(int c0, int r0, int c1, int r1) const;
  bool canTake(int c, int r) const;
  // Weighs the swap of (c0, r0) with (c1, r1); false when the game would refuse it.
  bool weigh(int c0, int r0, int c1, int r1, double& value) const;
  // What hitting a cell is worth (its piece, or its blocker when it has none, and its brick).
  double hitValue(const CellView& cell) const;
  double pieceValue(const CellView& cell) const;
  double areaValue(int c0, int r0, int c1, int r1) const;
  double specialFireValue(const CellView& cell, int c, int r) const;
  // Goal pieces, bricks and creams of the open goals on a cell, for a booster that hits it.
  int goalUnits(const CellView& cell) const;
};

}  // namespace bot
