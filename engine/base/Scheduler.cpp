// Scheduler: per-frame updates and catching-up interval timers.
#include "engine/base/Scheduler.h"

#include <algorithm>

namespace ox {

namespace {
constexpr double kEps = 1e-7;
}

void Scheduler::scheduleUpdate(const void* target, int priority, SchedulerFunc fn, bool paused) {
  unscheduleUpdate(target);
  addUpdate(
      {target, nullptr, std::make_unique<SchedulerFunc>(std::move(fn)), frame_, seq_++, priority},
      paused);
}

void Scheduler::scheduleUpdateCall(const void* target, int priority, UpdateCall call, bool paused) {
  unscheduleUpdate(target);
  addUpdate({target, call, nullptr, frame_, seq_++, priority}, paused);
}

void Scheduler::addUpdate(Update u, bool paused) {
  const void* target = u.target;
  u.paused = paused_.count(target) != 0;
  Live& live = live_[target];
  ++live.updates;
  live.priority = u.priority;
  live.seq = u.seq;
  runnableStale_ = true;
  // Keep the list sorted by (priority, seq); insertion after every equal priority keeps arrival.
  auto it =
      std::upper_bound(updates_.begin(), updates_.end(), u,
                       [](const Update& a, const Update& b) { return a.priority < b.priority; });
  if (depth_ > 0) {
    // Inserting while update() walks the list would shift indices: append, sort after the walk.
    updates_.push_back(std::move(u));
    unsorted_ = true;
  } else {
    updates_.insert(it, std::move(u));
  }
  if (paused) pauseTarget(target);
}

void Scheduler::unscheduleUpdate(const void* target) {
  auto it = live_.find(target);
  if (it == live_.end()) return;
  if (Update* u = liveUpdate(target, it->second)) kill(u->dead, target, false);
  if (depth_ == 0) compact();
}

Scheduler::Update* Scheduler::liveUpdate(const void* target, const Live& live) {
  // A target has at most one live update: scheduling another kills the first.
  if (live.updates == 0) return nullptr;
  if (!unsorted_) {
    auto it = std::lower_bound(
        updates_.begin(), updates_.end(), live, [](const Update& u, const Live& l) {
          return u.priority != l.priority ? u.priority < l.priority : u.seq < l.seq;
        });
    if (it != updates_.end() && it->target == target && !it->dead) return &*it;
  }
  for (auto& u : updates_)
    if (u.target == target && !u.dead) return &u;
  return nullptr;
}

void Scheduler::schedule(SchedulerFunc fn, const void* target, const std::string& key,
                         float interval, unsigned repeat, float delay, bool paused) {
  if (hasEntries(target))
    for (auto& t : timers_) {
      if (!t.dead && t.target == target && t.key == key) {
        t.interval = interval;
        return;
      }
    }
  Timer t{target,
          key,
          std::make_unique<SchedulerFunc>(std::move(fn)),
          std::max(0.0, double(interval)),
          double(delay),
          0,
          repeat,
          0,
          delay > 0,
          frame_};
  t.paused = paused_.count(target) != 0;
  ++live_[target].timers;
  timers_.push_back(std::move(t));
  if (paused) pauseTarget(target);
}

void Scheduler::unschedule(const std::string& key, const void* target) {
  if (!hasEntries(target)) return;
  for (auto& t : timers_)
    if (t.target == target && t.key == key && !t.dead) kill(t.dead, target, true);
  if (depth_ == 0) compact();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
  // The entries are dead; the target's pause is forgotten with them.
  paused_.erase(target);
  auto it = live_.find(target);
  if (it == live_.end()) return;
  if (it->second.timers > 0)
    for (auto& t : timers_)
      if (t.target == target && !t.dead) t.dead = dead_ = true;
  if (Update* u = liveUpdate(target, it->second)) u->dead = dead_ = true;
  live_.erase(it);
  runnableStale_ = true;
  if (depth_ == 0) compact();
}

void Scheduler::unscheduleAll() {
  for (auto& t : timers_) t.dead = true;
  for (auto& u : updates_) u.dead = true;
  dead_ = runnableStale_ = true;
  paused_.clear();
  live_.clear();
  if (depth_ == 0) compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
  auto it = live_.find(target);
  return it != live_.end() && it->second.timers > 0 &&
         std::any_of(timers_.begin(), timers_.end(),
                     [&](const Timer& t) { return !t.dead && t.target == target && t.key == key; });
}

void Scheduler::kill(bool& dead, const void* target, bool timer) {
  dead = dead_ = runnableStale_ = true;
  auto it = live_.find(target);
  if (it == live_.end()) return;
  --(timer ? it->second.timers : it->second.updates);
  if (it->second.timers == 0 && it->second.updates == 0) live_.erase(it);
}

void Scheduler::markPaused(const void* target, bool paused) {
  // Only live entries: a dead one is never looked at again.
  auto it = live_.find(target);
  if (it == live_.end()) return;
  runnableStale_ = true;
  if (Update* u = liveUpdate(target, it->second)) u->paused = paused;
  if (it->second.timers > 0)
    for (auto& t : timers_)
      if (t.target == target && !t.dead) t.paused = paused;
}

void Scheduler::pauseTarget(const void* target) {
  if (paused_.insert(target).second) markPaused(target, true);
}
void Scheduler::resumeTarget(const void* target) {
  if (paused_.erase(target)) markPaused(target, false);
}
bool Scheduler::isTargetPaused(const void* target) const {
  return paused_.count(target) != 0;
}

void Scheduler::compact() {
  // Only when something changed: a scene being torn down unschedules every node in turn.
  if (dead_ || unsorted_) runnableStale_ = true;
  if (dead_) {
    std::erase_if(updates_, [](const Update& u) { return u.dead; });
    std::erase_if(timers_, [](const Timer& t) { return t.dead; });
    dead_ = false;
  }
  if (unsorted_) {
    // (priority, seq) is unique: a list already in that order (entries appended at the highest
    // priority, the usual case) stays as it is.
    auto before = [](const Update& a, const Update& b) {
      return a.priority != b.priority ? a.priority < b.priority : a.seq < b.seq;
    };
    if (!std::is_sorted(updates_.begin(), updates_.end(), before))
      std::stable_sort(updates_.begin(), updates_.end(), before);
    unsorted_ = false;
  }
}

void Scheduler::walkUpdates(size_t from, size_t end, float dt) {
  // Between two calls the walk passes the dead and paused entries without looking at the list
  // again (a call may move it: the next entry is found again by its index).
  for (size_t i = from; i < end;) {
    const Update* u = updates_.data() + i;
    const Update* const last = updates_.data() + end;
    while (u != last && (u->dead | u->paused)) ++u;
    if (u == last) break;
    i = size_t(u - updates_.data()) + 1;
    if (u->addedFrame >= frame_) continue;
    if (u->call)
      u->call(u->target, dt);
    else
      (*u->fn)(dt);
  }
}

void Scheduler::update(float dtf) {
  const double dt = dtf;
  ++depth_;
  // Walk by index over the entries that existed when the frame began; entries added meanwhile are
  // appended and skipped by their frame stamp. Nothing is erased before the walk ends, so the
  // callback an entry points at outlives its own call even when the entry is unscheduled by it.
  // The walk goes through the list of runnable entries made when the frame began; once a call
  // changes anything it goes on as the plain walk, looking at each later entry as it comes.
  const size_t nUpdates = updates_.size();
  if (depth_ > 1) {
    walkUpdates(0, nUpdates, dtf);
  } else {
    if (runnableStale_) {
      runnable_.clear();
      for (size_t i = 0; i < nUpdates; ++i)
        if (!(updates_[i].dead || updates_[i].paused)) runnable_.push_back(uint32_t(i));
      runnableStale_ = false;
      ++runnableBuilds_;
    }
    const uint64_t builds = runnableBuilds_;
    for (size_t k = 0; k < runnable_.size(); ++k) {
      const size_t i = runnable_[k];
      const Update& u = updates_[i];
      if (u.addedFrame >= frame_) continue;
      if (u.call)
        u.call(u.target, dtf);
      else
        (*u.fn)(dtf);
      if (runnableStale_ || runnableBuilds_ != builds) {
        walkUpdates(i + 1, nUpdates, dtf);
        break;
      }
    }
  }
  const size_t nTimers = timers_.size();
  for (size_t i = 0; i < nTimers && i < timers_.size(); ++i) {
    Timer* t = &timers_[i];
    if (t->dead || t->paused || t->addedFrame >= frame_) continue;
    t->elapsed += dt;
    SchedulerFunc& fn = *t->fn;
    // One call; false when the timer may not fire again this frame. The list may grow during the
    // call, so the entry is found again by its index.
    auto fire = [&](double step) {
      fn(static_cast<float>(step));
      t = &timers_[i];
      if (t->dead) return false;
      if (t->repeat != kRepeatForever && ++t->executed > t->repeat) {
        kill(t->dead, t->target, true);
        return false;
      }
      return !t->paused;
    };
    if (t->useDelay) {
      if (t->elapsed + kEps < t->delay) continue;
      t->elapsed -= t->delay;
      t->useDelay = false;
      if (!fire(t->delay)) continue;
      if (t->interval <= 0) {
        t->elapsed = 0;
        continue;
      }
    }
    if (t->interval <= 0) {
      t->elapsed = 0;
      fire(dt);
      continue;
    }
    while (t->elapsed + kEps >= t->interval) {
      t->elapsed -= t->interval;
      if (!fire(t->interval)) break;
    }
  }
  --depth_;
  if (depth_ == 0) compact();
}

}  // namespace ox
