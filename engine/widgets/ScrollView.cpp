// Scroll views: inner container, drags, glides, bounces, clipping and the scroll bar.
//
// Sections: set-up; children; position and percent; touches; motion; drawing.
#include "engine/widgets/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Director.h"
#include "engine/render/Renderer.h"

namespace ox {

namespace {
// Moves an inner container within the view in answer to touches, wheel notches and requested
// positions. Touches on the view, and those passed up from widgets inside it, go through press,
// move and release; a finished drag hands its speed to onRelease, and update then carries the
// motion on each frame until onSettled. moving_ tells update there is work, and animating_ picks
// the timed move from from_ to to_ over the glide and pull-back driven by velocity_. Subclasses
// can put off placing their items, because layoutIfNeeded runs before presses, jumps and drawing.
constexpr float kGlideStop = 8;          // units per second below which a glide ends
constexpr float kFriction = 0.04f;       // share of the speed left after one second
constexpr float kBounceRate = 14;        // how fast an overshoot comes back (per second)
constexpr float kDragResistance = 0.5f;  // share of a drag beyond the ends that moves the content
constexpr int kSampleFrames = 4;         // frames of moves that make the release speed
constexpr float kMaxSpeed = 4000;

// Cubic ease: at half the time, 1 - 0.125 = 0.875 of the way is done.
float easeOut(float t) {
  return 1 - (1 - t) * (1 - t) * (1 - t);
}
}  // namespace

ScrollView* ScrollView::create() {
  auto* s = new ScrollView();
  s->init();
  return autoreleased(s);
}

// --- set-up

bool ScrollView::init() {
  Layout::init();
  setAnchorPoint({0, 0});
  setTouchEnabled(true);
  inner_ = Layout::create();
  // The qualified call makes the container a child of the view itself; this class's own addChild
  // would try to add it to inner_.
  Node::addChild(inner_, 0);
  scheduleUpdate();
  auto* wheel = EventListenerMouse::create();
  wheel->onMouseScroll = [this](Vec2 at, float scrollY, Event*) {
    return isEnabled() && isTouchEnabled() && isVisible() && hitTest(at) &&
           onMouseScroll(at, scrollY);
  };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(wheel,
                                                                                        this);
  return true;
}

bool ScrollView::onMouseScroll(Vec2, float scrollY) {
  if (scrollY == 0 || dragging_) return false;
  layoutIfNeeded();
  // From where an earlier notch is still heading, so quick notches add up.
  Vec2 from = animating_ ? to_ : inner_->getPosition();
  // A notch of -1 in a vertical view adds 90 to y: from -300 the first heads for -210, and a
  // second one during that glide heads for -120.
  Vec2 to = from;
  if (direction_ == Direction::HORIZONTAL)
    to.x += scrollY * kWheelStep;  // down (toward the player) goes on to the right
  else if (direction_ != Direction::NONE)
    to.y -= scrollY * kWheelStep;  // up goes toward the top of the content
  to = clampPosition(to);
  if (to == inner_->getPosition()) return true;  // at an end: the scroll stays here all the same
  velocity_ = {};
  scrollTo(to, kWheelSeconds);
  return true;
}

void ScrollView::onEnter() {
  Layout::onEnter();
  layoutIfNeeded();
}

void ScrollView::setContentSize(Size s) {
  Size old = size_;
  Node::setContentSize(s);
  layoutDirty_ = true;
  // A size set before init has made the container has nothing else to adjust.
  if (!inner_) return;
  Size in = inner_->getContentSize();
  // Keep the top edge where it was when the view grows or shrinks.
  Vec2 p = inner_->getPosition();
  inner_->setContentSize({std::max(in.width, s.width), std::max(in.height, s.height)});
  // Example: in a view 800 high, content 1000 high shows its top at y = -200. When the view grows
  // to 900, y becomes -100, which is again 900 - 1000.
  inner_->setPosition(
      p.x, p.y + (s.height - old.height) - (inner_->getContentSize().height - in.height));
  inner_->setPosition(clampPosition(inner_->getPosition()));
}

void ScrollView::setInnerContainerSize(Size s) {
  Size old = inner_->getContentSize();
  Size now{std::max(s.width, size_.width), std::max(s.height, size_.height)};
  inner_->setContentSize(now);
  // The content grows downwards from the top edge.
  Vec2 p = inner_->getPosition();
  // Content growing from 1000 to 1300 moves y from -200 to -500, so the top of an 800 high view
  // still shows the same items. The clamp matters when content shrinks and the old place falls out
  // of range.
  inner_->setPosition(clampPosition({p.x, p.y - (now.height - old.height)}));
}

Size ScrollView::getInnerContainerSize() const {
  return inner_->getContentSize();
}

// --- children

void ScrollView::addChild(Node* child) {
  inner_->addChild(child);
}
void ScrollView::addChild(Node* child, int z) {
  inner_->addChild(child, z);
}
void ScrollView::addChild(Node* child, int z, int tag) {
  inner_->addChild(child, z, tag);
}
void ScrollView::addChild(Node* child, int z, const std::string& name) {
  inner_->addChild(child, z, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
  if (child && child->getParent() == inner_)
    inner_->removeChild(child, cleanup);
  else
    Node::removeChild(child, cleanup);
}

void ScrollView::removeAllChildren() {
  // The container itself stays, since the other methods use inner_ without a check.
  inner_->removeAllChildren();
}

// --- position and percent

Vec2 ScrollView::getInnerContainerPosition() const {
  return inner_->getPosition();
}

void ScrollView::setInnerContainerPosition(Vec2 p) {
  // Neither clamped nor stopping a motion: a running animation writes over this position at the
  // next update.
  inner_->setPosition(p);
}

Vec2 ScrollView::minPosition() const {
  Size in = inner_->getContentSize();
  // Content smaller than the view gives 0, not a positive bound, so clampPosition has a valid
  // range. A view of 800 with content of 1000 allows y from -200 to 0.
  return {std::min(0.0f, size_.width - in.width), std::min(0.0f, size_.height - in.height)};
}

Vec2 ScrollView::clampPosition(Vec2 p) const {
  Vec2 lo = minPosition();
  return {std::clamp(p.x, lo.x, 0.0f), std::clamp(p.y, lo.y, 0.0f)};
}

Vec2 ScrollView::axisMask() const {
  switch (direction_) {
    case Direction::VERTICAL:
      return {0, 1};
    case Direction::HORIZONTAL:
      return {1, 0};
    case Direction::BOTH:
      return {1, 1};
    default:
      return {0, 0};
  }
}

void ScrollView::jumpToPercentVertical(float percent) {
  layoutIfNeeded();
  stopAutoScroll();
  float lo = minPosition().y;
  // The top is the lowest y, so the percent is turned round: with lo = -200, 25 percent gives
  // -150. The horizontal version needs no turn, as its 0 percent is x = 0.
  inner_->setPositionY(lo * (1 - std::clamp(percent, 0.0f, 100.0f) / 100));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
  layoutIfNeeded();
  stopAutoScroll();
  float lo = minPosition().x;
  inner_->setPositionX(lo * std::clamp(percent, 0.0f, 100.0f) / 100);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds) {
  layoutIfNeeded();
  float lo = minPosition().y;
  scrollTo({inner_->getPositionX(), lo * (1 - std::clamp(percent, 0.0f, 100.0f) / 100)}, seconds);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds) {
  layoutIfNeeded();
  float lo = minPosition().x;
  scrollTo({lo * std::clamp(percent, 0.0f, 100.0f) / 100, inner_->getPositionY()}, seconds);
}

float ScrollView::getScrolledPercentVertical() const {
  float lo = minPosition().y;
  // With nothing to scroll, 0 avoids a division by zero. During an overshoot the result leaves 0
  // to 100: y = -220 with lo = -200 gives -10.
  return lo == 0 ? 0 : (1 - inner_->getPositionY() / lo) * 100;
}

float ScrollView::getScrolledPercentHorizontal() const {
  float lo = minPosition().x;
  return lo == 0 ? 0 : inner_->getPositionX() / lo * 100;
}

void ScrollView::stopAutoScroll() {
  // The content stays where it is, even beyond an end, and onSettled is not called.
  moving_ = animating_ = false;
  velocity_ = {};
}

void ScrollView::scrollTo(Vec2 position, float seconds) {
  to_ = clampPosition(position);
  from_ = inner_->getPosition();
  // This also keeps duration_ above zero for the division in update. onSettled then runs inside
  // this call, so callers must set their state beforehand.
  if (seconds <= 0 || from_ == to_) {
    inner_->setPosition(to_);
    moving_ = animating_ = false;
    onSettled();
    return;
  }
  moving_ = animating_ = true;
  elapsed_ = 0;
  duration_ = seconds;
}

// --- touches

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
  if (!Layout::onTouchBegan(touch, event)) return false;
  press(touch->getLocation());
  return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
  move(touch->getLocation());
  Layout::onTouchMoved(touch, event);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
  release();
  Layout::onTouchEnded(touch, event);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
  release();
  Layout::onTouchCancelled(touch, event);
}

// Nothing is passed on to containers further out, so for touches on its inner widgets the nearest
// scroll view handles the drag.
void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
  switch (type) {
    case TouchEventType::BEGAN:
      press(touch->getLocation());
      break;
    case TouchEventType::MOVED:
      // move returns true just once per drag, and the widget keeps its cancelled mark until its
      // next touch begins.
      if (move(touch->getLocation()) && sender != this) sender->cancelTouchForScroll();
      break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
      release();
      break;
  }
}

