// Crush_KingSpecial: the colour clearer swapped with a line or bomb special: pull, convert, shoot
// back, then crush every special of the colour one by one.
//
// Sections: statics; start; pulling; shooting; crushing; timer.
#include "game/turn/effects/Crush_KingCombo.h"

#include <string>

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/TimelineNode.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/board/Tools.h"
#include "game/shell/Flag.h"
#include "game/turn/effects/EffectKit.h"

// ===== statics =====
Crush_KingSpecial* Crush_KingSpecial::sp = nullptr;
std::vector<Candy*> Crush_KingSpecial::listCrushCandy;
int Crush_KingSpecial::size_left = 0;
int Crush_KingSpecial::num_making = 0;
int Crush_KingSpecial::num_shoot = 0;
int Crush_KingSpecial::CNT = 0;
bool Crush_KingSpecial::flag_startX = false;
int Crush_KingSpecial::flag_start_crush = 0;
int Crush_KingSpecial::typeSwap = Candy::kBomb;
bool Crush_KingSpecial::FLAG_KINGSPECIAL_CRUSH_OVER = false;
// ===== end of statics =====

namespace {
constexpr int kSoundFire = 18;
constexpr int kSoundLanding = 43;
constexpr int kSoundShot = 44;
// At 0.01 s a tick, pulls start 0.1 s apart but last 0.25 s, so several pieces are in flight at
// once. The end callbacks therefore have to cope with pieces that arrive after the phase has moved
// on.
constexpr float kPullTime = 0.25f;
constexpr float kShotTime = 0.2f;
const char* const kWake = "csb_effect1/play_effect_same_evokers.csb";
const char* const kWait = "csb_effect1/play_effect_same_exp.csb";
const char* const kLanding = "csb_effect1/play_effect_same_exp_end.csb";
const char* const kWaitName = "push_action";

// Moves a node to another layer at the same place on screen.
void reparent(ox::Node* node, ox::Node* layer) {
  // The node's local position is carried over unchanged, so the place on screen holds only while
  // both layers share the same origin and scale.
  if (!layer || node->getParent() == layer) return;
  // Leaving the old parent may drop the last reference, so this one bridges the gap until
  // addChild.
  ox::RefPtr<ox::Node> keep(node);
  node->removeFromParentAndCleanup(false);
  layer->addChild(node);
}

// The piece is still one of the board's and not being crushed.
bool onBoard(const Candy* p) {
  return p && !p->isBombing && Tools::hasElement(GameScene::list_Candy, p);
}
}  // namespace

// --- start

Crush_KingSpecial* Crush_KingSpecial::make(ox::Node* layer, Candy* clearer, Candy* special) {
  if (!layer || !clearer || !special) {
    effects::endBlast(nullptr);  // no effect will run to end the blast flag
    return nullptr;
  }
  Flag::playSound(kSoundFire);
  auto* e = ox::initialised(new Crush_KingSpecial());
  if (!e) {
    effects::endBlast(nullptr);
    return nullptr;
  }
  sp = e;
  CNT = 0;
  listCrushCandy = getCrushList(clearer, special);
  // listCrushCandy holds raw pointers. These references let later phases test a piece that another
  // blast has already taken off the board without touching freed memory.
  e->held.assign(listCrushCandy.begin(), listCrushCandy.end());
  // Indexed like listCrushCandy, which must keep its order and length until crushOne starts
  // erasing from it in phase 2.
  e->pulled.assign(listCrushCandy.size(), false);
  size_left = int(listCrushCandy.size());
  num_making = num_shoot = 0;
  flag_start_crush = 0;
  FLAG_KINGSPECIAL_CRUSH_OVER = false;
  e->king = clearer;
  clearer->isBombing = true;
  clearer->setLocalZOrder(2);
  e->cube = effects::cellOf(clearer);
  e->kingPos = e->cube ? e->cube->getPosition() : clearer->getPosition();
  typeSwap = special->spType;
  e->colour = special->color;
  layer->addChild(e);
  e->makeKingStartBoomX(e->kingPos);
  // The timer does not wait for the wake animation: the first pull comes ten playing ticks after
  // this, while only the looping wait animation depends on the wake's end.
  flag_startX = true;
  e->schedule([e](float dt) { e->update_sec(dt); }, effects::kTick, effects::kTickKey);
  return e;
}

Crush_KingSpecial::~Crush_KingSpecial() {
  // An effect that is no longer the current one must not wipe the shared list and flags of the one
  // that replaced it.
  if (sp != this) return;
  sp = nullptr;
  listCrushCandy.clear();
  flag_startX = false;
}

std::vector<Candy*> Crush_KingSpecial::getCrushList(const Candy*, const Candy* special) {
  std::vector<Candy*> out;
  if (!special) return out;
  for (Cube* c : GameScene::list_Cube) {
    if (!Cube::isExist(c)) continue;
    Candy* p = c->getCandy();
    // A timer bomb keeps its countdown: it is never turned into a special.
    if (!p || !p->isNormal() || p->color != special->color || p->spType > Candy::kKing) continue;
    // A piece reached through two cells is listed once; a second entry would pull and shoot it
    // twice.
    if (!Tools::hasElement(out, p)) out.push_back(p);
  }
  return out;
}

