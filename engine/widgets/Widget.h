// The base of the touchable widgets: touch events, enabled and bright states, hit testing, and
// handing touches to the scrolling container a widget sits in.
//
// A widget takes touches through its own one-by-one listener, which claims a touch that begins on
// the widget's visible box and swallows it. A claimed touch gives BEGAN, MOVED, then ENDED when it
// is released on the widget or CANCELED when released elsewhere. A widget inside a list or page
// view also reports its touch to that view, which may take it over for scrolling; the widget's end
// is then CANCELED.
#pragma once

#include <functional>
#include <string>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Node.h"

namespace ox {

class Sprite;

// Where a widget image comes from: an image file or a loaded sprite-sheet frame.
enum class TextureResType { LOCAL, PLIST };

class Widget : public Node {
 public:
  enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
  using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
  using ClickCallback = std::function<void(Ref* sender)>;

  static Widget* create();

  void addTouchEventListener(TouchCallback cb) { touchCallback_ = std::move(cb); }
  // Called after ENDED.
  void addClickEventListener(ClickCallback cb) { clickCallback_ = std::move(cb); }

  // A disabled widget takes no touches and shows its disabled look.
  virtual void setEnabled(bool on);
  bool isEnabled() const { return enabled_; }
  // A widget that is not bright shows its disabled look but still takes touches.
  void setBright(bool on);
  bool isBright() const { return bright_; }
  void setTouchEnabled(bool on);
  bool isTouchEnabled() const { return touchEnabled_; }
  void setSwallowTouches(bool on);
  bool isSwallowTouches() const;
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool on);
  // Whether touches are reported to the scrolling container (on by default).
  void setPropagateTouchEvents(bool on) { propagate_ = on; }
  bool isPropagateTouchEvents() const { return propagate_; }

  // Whether a point (world space) is on the widget: inside its box, inside every clipping
  // container above it, with the widget and all its ancestors visible.
  virtual bool hitTest(Vec2 world) const;
  bool isAncestorsVisible() const;

  Vec2 getTouchBeganPosition() const { return began_; }
  Vec2 getTouchMovePosition() const { return moved_; }
  Vec2 getTouchEndPosition() const { return ended_; }

  // A scrolling container hears the touches of the widgets inside it here; other widgets pass
  // them on to their own container.
  virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
  // The container took the touch over: this widget stops reacting to it.
  void cancelTouchForScroll();

 protected:
  Widget();
  bool init() override;

  virtual bool onTouchBegan(Touch* touch, Event* event);
  virtual void onTouchMoved(Touch* touch, Event* event);
  virtual void onTouchEnded(Touch* touch, Event* event);
  virtual void onTouchCancelled(Touch* touch, Event* event);
  // Shows the look of the current state (normal, pressed, disabled).
  virtual void onPressStateChanged() {}
  // After a release on the widget, before the ENDED event (the check box toggles here).
  virtual void onReleasedInside() {}
  // Containers that show only what is inside their box.
  virtual bool clipsChildren() const { return false; }
  // The nearest ancestor widget, to which touches are reported.
  Widget* containerWidget() const;
  void fire(TouchEventType type);
  // Makes an image node (null after the usual log line when it is missing).
  static Sprite* makeImage(const std::string& name, TextureResType type);

  EventListenerTouchOneByOne* listener_ = nullptr;
  bool enabled_ = true, bright_ = true, touchEnabled_ = false, highlighted_ = false;
  bool propagate_ = true, takenByScroll_ = false;
  Vec2 began_, moved_, ended_;

 private:
  TouchCallback touchCallback_;
  ClickCallback clickCallback_;
};

// A plain container of widgets and nodes (pages of a page view, list items).
class Layout : public Widget {
 public:
  static Layout* create();

 protected:
  Layout() = default;
};

}  // namespace ox
