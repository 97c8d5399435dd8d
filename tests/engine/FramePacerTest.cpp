// A loop's pacing: ticks keep to the real clock on fast and slow displays, late ticks go undrawn
// a few at a time, a stall starts the loop afresh; the same for a loop the display calls back
// (the browser's), which also draws at most once a display frame.
#include "engine/app/FramePacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

struct DisplaySecond {
  int ticks = 0, drawn = 0, frames = 0;
  int mostTicksInAFrame = 0, mostDrawsInAFrame = 0, longestUndrawn = 0;
};

// Simulated seconds of a loop the display calls back: a frame starts at the first refresh (every
// `period` seconds, each `jitter` early or late in turn) after the last one's work is done; a
// drawn tick costs `drawCost`, an undrawn one `updateCost`.
DisplaySecond displaySeconds(double period, double drawCost, double updateCost, double jitter = 0,
                             double seconds = 1.0) {
  const double start = 100.0;
  double now = start;
  ox::FramePacer pacer(kTick, now);
  DisplaySecond run;
  int undrawn = 0;
  long refresh = 0;
  while (now < start + seconds - 1e-6) {
    int ticks = 0, draws = 0;
    const double frameAt = now;
    pacer.displayFrame(
        frameAt,
        [&](bool draw) {
          now += draw ? drawCost : updateCost;
          ++ticks;
          draws += draw ? 1 : 0;
          undrawn = draw ? 0 : undrawn + 1;
          run.longestUndrawn = std::max(run.longestUndrawn, undrawn);
        },
        [&] { return now; });
    run.ticks += ticks;
    run.drawn += draws;
    ++run.frames;
    run.mostTicksInAFrame = std::max(run.mostTicksInAFrame, ticks);
    run.mostDrawsInAFrame = std::max(run.mostDrawsInAFrame, draws);
    // The next refresh after the work.
    do {
      ++refresh;
      now = std::max(now, start + double(refresh) * period + (refresh % 2 ? jitter : -jitter));
    } while (start + double(refresh) * period + (refresh % 2 ? jitter : -jitter) < frameAt);
  }
  return run;
}

TEST(FramePacer, DisplayFramesDrawAtMostOnceAndTicksKeepToTheClock) {
  struct Case {
    const char* what;
    double period, drawCost, jitter;
    int drawnAtLeast, drawnAtMost;
  } cases[] = {
      {"60 Hz, quick frames", 1.0 / 60, 0.003, 0, 59, 60},
      {"60 Hz, frames a millisecond early and late", 1.0 / 60, 0.003, 0.001, 58, 61},
      {"120 Hz: every other frame runs no tick", 1.0 / 120, 0.003, 0, 59, 60},
      {"30 Hz (a phone saving power)", 1.0 / 30, 0.003, 0, 29, 30},
      {"frames of 25 ms to draw on a 60 Hz display", 1.0 / 60, 0.025, 0, 39, 41},
      {"frames of 40 ms to draw on a 60 Hz display", 1.0 / 60, 0.040, 0, 24, 26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DisplaySecond run = displaySeconds(c.period, c.drawCost, 0.0005, c.jitter, 2.0);
    EXPECT_NEAR(run.ticks, 120, 4) << "game time keeps to the clock (a few ticks owed at the end)";
    EXPECT_GE(run.drawn, 2 * c.drawnAtLeast);
    EXPECT_LE(run.drawn, 2 * c.drawnAtMost);
    EXPECT_LE(run.mostDrawsInAFrame, 1) << "one picture a display frame";
    EXPECT_LE(run.longestUndrawn, ox::FramePacer::kMostUndrawnTicks);
    EXPECT_LE(run.mostTicksInAFrame, ox::FramePacer::kMostUndrawnTicks + 1);
  }
  // Far too slow for the clock: still one picture every few ticks, never a frame that tries to
  // catch up all the ticks it owes; the game slows instead.
  const DisplaySecond slow = displaySeconds(1.0 / 60, 0.2, 0.0005);
  EXPECT_EQ(slow.mostDrawsInAFrame, 1);
  EXPECT_EQ(slow.mostTicksInAFrame, ox::FramePacer::kMostUndrawnTicks + 1);
  EXPECT_LT(slow.ticks, 60);
  // Updates that alone take longer than the ticks: every frame still ends with a picture.
  const DisplaySecond busy = displaySeconds(1.0 / 60, 0.03, 0.02);
  EXPECT_EQ(busy.drawn, busy.frames);
}

TEST(FramePacer, ADisplayFrameAfterAStallRunsOneTickAndStartsAfresh) {
  ox::FramePacer pacer(kTick, 0.0);
  double now = 0;
  int drawn = 0;
  auto tick = [&](bool draw) {
    now += 0.002;
    drawn += draw ? 1 : 0;
  };
  auto clock = [&] { return now; };
  EXPECT_EQ(pacer.displayFrame(now, tick, clock), 1);
  EXPECT_EQ(pacer.displayFrame(now, tick, clock), 0) << "the next tick is not due yet";
  now = kTick - ox::FramePacer::kEarlySeconds / 2;
  EXPECT_EQ(pacer.displayFrame(now, tick, clock), 1) << "a display frame a hair early";
  now = 3.0;  // the page was frozen for three seconds
  EXPECT_EQ(pacer.displayFrame(now, tick, clock), 1) << "no race through the missed ticks";
  EXPECT_EQ(drawn, 3);
  int ticks = 0;
  for (int frame = 1; frame <= 60; ++frame) {
    now = 3.0 + frame * kTick;
    ticks += pacer.displayFrame(now, tick, clock);
  }
  EXPECT_NEAR(ticks, 60, 1) << "paced afresh from the stall's end";
}

}  // namespace
