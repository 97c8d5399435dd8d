// A few threads that draw one frame together, each its own band of rows. A job is split by band
// only, never by timing, so the picture is the same whatever the number of threads.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ox {

class RowBands {
 public:
  // `threads` bands, the caller drawing the first (1: no threads at all). Builds without threads
  // (the browser's) draw every band on the caller.
  explicit RowBands(int threads);
  ~RowBands();
  RowBands(const RowBands&) = delete;
  RowBands& operator=(const RowBands&) = delete;

  // How many bands a frame is best drawn in here: the cores this process may run on, at most
  // kMostForMachine (more threads than that gain little on a frame of the game's size); 1 where
  // there are no threads.
  static constexpr int kMostForMachine = 4;
  static int forThisMachine();

  int bands() const { return bands_; }
  // Calls job(band) for every band 0..bands()-1, at once on the threads, and returns when all
  // are done.
  void run(const std::function<void(int band)>& job);

 private:
  void work(int band);

  int bands_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable start_, done_;
  const std::function<void(int)>* job_ = nullptr;
  unsigned generation_ = 0;  // counts the jobs handed out
  int busy_ = 0;             // threads still on the current job
  bool stopping_ = false;
};

}  // namespace ox