void ScrollView::press(Vec2 at) {
  layoutIfNeeded();
  // Touching moving content catches it where it is.
  stopAutoScroll();
  pressed_ = true;
  dragging_ = false;
  pressAt_ = lastAt_ = at;
  samples_.clear();
}

bool ScrollView::move(Vec2 at) {
  if (!pressed_) return false;
  Vec2 mask = axisMask();
  bool started = false;
  if (!dragging_) {
    Vec2 d = at - pressAt_;
    // Only travel along the scroll direction counts: in a vertical view a move of (30, 6) measures
    // 6 and is still a tap. With Direction::NONE the mask is zero, so no drag starts.
    Vec2 along(d.x * mask.x, d.y * mask.y);
    if (along.length() <= kTapSlop) return false;
    dragging_ = started = true;
    lastAt_ = at;  // the slop itself does not move the content
    return started;
  }
  Vec2 delta = at - lastAt_;
  lastAt_ = at;
  delta = {delta.x * mask.x, delta.y * mask.y};
  uint64_t frame = Director::getInstance()->getTotalFrames();
  // Only the last four frames are kept: at frame 103, samples from 100 to 103 remain.
  samples_.emplace_back(frame, delta);
  while (!samples_.empty() && samples_.front().first + kSampleFrames <= frame) samples_.pop_front();
  Vec2 p = inner_->getPosition();
  Vec2 wanted = p + delta;
  Vec2 inside = clampPosition(wanted);
  if (bounce_) {
    // Beyond the ends the content follows the finger only part of the way.
    Vec2 inRange = clampPosition(p);
    // The first test catches a move that leaves the range, the second one that starts beyond it,
    // so coming back is slowed too. At the bottom end, a drag of 20 moves the content 10.
    if (!(inside == wanted) || !(inRange == p)) wanted = p + delta * kDragResistance;
    inner_->setPosition(wanted);
  } else {
    inner_->setPosition(inside);
  }
  barAlpha_ = 1;
  return started;
}

