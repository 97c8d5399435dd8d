// Paces the fixed ticks of a loop against the real clock: how long to wait before the next tick,
// and whether that tick is drawn or only updated while the loop catches up. The same rules serve
// a loop that sleeps between ticks (the desktop window's) and one that the display calls back
// every frame (the browser's animation frames, see displayFrame).
#pragma once

#include <functional>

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

  // A display's frames come a little early or late: a tick due within this many seconds of a
  // display frame is run in it.
  static constexpr double kEarlySeconds = 0.004;
  // One frame of a loop the display calls back (it cannot sleep until a tick is due): runs the
  // ticks due at `now` through `tick(draw)`, reading `clock()` after each one, by the rules
  // above: ticks owed are only updated (kMostUndrawnTicks at most in a row) and at most one tick
  // is drawn, the last one run; none when the next tick is not due yet. Returns the ticks run.
  int displayFrame(double now, const std::function<void(bool draw)>& tick,
                   const std::function<double()>& clock);

 private:
  double interval_;
  double next_;  // when the next tick is due
  int undrawn_ = 0;
  bool drawNext_ = true;
};

}  // namespace ox
