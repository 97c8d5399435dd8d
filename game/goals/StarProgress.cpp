// StarProgress: the star bar's fill and its three star marks.
#include "game/goals/StarProgress.h"

#include <algorithm>

#include "engine/media/ProgressTimer.h"
#include "engine/media/Sprite.h"
#include "game/board/GameScene.h"
#include "game/shell/Flag.h"
#include "game/turn/GameSwap.h"
#include "game/turn/MoveBonus.h"

namespace {
constexpr const char* kStarLit = "prog_star_up.png";
constexpr float kSteps[3] = {30, 60, 90};

// The running level scene, if any (the bar is one of its nodes).
GameScene* levelOf(ox::Node* n) {
  for (; n; n = n->getParent())
    if (auto* g = dynamic_cast<GameScene*>(n)) return g;
  return nullptr;
}
}  // namespace

StarProgress* StarProgress::make(ox::Node* parent) {
  auto* n = ox::initialised(new StarProgress());
  if (!n) return nullptr;
  if (parent) parent->addChild(n);
  n->scheduleUpdate();
  return n;
}

void StarProgress::update(float) {
  const GameScene* g = levelOf(this);
  // Once the goals are met the stars are known: the bar's own share plus the moves (or
  // seconds) left, at least one. The marks show those, so the result never gives more.
  const bool won = MoveBonus::flag_movebonus || GameScene::dialogSuccess != nullptr ||
                   (g && g->pendingEnd == Flag::kEndWinPending);
  if (won != won_) Flag::flag_update_prog = true;
  won_ = won;
  if (won && MoveBonus::flag_movebonus) Flag::flag_update_prog = true;  // the bonus adds stars
  refresh(won);
}

int StarProgress::litFor(float prog, bool won) {
  const float p = prog * 100;
  int lit = 0;
  for (float step : kSteps) lit += p >= step;
  return won ? std::max(lit, Flag::getStarRate()) : lit;
}

void StarProgress::refresh(bool won) {
  if (!Flag::flag_update_prog) return;
  const int lit = litFor(Flag::userprog, won);
  float p = Flag::userprog * 100;
  // The bar reaches at least the last lit mark, so a star lit by the moves left sits on it.
  if (lit > 0) p = std::max(p, kSteps[lit - 1]);
  if (auto* bar = dynamic_cast<ox::ProgressTimer*>(GameScene::progTimer)) bar->setPercentage(p);
  // The marks stand at the star steps 0.3, 0.6 and 0.9 of Flag::getStarRate; once lit they stay.
  ox::Sprite* marks[3] = {GameSwap::sp_star0, GameSwap::sp_star1, GameSwap::sp_star2};
  for (int i = 0; i < 3; ++i)
    if (marks[i] && i < lit && marks[i]->getName() != kStarLit) {
      marks[i]->setTexture(kStarLit);
      marks[i]->setName(kStarLit);
    }
  Flag::flag_update_prog = false;
}
