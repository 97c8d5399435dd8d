// Touch, keyboard and mouse-wheel listeners and their dispatch.
//
// Touch listeners are one-by-one: a listener claims a touch by answering true at touch began and
// then alone (with the other claimers) gets its moves and its end. A claiming listener that
// swallows stops the began from reaching listeners behind it. Listeners tied to a node are asked
// front-most node first (drawing order reversed); a listener acts only while its node is in the
// running scene, and goes with its node. Adding or removing listeners during dispatch is safe.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace ox {

class Node;
class Event {
 public:
  // Stops the event from reaching further listeners.
  void stopPropagation() { stopped_ = true; }
  bool isStopped() const { return stopped_; }
  Node* getCurrentTarget() const { return currentTarget_; }

 private:
  friend class EventDispatcher;
  bool stopped_ = false;
  Node* currentTarget_ = nullptr;
};

class EventListener : public Ref {
 public:
  void setEnabled(bool on) { enabled_ = on; }
  bool isEnabled() const { return enabled_; }
  Node* getNode() const { return node_; }

 protected:
  friend class EventDispatcher;
  bool enabled_ = true;
  bool registered_ = false;
  Node* node_ = nullptr;  // null for a fixed-priority listener
  int fixedPriority_ = 0;
  unsigned seq_ = 0;
};

class EventListenerTouchOneByOne : public EventListener {
 public:
  static EventListenerTouchOneByOne* create();
  void setSwallowTouches(bool on) { swallow_ = on; }
  bool isSwallowTouches() const { return swallow_; }

  std::function<bool(Touch*, Event*)> onTouchBegan;
  std::function<void(Touch*, Event*)> onTouchMoved;
  std::function<void(Touch*, Event*)> onTouchEnded;
  std::function<void(Touch*, Event*)> onTouchCancelled;

 private:
  friend class EventDispatcher;
  bool swallow_ = false;
  std::set<int> claimed_;
};

class EventListenerKeyboard : public EventListener {
 public:
  static EventListenerKeyboard* create();
  std::function<void(KeyCode, Event*)> onKeyPressed;
  std::function<void(KeyCode, Event*)> onKeyReleased;
};

// The mouse wheel (and a touchpad's two-finger scroll). Front-most listener first; one that
// answers true took the scroll and stops it.
class EventListenerMouse : public EventListener {
 public:
  static EventListenerMouse* create();
  // `location` in design units; `scrollY` in wheel notches, positive away from the player (up).
  std::function<bool(Vec2 location, float scrollY, Event*)> onMouseScroll;
};

class EventDispatcher {
 public:
  // Key releases for `node` while it is in the running scene (the common keyboard use).
  EventListenerKeyboard* addKeyReleased(Node* node, std::function<void(KeyCode, Event*)> fn);
  ~EventDispatcher();
  void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
  // Fixed priorities run before scene-graph listeners when negative, after them otherwise.
  void addEventListenerWithFixedPriority(EventListener* listener, int priority);
  void removeEventListener(EventListener* listener);
  void removeEventListenersForTarget(const Node* node);
  void removeAllEventListeners();
  size_t listenerCount() const;

  // The touch phases, as the platform layer reports them (design coordinates).
  void touchBegan(int id, Vec2 location);
  void touchMoved(int id, Vec2 location);
  void touchEnded(int id, Vec2 location);
  void touchCancelled(int id, Vec2 location);
  void keyPressed(KeyCode key);
  void keyReleased(KeyCode key);
  void mouseScrolled(Vec2 location, float scrollY);
  // The pointer moved with no button down (a desktop mouse passing over the window). No listener
  // hears it; it counts as input only.
  void pointerHovered(Vec2 location);
  // How many input events the platform has reported so far (touch phases, keys, wheel, hovering):
  // a scene that comes to rest while nobody plays wakes when it changes.
  uint64_t inputCount() const { return inputs_; }
  // Told of every touch phase and key release the platform reports, before any listener (the
  // desktop's replay recorder); null for none.
  enum class InputKind { Down, Move, Up, Key };
  using InputObserver = std::function<void(InputKind kind, Vec2 location, KeyCode key)>;
  void setInputObserver(InputObserver observer) { observer_ = std::move(observer); }
  // Whether any touch is down now.
  bool hasActiveTouch() const { return !touches_.empty(); }

 private:
  template <class L>
  std::vector<RefPtr<L>> ordered() const;
  bool active(const EventListener* l) const;
  void dispatchTouch(int phase, int id, Vec2 location);

  // Drawing order of the nodes that have listeners: `places[i]` is the rank of `nodes[i]` in the
  // drawing walk of the running scene (-1 when not there). Kept while the tree, the running scene
  // and the listeners stay as they were when it was worked out.
  struct NodeOrder {
    std::vector<const Node*> nodes;  // sorted
    std::vector<int> places;
    // Room for working the order out again: each node's walk key, one after another.
    std::vector<uint32_t> keys;
    std::vector<std::pair<size_t, size_t>> spans;  // (start in keys, index in nodes)
    uint64_t tree = 0, listeners = 0;
    const Node* scene = nullptr;
    bool valid = false;
  };
  const NodeOrder& nodeOrder() const;

  std::vector<RefPtr<EventListener>> listeners_;
  uint64_t listenerChanges_ = 0;  // counts additions and removals of listeners
  mutable NodeOrder order_;
  std::vector<std::pair<int, RefPtr<Touch>>> touches_;
  unsigned seq_ = 0;
  uint64_t inputs_ = 0;
  InputObserver observer_;
};

}  // namespace ox
