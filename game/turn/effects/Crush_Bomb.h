// Crush_Bomb: the blast of a crushed bomb: the diamond of radius 2 around a plain bomb, every cell
// within 3.5 cells of a double bomb, or the whole board for a board bomb. It hits one cell per
// tick, nearest first, then settles for 60 ticks and removes itself.
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/media/Sprite.h"

class Candy;
class Cube;

class Crush_Bomb : public ox::Sprite {
 public:
  // Ticks the effect stays after its last hit.
  static constexpr int kSettleTicks = 60;
  // Reach of a double bomb, in cell sides from the bomb's centre.
  static constexpr float kDoubleReach = 3.5f;

  // Starts the blast of a crushed bomb on the layer (the piece has already left the board; its
  // position still names its cell).
  static Crush_Bomb* make(ox::Node* layer, Candy* piece);
  // The blast's area by the bomb's flags, ordered by steps from the bomb's cell (1 to 9); the
  // bomb's own cell is not in it.
  static std::vector<Cube*> getBombCrushList(const Candy* piece);
  // One hit: the next cell of the list.
  void boom();
  // One tick of the effect's timer.
  void update_sec(float dt);

  // What is left to hit.
  const std::vector<Cube*>& cellsLeft() const { return list; }

 protected:
  Crush_Bomb() = default;

 private:
  int count = 0;
  std::vector<Cube*> list;
  bool active = false;
  bool finishing = false;
  ox::RefPtr<Candy> piece;
  Cube* cube = nullptr;
  int colour = -1;
};
