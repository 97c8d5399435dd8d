// Node: the scene graph's building block.
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/base/Log.h"

namespace ox {

namespace {
// Keeps the tree of nodes and passes stage entry and exit, colour, opacity and transforms down
// from parent to child. Adding ends in insertChild and removal in detachChild, which keep the
// parent link, the reference count and the running state in step. Sorting is put off: a new child
// or z-order marks and lists the parent, and visit or sortChildrenInTree orders its children
// later. The list of waiting nodes, the arrival counter and the tree generation are shared by all
// nodes without a lock, so the tree must stay on one thread.
unsigned g_arrival = 0;
constexpr float kPi = 3.14159265358979323846f;
}  // namespace

Node::Node() = default;

Node* Node::create() {
  Node* n = new Node();
  if (!n->init()) {
    delete n;
    return nullptr;
  }
  n->autorelease();
  return n;
}

Node::~Node() {
  // The static list holds raw pointers, so a node must leave it before its memory goes.
  unlistUnsorted();
  Director* d = Director::getInstance();
  if (actionHolders_ > 0) d->getActionManager()->removeAllActionsFromTarget(this);
  d->getScheduler()->unscheduleAllForTarget(this);
  d->getEventDispatcher()->removeEventListenersForTarget(this);
  for (Node* c : children_) {
    // A child may outlive this node through other references, so its parent link is cut before the
    // release.
    c->parent_ = nullptr;
    c->release();
  }
}

// --- ordering

void Node::setLocalZOrder(int z) {
  if (z_ == z) return;
  ++treeGeneration_;
  z_ = z;
  // A fresh arrival number puts the node after the siblings that already have this z, as if it had
  // just been added.
  arrival_ = ++g_arrival;
  if (parent_) parent_->markUnsorted();
}

// --- colour and opacity

void Node::setOpacity(uint8_t o) {
  opacity_ = o;
  uint8_t parentOpacity = 255;
  if (parent_ && parent_->isCascadeOpacityEnabled()) parentOpacity = parent_->getDisplayedOpacity();
  updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
  // The product is worked out as int, so it cannot overflow before the division: 128 under a
  // parent at 128 gives 16384 / 255 = 64.
  displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
  onDisplayedChanged();
  if (cascadeOpacity_)
    for (Node* c : children_) c->updateDisplayedOpacity(displayedOpacity_);
}

void Node::setCascadeOpacityEnabled(bool on) {
  cascadeOpacity_ = on;
  // With cascading off the children are worked out against 255, which gives them back their own
  // opacity.
  for (Node* c : children_) c->updateDisplayedOpacity(on ? displayedOpacity_ : 255);
}

void Node::setColor(Color3B c) {
  color_ = c;
  Color3B parentColor = Color3B::white();
  if (parent_ && parent_->isCascadeColorEnabled()) parentColor = parent_->getDisplayedColor();
  updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(Color3B p) {
  displayedColor_ = {static_cast<uint8_t>(color_.r * p.r / 255),
                     static_cast<uint8_t>(color_.g * p.g / 255),
                     static_cast<uint8_t>(color_.b * p.b / 255)};
  onDisplayedChanged();
  if (cascadeColor_)
    for (Node* c : children_) c->updateDisplayedColor(displayedColor_);
}

void Node::setCascadeColorEnabled(bool on) {
  cascadeColor_ = on;
  for (Node* c : children_) c->updateDisplayedColor(on ? displayedColor_ : Color3B::white());
}

// --- children

void Node::addChild(Node* child) {
  addChild(child, child ? child->z_ : 0);
}

void Node::addChild(Node* child, int z) {
  if (!child) return;
  insertChild(child, z);
}

void Node::addChild(Node* child, int z, int tag) {
  if (!child) return;
  child->tag_ = tag;
  insertChild(child, z);
}

void Node::addChild(Node* child, int z, const std::string& name) {
  if (!child) return;
  child->name_ = name;
  insertChild(child, z);
}

void Node::insertChild(Node* child, int z) {
  if (child->parent_) {
    ox::log("engine: a node that already has a parent was added again; ignored");
    return;
  }
  ++treeGeneration_;
  child->retain();
  child->parent_ = this;
  child->z_ = z;
  child->arrival_ = ++g_arrival;
  children_.push_back(child);
  markUnsorted();
  child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
  child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::white());
  // Under a parent that is off stage the child waits: the parent's own onEnter enters it later.
  if (running_) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
}

// Looks at direct children only and returns the first match in the current list order, which
// sorting can change when tags repeat.
Node* Node::getChildByTag(int tag) const {
  for (Node* c : children_)
    if (c->tag_ == tag) return c;
  return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
  for (Node* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child || child->parent_ != this) return;
  detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
  ++treeGeneration_;
  if (running_) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  if (cleanup) child->cleanup();
  // The position is looked up only now because the exit calls above may have changed the child
  // list.
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) children_.erase(it);
  child->parent_ = nullptr;
  // The reference is released when the frame ends, not now: the caller may be the child itself.
  child->autorelease();
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
  if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
  // Exit calls can change children_, so the loop walks a copy and skips the nodes that have left
  // this parent meanwhile.
  std::vector<Node*> copy = children_;
  for (Node* c : copy)
    if (c->parent_ == this) detachChild(c, cleanup);
}

