// Cube: one board cell. Draws the cell's background tile and carries its state: what stands on it,
// the booming mark of a blast, portals, walls, and the marks that steer falling pieces.
//
// Sections: creation; fields; queries; walls and portals; straight falls; effects.
#pragma once

#include <vector>

#include "engine/base/Types.h"
#include "engine/media/Sprite.h"
#include "game/board/CountedValue.h"

class Candy;

class Cube : public ox::Sprite {
 public:
  // Content kinds (`hasWhat`).
  enum What {
    kNothing = 0,
    kCandy = 1,
    kCream = 2,
    kLock = 3,
    kIce = 4,
    kVirus = 5,
    kVirusShooter = 6,
    kMoveable = 7
  };
  // Wall kinds of setBorder.
  static constexpr int kWallBelow = 0;
  static constexpr int kWallRight = 2;
  // Ticks of the 0.01 s timer a booming mark lasts.
  static constexpr int kBoomingTicks = 30;
  static constexpr float kBoomingTick = 0.01f;

  // --- creation
  // A cell with the tile for even ("cube1.png") or odd ("cube2.png") cell indices.
  static Cube* create(bool even);
  // Creates a cell and places it at position on the layer; the board ticks its booming countdown.
  static Cube* make(ox::Node* layer, ox::Vec2 position, bool even);

  // --- fields
  int column = 0, row = 0;
  // One (this index, neighbour index) pair per wall between this cell and a neighbour.
  std::vector<ox::Vec2> list_stick;
  int hasWhat = kNothing;
  int count_booming = 0;
  bool isSpawning = true;              // a top cell that drops in new pieces
  bool isTopCube = false;              // topmost existing cell of its column
  bool beCoveredByStatic_Not = false;  // wenxiang flag: a coil piece stands here
  bool beCoveredByStatic = false;      // barrier flag: a blocker covers the piece
  bool is_good_doorout = false;        // portal exit whose entry held a piece at the last check
  bool hasBrick = false;
  bool isFruitExit = false;  // goal fruits arriving here leave the board
  // No piece occupies the cell; empty cells are counted, for the fall pass's look for a cell to
  // fill.
  struct EmptyTag;
  CountedValue<EmptyTag, bool, true> isEmpty = true;
  // Being blasted; cells blasted are counted, for hasBooming() and the countdown's timer.
  struct BoomingTag;
  CountedValue<BoomingTag, bool, true> isBooming = false;
  bool isDoorIn = false;             // portal entry
  bool isDoorOut = false;            // portal exit
  float doorFrom = -1, doorTo = -1;  // on an entry: its own index and the exit's
  bool beForStraightOnly = false;    // only a straight fall from above may fill it
  bool _isStraightCube = false;      // under a spawning top cell with nothing in between
  bool canJump = true;               // a creature may jump in this turn

  // --- queries; the static forms take a null cell
  static bool isExist(const Cube* c) { return c && c->isVisible(); }
  bool isExist() const { return isExist(this); }
  // The piece in the table at the cell, or null when the cell is null or covered by a barrier.
  static Candy* getCandy(const Cube* c);
  Candy* getCandy() const { return getCandy(this); }
  bool hasCandy() const { return isExist() && hasWhat == kCandy; }
  bool hasIce() const { return isExist() && hasWhat == kIce; }
  bool hasMoveable() const { return isExist() && hasWhat == kMoveable; }
  // The piece in the table is locked.
  bool hasLock() const;
  // A blocker stands in the cell's barrier slot.
  bool hasBarrier() const;
  // The cell can take a falling piece.
  bool isAvailable() const;
  // Index in reading order from the top-left, or -1 when the cell is not in the table.
  int getCubeIndex() const;
  // Any existing cell is being blasted.
  static bool hasBooming();
  // Direction to a neighbour: 0 up (default), 1 down, 2 left, 3 right; vertical wins diagonally.
  int getJumpDirection(const Cube* other) const;
  // The lowest cell a piece can reach falling straight down from start (null when none).
  static Cube* getDownEndCube_plus(const Cube* start);
  // Cells of the list by Manhattan distance from centre, 1 to 9; ties keep list order.
  static std::vector<Cube*> getLingXingList(const Cube* centre, const std::vector<Cube*>& cells);

  // A partner this cell's piece can swap with to make a line or a special combination (null for
  // none): the possible-move check of the hint and the no-more-moves test.
  Candy* hasMatch() const;

  // --- walls and portals
  // A wall stands between this cell and other.
  bool hasStick(const Cube* other) const;
  // A wall on the right edge (kWallRight) or the lower edge (kWallBelow) of the cell.
  void setBorder(int kind);
  // Portal entry (0) or exit (1), with its looping animation.
  void setDoor(int kind);
  // On a portal entry: tells the exit whether this entry holds a piece.
  void checkGoodDoorOut();

  // --- straight falls
  void setStraightOnly();
  void resetStraightOnly();
  // Looks at a kept hold again later; lets it go once the board is at rest and a blocker above
  // cuts its fall off.
  void watchStraightOnly(bool again);
  bool isBlockedAbove() const;
  bool isStraightCube() const;

  // --- effects
  static void Animation_hecheng(ox::Vec2 position);

  // ===== Turn engine (game/turn) =====
  // An effect's hit on the cell: crushes its piece or, when there is none to crush, its lock or
  // blocker.
  void setCrush();
  // Clears the booming mark 0.3 s later and asks for a fall check.
  void resetboomming();
  // Hits on the brick under the cell, on its blocker, and the breaking of its lock.
  void setBrickCrush();
  void setBarrierCrush();
  void breakLock();
  // ===== end of turn engine =====

  // ===== Blockers (game/blockers) =====
  // A virus or shooter cell spreads into a neighbouring piece once; a creature cell jumps once.
  bool setVirusExtend();
  bool setMoveableExtend();
  // ===== end of blockers =====

  // One tick of the booming countdown; touches only this cell and the fall-check request.
  void tickBooming() {
    if (isBooming) countDownBooming();
  }

 protected:
  Cube() = default;
  void countDownBooming();
};

// The queries every fall pass asks of every cell, here so that they cost no call.
#include "game/board/Candy.h"
#include "game/board/GameScene.h"

inline Candy* Cube::getCandy(const Cube* c) {
  if (!c || c->beCoveredByStatic) return nullptr;
  if (c->column < 0 || c->column > 8 || c->row < 0 || c->row > 8) return nullptr;
  return GameScene::array_candy[c->column][c->row];
}

inline bool Cube::hasBarrier() const {
  return isExist() && GameScene::array_barrier[column][row] != nullptr;
}

inline bool Cube::isAvailable() const {
  if (!isExist() || isBooming || !isEmpty || hasBarrier()) return false;
  Candy* p = GameScene::array_candy[column][row];
  return !p || p->moveState == 1;
}