void Crush_KingSpecial::makeKingStartBoomX(ox::Vec2 at) {
  // The callback's reference keeps the effect alive until the animation ends, even if it has left
  // the layer by then, which is why onStartActionOver checks its state first.
  ox::RefPtr<Crush_KingSpecial> self(this);
  effects::playOnce(GameScene::layerAnimation, kWake, at, 0.7f, 0,
                    [self] { self->onStartActionOver(); });
}

void Crush_KingSpecial::onStartActionOver() {
  // removeKingCandy takes the waiting animation away by name. One added after that would loop on
  // with nothing left to remove it.
  if (!getParent() || kingRemoved) return;
  makePushAction(kingPos);
}

void Crush_KingSpecial::makePushAction(ox::Vec2 at) {
  if (!GameScene::layerAnimation) return;
  ox::TimelineNode* fx = ox::loadTimeline(kWait);
  fx->setPosition(at);
  fx->setScale(0.7f);
  fx->setName(kWaitName);
  GameScene::layerAnimation->addChild(fx);
  fx->play(true);
}

// --- pulling

void Crush_KingSpecial::suckTheSameCandy(Candy* piece) {
  ++num_making;
  // update_sec advances nextPull before calling, so the piece's slot is one less. A call from
  // elsewhere would mark the wrong slot.
  const int index = nextPull - 1;
  if (!onBoard(piece)) {
    // A piece that has gone still counts as a finished pull; otherwise the phase could wait for an
    // arrival that never comes.
    onPullEnd(nullptr);
    return;
  }
  ox::RefPtr<Crush_KingSpecial> self(this);
  ox::Vec2 to = piece->getPosition();
  if (!piece->isSpecialCandy()) {
    // The shot needs this position later, as the pull overwrites the piece's own with the
    // clearer's.
    piece->homePos = piece->getPosition();
    pulled[size_t(index)] = true;
    reparent(piece, GameScene::layerAnimation_2);
    to = kingPos;
    piece->runAction(ox::ScaleTo::create(kPullTime, piece->baseScale * 0.1f));
  }
  // A special moves to where it already stands, so the move acts as a 0.25 s delay and it converts
  // in step with pulled pieces. The captured self also keeps the raw piece pointer valid through
  // held.
  piece->runAction(
      ox::Sequence::create(ox::MoveTo::create(kPullTime, to),
                           ox::CallFunc::create([self, piece] { self->onPullEnd(piece); })));
}

void Crush_KingSpecial::onPullEnd(Candy* piece) {
  if (piece) Turn2Special(piece);
  // num_making counts pulls started, not arrived. With five pieces, the last pull starts at 0.4 s
  // after the first; the third arrives at 0.45 s and opens phase 1, and the last two, at 0.55 and
  // 0.65 s, each restart the wait for the first shot.
  if (flag_start_crush == 0 && num_making >= size_left) {
    CNT = 0;
    flag_start_crush = 1;
  } else if (flag_start_crush == 1) {
    CNT = 0;  // a late pull holds the shots back a little
  }
}

void Crush_KingSpecial::Turn2Special(Candy* piece) {
  if (!piece || !piece->isNormal()) return;
  int kind;
  if (typeSwap == Candy::kBomb) {
    // With a bomb, these pieces keep their kind. The line branch has no such check, so a piece
    // that is already special, the swapped one included, gets a newly drawn direction.
    if (piece->isHSBCandy()) return;
    kind = Candy::kBomb;
  } else {
    kind = Tools::getRandom(10) % 2 == 0 ? Candy::kRowClearer : Candy::kColumnClearer;
  }
  piece->spType = kind;
  piece->res = Candy::getRes(piece->color, kind);
  piece->setSpriteFrame(piece->res);
}

// --- shooting

void Crush_KingSpecial::shootTheSpecial(Candy* piece) {
  Flag::playSound(kSoundShot);
  ++num_shoot;
  const int index = nextShoot - 1;
  if (king) king->touchScaleAction2(true);
  if (!onBoard(piece)) {
    onShotEnd();
    return;
  }
  const bool wasPulled = pulled[size_t(index)];
  // A piece that was never pulled has no homePos from this run, so its current position serves as
  // its home.
  const ox::Vec2 home = wasPulled ? piece->homePos : piece->getPosition();
  ox::RefPtr<Crush_KingSpecial> self(this);
  ox::RefPtr<Candy> keep(piece);
  // The whole sequence takes 0.4 s against 0.3 s between shots, so one shot is still settling when
  // the next begins.
  piece->runAction(
      ox::Sequence::create(ox::Spawn::create(ox::ScaleTo::create(kShotTime, piece->baseScale),
                                             ox::MoveTo::create(kShotTime, home)),
                           ox::CallFunc::create([piece, home, wasPulled] {
                             Flag::playSound(kSoundLanding);
                             makeKingEndBoom(home);
                             if (wasPulled) {
                               reparent(piece, GameScene::layerCandy);
                               piece->setPosition(home);
                             }
                           }),
                           ox::ScaleTo::create(0.1f, piece->baseScale * 0.8f),
                           ox::ScaleTo::create(0.1f, piece->baseScale),
                           ox::CallFunc::create([self] { self->onShotEnd(); })));
}

