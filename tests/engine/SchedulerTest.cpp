// Timers catch up within a frame, so counting ticks measures time; per-frame order is fixed.
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/base/Clock.h"
#include "engine/input/EventDispatcher.h"

using namespace ox;

TEST_F(EngineTest, MillisecondTimerTicksSixteenOrSeventeenTimesAFrame) {
  Node* n = Node::create();
  scene()->addChild(n);
  int ticks = 0;
  n->schedule([&](float) { ++ticks; }, 0.001f, "ms");
  harness->step(1);  // scheduled during frame k: first runs in frame k+1
  ticks = 0;
  std::vector<int> perFrame;
  for (int f = 0; f < 60; ++f) {
    int before = ticks;
    harness->step(1);
    perFrame.push_back(ticks - before);
  }
  for (int c : perFrame) EXPECT_TRUE(c == 16 || c == 17) << c;
  EXPECT_NEAR(ticks, 1000, 1);
}

TEST_F(EngineTest, TimersOfTheGameKeepTheirRates) {
  Node* n = Node::create();
  scene()->addChild(n);
  int centis = 0, seconds = 0, once = 0;
  n->schedule([&](float) { ++centis; }, 0.01f, "cs");
  n->schedule([&](float) { ++seconds; }, 1.0f, "s");
  n->scheduleOnce([&](float) { ++once; }, 0.5f, "once");
  harness->step(1 + 180);
  EXPECT_NEAR(centis, 300, 1);
  EXPECT_EQ(seconds, 3);
  EXPECT_EQ(once, 1);
  EXPECT_FALSE(n->isScheduled("once"));
  n->unschedule("cs");
  int was = centis;
  harness->step(10);
  EXPECT_EQ(centis, was);
}

TEST_F(EngineTest, FrameOrderIsActionsThenUpdatesThenTimers) {
  struct Probe : Node {
    std::vector<std::string>* log;
    void update(float) override { log->push_back("update"); }
  };
  std::vector<std::string> log;
  auto* p = new Probe();
  p->log = &log;
  p->autorelease();
  scene()->addChild(p);
  p->schedule([&](float) { log.push_back("timer"); }, 0, "t");
  p->scheduleUpdate();
  p->runAction(RepeatForever::create(Sequence::create(
      CallFunc::create([&] { log.push_back("action"); }), DelayTime::create(0.0167f))));
  harness->step(1);
  log.clear();
  harness->step(1);
  EXPECT_EQ(log, (std::vector<std::string>{"action", "update", "timer"}));
}

TEST_F(EngineTest, PausedTargetsStandStillAndATimerMayCancelItself) {
  Node* n = Node::create();
  scene()->addChild(n);
  int ticks = 0;
  n->schedule(
      [&](float) {
        if (++ticks == 5) n->unschedule("self");
      },
      0.001f, "self");
  harness->step(3);
  EXPECT_EQ(ticks, 5);
  int moves = 0;
  n->schedule([&](float) { ++moves; }, 0.01f, "m");
  harness->step(1);
  n->pause();
  int was = moves;
  harness->step(30);
  EXPECT_EQ(moves, was);
  n->resume();
  harness->step(6);
  EXPECT_GT(moves, was);
}

TEST_F(EngineTest, StoppedLoopRunsNothingUntilRestarted) {
  Node* n = Node::create();
  scene()->addChild(n);
  int ticks = 0;
  n->schedule([&](float) { ++ticks; }, 0, "f");
  harness->step(2);
  harness->background();
  int was = ticks;
  uint64_t frame = harness->frame();
  harness->step(10);
  EXPECT_EQ(ticks, was);
  EXPECT_EQ(harness->frame(), frame);
  harness->foreground();
  harness->step(1);
  EXPECT_EQ(ticks, was + 1);
}

// A callback may unschedule itself and make the lists grow under it, then go on using what it
// captured (the sanitizer build sees a callback that was moved or freed under its own call).
TEST_F(EngineTest, CallbackOutlivesItsOwnUnscheduleWhileTheListsGrow) {
  Node* n = Node::create();
  scene()->addChild(n);
  std::vector<Node*> others;
  for (int i = 0; i < 64; ++i) {
    others.push_back(Node::create());
    scene()->addChild(others.back());
  }
  const std::string big(200, 'x');  // a capture too large for the callback's inline storage
  int added = 0, sawBig = 0;
  n->schedule(
      [&, big](float) {
        n->unschedule("grow");
        for (Node* o : others) {
          o->schedule([&](float) { ++added; }, 0, "new");
          o->scheduleUpdate();
        }
        sawBig += big.size() == 200 ? 1 : 0;
      },
      0, "grow");
  harness->step(1);
  EXPECT_EQ(sawBig, 1);
  EXPECT_EQ(added, 0);  // scheduled during the frame: first runs in the next
  harness->step(1);
  EXPECT_EQ(added, 64);
}

// A target paused by a callback stands still for the rest of the frame, and a target paused
// before it is scheduled starts paused.
TEST_F(EngineTest, PauseTakesEffectWithinTheFrameAndBeforeScheduling) {
  Node* a = Node::create();
  Node* b = Node::create();
  scene()->addChild(a);
  scene()->addChild(b);
  int aTicks = 0, bTicks = 0;
  a->schedule([&](float) { b->pause(); }, 0, "pauser");
  b->schedule([&](float) { ++bTicks; }, 0, "b");
  harness->step(2);
  EXPECT_EQ(bTicks, 0);
  a->unschedule("pauser");
  a->pause();
  a->schedule([&](float) { ++aTicks; }, 0, "late");
  harness->step(3);
  EXPECT_EQ(aTicks, 0);
  a->resume();
  b->resume();
  harness->step(1);
  EXPECT_EQ(aTicks, 1);
  EXPECT_EQ(bTicks, 1);
}

