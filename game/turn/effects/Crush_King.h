// Crush_King: a colour clearer fired against one colour. After its wake animation it sends a beam
// to one piece of the colour per tick; each beam's hit crushes its piece. 83 ticks after the last
// beam the clearer bursts, leaves the board, counts for the colour-special goal and asks for a
// crush check.
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/media/Sprite.h"

class Candy;
class Cube;

class Crush_King : public ox::Sprite {
 public:
  // Ticks the clearer stays after its last beam.
  static constexpr int kSettleTicks = 83;
  // Seconds a beam takes to reach its target.
  static constexpr float kBeamTime = 0.2f;

  // Fires the clearer against the colour of colourPiece.
  static Crush_King* make(ox::Node* layer, Candy* clearer, Candy* colourPiece);
  // The cells, top row down and left to right, whose settled piece has the colour (timer bombs
  // aside); each of those pieces is claimed so that no other effect takes it.
  static std::vector<Cube*> getCrushList(const Candy* clearer, const Candy* colourPiece);
  // The wake animation at the clearer; the beams start when it ends.
  void makeKingStartBoom(ox::Vec2 position);
  void onStartActionOver();
  // A beam from the clearer to a target; at its end the hit plays at the target's cell.
  static void flyToTarget(ox::Vec2 from, ox::Vec2 to);
  static void playTargetCandyAction(Cube* cell);
  // The hit's end: the cell's piece, when still settled, is crushed.
  static void onTargetActionOver(Cube* cell);
  // One tick of the effect's timer.
  void update_sec(float dt);

  // Targets not yet beamed, the target colour, and whether the beams have begun.
  const std::vector<Cube*>& targetsLeft() const { return list; }
  int targetColour() const { return colour; }
  bool isActive() const { return active; }

 protected:
  Crush_King() = default;

 private:
  void finish();

  std::vector<Cube*> list;
  int count = 0;
  bool active = false;
  ox::RefPtr<Candy> king;
  Cube* cube = nullptr;
  ox::Vec2 position;
  int size = 0;
  int colour = -1;
};
