// Crush_King: the colour clearer against one colour: its wake, one beam per tick, the hits at the
// targets and the clearer's burst when it is done.
//
// Sections: start; targets; beams; timer; end.
#include "game/turn/effects/Crush_King.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/media/ClippingNode.h"
#include "engine/media/DrawNode.h"
#include "engine/media/ParticleSystem.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/board/Tools.h"
#include "game/shell/Flag.h"
#include "game/turn/effects/EffectKit.h"

namespace {
// Runs one colour clearer from firing to removal. make() collects the matching cells, attaches the
// effect and plays the wake; when that ends, onStartActionOver() sets active, and from then on
// update_sec() takes one cell off the front of the list per tick. A beam carries the cell, not the
// piece, through flyToTarget() and playTargetCandyAction() to onTargetActionOver(), which looks
// the piece up afresh and crushes it. Once the list is empty, count measures the wait before
// finish() empties the clearer's cell and asks for a crush check.
constexpr int kSoundFire = 18;
constexpr int kSoundLastHit = 36;
constexpr int kSoundBeams = 37;
const char* const kWake = "csb_effect1/play_effect_same_evokers.csb";
const char* const kHit = "csb_effect1/play_effect_same_exp_end.csb";
const char* const kBeamImage = "effect_same_fly.png";
}  // namespace

// --- start

Crush_King* Crush_King::make(ox::Node* layer, Candy* clearer, Candy* colourPiece) {
  if (!layer || !clearer || !colourPiece) {
    effects::endBlast(nullptr);  // no effect will run to end the blast flag
    return nullptr;
  }
  Flag::playSound(kSoundFire);
  auto* e = ox::initialised(new Crush_King());
  if (!e) {
    effects::endBlast(nullptr);
    return nullptr;
  }
  e->colour = colourPiece->color;
  e->list = getCrushList(clearer, colourPiece);
  e->king = clearer;
  clearer->isBombing = true;
  clearer->setLocalZOrder(2);
  e->cube = effects::cellOf(clearer);
  e->position = e->cube ? e->cube->getPosition() : clearer->getPosition();
  e->size = int(e->list.size());
  // The effect is attached before the wake starts: without an animation layer playOnce() calls
  // back at once, and onStartActionOver() gives up on an effect that has no parent, which would
  // leave active false for good.
  layer->addChild(e);
  e->makeKingStartBoom(e->position);
  e->schedule([e](float dt) { e->update_sec(dt); }, effects::kTick, effects::kTickKey);
  return e;
}

void Crush_King::makeKingStartBoom(ox::Vec2 at) {
  ox::RefPtr<Crush_King> self(this);
  effects::playOnce(GameScene::layerAnimation_2, kWake, at, 0.7f, 10,
                    [self] { self->onStartActionOver(); });
}

void Crush_King::onStartActionOver() {
  if (!getParent()) return;  // the level went away meanwhile
  active = true;
  count = 0;
  Flag::playSound(kSoundBeams);
}

// --- targets

std::vector<Cube*> Crush_King::getCrushList(const Candy*, const Candy* colourPiece) {
  std::vector<Cube*> out;
  if (!colourPiece) return out;
  const int target = colourPiece->color;
  for (Cube* c : GameScene::list_Cube) {
    if (!Cube::isExist(c)) continue;
    Candy* p = c->getCandy();
    // A timer bomb is never taken by an effect; only its own colour's lines crush it.
    if (!p || !p->isNormal() || p->color != target || p->spType > Candy::kKing) continue;
    p->isReadyCrush = true;
    out.push_back(c);
  }
  return out;
}

// --- beams

