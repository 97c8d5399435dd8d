// The window loop's pacing: wait for a tick that is early, skip the drawing of one that is late.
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

void FramePacer::restart(double now) {
  next_ = now;
  undrawn_ = 0;
  drawNext_ = true;
}

}  // namespace ox
