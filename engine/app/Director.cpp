// Director: the frame loop and scene changes.
#include "engine/app/Director.h"

#include "engine/base/Clock.h"
#include "engine/scene/Scene.h"

namespace ox {

// Retaining the new view before releasing the old one keeps it alive if the old view held the last
// other reference to it.
void Director::setOpenGLView(View* v) {
  if (v == view_) return;
  if (v) v->retain();
  if (view_) view_->release();
  view_ = v;
}

Size Director::getVisibleSize() const {
  return view_ ? view_->getVisibleSize() : Size(480, 800);
}

Size Director::getWinSize() const {
  return view_ ? view_->getDesignResolutionSize() : Size(480, 800);
}

Size Director::getFrameSize() const {
  return view_ ? view_->getFrameSize() : Size(480, 800);
}

// Only records the request; tick() makes the change. A second call before then drops the first
// scene, which never enters.
void Director::replaceScene(Scene* s) {
  if (!s) return;
  s->retain();
  if (next_) next_->release();
  next_ = s;
}

void Director::setNotificationNode(Node* n) {
  if (n == notification_) return;
  if (n) {
    n->retain();
    n->onEnter();
  }
  if (Node* old = notification_) {
    // Cleared before the exit callbacks, so one that calls setNotificationNode(nullptr) returns at
    // once instead of tearing the node down twice.
    notification_ = nullptr;
    old->onExit();
    old->cleanup();
    old->autorelease();  // freed with this frame's removals: it may be the caller
  }
  notification_ = n;
}

// Hands the caller the reference the director held: switchScene() autoreleases it, reset()
// releases it at once. Null when no scene runs.
Scene* Director::retireRunningScene() {
  Scene* old = running_;
  running_ = nullptr;
  if (old) {
    old->onExitTransitionDidStart();
    old->onExit();
    old->cleanup();
  }
  return old;
}

void Director::switchScene() {
  Scene* incoming = next_;
  next_ = nullptr;
  if (Scene* old = retireRunningScene()) old->autorelease();  // freed with this frame's removals
  running_ = incoming;                                        // the reference taken by replaceScene
  running_->onEnter();
  running_->onEnterTransitionDidFinish();
  if (view_)
    if (Renderer* r = view_->getRenderer()) r->sceneChanged();
}

void Director::mainLoop(bool draw) {
  if (!animating_ || ended_) return;
  if (aheadAsked_) runAheadNow();
  // Checked again because the ticks run ahead may have paused or ended the game.
  if (!animating_ || ended_) return;
  tick(true, draw);
}

void Director::runAhead(std::function<bool()> more, int most, std::function<void()> done) {
  ahead_ = {std::move(more), most, std::move(done)};
  aheadAsked_ = true;
}

void Director::runAheadNow() {
  // The request is moved out and cleared first, so a runAhead() made from a tick or from `done`
  // waits for the next mainLoop().
  RunAhead a = std::move(ahead_);
  ahead_ = {};
  aheadAsked_ = false;
  runningAhead_ = true;
  // With most = 3 and `more` staying true, three ticks pass without input or drawing, then
  // mainLoop() runs a fourth with input. An empty `more` runs none, yet `done` is still called.
  for (int i = 0; i < a.most && animating_ && !ended_ && a.more && a.more(); ++i)
    tick(false, false);
  runningAhead_ = false;
  if (a.done) a.done();
}

void Director::tick(bool input, bool draw) {
  ++frames_;
  scheduler_.setFrame(frames_);
  actions_.setFrame(frames_);
  if (next_) switchScene();
  if (input && view_) view_->pollEvents();
  const float dt = static_cast<float>(interval_);
  if (animating_) {
    actions_.update(dt);
    scheduler_.update(dt);
  }
  // A scene requested by input, an action or a scheduled callback enters before drawing, so this
  // frame shows it already.
  if (next_) switchScene();
  if (draw) drawScene();
  AutoreleasePool::instance().drain();
  clock().advance(interval_);
}

void Director::drawScene() {
  if (!view_) return;
  Renderer* r = view_->getRenderer();
  if (!r) return;
  r->setViewTransform(viewTransformFor(view_->getVisibleSize(), view_->getFrameSize()));
  r->beginFrame({0, 0, 0, 255});
  if (running_) running_->visit(*r, Affine::identity());
  if (notification_) notification_->visit(*r, Affine::identity());
  r->endFrame();
  drawCalls_ = r->drawCalls();
  view_->present();
}

void Director::reset() {
  if (aheadAsked_) {
    // The ticks asked for are dropped, but `done` still runs, so whoever waits for it is told.
    std::function<void()> done = std::move(ahead_.done);
    ahead_ = {};
    aheadAsked_ = false;
    if (done) done();
  }
  if (next_) {
    next_->release();
    next_ = nullptr;
  }
  if (Scene* old = retireRunningScene()) old->release();
  setNotificationNode(nullptr);
  actions_.removeAllActions();
  scheduler_.unscheduleAll();
  events_.removeAllEventListeners();
  // Frees the notification node autoreleased above while the view is still set.
  AutoreleasePool::instance().drain();
  setOpenGLView(nullptr);
  animating_ = true;
  ended_ = false;
  interval_ = 1.0 / 60.0;
}

}  // namespace ox
