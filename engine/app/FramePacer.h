// Paces the fixed ticks of a window's loop against the real clock: how long to wait before the
// next tick, and whether that tick is drawn or only updated while the loop catches up.
#pragma once

namespace ox {

class FramePacer {
 public:
  // Ticks in a row that may go undrawn while the loop is behind: a machine too slow for every
  // frame still shows one every kMostUndrawnTicks + 1 ticks.
  static constexpr int kMostUndrawnTicks = 3;
  // Farther behind than this (a stall, a breakpoint, a suspended laptop) the loop starts afresh
  // from now instead of racing through the missed ticks.
  static constexpr double kStallSeconds = 0.25;

  // `interval`: seconds a tick; `now`: seconds on the real clock when the first tick starts.
  FramePacer(double interval, double now);

  // After a tick that ended at `now`: the seconds to wait before the next one (0: at once).
  double afterTick(double now);
  // Whether the next tick is to be drawn. False only while the loop is a whole tick or more
  // behind the real clock (a display slower than the ticks, frames that take longer to draw than
  // a tick): game time keeps to the clock and the picture is shown less often.
  bool drawNext() const { return drawNext_; }
  // The loop went quiet (in the background) and starts again at `now`.
  void restart(double now);

 private:
  double interval_;
  double next_;  // when the next tick is due
  int undrawn_ = 0;
  bool drawNext_ = true;
};

}  // namespace ox
