// Timers catch up within a frame, so counting ticks measures time; per-frame order is fixed.
#include <string>
#include <vector>

#include "EngineFixture.h"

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
