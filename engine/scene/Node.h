// The scene-graph node: transform, z-order, tags and names, opacity and colour, children, life
// cycle.
//
// Sections: creation; transform; ordering and lookup; colour and opacity; children; life cycle;
// actions and timers; coordinates; drawing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Types.h"

namespace ox {

class Action;
class Renderer;

class Node : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  // --- creation
  static Node* create();
  virtual bool init() { return true; }
  ~Node() override;

  // --- transform
  void setPosition(Vec2 p) {
    position_ = p;
    dirty_ = true;
  }
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
  Vec2 getPosition() const { return position_; }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  void setAnchorPoint(Vec2 a) {
    anchor_ = a;
    dirty_ = true;
  }
  Vec2 getAnchorPoint() const { return anchor_; }
  Vec2 getAnchorPointInPoints() const {
    return {anchor_.x * size_.width, anchor_.y * size_.height};
  }
  // When true the anchor does not move the node: its position is its lower-left corner (layers and
  // scenes). Scale and rotation still turn around the anchor.
  void setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    dirty_ = true;
  }
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
  virtual void setContentSize(Size s) {
    size_ = s;
    dirty_ = true;
  }
  Size getContentSize() const { return size_; }
  void setScale(float s) {
    scaleX_ = scaleY_ = s;
    dirty_ = true;
  }
  void setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    dirty_ = true;
  }
  void setScaleX(float s) {
    scaleX_ = s;
    dirty_ = true;
  }
  void setScaleY(float s) {
    scaleY_ = s;
    dirty_ = true;
  }
  float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  // Degrees, clockwise as drawn.
  void setRotation(float degrees) {
    rotation_ = degrees;
    dirty_ = true;
  }
  float getRotation() const { return rotation_; }

  // --- ordering and lookup
  void setLocalZOrder(int z);
  int getLocalZOrder() const { return z_; }
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }
  void setName(const std::string& name) { name_ = name; }
  const std::string& getName() const { return name_; }
  void setVisible(bool v) { visible_ = v; }
  bool isVisible() const { return visible_; }
  // Free slot for game code (not owned).
  void setUserData(void* p) { userData_ = p; }
  void* getUserData() const { return userData_; }

  // --- colour and opacity
  virtual void setOpacity(uint8_t o);
  uint8_t getOpacity() const { return opacity_; }
  uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
  void setCascadeOpacityEnabled(bool on);
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  virtual void setColor(Color3B c);
  Color3B getColor() const { return color_; }
  Color3B getDisplayedColor() const { return displayedColor_; }
  void setCascadeColorEnabled(bool on);
  bool isCascadeColorEnabled() const { return cascadeColor_; }
  // Recomputes the displayed values from the parent's (called on changes and on add).
  void updateDisplayedOpacity(uint8_t parentOpacity);
  void updateDisplayedColor(Color3B parentColor);

  // --- children (the parent holds a reference on each child)
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int z);
  virtual void addChild(Node* child, int z, int tag);
  virtual void addChild(Node* child, int z, const std::string& name);
  Node* getChildByTag(int tag) const;
  Node* getChildByName(const std::string& name) const;
  const std::vector<Node*>& getChildren() const { return children_; }
  size_t getChildrenCount() const { return children_.size(); }
  Node* getParent() const { return parent_; }
  // Removal hands the parent's reference to the frame's pool: the node is freed at frame end at
  // the earliest, so it may remove itself from its own call-back. With cleanup its actions and
  // timers stop.
  void removeFromParent() { removeFromParentAndCleanup(true); }
  void removeFromParentAndCleanup(bool cleanup);
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeChildByName(const std::string& name, bool cleanup = true);
  virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
  void removeAllChildrenWithCleanup(bool cleanup);
  // Children in drawing order (z, then order of arrival).
  void sortAllChildren();
  // Puts the children of every node in `root`'s tree in drawing order: what calling
  // sortAllChildren() on each node of the tree does, without walking the tree.
  static void sortChildrenInTree(const Node* root);
  // Changes whenever a node anywhere is added, removed, given another z-order, enters or leaves
  // the stage: what is worked out from the shape of a scene holds while it stays the same.
  static uint64_t treeGeneration() { return treeGeneration_; }

  // --- life cycle
  virtual void onEnter();
  // The entry step, run after onEnter when a scene starts (and for nodes added to a running scene).
  virtual void onEnterTransitionDidFinish();
  virtual void onExitTransitionDidStart();
  virtual void onExit();
  // Stops actions and timers, recursively.
  virtual void cleanup();
  bool isRunning() const { return running_; }

  // --- actions and timers
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  void stopAllActionsByTag(int tag);
  Action* getActionByTag(int tag);
  size_t getNumberOfRunningActions() const;
  // Per-frame update calling update(dt).
  void scheduleUpdate(int priority = 0);
  void unscheduleUpdate();
  virtual void update(float dt) {}
  void schedule(SchedulerFunc fn, float interval, const std::string& key);
  void schedule(SchedulerFunc fn, float interval, unsigned repeat, float delay,
                const std::string& key);
  void schedule(SchedulerFunc fn, const std::string& key) { schedule(std::move(fn), 0, key); }
  void scheduleOnce(SchedulerFunc fn, float delay, const std::string& key);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  void unscheduleAllCallbacks();
  // Pauses or resumes this node's actions, timers and updates.
  void pause();
  void resume();

  // --- coordinates
  Affine getNodeToParentTransform() const;
  Affine getNodeToWorldTransform() const;
  Affine getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
  Vec2 convertToNodeSpace(Vec2 world) const { return getWorldToNodeTransform().apply(world); }
  Vec2 convertToWorldSpace(Vec2 local) const { return getNodeToWorldTransform().apply(local); }
  // The same, relative to the anchor point.
  Vec2 convertToNodeSpaceAR(Vec2 world) const {
    return convertToNodeSpace(world) - getAnchorPointInPoints();
  }
  Vec2 convertToWorldSpaceAR(Vec2 local) const {
    return convertToWorldSpace(local + getAnchorPointInPoints());
  }
  // Bounding box in the parent's space.
  Rect getBoundingBox() const;

  // --- drawing
  // Draws this node and its children: children with z < 0 first, then the node, then the rest.
  virtual void visit(Renderer& r, const Affine& parentTransform);
  // Draws the node itself with its world transform; nothing for a plain node.
  virtual void draw(Renderer& r, const Affine& world) {}
  // Order of arrival among siblings (for stable z-order).
  unsigned getOrderOfArrival() const { return arrival_; }

 protected:
  Node();
  // Hook for subclasses whose look depends on the displayed colour or opacity.
  virtual void onDisplayedChanged() {}

  Vec2 position_;
  Vec2 anchor_;
  Size size_;
  float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
  bool ignoreAnchor_ = false;
  bool visible_ = true;
  int z_ = 0;
  unsigned arrival_ = 0;
  int tag_ = kInvalidTag;
  std::string name_;
  uint8_t opacity_ = 255, displayedOpacity_ = 255;
  Color3B color_, displayedColor_;
  bool cascadeOpacity_ = false, cascadeColor_ = false;
  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  bool childrenDirty_ = false;
  bool running_ = false;
  mutable bool dirty_ = true;
  void* userData_ = nullptr;

 private:
  friend class ActionManager;
  // The nodes whose children wait to be put in drawing order; `unsortedSlot_` is this node's
  // place there (-1: its children are in order).
  static inline uint64_t treeGeneration_ = 0;
  static std::vector<Node*>& unsorted();
  int unsortedSlot_ = -1;
  void markUnsorted();
  void unlistUnsorted();
  // The action manager that runs this node's actions keeps its record of them here (another one
  // that has some at the same time looks them up by itself); `actionHolders_` counts the
  // managers that have any, so that a node with none skips them all.
  const void* actionOwner_ = nullptr;
  void* actionElement_ = nullptr;
  uint32_t actionHolders_ = 0;

  void insertChild(Node* child, int z);
  void detachChild(Node* child, bool cleanup);
};

}  // namespace ox
