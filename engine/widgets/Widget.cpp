// Widget touch handling, states and hit testing.
#include "engine/widgets/Widget.h"

#include "engine/app/Director.h"
#include "engine/media/Sprite.h"

namespace ox {

// Turns touches on a widget into highlight changes and callbacks, while letting containers above
// claim a touch for scrolling. init registers a listener whose handlers pass each event up through
// interceptTouchEvent before firing the widget's own callbacks. A container that starts a drag
// answers with cancelTouchForScroll, after which the release fires CANCELED and no click.
// highlighted_ also records whether the finger was last inside, so the order of the steps in each
// handler decides the outcome.
Widget::Widget() {
  anchor_ = {0.5f, 0.5f};
}

Widget* Widget::create() {
  auto* w = new Widget();
  w->init();
  return autoreleased(w);
}

Layout* Layout::create() {
  auto* l = new Layout();
  l->init();
  l->setAnchorPoint({0, 0});
  return autoreleased(l);
}

bool Widget::init() {
  listener_ = EventListenerTouchOneByOne::create();
  listener_->setSwallowTouches(true);
  // Takes over a setTouchEnabled call made before the listener existed.
  listener_->setEnabled(touchEnabled_);
  listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
  listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
  listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
  listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_,
                                                                                        this);
  return true;
}

// --- states

void Widget::setEnabled(bool on) {
  enabled_ = on;
  // Disabling during a touch makes its release count as cancelled.
  if (!on) highlighted_ = false;
  onPressStateChanged();
}

void Widget::setBright(bool on) {
  bright_ = on;
  onPressStateChanged();
}

void Widget::setTouchEnabled(bool on) {
  touchEnabled_ = on;
  if (listener_) listener_->setEnabled(on);
}

void Widget::setSwallowTouches(bool on) {
  if (listener_) listener_->setSwallowTouches(on);
}

bool Widget::isSwallowTouches() const {
  return listener_ && listener_->isSwallowTouches();
}

void Widget::setHighlighted(bool on) {
  // Moves call this each time, so an unchanged state must not trigger onPressStateChanged again.
  if (on == highlighted_) return;
  highlighted_ = on;
  onPressStateChanged();
}

void Widget::cancelTouchForScroll() {
  // Holds until the next touch begins and keeps later moves from highlighting the widget again.
  takenByScroll_ = true;
  setHighlighted(false);
}

// --- hit testing

bool Widget::isAncestorsVisible() const {
  for (const Node* n = this; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

bool Widget::hitTest(Vec2 world) const {
  if (!isAncestorsVisible()) return false;
  Vec2 p = convertToNodeSpace(world);
  if (!Rect(0, 0, size_.width, size_.height).containsPoint(p)) return false;
  // A widget scrolled out of a clipping ancestor still has its own box, so the point must also lie
  // within each such ancestor.
  for (const Node* n = getParent(); n; n = n->getParent()) {
    auto* w = dynamic_cast<const Widget*>(n);
    if (!w || !w->clipsChildren()) continue;
    Vec2 q = w->convertToNodeSpace(world);
    Size s = w->getContentSize();
    if (!Rect(0, 0, s.width, s.height).containsPoint(q)) return false;
  }
  return true;
}

// Plain nodes in between are skipped, so the nearest ancestor that is a widget is found.
Widget* Widget::containerWidget() const {
  for (Node* n = getParent(); n; n = n->getParent())
    if (auto* w = dynamic_cast<Widget*>(n)) return w;
  return nullptr;
}

// --- touches

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
  // Containers without their own override hand the event further up, which is how it gets from an
  // item through the inner container to the scroll view.
  if (propagate_)
    if (Widget* c = containerWidget()) c->interceptTouchEvent(type, sender, touch);
}

void Widget::fire(TouchEventType type) {
  RefPtr<Node> keep(this);  // a handler may remove this widget
  if (touchCallback_) {
    // The copy stays valid if the handler sets another callback while it runs.
    auto cb = touchCallback_;
    cb(this, type);
  }
  if (type == TouchEventType::ENDED && clickCallback_) {
    auto cb = clickCallback_;
    cb(this);
  }
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
  if (!enabled_ || !touchEnabled_ || !hitTest(touch->getLocation())) return false;
  began_ = moved_ = touch->getLocation();
  takenByScroll_ = false;
  setHighlighted(true);
  RefPtr<Node> keep(this);
  if (propagate_)
    if (Widget* c = containerWidget()) c->interceptTouchEvent(TouchEventType::BEGAN, this, touch);
  fire(TouchEventType::BEGAN);
  return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
  moved_ = touch->getLocation();
  // The container or a handler may remove this widget, and members are still used afterwards.
  RefPtr<Node> keep(this);
  if (propagate_)
    if (Widget* c = containerWidget()) c->interceptTouchEvent(TouchEventType::MOVED, this, touch);
  // Checked after the container has seen the move, since that call may have taken the touch.
  if (!takenByScroll_) setHighlighted(hitTest(moved_));
  fire(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
  ended_ = touch->getLocation();
  RefPtr<Node> keep(this);
  if (propagate_)
    if (Widget* c = containerWidget()) c->interceptTouchEvent(TouchEventType::ENDED, this, touch);
  // Read before the highlight is cleared below. It relies on the last move: a finger that slid out
  // before lifting gives CANCELED.
  bool inside = highlighted_ && !takenByScroll_ && enabled_;
  setHighlighted(false);
  if (inside) {
    // Runs before the callbacks, so handlers see whatever it changes.
    onReleasedInside();
    fire(TouchEventType::ENDED);
  } else {
    fire(TouchEventType::CANCELED);
  }
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
  ended_ = touch->getLocation();
  RefPtr<Node> keep(this);
  if (propagate_)
    if (Widget* c = containerWidget())
      c->interceptTouchEvent(TouchEventType::CANCELED, this, touch);
  setHighlighted(false);
  fire(TouchEventType::CANCELED);
}

Sprite* Widget::makeImage(const std::string& name, TextureResType type) {
  if (name.empty()) return nullptr;
  return type == TextureResType::PLIST ? Sprite::createWithSpriteFrameName(name)
                                       : Sprite::create(name);
}

}  // namespace ox