void ScrollView::release() {
  if (!pressed_) return;
  pressed_ = false;
  bool wasDragging = dragging_;
  dragging_ = false;
  Vec2 velocity;
  if (wasDragging && !samples_.empty()) {
    uint64_t frame = Director::getInstance()->getTotalFrames();
    Vec2 sum;
    // Old samples are skipped again here, because a finger that rests before lifting adds none;
    // its release speed then drops to zero.
    for (auto& [f, d] : samples_)
      if (f + kSampleFrames > frame) sum += d;
    float seconds =
        kSampleFrames * static_cast<float>(Director::getInstance()->getAnimationInterval());
    // The sum is spread over the whole window even if fewer frames had moves: 40 units with a
    // frame interval of 1/60 s give 600 per second.
    velocity = sum / seconds;
    float speed = velocity.length();
    if (speed > kMaxSpeed) velocity = velocity * (kMaxSpeed / speed);
  }
  samples_.clear();
  // A tap can catch content during an overshoot. press has zeroed the speed, so setting moving_ is
  // enough for update to pull it back.
  if (wasDragging)
    onRelease(velocity);
  else if (outOfRange())
    moving_ = true;  // comes back by itself
}

void ScrollView::onRelease(Vec2 velocity) {
  // Without inertia the zero speed sends update straight to the pull-back, which also settles
  // content that is already in range.
  velocity_ = inertia_ ? velocity : Vec2();
  moving_ = true;
  animating_ = false;
}

