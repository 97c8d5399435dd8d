// Fall: gravity and refill. Straight falls, diagonal slides toward the middle of the board,
// portal passages, new pieces dropping in at the top of every spawning column, and the test of
// whether anything can still move (which keeps the turn's fall check alive).
#pragma once

#include <string>
#include <vector>

class Candy;
class Cube;

class Fall {
 public:
  // Seconds for a move of one cell (a fall of more cells takes 0.08 s per cell).
  static constexpr float t0_one = 0.15f;
  static constexpr float kSecondsPerCell = 0.08f;
  // Seconds of each of the two legs of a portal passage.
  static constexpr float kPortalLeg = 0.1f;

  // Something is still moving or can still move; sets Flag::flag_en_makefall when so.
  static bool hasFallPossible();

  // Starts a straight fall, a diagonal slide or a portal passage of one piece.
  static bool One_StrFall(Candy* piece);
  static bool One_diagFall(Candy* piece);
  static bool One_tranFall(Candy* piece);
  // The same for a piece known to stand on cell.
  static bool strFallFrom(Candy* piece, Cube* cell);
  static bool diagFallFrom(Candy* piece, Cube* cell);

  // Only a straight fall from above may fill this cell.
  static bool isForStraightFall(const Cube* cell);
  // The corner to the lower left (right) of the cell is not cut by walls.
  static bool isOkForLeftDown(const Cube* cell);
  static bool isOkForRightDown(const Cube* cell);
  // The cell to the lower left (right) of a piece on cell can take it by a slide.
  static bool canSlideLeft(const Cube* cell);
  static bool canSlideRight(const Cube* cell);

  // What keeps the fall check running, in words ("" when nothing does): the first of the
  // causes hasFallPossible tests, with the cell it found. For reports of a turn that never
  // settles; it sets nothing.
  static std::string stillToDo();

  // The parts of hasFallPossible.
  static bool hasFallEmpty();
  static bool Fall_DiagnalPossible();
  static bool hasTopFallEmpty();
  static bool Fall_TransPossible();

  // --- refill
  // Drops new pieces into every spawning column that has room.
  static void topFall();
  // The cells a drop-in at this top cell fills, top first.
  static std::vector<Cube*> getDownNothingCubeList(Cube* topCell);
  // Makes count new pieces above the column's top cell, lowest first.
  static std::vector<Candy*> addQueue(int count, int column);
  // Where the lowest new piece of a column starts: one cell above its top cell.
  static float getFirstPointY(int column);
  // count colours, none the same as the one before it.
  static std::vector<int> getRandomColorList(int count);
  // A goal fruit may be spawned now.
  static bool EnableMakeFruit();
  // The kind of the next goal fruit (10 or 11), or 0 when every fruit still due is on the board.
  static int getFruitType();
};
