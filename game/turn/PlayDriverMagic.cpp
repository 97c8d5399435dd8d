// PlayDriver: boosters played through the panel's buttons and a tap on the board.
#include "engine/app/Headless.h"
#include "engine/scene/Node.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/level/DataLevel.h"
#include "game/turn/Magic.h"
#include "game/turn/PlayDriver.h"

namespace {
// Bounds the wait after the level has ended, when the booster's own state might not clear.
constexpr int kAnimationLimit = 600;
}

PlayDriver::Turn PlayDriver::useBooster(int type, int cell) {
  Turn t;
  const magic::Booster* booster = magic::byType(type);
  Cube* target = GameScene::getCube(cell);
  if (!scene_ || !booster || !target || levelEnded() || !scene_->magicPanel) return t;
  if (DataLevel::getMagicNum(magic::indexOf(type)) <= 0) return t;
  ox::Node* button = scene_->magicPanel->getChildByTag(booster->tag);
  if (!button) return t;
  // The button's position is relative to its parent, while touches are given in world coordinates.
  const ox::Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
  auto tap = [this](ox::Vec2 p) {
    headless_->touchDown(p);
    headless_->step(1);
    headless_->touchUp(p);
    headless_->step(1);
  };
  tap(at);
  t.frames = 2;
  // The tap did not select this booster, so the cell is left untouched.
  if (scene_->magicType != type) {
    t.frames += runUntilSettled();
    return t;
  }
  tap(target->getPosition());
  t.frames += 2;
  // Read straight after the tap's two frames: a booster that is not running by then counts as
  // refused.
  if (!scene_->isMagicRunning) {
    tap(at);  // refused: put the booster back
    t.frames += 2 + runUntilSettled();
    return t;
  }
  t.accepted = true;
  int frames = 0;
  // settled() does not look at the booster's state, so both booster fields are checked as well.
  while (frames < kSettleLimit &&
         (scene_->isMagicRunning || scene_->magicType != magic::kNone || !settled())) {
    headless_->step(1);
    ++frames;
    // settled() is true once the level has ended, so only the booster fields could keep the loop
    // going.
    if (levelEnded() && frames > kAnimationLimit) break;
  }
  t.frames += frames;
  checkBoard("booster " + std::to_string(type) + " on " + std::to_string(cell));
  return t;
}
