// Break effects of the blockers: bricks, creams and creatures here; the other kinds call
// playBlockerBoom from their own boomAction.
#include "game/blockers/BlockerBoom.h"

#include "engine/media/ParticleSystem.h"
#include "game/board/GameScene.h"
#include "game/shell/Flag.h"

// Turns a hit on a blocker into a sound and a burst of debris. Each boomAction picks the sound,
// scale and debris image from the layer or size and hands them to playBlockerBoom, which does the
// shared work. A hit on a big creature also raises flag_crush_cat, which stays up until the
// end-of-turn step or a level reset clears it.
bool BoomMoveable::flag_crush_cat = false;

namespace {
constexpr int kSoundCream = 3;
constexpr int kSoundBrick = 20;
constexpr int kSoundCreature = 38;
const char* const kBarrierParticle = "csb_effect1/particle_barrier.plist";
}  // namespace

ox::ParticleSystem* playBlockerBoom(int sound, ox::Vec2 position, int z, float scale,
                                    const std::string& debris) {
  Flag::playSound(sound);
  // The sound has already started, so a hit without an animation layer is still heard and the
  // caller gets null.
  if (!GameScene::layerAnimation) return nullptr;
  ox::ParticleSystem* p = ox::ParticleSystem::create(kBarrierParticle);
  p->setPosition(position);
  p->setScale(scale);
  p->setAutoRemoveOnFinish(true);
  p->setTexture(debris);
  GameScene::layerAnimation->addChild(p, z);
  return p;
}

void BoomBrick::boomAction(int layer, ox::Vec2 position) {
  playBlockerBoom(
      kSoundBrick, position, 2, 0.5f,
      layer == 1 ? "csb_effect1/tietu/piece_brick1.png" : "csb_effect1/tietu/piece_brick2.png");
}

void BoomCream::boomAction(int layer, ox::Vec2 position) {
  // A layer outside 1-5 borrows the debris of layer 5, which also bursts smaller: 0.75 * 0.7 =
  // 0.525.
  if (layer < 1 || layer > 5) layer = 5;
  const std::string debris = "csb_effect1/tietu/piece_cream" + std::to_string(layer) + ".png";
  playBlockerBoom(kSoundCream, position, 2, layer == 5 ? 0.75f * 0.7f : 0.75f, debris);
}

void BoomMoveable::boomAction(int size, ox::Vec2 position) {
  if (size == 1) flag_crush_cat = true;
  playBlockerBoom(
      kSoundCreature, position, 2, 0.75f,
      size == 1 ? "csb_effect1/tietu/piece_moveableX.png" : "csb_effect1/tietu/piece_moveable.png");
}
