// LoadingScene: the short pre-level scene every level is entered through; a bar fills in 1.5 s
// and a new game scene follows after 2.25 s.
#pragma once

#include "engine/scene/Scene.h"

namespace ox {
class ProgressTimer;
}

class LoadingScene : public ox::Layer {
 public:
  // How long the scene lasts before the game scene replaces it.
  static constexpr float kDuration = 2.25f;
  // Timer ticks (of 0.01 s) that fill the bar.
  static constexpr int kTicksToFull = 150;

  // A new scene holding a new pre-level layer (empty when the layer's init fails).
  static ox::Scene* createScene();
  static LoadingScene* create();

  bool init() override;
  void onEnter() override;
  // One timer tick: the bar grows by one 150th.
  void func(float dt);
  // Goes to the level, or waits (checking every 0.1 s) while the host still fetches its art.
  void leaveWhenReady();
  bool isWaitingForArt() const { return waitingForArt; }

  int getTicks() const { return ticks; }
  ox::ProgressTimer* getBar() const { return prog_timer; }
  // Where the text and bar sit (0.33 or 0.55 of the height).
  float getBarY() const { return barY; }

 private:
  int ticks = 0;
  float barY = 0;
  bool leaving = false;
  bool waitingForArt = false;
  ox::ProgressTimer* prog_timer = nullptr;
};
