// Reference counts and the frame's autorelease pool.
#include "engine/base/Ref.h"

#include <algorithm>

namespace ox {

namespace {
long g_live = 0;
}

Ref::Ref() {
  ++g_live;
}
Ref::~Ref() {
  --g_live;
}

Ref* Ref::autorelease() {
  AutoreleasePool::instance().add(this);
  return this;
}

long Ref::liveObjects() {
  return g_live;
}

AutoreleasePool& AutoreleasePool::instance() {
  static AutoreleasePool pool;
  return pool;
}

void AutoreleasePool::drain() {
  // Releasing may free objects whose destructors hand more objects to the pool: loop until empty.
  while (!pending_.empty()) {
    std::vector<Ref*> batch;
    batch.swap(spare_);
    batch.swap(pending_);
    for (Ref* r : batch) r->release();
    batch.clear();
    if (batch.capacity() > spare_.capacity()) batch.swap(spare_);
  }
}

bool AutoreleasePool::contains(const Ref* r) const {
  return std::find(pending_.begin(), pending_.end(), r) != pending_.end();
}

}  // namespace ox
