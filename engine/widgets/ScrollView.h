// A scrolling container: an inner container larger than the view, dragged by touches, with
// inertia, bounce at the ends, clipping to the view's box and an optional scroll bar.
//
// Children added to a scroll view go into its inner container, whose position is its lower-left
// corner in the view (y from view height − inner height at the top to 0 at the bottom). A drag
// shorter than the tap slop moves nothing: it is still a tap for the widgets inside.
//
// Sections: set-up; position and percent; touches; drawing.
#pragma once

#include <deque>
#include <functional>

#include "engine/widgets/Widget.h"

namespace ox {

class ScrollView : public Layout {
 public:
  enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
  // Design units a touch may travel and still be a tap.
  static constexpr float kTapSlop = 10;
  // Design units one notch of the mouse wheel scrolls, and how long that glide takes.
  static constexpr float kWheelStep = 90;
  static constexpr float kWheelSeconds = 0.12f;

  static ScrollView* create();

  // --- set-up
  void setDirection(Direction d) { direction_ = d; }
  Direction getDirection() const { return direction_; }
  void setBounceEnabled(bool on) { bounce_ = on; }
  bool isBounceEnabled() const { return bounce_; }
  void setInertiaScrollEnabled(bool on) { inertia_ = on; }
  bool isInertiaScrollEnabled() const { return inertia_; }
  void setScrollBarEnabled(bool on) { scrollBar_ = on; }
  bool isScrollBarEnabled() const { return scrollBar_; }
  void setClippingEnabled(bool on) { clipping_ = on; }
  bool isClippingEnabled() const { return clipping_; }
  void setContentSize(Size s) override;

  Layout* getInnerContainer() const { return inner_; }
  // Never smaller than the view.
  void setInnerContainerSize(Size s);
  Size getInnerContainerSize() const;

  // Children go into the inner container.
  void addChild(Node* child) override;
  void addChild(Node* child, int z) override;
  void addChild(Node* child, int z, int tag) override;
  void addChild(Node* child, int z, const std::string& name) override;
  void removeChild(Node* child, bool cleanup = true) override;
  void removeAllChildren() override;

  // --- position and percent (0 is the top or the left, 100 the bottom or the right)
  Vec2 getInnerContainerPosition() const;
  void setInnerContainerPosition(Vec2 p);
  void jumpToTop() { jumpToPercentVertical(0); }
  void jumpToBottom() { jumpToPercentVertical(100); }
  void jumpToPercentVertical(float percent);
  void jumpToPercentHorizontal(float percent);
  void scrollToPercentVertical(float percent, float seconds);
  void scrollToPercentHorizontal(float percent, float seconds);
  float getScrolledPercentVertical() const;
  float getScrolledPercentHorizontal() const;
  // A finger is dragging the content, or it still moves by itself.
  bool isScrolling() const { return dragging_ || moving_; }
  void stopAutoScroll();

  void update(float dt) override;
  void visit(Renderer& r, const Affine& parentTransform) override;
  void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

 protected:
  ScrollView() = default;
  bool init() override;
  void onEnter() override;
  bool clipsChildren() const override { return clipping_; }

  bool onTouchBegan(Touch* touch, Event* event) override;
  void onTouchMoved(Touch* touch, Event* event) override;
  void onTouchEnded(Touch* touch, Event* event) override;
  void onTouchCancelled(Touch* touch, Event* event) override;

  // The mouse wheel over the view: true when it scrolled (a page view turns a page instead).
  virtual bool onMouseScroll(Vec2 at, float scrollY);

  // Lays the inner container out again when asked (list and page views place their items).
  virtual void layoutIfNeeded() {}
  // Where to go when the finger lifts; the default glides on with inertia.
  virtual void onRelease(Vec2 velocity);
  // The content came to rest after a touch or an animated scroll.
  virtual void onSettled() {}
  // Animated move of the inner container to a place (clamped to its range).
  void scrollTo(Vec2 position, float seconds);
  Vec2 minPosition() const;  // the lowest-left the inner container may go
  Vec2 clampPosition(Vec2 p) const;
  bool outOfRange() const {
    return !(clampPosition(getInnerContainerPosition()) == getInnerContainerPosition());
  }
  Vec2 axisMask() const;

  Layout* inner_ = nullptr;
  bool layoutDirty_ = true;  // items to place again before the next use
  bool dragging_ = false;
  bool pressed_ = false;

 private:
  void press(Vec2 at);
  // True when this move turned the touch into a drag.
  bool move(Vec2 at);
  void release();

  Direction direction_ = Direction::VERTICAL;
  bool bounce_ = false, inertia_ = true, scrollBar_ = true, clipping_ = true;
  Vec2 pressAt_, lastAt_;
  std::deque<std::pair<uint64_t, Vec2>> samples_;  // frame and move, for the release speed
  // Moving on its own: a glide with velocity, or an animation to a target.
  bool moving_ = false, animating_ = false;
  Vec2 velocity_, from_, to_;
  float elapsed_ = 0, duration_ = 0;
  float barAlpha_ = 0;
};

}  // namespace ox
