// AmbientMotion: loops that finish their round and settle, emitters that stop, input that wakes.
#include "game/scenes/AmbientMotion.h"

#include "engine/actions/Action.h"
#include "engine/app/Director.h"
#include "engine/media/ParticleSystem.h"
#include "engine/scene/Node.h"

// Runs a set of looping actions and particle emitters against one quiet timer. Each frame update
// compares the dispatcher's input count with the last one seen: a change restarts whatever has
// stopped, and otherwise the timer grows until isAwake turns false. A loop notices this through
// the condition given to its repeat, then settles and reports to roundsEnded, which either
// restarts it or marks it stopped.
AmbientMotion::AmbientMotion() = default;
AmbientMotion::~AmbientMotion() = default;

void AmbientMotion::addLoop(ox::Node* node, MakeAction round, MakeAction settle) {
  if (!node || !round) return;
  loops_.push_back({ox::RefPtr<ox::Node>(node), std::move(round), std::move(settle)});
  play(loops_.size() - 1);
}

void AmbientMotion::addEmitter(ox::ParticleSystem* emitter) {
  if (!emitter) return;
  emitters_.emplace_back(emitter);
  if (!isAwake()) emitter->stopSystem();
}

void AmbientMotion::play(size_t i) {
  Loop& l = loops_[i];
  l.playing = true;
  ox::Action* settle = l.settle ? l.settle() : nullptr;
  // The callbacks hold the index, not the Loop reference, because a later addLoop may reallocate
  // loops_.
  l.node->runAction(
      ox::Sequence::create(ox::RepeatWhile::create(l.round(), [this] { return isAwake(); }), settle,
                           ox::CallFunc::create([this, i] { roundsEnded(i); })));
}

void AmbientMotion::roundsEnded(size_t i) {
  // Woken while settling: the loop starts again from its rest pose.
  if (isAwake())
    play(i);
  else
    loops_[i].playing = false;
}

void AmbientMotion::wake() {
  quiet_ = 0;
  // A loop still marked as playing is skipped, or its node would run two sequences at once;
  // roundsEnded restarts it if needed.
  for (size_t i = 0; i < loops_.size(); ++i)
    if (!loops_[i].playing) play(i);
  for (auto& e : emitters_)
    if (!e->isActive()) e->resumeSystem();
}

void AmbientMotion::update(float dt) {
  const uint64_t inputs = ox::Director::getInstance()->getEventDispatcher()->inputCount();
  // The first update only records the count, so input from before it does not count as new.
  const bool input = inputsKnown_ && inputs != inputsSeen_;
  inputsSeen_ = inputs;
  inputsKnown_ = true;
  if (input) {
    wake();
    return;
  }
  if (!isAwake()) return;
  quiet_ += dt;
  if (isAwake()) return;
  // Awake means strictly below the limit, so 7.99 + 0.02 is cut back to 8 and stays at rest. Later
  // frames return early, and the emitters are stopped just once per rest.
  quiet_ = kAwakeSeconds;
  for (auto& e : emitters_) e->stopSystem();
}

bool AmbientMotion::isAtRest() const {
  for (const Loop& l : loops_)
    if (l.playing) return false;
  for (const auto& e : emitters_)
    if (e->isActive() || e->getParticleCount() > 0) return false;
  return true;
}
