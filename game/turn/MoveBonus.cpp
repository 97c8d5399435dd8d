// MoveBonus: the banner, the targets, the streaks and conversions, and the firing of the
// targets until none is left.
//
// Sections: statics and targets; start; the skip; target list; streaks and conversion; timer.
#include "game/turn/MoveBonus.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/app/Director.h"
#include "engine/media/MotionStreak.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/board/Tools.h"
#include "game/shell/Flag.h"
#include "game/turn/effects/EffectKit.h"

// --- statics and targets

bool MoveBonus::flag_movebonus = false;
bool MoveBonus::is_movebonus_doing = false;
ox::Vec2 MoveBonus::p_mt;
std::vector<Candy*> MoveBonus::list_target;
bool MoveBonus::skipping = false;

namespace {
constexpr int kSoundBonus = 14;
constexpr int kSoundStreak = 39;
constexpr float kBannerScale = 0.8f;
constexpr float kGrownShare = 0.98f;
constexpr int kStreakZ = 3;
constexpr const char* kTimerKey = "movebonus_tick";

// The piece is still on the board.
bool onBoard(const Candy* p) {
  return p && p->getParent() && Tools::hasElement(GameScene::list_Candy, p);
}

// A plain piece the bonus may turn into a special: kind 0, at rest, on a cell no blocker covers.
bool convertible(const Candy* p) {
  if (!p || p->spType != Candy::kNormal || p->isWenxiang || p->isLocked || !p->isNormal())
    return false;
  const Cube* cell = effects::cellOf(p);
  return Cube::isExist(cell) && !cell->beCoveredByStatic && cell->getCandy() == p;
}

// A colour for a colour clearer the bonus fires: the colour of some plain piece on the board.
int colourOnBoard() {
  for (Candy* p : GameScene::list_Candy)
    if (p && p->spType == Candy::kNormal && p->color >= Candy::kRed && p->color <= Candy::kPurple)
      return p->color;
  return -1;
}
}  // namespace

void MoveBonus::addTarget(Candy* piece) {
  if (!piece || Tools::hasElement(list_target, piece)) return;
  piece->retain();
  list_target.push_back(piece);
}

void MoveBonus::removeTarget(size_t index) {
  if (index >= list_target.size()) return;
  Candy* p = list_target[index];
  list_target.erase(list_target.begin() + long(index));
  p->release();
}

void MoveBonus::clearTargets() {
  std::vector<Candy*> old;
  old.swap(list_target);
  for (Candy* p : old) p->release();
}

// --- start

bool MoveBonus::init() {
  return ox::Sprite::init();
}

void MoveBonus::onExit() {
  ox::Sprite::onExit();
  clearTargets();
}

MoveBonus* MoveBonus::make(ox::Node* layer, ox::Vec2 position) {
  Flag::playSound(kSoundBonus);
  auto* b = new MoveBonus();
  if (!b->init()) {  // init() is the bonus's own, out of reach of ox::initialised
    delete b;
    return nullptr;
  }
  ox::autoreleased(b);
  flag_movebonus = true;
  is_movebonus_doing = true;
  clearTargets();
  b->setPosition(position);
  if (layer) layer->addChild(b);

  const float W = Flag::WIN_W, H = Flag::WIN_H;
  if (ox::Sprite* banner =
          Tools::makeSprite(layer, "word_bonustime.png", {W / 2, 0.55f * H}, false)) {
    banner->setName("word_bonustime.png");
    banner->setScale(0.1f);
    banner->runAction(ox::Sequence::create(ox::ScaleTo::create(0.3f, 1.1f * kBannerScale),
                                           ox::ScaleTo::create(0.15f, 0.9f * kBannerScale),
                                           ox::ScaleTo::create(0.1f, kBannerScale),
                                           ox::CallFunc::create([b] {
                                             b->converting = true;
                                             b->tickCount = 0;
                                           })));
    banner->runAction(ox::Sequence::create(ox::DelayTime::create(1.5f), ox::FadeOut::create(1.0f),
                                           ox::RemoveSelf::create()));
  } else {
    b->converting = true;  // no banner to wait for
  }
  getMoveBonusList();
  b->schedule([b](float dt) { b->update_sec(dt); }, effects::kTick, kTimerKey);
  return b;
}

// --- the skip

void MoveBonus::skip() {
  ox::Director* d = ox::Director::getInstance();
  if (d->isRunningAhead() || skipping) return;
  ox::Node* layer = GameScene::layerAnimation_2;
  MoveBonus* bonus = nullptr;
  if (layer)
    for (ox::Node* n : layer->getChildren())
      if ((bonus = dynamic_cast<MoveBonus*>(n))) break;
  if (!bonus) return;
  skipping = true;
  const bool sound = Flag::flag_en_sound;
  Flag::flag_en_sound = false;  // a burst of every blast's sound at once is only noise
  ox::RefPtr<MoveBonus> keep(bonus);
  d->runAhead(
      // On until the win is about to open its dialog (the state machine's 3).
      [keep] {
        return keep->isRunning() &&
               (GameScene::STATE_OF_GAME == 1 || GameScene::STATE_OF_GAME == 0);
      },
      kSkipFrames,
      [sound] {
        Flag::flag_en_sound = sound;
        skipping = false;
      });
}

// --- target list

