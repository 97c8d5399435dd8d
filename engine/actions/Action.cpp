// Action base classes, instant actions and composition (sequence, spawn, repeat).
#include "engine/actions/Action.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace ox {

namespace {
// Frame times are sums of 1/60; accept tiny rounding when deciding an action is over.
constexpr double kEps = 1e-6;
}  // namespace

// Clearing done_ and leftover_ here is what lets the repeating actions start the same inner action
// again for each round.
void Action::startWithTarget(Node* target) {
  target_ = original_ = target;
  done_ = false;
  leftover_ = 0;
}

void ActionInterval::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0;
}

// Time past the end is kept for whoever runs this action: with a duration of 0.05, two steps of
// 0.03 end in update(1) and a leftover of 0.01. A zero duration finishes on its first step and so
// does not reach the division below.
void ActionInterval::step(float dt) {
  if (done_) return;
  elapsed_ += dt;
  if (elapsed_ + kEps >= duration_) {
    done_ = true;
    leftover_ = std::max(0.0, elapsed_ - duration_);
    update(1.0f);
  } else {
    update(static_cast<float>(elapsed_ / duration_));
  }
}

// Takes no time: the whole step is left over, so a sequence can go on to its next action in the
// same frame. done_ is set before execute(), so a step made from inside the call does not run it
// twice.
void ActionInstant::step(float dt) {
  if (done_) return;
  done_ = true;
  leftover_ = dt;
  execute();
}

// --- instant actions

CallFunc* CallFunc::create(std::function<void()> fn) {
  return autoreleased(new CallFunc(std::move(fn)));
}
void CallFunc::execute() {
  if (fn_) {
    // Keep the closure alive even if the call stops this action.
    auto fn = fn_;
    fn();
  }
}

Show* Show::create() {
  return autoreleased(new Show());
}
void Show::execute() {
  if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
  return autoreleased(new Hide());
}
void Hide::execute() {
  if (target_) target_->setVisible(false);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
  return autoreleased(new RemoveSelf(cleanup));
}
void RemoveSelf::execute() {
  if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

Place* Place::create(Vec2 pos) {
  return autoreleased(new Place(pos));
}
void Place::execute() {
  if (target_) target_->setPosition(pos_);
}

// --- composition

DelayTime* DelayTime::create(float d) {
  return autoreleased(new DelayTime(d));
}

void DelayTime::step(float dt) {
  // ActionInterval::step without the fraction: update() of a delay does nothing.
  if (done_) return;
  elapsed_ += dt;
  if (elapsed_ + kEps >= duration_) {
    done_ = true;
    leftover_ = std::max(0.0, elapsed_ - duration_);
  }
}

namespace {
// Null entries are skipped, as in the constructors below, so the duration covers just the actions
// that are kept.
float totalDuration(const std::vector<Action*>& actions) {
  float sum = 0;
  for (Action* a : actions)
    if (a) sum += a->getDuration();
  return sum;
}
float maxDuration(const std::vector<Action*>& actions) {
  float m = 0;
  for (Action* a : actions)
    if (a) m = std::max(m, a->getDuration());
  return m;
}
}  // namespace

Sequence::Sequence(std::vector<Action*> actions, float duration) : ActionInterval(duration) {
  actions_.reserve(actions.size());
  for (Action* a : actions)
    if (a) actions_.emplace_back(a);
}

Sequence* Sequence::create(std::vector<Action*> actions) {
  // Worked out before the list is moved from; inside the constructor call the order of the two
  // arguments would not be fixed.
  float d = totalDuration(actions);
  Sequence* s = new Sequence(std::move(actions), d);
  s->autorelease();
  return s;
}

// Only the first action starts here. Each later one starts when the one before it ends, and so
// sees the node as that one left it.
void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  current_ = 0;
  if (!actions_.empty()) actions_[0]->startWithTarget(target);
}

// Carries unused time from one action to the next, so a chain does not lose part of a frame at
// every joint. With actions of 0.05 and 0.10 and a step of 0.06, the first ends and the second
// starts and advances by 0.01 in the same call.
void Sequence::step(float dt) {
  if (done_ || !target_) return;
  double remaining = dt;
  RefPtr<Action> keep(this);  // a call-back may stop and drop this sequence
  while (current_ < actions_.size()) {
    Action* a = actions_[current_];
    a->step(static_cast<float>(remaining));
    if (!target_) return;  // stopped from inside
    if (!a->isDone()) return;
    remaining = a->leftover();
    a->stop();
    if (!target_) return;
    if (++current_ < actions_.size()) actions_[current_]->startWithTarget(target_);
  }
  // Reached once the last action has ended, or at once for an empty sequence, which hands back the
  // whole step.
  done_ = true;
  leftover_ = remaining;
}

void Sequence::stop() {
  // After the last action current_ equals the size, so there is nothing to stop; the target check
  // passes over an action that is not running.
  if (current_ < actions_.size() && actions_[current_]->getTarget()) actions_[current_]->stop();
  ActionInterval::stop();
}

Spawn::Spawn(std::vector<Action*> actions, float duration) : ActionInterval(duration) {
  actions_.reserve(actions.size());
  for (Action* a : actions)
    if (a) actions_.emplace_back(a);
}

