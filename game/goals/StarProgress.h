// StarProgress: the star bar's refresh. When the score has moved the bar (Flag::flag_update_prog)
// the bar shows Flag::userprog and the star marks at 30, 60 and 90 percent light up for good.
#pragma once

#include "engine/scene/Node.h"

class StarProgress : public ox::Node {
 public:
  // A node on parent that refreshes the bar every frame.
  static StarProgress* make(ox::Node* parent);
  // One refresh of GameScene::progTimer and GameSwap::sp_star0 .. sp_star2.
  static void refresh();
  void update(float dt) override;

 protected:
  StarProgress() = default;
};
