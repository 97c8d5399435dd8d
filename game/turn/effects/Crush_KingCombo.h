// Crush_KingSpecial: a colour clearer swapped with a line or bomb special. Every piece of the
// special's colour is pulled into the clearer and turned into such a special (phase 0), shot back
// to its cell (phase 1), then the clearer leaves and the specials are crushed one at a time in a
// random order (phase 2; falls wait), and the effect asks for a crush check (phase 3).
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/media/Sprite.h"

class Candy;
class Cube;

class Crush_KingSpecial : public ox::Sprite {
 public:
  // ===== statics =====
  static Crush_KingSpecial* sp;               // the running effect, null when none
  static std::vector<Candy*> listCrushCandy;  // the pieces of the colour (held by sp)
  static int size_left;                       // their number
  static int num_making;                      // pulls started
  static int num_shoot;                       // shots started
  static int CNT;                             // tick counter
  static bool flag_startX;                    // running
  static int flag_start_crush;                // phase: 0 pulling, 1 shooting, 2 crushing, 3 done
  static int typeSwap;                        // kind of the special swapped with the clearer
  static bool FLAG_KINGSPECIAL_CRUSH_OVER;    // the last run has ended
  // ===== end of statics =====

  // Ticks between two pulls, and between two shots or two crushes.
  static constexpr int kPullTicks = 10;
  static constexpr int kShotTicks = 30;

  // Starts the effect of the clearer swapped with the special.
  static Crush_KingSpecial* make(ox::Node* layer, Candy* clearer, Candy* special);
  // The settled pieces of the special's colour, top row down and left to right (the special
  // itself among them; timer bombs aside).
  static std::vector<Candy*> getCrushList(const Candy* clearer, const Candy* special);
  // The wake animation at the clearer; when it ends the waiting animation loops there.
  void makeKingStartBoomX(ox::Vec2 position);
  void onStartActionOver();
  void makePushAction(ox::Vec2 position);
  // Pulls a piece into the clearer (a special stays in place) and converts it on arrival.
  void suckTheSameCandy(Candy* piece);
  static void Turn2Special(Candy* piece);
  // Shoots a converted piece back to its cell, with the landing burst there.
  void shootTheSpecial(Candy* piece);
  static void makeKingEndBoom(ox::Vec2 position);
  // The clearer takes the colour, bursts and leaves the board.
  void removeKingCandy();
  // One tick of the effect's timer.
  void update_sec(float dt);

  ~Crush_KingSpecial() override;

 protected:
  Crush_KingSpecial() = default;

 private:
  void onPullEnd(Candy* piece);
  void onShotEnd();
  void crushOne();
  void done();

  ox::RefPtr<Candy> king;
  Cube* cube = nullptr;
  int colour = -1;
  int nextPull = 0;
  int nextShoot = 0;
  bool kingRemoved = false;
  ox::Vec2 kingPos;
  std::vector<ox::RefPtr<Candy>> held;  // keeps the pieces of listCrushCandy alive
  std::vector<bool> pulled;             // by list position: the piece was pulled into the clearer
};
