// Break effects of the blockers: a sound and a burst of debris at the blocker's place in the
// first animation layer.
#pragma once

#include <string>

#include "engine/base/Types.h"

namespace ox {
class ParticleSystem;
}

// The debris burst shared by every blocker: plays the sound, shows the barrier particle effect at
// position with the debris texture in place of its particle image. Null without an animation
// layer.
ox::ParticleSystem* playBlockerBoom(int sound, ox::Vec2 position, int z, float scale,
                                    const std::string& debris);

// Bricks: layer 1 (the lower layer of a two-layer brick) or 2.
class BoomBrick {
 public:
  static void boomAction(int layer, ox::Vec2 position);
};

// Creams: layer 1 (the thickest) to 5.
class BoomCream {
 public:
  static void boomAction(int layer, ox::Vec2 position);
};

// Creatures: size 1 big (and marks that a big creature was hit this turn), 2 small.
class BoomMoveable {
 public:
  // A big creature was hit during the current turn: no creature jumps at its end.
  static bool flag_crush_cat;
  static void boomAction(int size, ox::Vec2 position);
};
