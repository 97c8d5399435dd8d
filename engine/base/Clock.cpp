// Clock selection and the real clock.
#include "engine/base/Clock.h"

#include <chrono>

namespace ox {

namespace {
// Keeps the engine's single clock, the wall clock at first; setClock destroys the old one, so
// references from clock() must not be held across it.
std::unique_ptr<Clock>& slot() {
  static std::unique_ptr<Clock> c = std::make_unique<RealClock>();
  return c;
}
}  // namespace

double RealClock::now() const {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

Clock& clock() {
  return *slot();
}
void setClock(std::unique_ptr<Clock> c) {
  slot() = std::move(c);
}

}  // namespace ox
