// AmbientMotion: the motion a menu scene plays for nobody in particular (a turning glow, a
// swinging logo, sparkles, a breathing button) comes to rest while nobody plays, sparing the
// phone's battery and the desktop's core, and wakes again on the next touch.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Ref.h"

namespace ox {
class Action;
class Node;
class ParticleSystem;
}  // namespace ox

// Awake for kAwakeSeconds after the scene opens or after the last input (a touch, a key, the wheel,
// the mouse passing over the window). Then every loop finishes the round it is in, plays its
// settling step if it has one and stops in its rest pose, and every emitter stops while its live
// particles play out; once they are gone nothing on screen moves. The next input starts the loops
// and emitters again. The owner calls update every frame.
class AmbientMotion {
 public:
  static constexpr float kAwakeSeconds = 8;
  using MakeAction = std::function<ox::Action*()>;

  AmbientMotion();
  ~AmbientMotion();
  AmbientMotion(const AmbientMotion&) = delete;
  AmbientMotion& operator=(const AmbientMotion&) = delete;

  // From now on `node` plays a fresh `round` again and again while awake; when the motion rests it
  // plays `settle` (may be empty) to bring it from where its rounds end to its rest pose. A round
  // must end where the next one starts.
  void addLoop(ox::Node* node, MakeAction round, MakeAction settle = {});
  // From now on `emitter` stops while the motion rests and emits again when it wakes.
  void addEmitter(ox::ParticleSystem* emitter);

  // One frame: counts the quiet time, or wakes on input reported since the last frame.
  void update(float dt);
  bool isAwake() const { return quiet_ < kAwakeSeconds; }
  // Every loop stopped in its rest pose and no particle alive: the scene's picture stands still.
  bool isAtRest() const;

 private:
  struct Loop {
    ox::RefPtr<ox::Node> node;
    MakeAction round, settle;
    bool playing = false;
  };
  void play(size_t loop);
  void roundsEnded(size_t loop);
  void wake();

  std::vector<Loop> loops_;
  std::vector<ox::RefPtr<ox::ParticleSystem>> emitters_;
  float quiet_ = 0;  // seconds since the scene opened or the last input, up to kAwakeSeconds
  uint64_t inputsSeen_ = 0;
  bool inputsKnown_ = false;
};
