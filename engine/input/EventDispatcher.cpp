// Listener registry and front-to-back dispatch.
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <vector>

#include "engine/app/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace ox {

// Keeps the registered listeners and hands touch, key and wheel input to them in priority order.
// Adding and removing go through listeners_ and bump listenerChanges_, which with the tree
// generation and the running scene decides whether the ranking cached by nodeOrder() still holds.
// For each delivery ordered() builds a separate list of references, so callbacks may change the
// registry, and active() is asked again before a listener is called. A touch lives across its
// phases in touches_, and each listener remembers in claimed_ the ids it took.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
  return autoreleased(new EventListenerTouchOneByOne());
}

EventListenerKeyboard* EventListenerKeyboard::create() {
  return autoreleased(new EventListenerKeyboard());
}

EventListenerMouse* EventListenerMouse::create() {
  return autoreleased(new EventListenerMouse());
}

// Listeners may outlive the dispatcher through references held elsewhere, so their registered_ and
// node_ fields are reset rather than left pointing at nodes.
EventDispatcher::~EventDispatcher() {
  removeAllEventListeners();
}

// With a null node the listener is returned but not registered, so it hears nothing.
EventListenerKeyboard* EventDispatcher::addKeyReleased(Node* node,
                                                       std::function<void(KeyCode, Event*)> fn) {
  auto* keys = EventListenerKeyboard::create();
  keys->onKeyReleased = std::move(fn);
  addEventListenerWithSceneGraphPriority(keys, node);
  return keys;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* l, Node* node) {
  // A listener is registered at most once. Adding it again, even for another node, changes nothing
  // until it has been removed.
  if (!l || !node || l->registered_) return;
  l->node_ = node;
  l->registered_ = true;
  // One counter serves both kinds of listener; ordered() uses it to break ties within a node or a
  // priority.
  l->seq_ = ++seq_;
  listeners_.emplace_back(l);
  ++listenerChanges_;
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* l, int priority) {
  if (!l || l->registered_) return;
  // A null node_ is what marks a fixed-priority listener in active() and ordered().
  l->node_ = nullptr;
  l->fixedPriority_ = priority;
  l->registered_ = true;
  l->seq_ = ++seq_;
  listeners_.emplace_back(l);
  ++listenerChanges_;
}

void EventDispatcher::removeEventListener(EventListener* l) {
  if (!l) return;
  auto it = std::find_if(listeners_.begin(), listeners_.end(),
                         [l](const RefPtr<EventListener>& p) { return p.get() == l; });
  if (it == listeners_.end()) return;
  // The fields are reset before the erase, which may drop the last reference to l. A dispatch
  // already under way still holds the listener in its list and skips it because registered_ is now
  // false.
  l->registered_ = false;
  l->node_ = nullptr;
  listeners_.erase(it);
  ++listenerChanges_;
}

void EventDispatcher::removeEventListenersForTarget(const Node* node) {
  bool any = false;
  // Marks first and erases afterwards. Entries in listeners_ otherwise have registered_ set, so
  // the flag alone picks out the ones to drop. When nothing matched, the change counter stays put
  // and the cached order remains valid.
  for (auto& l : listeners_)
    if (l->node_ == node) {
      l->registered_ = false;
      l->node_ = nullptr;
      any = true;
    }
  if (!any) return;
  ++listenerChanges_;
  std::erase_if(listeners_, [](const RefPtr<EventListener>& l) { return !l->registered_; });
}

void EventDispatcher::removeAllEventListeners() {
  for (auto& l : listeners_) {
    l->registered_ = false;
    l->node_ = nullptr;
  }
  listeners_.clear();
  ++listenerChanges_;
}

size_t EventDispatcher::listenerCount() const {
  return listeners_.size();
}

// A fixed-priority listener depends only on its flags; one tied to a node also needs that node to
// be running.
bool EventDispatcher::active(const EventListener* l) const {
  if (!l->registered_ || !l->enabled_) return false;
  return l->node_ == nullptr || l->node_->isRunning();
}

namespace {
// Appends a node's place in the drawing walk of `root` (children with z < 0, the node, the other
// children; children in drawing order) as a key compared element by element: the index of each
// node of its path in its parent's children, 2i + 1, root first, then 2 × the number of its own
// children drawn before it. False (and nothing appended) when the node is not in root's tree.
bool appendWalkKey(const Node* n, const Node* root, std::vector<uint32_t>& keys) {
  // Keys of several nodes share one vector, so only the part from here on may be reversed or cut
  // off again.
  const size_t start = keys.size();
  const auto& own = n->getChildren();
  uint32_t before = 0;
  while (before < own.size() && own[before]->getLocalZOrder() < 0) ++before;
  // Even numbers stand for a node itself and odd ones for its children, which makes them
  // interleave. With two children below z 0 the node's key ends in 4, while its children get 1, 3,
  // 5 and so on: the first two sort before the node, the third after it. The count stops at the
  // first child with z of 0 or more, so children must already be in drawing order.
  keys.push_back(2 * before);
  // Climbs from the node to the root, so the path is gathered backwards and has to be turned round
  // at the end.
  for (const Node* c = n; c != root; c = c->getParent()) {
    const Node* p = c->getParent();
    if (!p) {
      keys.resize(start);
      return false;
    }
    const auto& ch = p->getChildren();
    keys.push_back(2 * uint32_t(std::find(ch.begin(), ch.end(), c) - ch.begin()) + 1);
  }
  std::reverse(keys.begin() + std::ptrdiff_t(start), keys.end());
  return true;
}
}  // namespace