std::vector<Candy*>& MoveBonus::getMoveBonusList() {
  int n = Flag::num_usr_movetime;
  if (!Flag::flag_mode_move)
    n = (Flag::num_usr_movetime + kSecondsPerTarget - 1) / kSecondsPerTarget;
  std::vector<Candy*> pool;
  for (Candy* p : GameScene::list_Candy)
    if (convertible(p)) pool.push_back(p);
  n = std::max(0, std::min(n, int(pool.size())));
  // Random draws from the whole piece list until n distinct plain pieces are in; the pool bounds
  // the draws so that the list always completes.
  std::vector<Candy*> chosen;
  while (int(chosen.size()) < n) {
    Candy* p = GameScene::list_Candy[size_t(Tools::getRandom(int(GameScene::list_Candy.size())))];
    if (convertible(p) && !Tools::hasElement(chosen, p)) chosen.push_back(p);
  }
  for (Candy* p : chosen) addTarget(p);
  for (Candy* p : GameScene::list_Candy)
    if (Candy::isSpecialCandy(p) && onBoard(p)) addTarget(p);
  return list_target;
}

// --- streaks and conversion

void MoveBonus::flyToTarget(Candy* piece, int index) {
  if (!piece || Candy::isSpecialCandy(piece)) return;
  Flag::playSound(kSoundStreak);
  ox::Node* layer = GameScene::layerAnimation_2;
  const ox::Vec2 to = piece->getPosition();
  const float time = to.y > Flag::WIN_H / 2 ? 0.15f : 0.3f;
  ox::RefPtr<Candy> keep(piece);
  auto arrive = [keep, index] {
    Candy* p = keep.get();
    if (!onBoard(p)) return;
    Candy* turned = Turn2Special(p);
    if (index >= 0 && size_t(index) < list_target.size() && list_target[size_t(index)] != turned &&
        turned) {
      turned->retain();
      list_target[size_t(index)]->release();
      list_target[size_t(index)] = turned;
    }
  };
  if (!layer) {
    arrive();
    return;
  }
  ox::MotionStreak* streak = ox::MotionStreak::create(0.3f, 1, 12, {255, 255, 0}, "ribbon.png");
  streak->setBlendMode(ox::BlendMode::Additive);
  streak->setPosition(p_mt);
  layer->addChild(streak, kStreakZ);
  streak->runAction(ox::Sequence::create(Tools::getBezier(p_mt, to, false, time),
                                         ox::CallFunc::create(arrive), ox::DelayTime::create(0.3f),
                                         ox::RemoveSelf::create()));
}

Candy* MoveBonus::Turn2Special(Candy* piece) {
  if (!piece || Candy::isSpecialCandy(piece) || piece->spType != Candy::kNormal) return piece;
  const int a = Tools::getRandom(10), b = Tools::getRandom(10);
  piece->spType =
      a % 2 == 1 ? (b % 2 == 0 ? Candy::kRowClearer : Candy::kColumnClearer) : Candy::kBomb;
  piece->res = Candy::getRes(piece->color, piece->spType);
  piece->setSpriteFrame(piece->res);
  Cube::Animation_hecheng(piece->getPosition());
  piece->setScale(0.1f);
  piece->addGrownAction();
  return piece;
}

bool MoveBonus::checkTurnDone() {
  for (Candy* p : list_target) {
    if (!onBoard(p)) continue;  // gone already: nothing to wait for
    if (!Candy::isSpecialCandy(p) || p->getScale() < kGrownShare * p->baseScale) return false;
  }
  return true;
}

bool MoveBonus::hasNormalCandy() {
  for (Candy* p : list_target)
    if (onBoard(p) && p->spType == Candy::kNormal) return true;
  return false;
}

// --- timer

void MoveBonus::update_sec(float) {
  if (GameScene::STATE_OF_GAME != 1 || !is_movebonus_doing) return;
  if (converting) {
    if (size_t(nextTarget) >= list_target.size()) {
      converting = false;
      allConverted = true;
    } else if (++tickCount % kStreakTicks == 0) {
      flyToTarget(list_target[size_t(nextTarget)], nextTarget);
      ++nextTarget;
      if (Flag::flag_mode_move) {
        if (Flag::num_usr_movetime > 0) --Flag::num_usr_movetime;
      } else {
        Flag::num_usr_movetime = std::max(0, Flag::num_usr_movetime - kSecondsPerTarget);
      }
      Flag::flag_update_movetime = true;
    }
    return;
  }
  if (allConverted && !readyToFire) {
    if (!checkTurnDone()) return;
    readyToFire = true;
    tickCount = 0;
  }
  if (readyToFire) tickFiring();
}

void MoveBonus::tickFiring() {
  if (!list_target.empty() && ++tickCount % kFireTicks == 0) {
    const size_t i = size_t(Tools::getRandom(int(list_target.size())));
    Candy* p = list_target[i];
    if (!onBoard(p) || p->isBombing) {
      removeTarget(i);
    } else if (p->isNormal() && !p->isNewSpecial) {
      if (p->isReadyCrush) {
        removeTarget(i);  // another effect has claimed it and fires it
      } else {
        if (p->spType == Candy::kKing && p->kingIdle) {
          p->kingIdle = false;
          p->kingColor = colourOnBoard();
        }
        p->doCrush();
        Flag::flag_update_target = true;
        // A locked special only loses its lock and waits for its next turn; a colour clearer
        // with no colour left to clear stays where it is.
        if (!p->isLocked) removeTarget(size_t(Tools::getIndexOfList(list_target, p)));
      }
    }
  }
  if (!list_target.empty()) {
    const size_t j = size_t(Tools::getRandom(int(list_target.size())));
    Candy* q = list_target[j];
    if (!onBoard(q) || q->isBombing) removeTarget(j);
  }
  if (list_target.empty()) {
    allConverted = false;
    readyToFire = false;
    is_movebonus_doing = false;
    Flag::Flag_En_Check_Fall = Flag::kFallRunning;
    unschedule(kTimerKey);
    removeAllChildren();
  }
}
