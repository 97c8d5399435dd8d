// The one clock the engine reads: the wall clock in a window, a virtual clock in headless runs.
#pragma once

#include <memory>

namespace ox {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the epoch.
  virtual double now() const = 0;
  // Called by the director once per frame with the frame's interval.
  virtual void advance(double dt) { (void)dt; }
  // Whole seconds, what the game's random reseeding calls "the current time".
  long seconds() const { return static_cast<long>(now()); }
};

class RealClock : public Clock {
 public:
  double now() const override;
};

// Starts at a given second and moves only when frames are stepped, so runs repeat exactly.
class VirtualClock : public Clock {
 public:
  explicit VirtualClock(double start) : t_(start) {}
  double now() const override { return t_; }
  void advance(double dt) override { t_ += dt; }

 private:
  double t_;
};

Clock& clock();
void setClock(std::unique_ptr<Clock> c);

}  // namespace ox
