// Reference counting: every engine object is counted; release of removed objects waits for frame
// end.
#pragma once

#include <cassert>
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace ox {

class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  // Engine objects come and go by the thousand a second (actions, nodes): their memory is kept
  // for the next object of the same size instead of going back to the heap.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size);
  static void* operator new(std::size_t size, std::align_val_t align) {
    return ::operator new(size, align);
  }
  static void operator delete(void* p, std::size_t, std::align_val_t align) {
    ::operator delete(p, align);  // not the sized form: clang declares it only when asked to
  }

  void retain() { ++refCount_; }
  // Drops one reference; the object is deleted when none is left.
  void release() {
    assert(refCount_ > 0);
    if (--refCount_ == 0) delete this;
  }
  // Hands one reference to the frame's pool, which releases it when the frame ends.
  Ref* autorelease();
  unsigned referenceCount() const { return refCount_; }

  // Number of live engine objects, for leak checks in tests.
  static long liveObjects();

 protected:
  Ref();

 private:
  unsigned refCount_ = 1;
};

// The pool of pending releases; the director drains it at the end of every frame.
class AutoreleasePool {
 public:
  static AutoreleasePool& instance();
  void add(Ref* r) { pending_.push_back(r); }
  // Releases everything added so far (and whatever those releases add in turn).
  void drain();
  bool contains(const Ref* r) const;
  std::size_t size() const { return pending_.size(); }

 private:
  std::vector<Ref*> pending_;
  std::vector<Ref*> spare_;  // an emptied list kept for its room
};

// A counted reference held by a container or a member.
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(T* p) : p_(p) {
    if (p_) p_->retain();
  }  // NOLINT: implicit by design
  RefPtr(const RefPtr& o) : p_(o.p_) {
    if (p_) p_->retain();
  }
  RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ~RefPtr() {
    if (p_) p_->release();
  }
  RefPtr& operator=(RefPtr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  operator T*() const { return p_; }  // NOLINT
  void reset() { RefPtr().swapWith(*this); }

 private:
  void swapWith(RefPtr& o) { std::swap(p_, o.p_); }
  T* p_ = nullptr;
};

// Hands a new object to the pool and returns it: the usual ending of a `create()`.
template <class T>
T* autoreleased(T* t) {
  if (t) t->autorelease();
  return t;
}

// Runs a new object's init(): on success hands it to the pool, on failure deletes it and gives
// null (the usual `create()` of a class with an init step).
template <class T>
T* initialised(T* t) {
  if (t && !t->init()) {
    delete t;
    return nullptr;
  }
  return autoreleased(t);
}

}  // namespace ox
