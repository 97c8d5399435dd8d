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

void Ref::release() {
  assert(refCount_ > 0);
  if (--refCount_ == 0) delete this;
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
    batch.swap(pending_);
    for (Ref* r : batch) r->release();
  }
}

bool AutoreleasePool::contains(const Ref* r) const {
  return std::find(pending_.begin(), pending_.end(), r) != pending_.end();
}

}  // namespace ox
