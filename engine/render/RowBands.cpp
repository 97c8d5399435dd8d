// The threads wait for a job's generation number to move on, draw their band, and the last one
// done wakes the caller.
#include "engine/render/RowBands.h"

#include <algorithm>

#if defined(__linux__)
#include <sched.h>
#endif

namespace ox {

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

}  // namespace

int RowBands::forThisMachine() {
  if (!kThreads) return 1;
  int cores = int(std::thread::hardware_concurrency());
#if defined(__linux__)
  // A process held to some cores (taskset, a container's share) counts only those.
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) cores = CPU_COUNT(&set);
#endif
  return std::clamp(cores, 1, kMostForMachine);
}

RowBands::RowBands(int threads) : bands_(std::clamp(threads, 1, 64)) {
  if (!kThreads) return;
  for (int band = 1; band < bands_; ++band) threads_.emplace_back([this, band] { work(band); });
}

RowBands::~RowBands() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  start_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void RowBands::run(const std::function<void(int band)>& job) {
  if (threads_.empty()) {
    for (int band = 0; band < bands_; ++band) job(band);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = &job;
    busy_ = int(threads_.size());
    ++generation_;
  }
  start_.notify_all();
  job(0);
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return busy_ == 0; });
  job_ = nullptr;
}

void RowBands::work(int band) {
  unsigned seen = 0;
  for (;;) {
    const std::function<void(int)>* job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      start_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
      job = job_;
    }
    (*job)(band);
    std::lock_guard<std::mutex> lock(mutex_);
    if (--busy_ == 0) done_.notify_one();
  }
}

}  // namespace ox
