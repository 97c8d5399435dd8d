// StarProgress: the star bar's fill and its three star marks.
#include "game/goals/StarProgress.h"

#include "engine/media/ProgressTimer.h"
#include "engine/media/Sprite.h"
#include "game/board/GameScene.h"
#include "game/shell/Flag.h"
#include "game/turn/GameSwap.h"

namespace {
constexpr const char* kStarLit = "prog_star_up.png";
}

StarProgress* StarProgress::make(ox::Node* parent) {
  auto* n = ox::initialised(new StarProgress());
  if (!n) return nullptr;
  if (parent) parent->addChild(n);
  n->scheduleUpdate();
  return n;
}

void StarProgress::update(float) {
  refresh();
}

void StarProgress::refresh() {
  if (!Flag::flag_update_prog) return;
  const float p = Flag::userprog * 100;
  if (auto* bar = dynamic_cast<ox::ProgressTimer*>(GameScene::progTimer)) bar->setPercentage(p);
  // The marks stand at the star steps 0.3, 0.6 and 0.9 of Flag::getStarRate; once lit they stay.
  ox::Sprite* marks[3] = {GameSwap::sp_star0, GameSwap::sp_star1, GameSwap::sp_star2};
  const float steps[3] = {30, 60, 90};
  for (int i = 0; i < 3; ++i)
    if (marks[i] && p >= steps[i] && marks[i]->getName() != kStarLit) {
      marks[i]->setTexture(kStarLit);
      marks[i]->setName(kStarLit);
    }
  Flag::flag_update_prog = false;
}
