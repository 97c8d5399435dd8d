// Actions: timed changes of a node. Base classes, and the instant and interval families.
//
// An action advances by each frame's time. When its time is reached it applies its final state and
// finishes in that same frame, exactly once; time left over flows into the next action of a
// sequence, so chains keep exact timing.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace ox {

class Node;

class Action : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  virtual void startWithTarget(Node* target);
  // Advances by dt seconds.
  virtual void step(float dt) = 0;
  virtual bool isDone() const { return done_; }
  virtual void stop() { target_ = nullptr; }
  Node* getTarget() const { return target_; }
  Node* getOriginalTarget() const { return original_; }
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  // Time beyond the end, after the action finished.
  double leftover() const { return leftover_; }
  virtual float getDuration() const { return 0; }

 protected:
  Action() = default;
  Node* target_ = nullptr;
  Node* original_ = nullptr;
  int tag_ = kInvalidTag;
  bool done_ = false;
  double leftover_ = 0;
};

using FiniteTimeAction = Action;

// An action spread over a duration: update(t) receives the fraction 0..1.
class ActionInterval : public Action {
 public:
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  float getDuration() const override { return duration_; }
  double getElapsed() const { return elapsed_; }
  // Applies the state at fraction t of the duration.
  virtual void update(float t) {}

 protected:
  explicit ActionInterval(float duration) : duration_(duration < 0 ? 0 : duration) {}
  float duration_;
  double elapsed_ = 0;
};

// An action that happens at once when it first runs.
class ActionInstant : public Action {
 public:
  void step(float dt) override;
  virtual void execute() = 0;
};

// --- instant actions

class CallFunc : public ActionInstant {
 public:
  static CallFunc* create(std::function<void()> fn);
  void execute() override;

 private:
  explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
  std::function<void()> fn_;
};

class Show : public ActionInstant {
 public:
  static Show* create();
  void execute() override;
};

class Hide : public ActionInstant {
 public:
  static Hide* create();
  void execute() override;
};

class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* create(bool cleanup = true);
  void execute() override;

 private:
  explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
  bool cleanup_;
};

class Place : public ActionInstant {
 public:
  static Place* create(Vec2 pos);
  void execute() override;

 private:
  explicit Place(Vec2 pos) : pos_(pos) {}
  Vec2 pos_;
};

// --- composition

class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float d);
  // Only counts the time: there is nothing to apply.
  void step(float dt) override;

 private:
  using ActionInterval::ActionInterval;
};

// Runs its actions one after another.
class Sequence : public ActionInterval {
 public:
  static Sequence* create(std::vector<Action*> actions);
  template <class... A>
  static Sequence* create(A*... actions) {
    return create(std::vector<Action*>{actions...});
  }
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  void stop() override;

 private:
  Sequence(std::vector<Action*> actions, float duration);
  std::vector<RefPtr<Action>> actions_;
  size_t current_ = 0;
};

// Runs its actions together; done when the longest is.
class Spawn : public ActionInterval {
 public:
  static Spawn* create(std::vector<Action*> actions);
  template <class... A>
  static Spawn* create(A*... actions) {
    return create(std::vector<Action*>{actions...});
  }
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  void stop() override;

 private:
  Spawn(std::vector<Action*> actions, float duration);
  std::vector<RefPtr<Action>> actions_;
};

class Repeat : public ActionInterval {
 public:
  static Repeat* create(Action* action, unsigned times);
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  void stop() override;

 private:
  Repeat(Action* action, unsigned times);
  RefPtr<Action> inner_;
  unsigned times_, count_ = 0;
};

class RepeatForever : public Action {
 public:
  static RepeatForever* create(Action* action);
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return false; }
  void stop() override;

 private:
  explicit RepeatForever(Action* action) : inner_(action) {}
  RefPtr<Action> inner_;
};

// Repeats its action round after round while `more` answers true at the end of a round, and is
// done at the end of the first round after which it answers false: a loop that comes to rest
// stops in the pose its rounds end in, never halfway. Time left over flows on as in a sequence.
class RepeatWhile : public Action {
 public:
  static RepeatWhile* create(Action* action, std::function<bool()> more);
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  void stop() override;
  // Rounds finished so far.
  unsigned rounds() const { return rounds_; }

 private:
  RepeatWhile(Action* action, std::function<bool()> more)
      : inner_(action), more_(std::move(more)) {}
  RefPtr<Action> inner_;
  std::function<bool()> more_;
  unsigned rounds_ = 0;
};

}  // namespace ox