const EventDispatcher::NodeOrder& EventDispatcher::nodeOrder() const {
  Scene* s = Director::getInstance()->getRunningScene();
  NodeOrder& o = order_;
  if (o.valid && o.tree == Node::treeGeneration() && o.listeners == listenerChanges_ &&
      o.scene == s)
    return o;
  o.nodes.clear();
  for (const auto& base : listeners_)
    if (base->node_) o.nodes.push_back(base->node_);
  // Sorted by address so that ordered() can find a node by binary search; a node with several
  // listeners is kept once.
  std::sort(o.nodes.begin(), o.nodes.end());
  o.nodes.erase(std::unique(o.nodes.begin(), o.nodes.end()), o.nodes.end());
  // Every node starts as not in the scene. Without a running scene it stays so, and only
  // fixed-priority listeners are heard.
  o.places.assign(o.nodes.size(), -1);
  if (s) {
    // Children are put in drawing order all over the scene first, as a walk of it would: what
    // game code finds in a node's children then does not depend on whether a touch came.
    Node::sortChildrenInTree(s);
    o.keys.clear();
    o.spans.clear();
    for (size_t i = 0; i < o.nodes.size(); ++i) {
      const size_t start = o.keys.size();
      // A node outside the scene adds neither keys nor a span, so each span ends exactly where the
      // next one starts.
      if (appendWalkKey(o.nodes[i], s, o.keys)) o.spans.emplace_back(start, i);
    }
    const auto& keys = o.keys;
    auto end = [&](size_t k) {
      return k + 1 < o.spans.size() ? o.spans[k + 1].first : keys.size();
    };
    std::vector<size_t> rank(o.spans.size());
    for (size_t k = 0; k < rank.size(); ++k) rank[k] = k;
    // Sorts indices into spans rather than the keys themselves. A key that is a prefix of another
    // would come first.
    std::sort(rank.begin(), rank.end(), [&](size_t a, size_t b) {
      return std::lexicographical_compare(
          keys.begin() + std::ptrdiff_t(o.spans[a].first), keys.begin() + std::ptrdiff_t(end(a)),
          keys.begin() + std::ptrdiff_t(o.spans[b].first), keys.begin() + std::ptrdiff_t(end(b)));
    });
    // The r-th span in drawing order gives its node rank r, so a higher place means drawn later
    // and nearer the front.
    for (size_t r = 0; r < rank.size(); ++r) o.places[o.spans[rank[r]].second] = int(r);
  }
  // Sorting children changes nothing the generation counts.
  o.tree = Node::treeGeneration();
  o.listeners = listenerChanges_;
  o.scene = s;
  o.valid = true;
  return o;
}

template <class L>
std::vector<RefPtr<L>> EventDispatcher::ordered() const {
  const NodeOrder& order = nodeOrder();
  auto placeOf = [&order](const Node* n) {
    auto it = std::lower_bound(order.nodes.begin(), order.nodes.end(), n);
    return it != order.nodes.end() && *it == n ? order.places[size_t(it - order.nodes.begin())]
                                               : -1;
  };
  struct Item {
    RefPtr<L> l;
    int group;      // 0 negative fixed, 1 scene graph, 2 non-negative fixed
    long long key;  // 64 bits everywhere: drawing order and sequence share it
  };
  std::vector<Item> items;
  for (const auto& base : listeners_) {
    L* l = dynamic_cast<L*>(base.get());
    // Listeners of other types share the registry and are passed over here, as are inactive ones.
    if (!l || !active(l)) continue;
    // The place goes above bit 20 and the sequence below it, negated so that the front comes
    // first. Place 3 with sequence 5 gives -3145733, which sorts before place 2 with sequence 9 at
    // -2097161.
    if (l->node_) {
      const int place = placeOf(l->node_);
      if (place < 0) continue;
      // Front-most first; on one node, the later listener first.
      items.push_back({RefPtr<L>(l), 1,
                       -(static_cast<long long>(place) << 20) - static_cast<long long>(l->seq_)});
    } else {
      // Here the key is not negated: lower priorities run first, and at equal priority the
      // listener added earlier goes first, the reverse of the rule for one node.
      items.push_back(
          {RefPtr<L>(l), l->fixedPriority_ < 0 ? 0 : 2,
           (static_cast<long long>(l->fixedPriority_) << 20) + static_cast<long long>(l->seq_)});
    }
  }
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return a.group != b.group ? a.group < b.group : a.key < b.key;
  });
  std::vector<RefPtr<L>> out;
  out.reserve(items.size());
  for (auto& it : items) out.push_back(it.l);
  return out;
}

