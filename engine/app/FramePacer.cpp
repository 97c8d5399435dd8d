// A loop's pacing: wait for a tick that is early, skip the drawing of one that is late.
#include "engine/app/FramePacer.h"

namespace ox {

FramePacer::FramePacer(double interval, double now) : interval_(interval), next_(now) {}

double FramePacer::afterTick(double now) {
  next_ += interval_;
  if (next_ > now) {
    undrawn_ = 0;
    drawNext_ = true;
    return next_ - now;
  }
  if (now - next_ > kStallSeconds) {
    restart(now);
    return 0;
  }
  // Late: a whole tick or more behind, the next tick only updates (a few in a row at most).
  const bool behind = now - next_ >= interval_;
  drawNext_ = !(behind && undrawn_ < kMostUndrawnTicks);
  undrawn_ = drawNext_ ? 0 : undrawn_ + 1;
  return 0;
}

int FramePacer::displayFrame(double now, const std::function<void(bool)>& tick,
                             const std::function<double()>& clock) {
  if (next_ - now > kEarlySeconds) return 0;
  int ticks = 0;
  for (;;) {
    const bool draw = drawNext_;
    tick(draw);
    ++ticks;
    const double after = clock();
    const double wait = afterTick(after);
    // One picture a display frame: the ticks still owed wait for the next one, and so does a
    // tick not due yet.
    if (draw || wait > kEarlySeconds) return ticks;
  }
}

void FramePacer::restart(double now) {
  next_ = now;
  undrawn_ = 0;
  drawNext_ = true;
}

}  // namespace ox
