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
constexpr const char* kStarOff = "prog_star.png";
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
  const int phase = (won ? 1 : 0) + (GameScene::dialogSuccess ? 1 : 0);
  if (phase != phase_) Flag::flag_update_prog = true;
  phase_ = phase;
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
  // The marks stand at the star steps 0.3, 0.6 and 0.9 of Flag::getStarRate; once lit they stay
  // while the level is played. When the result is up they show its stars exactly: the bar can
  // slip back a little as the move bonus ends (its band counts the bonus's points faster).
  const bool final = GameScene::dialogSuccess != nullptr;
  const int shown = final ? Flag::getStarRate() : lit;
  ox::Sprite* marks[3] = {GameSwap::sp_star0, GameSwap::sp_star1, GameSwap::sp_star2};
  for (int i = 0; i < 3; ++i) {
    if (!marks[i]) continue;
    const bool on = marks[i]->getName() == kStarLit;
    if (i < shown && !on) {
      marks[i]->setTexture(kStarLit);
      marks[i]->setName(kStarLit);
    } else if (final && i >= shown && on) {
      marks[i]->setTexture(kStarOff);
      marks[i]->setName(kStarOff);
    }
  }
  Flag::flag_update_prog = false;
}
