// Per-frame updates and interval timers, with pause and resume per target.
//
// Order within one frame (Director::mainLoop): input events, actions, per-frame updates (by
// priority, then order of scheduling), interval timers (in order of scheduling), scene change,
// drawing, release of removed objects. A callback scheduled during a frame first runs in the next
// frame. A timer whose interval is shorter than a frame fires as many times as its time allows
// within that frame, so counting ticks measures time.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#if __has_include(<memory_resource>)
#include <memory_resource>
#define ORCH_SCHEDULER_POOL 1  // the browser build's library has no pooled containers
#endif
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace ox {

using SchedulerFunc = std::function<void(float)>;
// A per-frame update called straight on its target (no closure): call(target, dt).
using UpdateCall = void (*)(const void* target, float dt);

class Scheduler {
 public:
  static constexpr unsigned kRepeatForever = UINT_MAX - 1;

  // Calls fn(dt) every frame. Lower priorities run first; equal ones in order of scheduling.
  void scheduleUpdate(const void* target, int priority, SchedulerFunc fn, bool paused = false);
  // The same, calling call(target, dt): the same order and pausing, without a closure to hold.
  void scheduleUpdateCall(const void* target, int priority, UpdateCall call, bool paused = false);
  void unscheduleUpdate(const void* target);

  // Calls fn every `interval` seconds (0: every frame) after an initial `delay`, 1 + `repeat`
  // times (kRepeatForever for ever). A second schedule with the same key and target replaces the
  // interval of the first.
  void schedule(SchedulerFunc fn, const void* target, const std::string& key, float interval,
                unsigned repeat, float delay, bool paused = false);
  void schedule(SchedulerFunc fn, const void* target, const std::string& key, float interval,
                bool paused = false) {
    schedule(std::move(fn), target, key, interval, kRepeatForever, 0, paused);
  }
  // One call after `delay` seconds.
  void scheduleOnce(SchedulerFunc fn, const void* target, const std::string& key, float delay) {
    schedule(std::move(fn), target, key, 0, 0, delay, false);
  }
  void unschedule(const std::string& key, const void* target);
  void unscheduleAllForTarget(const void* target);
  void unscheduleAll();
  bool isScheduled(const std::string& key, const void* target) const;

  void pauseTarget(const void* target);
  void resumeTarget(const void* target);
  bool isTargetPaused(const void* target) const;

  // Runs one frame of updates and timers.
  void update(float dt);
  // Frame counter used to hold back callbacks scheduled during the current frame.
  void setFrame(uint64_t frame) { frame_ = frame; }

 private:
  // Callbacks live on the heap so that a call stays valid while the lists grow under it; an entry
  // is only erased after the walk. `paused` mirrors paused_ for the entry's target, so the walk
  // needs no look-up.
  // `call` is set for a closure-free update, `fn` otherwise.
  struct Update {
    const void* target;
    UpdateCall call;
    std::unique_ptr<SchedulerFunc> fn;
    uint64_t addedFrame;
    uint64_t seq;
    int priority;
    bool dead = false;
    bool paused = false;
  };
  struct Timer {
    const void* target;
    std::string key;
    std::unique_ptr<SchedulerFunc> fn;
    double interval, delay, elapsed = 0;
    unsigned repeat, executed = 0;
    bool useDelay;
    uint64_t addedFrame;
    bool dead = false;
    bool paused = false;
  };
  void addUpdate(Update u, bool paused);
  // Calls the updates from index `from` on, looking at each entry as it comes (the plain walk).
  void walkUpdates(size_t from, size_t end, float dt);
  void compact();
  void markPaused(const void* target, bool paused);
  // Live (not dead) entries of a target; priority and seq of its update when it has one.
  struct Live {
    uint32_t updates = 0, timers = 0;
    int priority = 0;
    uint64_t seq = 0;
  };
  // Marks one live entry of `target` dead.
  void kill(bool& dead, const void* target, bool timer);
  // The target's live update, found by its place in the sorted list; null when it has none.
  Update* liveUpdate(const void* target, const Live& live);
  bool hasEntries(const void* target) const { return live_.count(target) != 0; }

  std::vector<Update> updates_;
  std::vector<Timer> timers_;
  // The sets below come and go with every node that leaves the stage: their nodes are pooled.
#ifdef ORCH_SCHEDULER_POOL
  std::pmr::unsynchronized_pool_resource pool_;
  std::pmr::unordered_set<const void*> paused_{&pool_};
  // Live (not dead) entries of each target, so that a target with none (most nodes) is never
  // looked for in the lists.
  std::pmr::unordered_map<const void*, Live> live_{&pool_};
#else
  std::unordered_set<const void*> paused_;
  std::unordered_map<const void*, Live> live_;
#endif
  uint64_t seq_ = 0;
  uint64_t frame_ = 0;
  // Indices of the updates neither dead nor paused, in order; rebuilt at the start of a frame
  // after any change (`runnableStale_`, set by whatever marks, adds or moves an entry).
  std::vector<uint32_t> runnable_;
  bool runnableStale_ = true;
  uint64_t runnableBuilds_ = 0;
  int depth_ = 0;          // > 0 while update() runs
  bool dead_ = false;      // some entry waits to be erased
  bool unsorted_ = false;  // updates were appended during a walk
};

}  // namespace ox
