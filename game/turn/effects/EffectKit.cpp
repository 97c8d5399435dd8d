// Shared helpers of the special effects: one-shot animations, colour arming, a piece's cell and
// the freeze of the effect timers.
#include "game/turn/effects/EffectKit.h"

#include "engine/media/TimelineNode.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/shell/Flag.h"
#include "game/turn/effects/Crush_Bomb.h"
#include "game/turn/effects/Crush_HengShu.h"
#include "game/turn/effects/Crush_King.h"
#include "game/turn/effects/Crush_KingCombo.h"

namespace effects {

// Gives the blast effects their common ground: a check that freezes their timers, one-shot
// animations that hand control on through a callback, and the bookkeeping that ends a blast. Each
// effect calls endBlast() as it finishes; that scans the effect layer through anyBlastRunning()
// and clears the shared blast flag when no other effect is found.
bool playing() {
  return GameScene::STATE_OF_GAME == 1;
}

ox::Node* playOnce(ox::Node* layer, const std::string& file, ox::Vec2 position, float scale, int z,
                   std::function<void()> onEnd) {
  if (!layer) {
    // Without a layer the callback runs before playOnce() returns, so the caller's next step still
    // happens and its state must be ready by then.
    if (onEnd) onEnd();
    return nullptr;
  }
  ox::TimelineNode* fx = ox::loadTimeline(file);
  fx->setPosition(position);
  fx->setScale(scale);
  layer->addChild(fx, z);
  fx->setLastFrameCallFunc([fx, onEnd = std::move(onEnd)] {
    fx->removeFromParent();
    if (onEnd) onEnd();
  });
  fx->play(false);
  return fx;
}

const char* colourName(int colour) {
  static const char* const kNames[5] = {"red", "yellow", "blue", "green", "purple"};
  return colour >= 0 && colour <= 4 ? kNames[colour] : kNames[0];
}

void armClearer(Cube* cell, int colour) {
  if (colour < Candy::kRed || colour > Candy::kPurple) return;
  if (!Cube::isExist(cell)) return;
  Candy* p = cell->getCandy();
  if (!p || p->spType != Candy::kKing || !p->isNormal()) return;
  p->kingIdle = false;
  p->kingColor = colour;
}

Cube* cellOf(const Candy* piece) {
  if (!piece) return nullptr;
  // The table is searched first because a moving piece may lie over a cell other than its own.
  for (int c = 0; c < 9; ++c)
    for (int r = 0; r < 9; ++r)
      if (GameScene::array_candy[c][r] == piece) return GameScene::array_cube[c][r];
  return piece->getCube();
}

bool anyBlastRunning(const ox::Node* except) {
  if (!GameScene::layerAnimation) return false;
  // The search covers direct children of this layer; an effect attached anywhere else does not
  // hold the flag.
  for (ox::Node* n : GameScene::layerAnimation->getChildren()) {
    if (n == except) continue;
    if (dynamic_cast<Crush_HengShu*>(n) || dynamic_cast<Crush_Bomb*>(n) ||
        dynamic_cast<Crush_King*>(n) || dynamic_cast<Crush_KingSpecial*>(n))
      return true;
  }
  return false;
}

void endBlast(const ox::Node* self) {
  if (!anyBlastRunning(self)) Flag::flag_sp_boomming = false;
}

}  // namespace effects