// --- motion

void ScrollView::update(float dt) {
  // The bar fades out within half a second once the content rests.
  if (barAlpha_ > 0 && !dragging_) barAlpha_ = std::max(0.0f, barAlpha_ - dt * 2);
  if (!moving_ || dragging_) return;
  barAlpha_ = 1;
  Vec2 p = inner_->getPosition();
  if (animating_) {
    elapsed_ += dt;
    float t = std::min(1.0f, elapsed_ / duration_);
    inner_->setPosition(from_ + (to_ - from_) * easeOut(t));
    if (t >= 1) {
      // Cleared before onSettled, so an override may start a new scroll from there.
      moving_ = animating_ = false;
      onSettled();
    }
    return;
  }
  // Gliding on, then back into range.
  if (velocity_.length() > kGlideStop) {
    p += velocity_ * dt;
    // The power of dt makes the loss of speed independent of the frame rate. From 1000 units per
    // second, 40 are left after one second and 8, the stopping speed, after about 1.5.
    velocity_ = velocity_ * std::pow(kFriction, dt);
    Vec2 inside = clampPosition(p);
    if (!(inside == p)) {
      if (bounce_) {
        // This brake comes on top of the normal friction: with dt = 1/60 only about a third of the
        // speed survives each frame beyond an end.
        velocity_ = velocity_ * std::pow(kFriction, dt * 20);  // overshoot brakes hard
      } else {
        p = inside;
        velocity_ = {};
      }
    }
    inner_->setPosition(p);
    return;
  }
  velocity_ = {};
  Vec2 target = clampPosition(p);
  // The approach below covers a share of the remaining distance and would never quite arrive, so
  // the last half unit is snapped. A glide that ends in range has distance 0 and settles here.
  if ((target - p).length() < 0.5f) {
    inner_->setPosition(target);
    moving_ = false;
    onSettled();
    return;
  }
  // With dt = 1/60 about 23 percent of the distance is covered per frame. The min keeps a long
  // frame from shooting past: dt = 0.1 would give 1.4.
  inner_->setPosition(p + (target - p) * std::min(1.0f, dt * kBounceRate));
}

// --- drawing

void ScrollView::visit(Renderer& r, const Affine& parentTransform) {
  if (!visible_) return;
  layoutIfNeeded();
  // Without clipping this path returns early, so the scroll bar is not drawn either.
  if (!clipping_) {
    Layout::visit(r, parentTransform);
    return;
  }
  Affine w = parentTransform * getNodeToParentTransform();
  std::vector<Vec2> box = {w.apply({0, 0}), w.apply({size_.width, 0}),
                           w.apply({size_.width, size_.height}), w.apply({0, size_.height})};
  r.pushClip({box});
  Layout::visit(r, parentTransform);
  Size in = inner_->getContentSize();
  if (scrollBar_ && barAlpha_ > 0 && direction_ == Direction::VERTICAL &&
      in.height > size_.height) {
    // A thin bar at the right edge: its length is the visible share, its place the percent.
    float len = std::max(12.0f, size_.height * size_.height / in.height);
    // In a view of 800 with content of 1600 the bar is 400 long; at 25 percent its lower end is at
    // 400 * 0.75 = 300.
    float y = (size_.height - len) * (1 - getScrolledPercentVertical() / 100);
    float x0 = size_.width - 6, x1 = size_.width - 2;
    Color4B c{52, 65, 85, static_cast<uint8_t>(160 * barAlpha_)};
    Vec2 q[4] = {w.apply({x0, y}), w.apply({x1, y}), w.apply({x1, y + len}),
                 w.apply({x0, y + len})};
    Vertex v[6];
    int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) v[i] = {q[order[i]], {0, 0}, c};
    r.drawTriangles(nullptr, BlendMode::Normal, v, 6);
  }
  r.popClip();
}

}  // namespace ox