void Node::sortAllChildren() {
  if (!childrenDirty_) return;
  // Lower z comes first and equal z goes by arrival: (z 1, arrival 5), (0, 7), (0, 6) become (0,
  // 6), (0, 7), (1, 5).
  std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
    return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
  });
  childrenDirty_ = false;
  unlistUnsorted();
}

std::vector<Node*>& Node::unsorted() {
  // Never destroyed: nodes may go after static destruction began.
  static auto* list = new std::vector<Node*>();
  return *list;
}

void Node::markUnsorted() {
  if (childrenDirty_) return;
  childrenDirty_ = true;
  unsortedSlot_ = int(unsorted().size());
  unsorted().push_back(this);
}

void Node::unlistUnsorted() {
  if (unsortedSlot_ < 0) return;
  std::vector<Node*>& list = unsorted();
  // Removes in constant time by moving the last entry into the gap: taking B out of A, B, C, D
  // leaves A, D, C. When this node is itself the last one it is written onto its own slot, which
  // is why the slot becomes -1 only at the end.
  Node* last = list.back();
  list[size_t(unsortedSlot_)] = last;
  last->unsortedSlot_ = unsortedSlot_;
  list.pop_back();
  unsortedSlot_ = -1;
}

void Node::sortChildrenInTree(const Node* root) {
  // From the back: a sorted node leaves its slot to the last one, which was already looked at.
  std::vector<Node*>& list = unsorted();
  for (size_t i = list.size(); i-- > 0;) {
    Node* n = list[i];
    // Climbs to see whether the node hangs under root; nodes of other trees stay listed, and a
    // null root sorts nothing.
    const Node* up = n;
    while (up && up != root) up = up->parent_;
    if (up) n->sortAllChildren();
  }
}

// --- life cycle

void Node::onEnter() {
  ++treeGeneration_;
  // Set before the children enter, so that a child added by one of their onEnter calls is entered
  // at once by insertChild.
  running_ = true;
  std::vector<RefPtr<Node>> copy(children_.begin(), children_.end());
  for (auto& c : copy)
    if (c->parent_ == this && !c->running_) c->onEnter();
  resume();
}

void Node::onEnterTransitionDidFinish() {
  std::vector<RefPtr<Node>> copy(children_.begin(), children_.end());
  for (auto& c : copy)
    if (c->parent_ == this) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
  std::vector<RefPtr<Node>> copy(children_.begin(), children_.end());
  for (auto& c : copy)
    if (c->parent_ == this) c->onExitTransitionDidStart();
}

void Node::onExit() {
  ++treeGeneration_;
  pause();
  // Cleared before the children leave, so a child added during their exit is not entered into a
  // node going off stage.
  running_ = false;
  std::vector<RefPtr<Node>> copy(children_.begin(), children_.end());
  for (auto& c : copy)
    if (c->parent_ == this && c->running_) c->onExit();
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  for (Node* c : children_) c->cleanup();
}

// --- actions and timers

Action* Node::runAction(Action* action) {
  if (!action) return nullptr;
  Director::getInstance()->getActionManager()->addAction(action, this, !running_);
  return action;
}

