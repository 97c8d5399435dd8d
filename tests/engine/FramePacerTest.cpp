// The window loop's pacing: ticks keep to the real clock on fast and slow displays, late ticks
// go undrawn a few at a time, a stall starts the loop afresh.
#include "engine/app/FramePacer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr double kTick = 1.0 / 60;

struct LoopSecond {
  int ticks = 0, drawn = 0;
  int longestUndrawn = 0;
};

// One simulated second of the loop: a drawn tick takes `drawCost` seconds (present waiting for a
// display of that period, or a slow rasterizer), an undrawn one `updateCost`.
LoopSecond second(double drawCost, double updateCost) {
  double now = 100.0;
  ox::FramePacer pacer(kTick, now);
  LoopSecond run;
  int undrawn = 0;
  while (now < 101.0 - 1e-6) {
    const bool draw = pacer.drawNext();
    now += draw ? drawCost : updateCost;
    ++run.ticks;
    run.drawn += draw ? 1 : 0;
    undrawn = draw ? 0 : undrawn + 1;
    run.longestUndrawn = std::max(run.longestUndrawn, undrawn);
    now += pacer.afterTick(now);
  }
  return run;
}

TEST(FramePacer, TicksKeepToTheClockAndLateOnesGoUndrawn) {
  struct Case {
    const char* what;
    double drawCost;
    int drawnAtLeast, drawnAtMost;
  } cases[] = {
      {"a fast machine draws every tick", 0.004, 60, 60},
      {"a 60 Hz display in vsync", 1.0 / 60 - 0.0005, 60, 60},
      {"a 30 Hz display in vsync", 1.0 / 30, 29, 31},
      {"a 50 Hz display in vsync", 1.0 / 50, 49, 51},
      {"frames of 25 ms to draw", 0.025, 39, 41},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LoopSecond run = second(c.drawCost, 0.0005);
    EXPECT_NEAR(run.ticks, 60, 1) << "game time keeps to the clock";
    EXPECT_GE(run.drawn, c.drawnAtLeast);
    EXPECT_LE(run.drawn, c.drawnAtMost);
    EXPECT_LE(run.longestUndrawn, ox::FramePacer::kMostUndrawnTicks);
  }
  // Far too slow for the clock: the picture still comes every few ticks, the game slows.
  const LoopSecond slow = second(0.2, 0.0005);
  EXPECT_EQ(slow.longestUndrawn, ox::FramePacer::kMostUndrawnTicks);
  EXPECT_LT(slow.ticks, 60);
}

TEST(FramePacer, AStallStartsAfreshInsteadOfRacingThroughTheMissedTicks) {
  ox::FramePacer pacer(kTick, 0.0);
  EXPECT_NEAR(pacer.afterTick(0.001), kTick - 0.001, 1e-9) << "early: wait for the next tick";
  EXPECT_EQ(pacer.afterTick(2.0), 0.0) << "two seconds late";
  EXPECT_TRUE(pacer.drawNext()) << "the tick after a stall is drawn";
  EXPECT_NEAR(pacer.afterTick(2.001), kTick - 0.001, 1e-9) << "paced from the stall's end";
  pacer.restart(10.0);
  EXPECT_NEAR(pacer.afterTick(10.0), kTick, 1e-9) << "back from the background";
}

}  // namespace
