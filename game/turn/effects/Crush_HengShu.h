// Crush_HengShu: the sweep of a crushed row or column clearer. It hits the cells of its row (or
// column) one per tick, nearest first on both sides, then settles for 45 ticks and removes itself.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/media/Sprite.h"

class Candy;
class Cube;

class Crush_HengShu : public ox::Sprite {
 public:
  // Ticks the effect stays after its last hit.
  static constexpr int kSettleTicks = 45;

  // Starts the sweep of a crushed line clearer on the layer (the piece has already left the
  // board; its position still names its cell).
  static Crush_HengShu* make(ox::Node* layer, Candy* piece);
  // The cells the sweep hits, in order: one step right then left (a row clearer) or up then down
  // (a column clearer), out to 8 steps; only cells of the level, not the piece's own.
  static std::vector<Cube*> getCrushList(const Candy* piece);
  // The sweep animation of the colour at position, turned for a row clearer.
  static void makeHengShuAction(int colour, ox::Vec2 position, bool horizontal);
  // The beam animation of a line clearer of that colour.
  static std::string beamFile(int colour);
  // One tick of the effect's timer.
  void update_sec(float dt);

  // What is left to hit.
  const std::vector<Cube*>& cellsLeft() const { return list; }

 protected:
  Crush_HengShu() = default;

 private:
  int count = 0;
  std::vector<Cube*> list;
  bool active = false;
  ox::RefPtr<Candy> piece;
  Cube* cube = nullptr;
  int colour = -1;
};