void Node::stopAllActions() {
  if (actionHolders_ == 0) return;  // no manager holds actions of this node
  Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* a) {
  Director::getInstance()->getActionManager()->removeAction(a);
}
void Node::stopActionByTag(int tag) {
  if (actionHolders_ == 0) return;
  Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
  if (actionHolders_ == 0) return;
  Director::getInstance()->getActionManager()->removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) {
  if (actionHolders_ == 0) return nullptr;
  return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
  if (actionHolders_ == 0) return 0;
  return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

void Node::scheduleUpdate(int priority) {
  // The target is a Node* turned into const void*, so the cast back in the lambda is exact, and
  // the virtual update reaches the subclass.
  Director::getInstance()->getScheduler()->scheduleUpdateCall(
      this, priority,
      [](const void* node, float dt) { static_cast<Node*>(const_cast<void*>(node))->update(dt); },
      !running_);
}

void Node::unscheduleUpdate() {
  Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

void Node::schedule(SchedulerFunc fn, float interval, const std::string& key) {
  Director::getInstance()->getScheduler()->schedule(std::move(fn), this, key, interval, !running_);
}

void Node::schedule(SchedulerFunc fn, float interval, unsigned repeat, float delay,
                    const std::string& key) {
  Director::getInstance()->getScheduler()->schedule(std::move(fn), this, key, interval, repeat,
                                                    delay, !running_);
}

void Node::scheduleOnce(SchedulerFunc fn, float delay, const std::string& key) {
  Director::getInstance()->getScheduler()->schedule(std::move(fn), this, key, 0, 0, delay,
                                                    !running_);
}

void Node::unschedule(const std::string& key) {
  Director::getInstance()->getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
  return Director::getInstance()->getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
  Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

void Node::pause() {
  Director::getInstance()->getScheduler()->pauseTarget(this);
  if (actionHolders_ > 0) Director::getInstance()->getActionManager()->pauseTarget(this);
}

void Node::resume() {
  Director::getInstance()->getScheduler()->resumeTarget(this);
  if (actionHolders_ > 0) Director::getInstance()->getActionManager()->resumeTarget(this);
}

// --- coordinates

Affine Node::getNodeToParentTransform() const {
  // Position, then rotation (clockwise) and scale around the anchor point.
  Vec2 ap = getAnchorPointInPoints();
  // Positive degrees turn clockwise with y up, hence the minus: at 90 the x axis (1, 0) goes to
  // (0, -1).
  float rad = -rotation_ * kPi / 180.0f;
  float c = std::cos(rad), s = std::sin(rad);
  Affine t;
  t.a = c * scaleX_;
  t.b = s * scaleX_;
  t.c = -s * scaleY_;
  t.d = c * scaleY_;
  Vec2 origin = position_;
  // Without rotation this cancels the anchor offset subtracted below, so the lower-left corner
  // sits at the position at any scale: anchor (50, 25), scale 2 and position (200, 100) give tx =
  // 300 - 100 = 200.
  if (ignoreAnchor_) origin += Vec2(ap.x * scaleX_, ap.y * scaleY_);
  t.tx = origin.x - (t.a * ap.x + t.c * ap.y);
  t.ty = origin.y - (t.b * ap.x + t.d * ap.y);
  return t;
}

Affine Node::getNodeToWorldTransform() const {
  Affine t = getNodeToParentTransform();
  // Each ancestor is multiplied on the left, so the nearest parent applies first and the root
  // last; nothing is cached, so the cost grows with depth.
  for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
  return t;
}

Rect Node::getBoundingBox() const {
  return applyToRect(getNodeToParentTransform(), Rect(0, 0, size_.width, size_.height));
}

// --- drawing

void Node::visit(Renderer& r, const Affine& parentTransform) {
  if (!visible_) return;
  Affine world = parentTransform * getNodeToParentTransform();
  sortAllChildren();
  size_t i = 0;
  // With children at z -1, 0 and 2, the first is drawn behind the node and the other two over it;
  // this split needs the sorted list.
  for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(r, world);
  draw(r, world);
  for (; i < children_.size(); ++i) children_[i]->visit(r, world);
}

}  // namespace ox
