// MyTimer: the one-second clock of a timed level. It takes a second off the time left while the
// level is being played, and asks for the end-of-turn check when the time has run out.
#pragma once

#include "engine/media/Sprite.h"

class MyTimer : public ox::Sprite {
 public:
  // In a timed level: a clock ticking every second on parent. In a move level: nothing (null).
  static MyTimer* make(ox::Node* parent);
  // One tick: only after the first touch of the level, before the move bonus and while playing.
  static void Func(float dt);

 protected:
  MyTimer() = default;
};
