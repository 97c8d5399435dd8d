// Label_TimerCandy: the countdown on a timer bomb. Every completed move takes one off; the text
// stops at 0, which the turn's end reads to set the bomb off.
#pragma once

#include "game/goals/HudLabels.h"

class Label_TimerCandy : public HudLabel {
 public:
  // A countdown from `value` at position on the piece `parent`.
  static Label_TimerCandy* makeBMF(ox::Node* parent, ox::Vec2 position, int value);
  // Moves left before the bomb goes off (below 0 once it has shown 0 for a move or more).
  int getCount() const { return count; }
  // Each countdown on the board counts a raised Flag::flag_update_everymove once; the last one
  // to do so lowers the flag.
  void update(float dt) override;
  void onEnter() override;
  void onExit() override;

  // Level start: a move raised before the level began is dropped.
  static void resetForLevel();

 protected:
  Label_TimerCandy() = default;

 private:
  int count = 0;
  unsigned handledMove = 0;  // serial of the last move counted (0: none yet)
  static int running;        // countdowns in the running scene
  static int handled;        // of those, how many have counted the raised move
  static unsigned moveNo;    // serial of the raised move
};