// Node updates (called straight on the node) and closures share one order: priority, then order
// of scheduling; pausing and unscheduling hold for both kinds.
TEST_F(EngineTest, NodeUpdatesAndClosuresRunInOneOrder) {
  struct Probe : Node {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void update(float) override { log->push_back(name); }
  };
  std::vector<std::string> log;
  auto probe = [&](const std::string& name, int priority) {
    auto* p = new Probe();
    p->log = &log;
    p->name = name;
    p->autorelease();
    scene()->addChild(p);
    p->scheduleUpdate(priority);
    return p;
  };
  Scheduler* s = director()->getScheduler();
  int closureTarget = 0, lateTarget = 0;
  Probe* a = probe("a", 0);
  s->scheduleUpdate(&closureTarget, 0, [&](float) { log.push_back("closure"); });
  probe("first", -1);
  Probe* b = probe("b", 0);
  s->scheduleUpdate(&lateTarget, 1, [&](float) { log.push_back("last"); });
  harness->step(1);
  log.clear();
  harness->step(1);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "a", "closure", "b", "last"}));
  a->pause();
  s->unscheduleUpdate(&closureTarget);
  b->unscheduleUpdate();
  log.clear();
  harness->step(1);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "last"}));
  a->resume();
  log.clear();
  harness->step(1);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "a", "last"}));
  s->unscheduleUpdate(&lateTarget);
}

// An update that pauses, resumes or unschedules a later one (or pauses itself) decides whether
// that one runs in the same frame.
TEST_F(EngineTest, UpdatesChangedByAnEarlierUpdateWithinTheFrame) {
  struct Probe : Node {
    std::vector<std::string>* log = nullptr;
    std::string name;
    std::function<void()> then;
    void update(float) override {
      log->push_back(name);
      if (then) then();
    }
  };
  std::vector<std::string> log;
  auto probe = [&](const std::string& name) {
    auto* p = new Probe();
    p->log = &log;
    p->name = name;
    p->autorelease();
    scene()->addChild(p);
    p->scheduleUpdate();
    return p;
  };
  Probe* first = probe("first");
  Probe* paused = probe("paused");
  Probe* running = probe("running");
  Probe* last = probe("last");
  paused->pause();
  harness->step(1);
  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> frame;
  };
  const std::vector<Case> cases = {
      {"a later one resumed", [&] { paused->resume(); }, {"first", "paused", "running", "last"}},
      {"a later one paused", [&] { running->pause(); }, {"first", "paused", "last"}},
      {"a later one unscheduled", [&] { last->unscheduleUpdate(); }, {"first", "paused"}},
      {"itself paused", [&] { first->pause(); }, {"first", "paused"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    first->then = c.change;
    log.clear();
    harness->step(1);
    EXPECT_EQ(log, c.frame);
    first->then = nullptr;
  }
  log.clear();
  first->resume();
  harness->step(1);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "paused"}));
}

// A frame asked to run ahead first runs frames of its own, as many as `more` allows and at most
// `most`: each one a whole frame of actions, timers and the clock, but without input; input queued
// meanwhile is read by the frame itself afterwards. `done` comes after them, and also when a reset
// drops a request that never ran.
TEST_F(EngineTest, AFrameRunsAheadWithoutInputAsLongAsAsked) {
  Node* n = Node::create();
  scene()->addChild(n);
  auto* l = EventListenerTouchOneByOne::create();
  uint64_t touchedOnFrame = 0;
  l->onTouchBegan = [&](Touch*, Event*) {
    touchedOnFrame = director()->getTotalFrames();
    return true;
  };
  director()->getEventDispatcher()->addEventListenerWithFixedPriority(l, 1);
  int centis = 0;
  n->schedule([&](float) { ++centis; }, 0.01f, "cs");
  harness->step(1);
  const struct {
    int until, most, ran;  // more() holds while fewer than `until` frames ran ahead
  } cases[] = {{30, 100, 30}, {100, 12, 12}, {0, 50, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "until " << c.until << ", most " << c.most);
    const uint64_t frame = harness->frame();
    const double clockWas = ox::clock().now();
    const int centisWas = centis;
    int ran = 0, asked = 0, done = 0;
    director()->runAhead(
        [&] {
          ++asked;
          EXPECT_TRUE(director()->isRunningAhead());
          return ran++ < c.until;
        },
        c.most, [&] { ++done; });
    harness->touchDown({10, 10});
    EXPECT_EQ(done, 0) << "nothing runs before the next frame";
    harness->step(1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(director()->isRunningAhead());
    EXPECT_EQ(harness->frame(), frame + uint64_t(c.ran) + 1);
    EXPECT_NEAR(ox::clock().now() - clockWas, (c.ran + 1) / 60.0, 1e-6);
    EXPECT_NEAR(centis - centisWas, (c.ran + 1) * 100 / 60, 2) << "timers kept their rates";
    EXPECT_EQ(touchedOnFrame, harness->frame()) << "the frame's own input, after the run";
    harness->touchUp({10, 10});
    harness->step(1);
  }
  int dropped = 0;
  director()->runAhead([] { return true; }, 10, [&] { ++dropped; });
  harness.reset();
  EXPECT_EQ(dropped, 1) << "a reset drops the request and says so";
}
