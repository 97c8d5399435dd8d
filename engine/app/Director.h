// The director: runs scenes, owns the scheduler, the action manager and the event dispatcher, and
// steps one frame at a time.
//
// A frame: scene change if one is pending, input, actions, per-frame updates and timers, scene
// change if one was asked for meanwhile, drawing, then release of the objects removed during it.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/actions/ActionManager.h"
#include "engine/app/View.h"
#include "engine/base/Scheduler.h"
#include "engine/input/EventDispatcher.h"

namespace ox {

class Node;
class Scene;

class Director {
 public:
  static Director* getInstance() {
    // Never destroyed: nodes held by statics may be released during exit and call back here.
    static Director* d = new Director();
    return d;
  }

  View* getOpenGLView() const { return view_; }
  void setOpenGLView(View* v);
  void setAnimationInterval(double seconds) { interval_ = seconds; }
  double getAnimationInterval() const { return interval_; }
  void setDisplayStats(bool on) { stats_ = on; }
  bool isDisplayStats() const { return stats_; }
  void setProjection2D() {}

  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const { return {0, 0}; }
  Size getWinSize() const;
  // The screen in pixels.
  Size getFrameSize() const;

  // Both take effect at the next scene change point of a frame; the old scene exits and is
  // released when that frame ends. Scenes are never stacked.
  void runWithScene(Scene* s) { replaceScene(s); }
  void replaceScene(Scene* s);
  Scene* getRunningScene() const { return running_; }
  // A node drawn over every scene, whichever runs (a notice of the platform's); the director
  // holds it, runs its actions and timers, and drops it on reset or when another replaces it.
  // Null removes it.
  void setNotificationNode(Node* n);
  Node* getNotificationNode() const { return notification_; }

  // One frame of fixed length (the animation interval). Does nothing while the loop is stopped.
  // draw false: the frame is updated but not drawn (a window loop catching up with the clock).
  void mainLoop(bool draw = true);
  // Asks the next frame to first run, one after another, up to `most` frames of its own with
  // no input and no drawing, as long as `more()` answers true before each: a wait the player
  // skips is played out at once, frame by frame as it would have run, so it ends the same way.
  // `done` is called when they have run (or when reset drops the request). A second request
  // while one waits replaces it.
  void runAhead(std::function<bool()> more, int most, std::function<void()> done = {});
  bool isRunningAhead() const { return runningAhead_; }
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }
  // Asks the program to quit after this frame.
  void end() { ended_ = true; }
  bool isEnded() const { return ended_; }

  Scheduler* getScheduler() { return &scheduler_; }
  ActionManager* getActionManager() { return &actions_; }
  EventDispatcher* getEventDispatcher() { return &events_; }
  uint64_t getTotalFrames() const { return frames_; }
  // Frames are drawn (there is a surface with a renderer). Without, what only shows on screen
  // may wait until it is drawn.
  bool drawsFrames() const { return view_ && view_->getRenderer(); }
  // Draw calls of the last frame drawn.
  int getLastDrawCalls() const { return drawCalls_; }

  // Drops every scene, action, timer and listener (tests and restarts).
  void reset();

 private:
  Director() = default;
  void switchScene();
  // Takes the running scene out of play (exit and clean-up) and hands back its reference.
  Scene* retireRunningScene();
  void drawScene();
  // The body of a frame; input is read only when `input` is true.
  void tick(bool input, bool draw);
  void runAheadNow();

  View* view_ = nullptr;
  Scene* running_ = nullptr;
  Scene* next_ = nullptr;
  Node* notification_ = nullptr;
  double interval_ = 1.0 / 60.0;
  bool animating_ = true;
  bool ended_ = false;
  bool stats_ = false;
  uint64_t frames_ = 0;
  struct RunAhead {
    std::function<bool()> more;
    int most = 0;
    std::function<void()> done;
  };
  RunAhead ahead_;
  bool aheadAsked_ = false, runningAhead_ = false;
  int drawCalls_ = 0;
  Scheduler scheduler_;
  ActionManager actions_;
  EventDispatcher events_;
};

}  // namespace ox