void Crush_KingSpecial::makeKingEndBoom(ox::Vec2 at) {
  effects::playOnce(GameScene::layerAnimation, kLanding, at, 0.7f);
}

void Crush_KingSpecial::onShotEnd() {
  // As with pulls, the count is of shots started: the last but one can open phase 2, and the last
  // one's end then restarts the wait before a crush.
  if (flag_start_crush == 1 && num_shoot >= size_left) {
    CNT = 0;
    flag_start_crush = 2;
  } else if (flag_start_crush == 2) {
    CNT = 0;
  }
}

// --- crushing

void Crush_KingSpecial::removeKingCandy() {
  // Set before the null check, so removal is attempted once and a late wake animation adds
  // nothing.
  kingRemoved = true;
  Candy* k = king.get();
  if (!k) return;
  k->color = colour;
  if (GameScene::layerAnimation) {
    const std::string file = std::string("csb_effect1/play_effect_particle_xiaochu_") +
                             effects::colourName(colour) + ".plist";
    if (auto* burst = Tools::playParticalEffect(GameScene::layerAnimation, kingPos, file))
      burst->setAutoRemoveOnFinish(true);
  }
  GameScene::removeCandyFromList(k);
  k->removeFromParent();
  if (cube) {
    cube->isEmpty = true;
    cube->hasWhat = Cube::kNothing;
    // The king reference keeps the piece alive after removeFromParent, and the table slot is
    // cleared only if it still holds this piece.
    if (GameScene::array_candy[cube->column][cube->row] == k)
      GameScene::array_candy[cube->column][cube->row] = nullptr;
  }
  if (GameScene::layerAnimation) GameScene::layerAnimation->removeChildByName(kWaitName);
}

void Crush_KingSpecial::crushOne() {
  if (!kingRemoved) removeKingCandy();
  // Specials an earlier blast has already set off (or taken) leave the list at once: each turn of
  // the timer sets off one that still stands, and the board never waits on one already gone.
  std::erase_if(listCrushCandy, [](Candy* p) {
    return p->isBombing || !Tools::hasElement(GameScene::list_Candy, p);
  });
  if (!listCrushCandy.empty()) {
    const int pick = Tools::getRandom(int(listCrushCandy.size()));
    Candy* p = listCrushCandy[size_t(pick)];
    // A piece that is not settled stays listed for a later turn, so the phase lasts until each one
    // has been crushed or is gone.
    if (p->isNormal()) {
      listCrushCandy.erase(listCrushCandy.begin() + pick);
      p->doCrush();
    }
  }
  // Checked in the same turn as the last crush: three settled specials go at ticks 30, 60 and 90,
  // and the effect ends at 90.
  if (listCrushCandy.empty()) done();
}

void Crush_KingSpecial::done() {
  // The colour clearer this combination consumed counts for the colour-special goal.
  ++Flag::num_usr_king;
  Flag::flag_update_target = true;
  flag_start_crush = 3;
  flag_startX = false;
  unschedule(effects::kTickKey);
  // Every special of the colour has gone off; the last blast still running ends the blast flag
  // (or this effect does, when none is: all the pieces were locked, say).
  effects::endBlast(this);
  Flag::requestCrushCheck();
  flag_start_crush = 0;
  FLAG_KINGSPECIAL_CRUSH_OVER = true;
  // Kept last, since leaving the layer may release the final reference and destroy this object.
  removeFromParent();
}

// --- timer

void Crush_KingSpecial::update_sec(float) {
  if (!effects::playing() || !flag_startX) return;
  ++CNT;
  switch (flag_start_crush) {
    case 0:
      // With nothing to pull, no end callback would ever advance the phase, so it skips to
      // crushing; 30 ticks later crushOne removes the clearer and finishes.
      if (size_left == 0) {
        CNT = 0;
        flag_start_crush = 2;
      } else if (CNT % kPullTicks == 0 && nextPull < size_left) {
        CNT = 0;
        ++nextPull;
        suckTheSameCandy(listCrushCandy[size_t(nextPull - 1)]);
      }
      break;
    case 1:
      // Once all shots have started this does nothing more; onShotEnd moves the phase on.
      if (CNT % kShotTicks == 0 && nextShoot < size_left) {
        CNT = 0;
        ++nextShoot;
        shootTheSpecial(listCrushCandy[size_t(nextShoot - 1)]);
      }
      break;
    case 2:
      // CNT is not reset here, so the remainder test alone spaces the crushes 30 ticks apart.
      if (CNT % kShotTicks == 0) crushOne();
      break;
    default:
      done();
      break;
  }
}