void EventDispatcher::dispatchTouch(int phase, int id, Vec2 location) {
  // Counted before anything can return, so a move or end with no matching touch still counts as
  // input.
  ++inputs_;
  RefPtr<Touch> touch;
  auto found =
      std::find_if(touches_.begin(), touches_.end(), [id](auto& p) { return p.first == id; });
  if (phase == 0) {
    // A began for an id that is still down replaces the old touch, keeping at most one entry per
    // id.
    if (found != touches_.end()) touches_.erase(found);
    touch = RefPtr<Touch>(autoreleased(new Touch(id, location)));
    touches_.emplace_back(id, touch);
  } else {
    if (found == touches_.end()) return;  // a move or end without a began
    touch = found->second;
    // The end and cancel phases move the touch too, so getDelta() in their callbacks is the last
    // step.
    touch->moveTo(location);
    // Removed before the callbacks run, so hasActiveTouch() no longer counts this touch there. The
    // local reference keeps it alive until dispatch is over.
    if (phase >= 2) touches_.erase(found);
  }
  auto list = ordered<EventListenerTouchOneByOne>();
  if (phase >= 2) {
    // A claimer that is no longer in the running scene forgets the touch without hearing it.
    for (const auto& base : listeners_) {
      auto* l = dynamic_cast<EventListenerTouchOneByOne*>(base.get());
      // A claim left behind would match a later touch that comes with the same id.
      if (l && !active(l)) l->claimed_.erase(id);
    }
  }
  Event ev;
  for (auto& l : list) {
    // A listener switched off by an earlier callback in this same dispatch still hears the end of
    // a touch it claimed, so it can finish what it began. One that was removed hears nothing.
    if (!active(l.get()) && !(phase >= 2 && l->registered_ && l->claimed_.count(id))) continue;
    ev.currentTarget_ = l->node_;
    if (phase == 0) {
      bool claimed = l->onTouchBegan ? l->onTouchBegan(touch.get(), &ev) : false;
      // The callback may have removed its own listener; then no claim is stored and the touch goes
      // on to the next one.
      if (claimed && l->registered_) {
        l->claimed_.insert(id);
        if (l->swallow_) break;
      }
    } else {
      if (!l->claimed_.count(id)) continue;
      // The claim goes before the callback and whether or not one is set, so it can't outlast the
      // touch.
      if (phase >= 2) l->claimed_.erase(id);
      if (phase == 1 && l->onTouchMoved) l->onTouchMoved(touch.get(), &ev);
      if (phase == 2 && l->onTouchEnded) l->onTouchEnded(touch.get(), &ev);
      if (phase == 3 && l->onTouchCancelled) l->onTouchCancelled(touch.get(), &ev);
      if (l->swallow_) break;
    }
    if (ev.isStopped()) break;
  }
}

void EventDispatcher::touchBegan(int id, Vec2 p) {
  if (observer_) observer_(InputKind::Down, p, KeyCode::NONE);
  dispatchTouch(0, id, p);
}
void EventDispatcher::touchMoved(int id, Vec2 p) {
  if (observer_) observer_(InputKind::Move, p, KeyCode::NONE);
  dispatchTouch(1, id, p);
}
void EventDispatcher::touchEnded(int id, Vec2 p) {
  if (observer_) observer_(InputKind::Up, p, KeyCode::NONE);
  dispatchTouch(2, id, p);
}
void EventDispatcher::touchCancelled(int id, Vec2 p) {
  dispatchTouch(3, id, p);
}

void EventDispatcher::keyPressed(KeyCode key) {
  ++inputs_;
  Event ev;
  // The list lives as long as the loop, and its references keep listeners alive while callbacks
  // run. A listener added by a callback is first heard at the next event.
  for (auto& l : ordered<EventListenerKeyboard>()) {
    if (!active(l.get())) continue;
    ev.currentTarget_ = l->node_;
    if (l->onKeyPressed) l->onKeyPressed(key, &ev);
    if (ev.isStopped()) break;
  }
}

void EventDispatcher::keyReleased(KeyCode key) {
  ++inputs_;
  if (observer_) observer_(InputKind::Key, {}, key);
  Event ev;
  for (auto& l : ordered<EventListenerKeyboard>()) {
    if (!active(l.get())) continue;
    ev.currentTarget_ = l->node_;
    if (l->onKeyReleased) l->onKeyReleased(key, &ev);
    if (ev.isStopped()) break;
  }
}

void EventDispatcher::mouseScrolled(Vec2 location, float scrollY) {
  ++inputs_;
  Event ev;
  for (auto& l : ordered<EventListenerMouse>()) {
    if (!active(l.get())) continue;
    ev.currentTarget_ = l->node_;
    // Without a callback, or when it answers false, the scroll passes on to the next listener.
    if (l->onMouseScroll && l->onMouseScroll(location, scrollY, &ev)) break;
    if (ev.isStopped()) break;
  }
}

void EventDispatcher::pointerHovered(Vec2) {
  ++inputs_;
}

}  // namespace ox