Spawn* Spawn::create(std::vector<Action*> actions) {
  float d = maxDuration(actions);
  Spawn* s = new Spawn(std::move(actions), d);
  s->autorelease();
  return s;
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  for (auto& a : actions_) a->startWithTarget(target);
}

// Every unfinished action gets the full step, since they run side by side. One that ends is
// stopped once and skipped in later frames, which relies on isDone() staying true after stop().
void Spawn::step(float dt) {
  if (done_ || !target_) return;
  RefPtr<Action> keep(this);
  elapsed_ += dt;
  bool all = true;
  double least = dt;
  for (auto& a : actions_) {
    if (!a->isDone()) {
      a->step(dt);
      if (!target_) return;
      if (a->isDone()) a->stop();
    }
    if (!a->isDone())
      all = false;
    else
      least = std::min(least, a->leftover());
  }
  // The leftover is counted from the longest action, whose length is duration_. With no actions
  // that length is 0, so the first step ends the spawn and is passed on whole.
  if (all) {
    done_ = true;
    leftover_ = std::max(0.0, elapsed_ - duration_);
  }
  (void)least;
}

void Spawn::stop() {
  for (auto& a : actions_)
    if (a->getTarget()) a->stop();
  ActionInterval::stop();
}

Repeat::Repeat(Action* action, unsigned times)
    : ActionInterval(action ? action->getDuration() * times : 0), inner_(action), times_(times) {}

Repeat* Repeat::create(Action* action, unsigned times) {
  Repeat* r = new Repeat(action, times);
  r->autorelease();
  return r;
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  count_ = 0;
  if (inner_) inner_->startWithTarget(target);
}

void Repeat::step(float dt) {
  if (done_ || !target_) return;
  // Nothing to repeat: the step is handed on untouched, so an enclosing sequence continues in the
  // same frame.
  if (!inner_ || times_ == 0) {
    done_ = true;
    leftover_ = dt;
    return;
  }
  RefPtr<Action> keep(this);
  double remaining = dt;
  // Needs no cap on rounds, as count_ ends the loop: an instant action repeated five times runs
  // all five in one frame. With an inner action of 0.02 and a step of 0.05, two rounds end and the
  // third gets 0.01.
  while (true) {
    inner_->step(static_cast<float>(remaining));
    if (!target_) return;
    if (!inner_->isDone()) return;
    remaining = inner_->leftover();
    inner_->stop();
    // Checked before the restart, so the inner action is not started again after its last round.
    if (++count_ >= times_) break;
    if (!target_) return;
    inner_->startWithTarget(target_);
  }
  done_ = true;
  leftover_ = remaining;
}

void Repeat::stop() {
  if (inner_ && inner_->getTarget()) inner_->stop();
  ActionInterval::stop();
}

RepeatForever* RepeatForever::create(Action* action) {
  RepeatForever* r = new RepeatForever(action);
  r->autorelease();
  return r;
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  if (inner_) inner_->startWithTarget(target);
}

// Does not set done_, so it runs until stopped, and an action placed after it in a sequence is not
// reached.
void RepeatForever::step(float dt) {
  if (!target_ || !inner_) return;
  RefPtr<Action> keep(this);
  double remaining = dt;
  // An instant inner action repeats once a frame, a timed one as often as the frame allows.
  for (int guard = 0; guard < 10000; ++guard) {
    inner_->step(static_cast<float>(remaining));
    if (!target_) return;
    if (!inner_->isDone()) return;
    remaining = inner_->leftover();
    inner_->stop();
    if (!target_) return;
    inner_->startWithTarget(target_);
    // An instant action hands back the whole step each time and would otherwise spin to the guard.
    // The inner action is already started again, ready for the next frame.
    if (inner_->getDuration() <= 0 || remaining <= kEps) return;
  }
}

void RepeatForever::stop() {
  if (inner_ && inner_->getTarget()) inner_->stop();
  Action::stop();
}

RepeatWhile* RepeatWhile::create(Action* action, std::function<bool()> more) {
  return autoreleased(new RepeatWhile(action, std::move(more)));
}

void RepeatWhile::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  rounds_ = 0;
  if (inner_) inner_->startWithTarget(target);
}

// The condition is asked after a round, not before, so the first round runs in any case; without a
// condition there is exactly one.
void RepeatWhile::step(float dt) {
  if (done_ || !target_) return;
  if (!inner_) {
    done_ = true;
    leftover_ = dt;
    return;
  }
  RefPtr<Action> keep(this);
  double remaining = dt;
  // As RepeatForever: an instant round once a frame, a timed one as often as the frame allows.
  for (int guard = 0; guard < 10000; ++guard) {
    inner_->step(static_cast<float>(remaining));
    if (!target_) return;
    if (!inner_->isDone()) return;
    remaining = inner_->leftover();
    inner_->stop();
    // Counted before more_() is called, so the round just finished is already included when the
    // condition runs.
    ++rounds_;
    if (!more_ || !more_()) break;
    // The condition is outside code and may have stopped this action, so the target is checked
    // again before restarting.
    if (!target_) return;
    inner_->startWithTarget(target_);
    if (inner_->getDuration() <= 0 || remaining <= kEps) return;
  }
  done_ = true;
  leftover_ = remaining;
}

void RepeatWhile::stop() {
  if (inner_ && inner_->getTarget()) inner_->stop();
  Action::stop();
}

}  // namespace ox
