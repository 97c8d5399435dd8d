// Timed actions that end in a call.
#include "game/board/ThenCall.h"

#include <utility>

#include "engine/actions/ActionInterval.h"
#include "engine/scene/Node.h"

namespace then {

namespace {

// The timed action Base, then fn. A sequence makes its call after the timed part is done and
// is done itself only after the call, unless the call stopped it; so here.
template <class Base>
class Then : public Base {
 public:
  template <class... A>
  explicit Then(std::function<void()> fn, A... args) : Base(args...), fn_(std::move(fn)) {}

  void step(float dt) override {
    if (this->done_ || !this->target_) return;
    ox::RefPtr<ox::Action> keep(this);  // the call may stop and drop this action
    Base::step(dt);
    if (!this->done_) return;
    this->done_ = false;  // still running while the call is made
    if (fn_) {
      auto fn = fn_;  // the closure outlives a call that drops this action
      fn();
    }
    if (this->target_) this->done_ = true;
  }

 private:
  std::function<void()> fn_;
};

class Wait : public ox::ActionInterval {
 public:
  explicit Wait(float delay) : ox::ActionInterval(delay) {}
};

class MoveBy : public ox::MoveBy {
 public:
  MoveBy(float duration, ox::Vec2 delta) : ox::MoveBy(duration, delta) {}
};

// A move to a point: the distance is taken when the action starts, as a move-to action does.
class MoveTo : public ox::MoveBy {
 public:
  MoveTo(float duration, ox::Vec2 to) : ox::MoveBy(duration, {}), to_(to) {}
  void startWithTarget(ox::Node* target) override {
    ox::MoveBy::startWithTarget(target);
    delta_ = to_ - target->getPosition();
  }

 private:
  ox::Vec2 to_;
};

}  // namespace

ox::Action* afterDelay(float delay, std::function<void()> fn) {
  return ox::autoreleased(new Then<Wait>(std::move(fn), delay));
}

ox::Action* afterMoveBy(float duration, ox::Vec2 delta, std::function<void()> fn) {
  return ox::autoreleased(new Then<MoveBy>(std::move(fn), duration, delta));
}

ox::Action* afterMoveTo(float duration, ox::Vec2 to, std::function<void()> fn) {
  return ox::autoreleased(new Then<MoveTo>(std::move(fn), duration, to));
}

}  // namespace then