void Crush_King::flyToTarget(ox::Vec2 from, ox::Vec2 to) {
  Cube* cell = GameScene::getCube(to);
  ox::Node* layer = GameScene::layerAnimation_2;
  if (!layer) {
    playTargetCandyAction(cell);
    return;
  }
  const ox::Vec2 d = from - to;
  const float length = d.length();
  auto* beam = ox::ClippingNode::create();
  beam->setPosition(from);
  // d points back from the target, so the added 90 degrees fit a beam that is drawn upwards. A
  // target straight above gives atan2 = -90 and a rotation of 0; one straight to the right gives
  // 180 and -270, the same as 90.
  beam->setRotation(-(std::atan2(d.y, d.x) * 180.0f / std::numbers::pi_v<float> + 90.0f));
  float width = Flag::Len;
  const struct { float scaleX, period; } rays[2] = {{0.25f, 0.2f}, {0.35f, 0.1f}};
  for (const auto& ray : rays) {
    ox::Sprite* s = Flag::getSpriteByTex(kBeamImage);
    if (!s) continue;
    width = s->getContentSize().width;
    s->setAnchorPoint({0.5f, 0.0f});
    s->setBlendMode(ox::BlendMode::Additive);
    s->setScaleX(ray.scaleX);
    s->runAction(ox::RepeatForever::create(
        ox::Sequence::create(ox::MoveBy::create(ray.period / 2, ox::Vec2(0, 80)),
                             ox::MoveBy::create(ray.period / 2, ox::Vec2(0, -80)))));
    beam->addChild(s);
  }
  auto* stencil = ox::DrawNode::create();
  stencil->drawSolidRect({-width / 2, 0}, {width / 2, length}, {255, 255, 255, 255});
  // The stencil opens from a tenth of the length to all of it: a beam 400 long shows 40 at first
  // and reaches its target as the delay below runs out.
  stencil->setScale(1.0f, 0.1f);
  stencil->runAction(ox::ScaleTo::create(kBeamTime, 1.0f, 1.0f));
  beam->setStencil(stencil);
  layer->addChild(beam, 9);
  beam->runAction(ox::Sequence::create(
      ox::DelayTime::create(kBeamTime),
      ox::CallFunc::create([cell] { playTargetCandyAction(cell); }), ox::RemoveSelf::create()));
}

void Crush_King::playTargetCandyAction(Cube* cell) {
  if (!cell) return;
  effects::playOnce(GameScene::layerAnimation_2, kHit, cell->getPosition(), 0.75f, 10,
                    [cell] { onTargetActionOver(cell); });
}

void Crush_King::onTargetActionOver(Cube* cell) {
  Candy* p = cell ? cell->getCandy() : nullptr;
  // The beam and the hit animation take time, so the piece may have gone or changed since the beam
  // left; the cell's present piece is the one tested.
  if (!p || !p->isNormal()) return;
  if (p->isLastKingTarget) {
    p->isLastKingTarget = false;
    Flag::playSound(kSoundLastHit);
  }
  p->doCrush();
}

// --- timer

void Crush_King::update_sec(float) {
  if (!effects::playing() || !active) return;
  ++count;
  if (!list.empty()) {
    Cube* cell = list.front();
    Candy* p = cell->getCandy();
    if (p && p->isNormal()) {
      // When the last piece is no longer settled, this run flags no piece for the last-hit sound.
      if (list.size() == 1) p->isLastKingTarget = true;
      flyToTarget(position, cell->getPosition());
    }
    // The entry goes even when its piece could not be beamed, and count restarts with it. With 3
    // targets, ticks 1 to 3 after activation empty the list and tick 86 calls finish(); with none,
    // tick 83 does.
    list.erase(list.begin());
    count = 0;
    return;
  }
  if (count >= kSettleTicks) finish();
}

// --- end

void Crush_King::finish() {
  active = false;
  unschedule(effects::kTickKey);
  // The layer may hold the last reference, so this one keeps the effect valid until the function
  // returns.
  ox::RefPtr<Crush_King> keep(this);
  Candy* k = king.get();
  k->color = colour;
  if (GameScene::layerAnimation) {
    const std::string file = std::string("csb_effect1/play_effect_particle_xiaochu_") +
                             effects::colourName(colour) + ".plist";
    if (auto* burst = Tools::playParticalEffect(GameScene::layerAnimation, position, file)) {
      burst->setScale(1.0f);
      burst->setAutoRemoveOnFinish(true);
    }
  }
  GameScene::removeCandyFromList(k);
  k->removeFromParent();
  ++Flag::num_usr_king;
  Flag::flag_update_target = true;
  effects::endBlast(this);
  if (cube) {
    cube->isEmpty = true;
    cube->hasWhat = Cube::kNothing;
    cube->isBooming = true;
    cube->count_booming = 0;
    // The table entry is cleared only while it still names this clearer, so a piece that has taken
    // the place stays listed.
    if (GameScene::array_candy[cube->column][cube->row] == k)
      GameScene::array_candy[cube->column][cube->row] = nullptr;
  }
  removeFromParent();
  Flag::requestCrushCheck();
}
