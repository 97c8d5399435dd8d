// StarProgress: the star bar's refresh. When the score has moved the bar (Flag::flag_update_prog)
// the bar shows Flag::userprog and the star marks at 30, 60 and 90 percent light up for good; once
// the level is won the marks show the stars the result gives (the moves left add some).
#pragma once

#include "engine/scene/Node.h"

class StarProgress : public ox::Node {
 public:
  // A node on parent that refreshes the bar every frame.
  static StarProgress* make(ox::Node* parent);
  // One refresh of GameScene::progTimer and GameSwap::sp_star0 .. sp_star2; `won`: the goals are
  // met, so the marks light as many stars as Flag::getStarRate gives.
  static void refresh(bool won = false);
  // The marks lit for a bar at `prog` (0 to 1), before or after the goals are met.
  static int litFor(float prog, bool won);
  void update(float dt) override;

 protected:
  StarProgress() = default;
  int phase_ = 0;  // 0 playing, 1 won, 2 the result up
};
