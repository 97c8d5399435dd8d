// Runs every node's actions once a frame; pauses and resumes targets; finds actions by tag.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

namespace ox {

class Action;
class Node;

class ActionManager {
 public:
  ~ActionManager();
  void addAction(Action* action, Node* target, bool paused);
  void removeAction(Action* action);
  void removeActionByTag(int tag, const Node* target);
  void removeAllActionsByTag(int tag, const Node* target);
  void removeAllActionsFromTarget(const Node* target);
  void removeAllActions();
  Action* getActionByTag(int tag, const Node* target) const;
  size_t getNumberOfRunningActionsInTarget(const Node* target) const;

  void pauseTarget(const Node* target);
  void resumeTarget(const Node* target);
  bool isTargetPaused(const Node* target) const;
  // Pauses every target that has running actions and returns exactly those targets.
  std::vector<RefPtr<Node>> pauseAllRunningActions();
  void resumeTargets(const std::vector<RefPtr<Node>>& targets);

  // Steps every action once; actions added during this frame first step in the next one.
  void update(float dt);
  void setFrame(uint64_t frame) { frame_ = frame; }

 private:
  struct Entry {
    RefPtr<Action> action;
    uint64_t addedFrame;
    bool removed = false;
  };
  struct Element {
    Node* target;  // retained while it has actions
    std::vector<Entry> actions;
    uint32_t live = 0;              // entries not removed
    uint32_t stepping = 0;          // > 0 while update() steps its actions
    bool releaseAfterStep = false;  // dropped while stepping: the target is released after
    bool paused = false;
    bool removed = false;
    bool hasRemoved = false;  // some of its entries wait to be erased
  };
  Element* find(const Node* target) const;
  Element* newElement(Node* target, bool paused);
  void dropElement(Element* e);
  void compact();

  std::vector<std::unique_ptr<Element>> elements_;  // in order of first action: deterministic
  // A target's element is kept on the target itself (Node::actionElement_); only a target that
  // another manager holds there is looked up here.
  std::unordered_map<const Node*, Element*> index_;
  // Emptied elements kept for the next target, with their lists' room.
  std::vector<std::unique_ptr<Element>> spare_;
  std::vector<std::unique_ptr<Element>> emptied_;  // room for compact()
  uint64_t frame_ = 0;
  int depth_ = 0;
  bool removed_ = false;  // some entry or element waits to be erased
};

}  // namespace ox
