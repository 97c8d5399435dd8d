// Reference counts and the frame's autorelease pool.
#include "engine/base/Ref.h"

#include <algorithm>

namespace ox {

namespace {
long g_live = 0;

// Free blocks by size, in steps of 16 bytes up to 512, one list a thread. A sanitizer build
// leaves every block to the heap, so that it still sees an object used after it was freed.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepBlocks = false;
#else
constexpr bool kKeepBlocks = true;
#endif
constexpr std::size_t kStep = 16, kSizes = 32;
struct FreeBlock {
  FreeBlock* next;
};
thread_local FreeBlock* t_free[kSizes];
std::size_t sizeClass(std::size_t size) {
  return (size + kStep - 1) / kStep;
}
}  // namespace

void* Ref::operator new(std::size_t size) {
  const std::size_t c = sizeClass(size);
  if (!kKeepBlocks || c >= kSizes) return ::operator new(size);
  if (FreeBlock* b = t_free[c]) {
    t_free[c] = b->next;
    return b;
  }
  return ::operator new(c* kStep);
}

void Ref::operator delete(void* p, std::size_t size) {
  const std::size_t c = sizeClass(size);
  if (!p) return;
  if (!kKeepBlocks || c >= kSizes) {
    ::operator delete(p);
    return;
  }
  auto* b = static_cast<FreeBlock*>(p);
  b->next = t_free[c];
  t_free[c] = b;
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
