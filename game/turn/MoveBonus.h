// MoveBonus: the end-of-level move bonus. When a level's goals are met with moves (or seconds)
// left, a banner shows, one random plain piece per move left is hit by a streak from the move
// counter and turns into a line clearer or a bomb, and then every special on the board fires,
// one at a time and at random, until none is left; specials the blasts make join in. The turn
// state machine starts it on the win and reaches the win once it has finished and the board has
// settled.
//
// The object is an invisible node on GameScene::layerAnimation_2 with a 0.01 s timer that only
// advances while the level is being played (GameScene::STATE_OF_GAME 1).
#pragma once

#include <vector>

#include "engine/base/Types.h"
#include "engine/media/Sprite.h"

class Candy;
namespace ox {
class Node;
}

class MoveBonus : public ox::Sprite {
 public:
  // ===== statics =====
  // Set by make for the rest of the level (the level start clears it): the bonus has started.
  // While set, specials made by crushed groups join the targets, the hint stays off and the
  // game-state check answers won once the bonus is over.
  static bool flag_movebonus;
  // Set by make, cleared when the last target has gone: the game-state check answers go on.
  static bool is_movebonus_doing;
  // Where the streaks start: the move counter, set when the level's display is built.
  static ox::Vec2 p_mt;
  // The targets, each held by a reference until it leaves the list (addTarget, removeTarget,
  // clearTargets).
  static std::vector<Candy*> list_target;
  // A skip asked for and not played out yet.
  static bool skipping;
  // ===== end of statics =====

  // Ticks of the timer between two streaks, and between two fired targets.
  static constexpr int kStreakTicks = 25;
  static constexpr int kFireTicks = 65;
  // Seconds a streak takes off a timed level.
  static constexpr int kSecondsPerTarget = 5;

  // The turn state machine: starts the bonus (banner, targets, timer) on layer; the object stays
  // there, idle once the bonus is over.
  static MoveBonus* make(ox::Node* layer, ox::Vec2 position);

  // The targets: one random plain piece on an uncovered cell per move left (per started five
  // seconds in a timed level), as far as there are such pieces, then every special on the board.
  static std::vector<Candy*>& getMoveBonusList();
  // A streak from the move counter to the target at `index`; it turns into a special on arrival.
  // Nothing for a target that already is a special.
  void flyToTarget(Candy* piece, int index);
  // A plain piece becomes a row clearer, a column clearer or a bomb of its colour (half bombs);
  // a special stays as it is.
  static Candy* Turn2Special(Candy* piece);
  // Every target is a special grown to full size.
  static bool checkTurnDone();
  // Some target is still a plain piece.
  static bool hasNormalCandy();
  void update_sec(float dt);
  // A tap in bonus time: the rest of it (and the wait before the win dialog) is played out at
  // once, frame by frame without drawing or sound, so that it ends with the same blasts, score
  // and stars as when watched; the win dialog opens on the next frame. Nothing when no bonus
  // runs or a skip is under way.
  static void skip();
  // The most frames a skip plays out: two minutes of the game's time.
  static constexpr int kSkipFrames = 60 * 120;
  // The level's scene goes: the targets are given up with it.
  void onExit() override;

  // Target list membership (a special made while the bonus runs is added by Candy::makeSpecial).
  static void addTarget(Candy* piece);
  static void removeTarget(size_t index);
  static void clearTargets();

  // Where the bonus is: converting the targets, all converted, firing them.
  bool isConverting() const { return converting; }
  bool isFiring() const { return readyToFire; }

 protected:
  MoveBonus() = default;
  bool init() override;
  void tickFiring();

  bool converting = false;
  bool allConverted = false;
  int nextTarget = 0;
  int tickCount = 0;
  bool readyToFire = false;
};
