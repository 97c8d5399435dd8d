// Action manager: per-target action lists walked in a fixed order.
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace ox {

ActionManager::~ActionManager() {
  removeAllActions();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
  auto it = index_.find(target);
  return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) return;
  Element* e = find(target);
  if (!e) {
    elements_.push_back(std::make_unique<Element>());
    e = elements_.back().get();
    e->target = target;
    e->paused = paused;
    target->retain();
    index_[target] = e;
  }
  e->actions.push_back({RefPtr<Action>(action), frame_});
  action->startWithTarget(target);
}

void ActionManager::dropElement(Element* e) {
  if (e->removed) return;
  e->removed = removed_ = true;
  for (auto& en : e->actions) {
    if (!en.removed) {
      en.removed = true;
      if (en.action->getTarget()) en.action->stop();
    }
  }
  index_.erase(e->target);
  Node* t = e->target;
  if (depth_ == 0) compact();
  // Released last: the target may be freed now, and its destructor calls back here.
  t->release();
}

void ActionManager::compact() {
  // Only when something was removed: most frames only step what runs.
  if (!removed_) return;
  removed_ = false;
  for (auto& e : elements_) {
    if (e->removed || !e->hasRemoved) continue;
    std::erase_if(e->actions, [](const Entry& en) { return en.removed; });
    e->hasRemoved = false;
  }
  std::erase_if(elements_, [](const std::unique_ptr<Element>& e) { return e->removed; });
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  Element* e = find(action->getOriginalTarget());
  if (!e) return;
  for (auto& en : e->actions) {
    if (!en.removed && en.action.get() == action) {
      en.removed = e->hasRemoved = removed_ = true;
      if (action->getTarget()) action->stop();
      break;
    }
  }
  if (std::all_of(e->actions.begin(), e->actions.end(), [](const Entry& en) { return en.removed; }))
    dropElement(e);
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
  Element* e = find(target);
  if (!e) return;
  for (auto& en : e->actions) {
    if (!en.removed && en.action->getTag() == tag) {
      removeAction(en.action.get());
      return;
    }
  }
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
  Element* e = find(target);
  if (!e) return;
  std::vector<RefPtr<Action>> hit;
  for (auto& en : e->actions)
    if (!en.removed && en.action->getTag() == tag) hit.push_back(en.action);
  for (auto& a : hit) removeAction(a.get());
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
  if (Element* e = find(target)) dropElement(e);
}

void ActionManager::removeAllActions() {
  std::vector<Element*> all;
  for (auto& e : elements_)
    if (!e->removed) all.push_back(e.get());
  for (Element* e : all) dropElement(e);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  Element* e = find(target);
  if (!e) return nullptr;
  for (auto& en : e->actions)
    if (!en.removed && en.action->getTag() == tag) return en.action.get();
  return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  Element* e = find(target);
  if (!e) return 0;
  return std::count_if(e->actions.begin(), e->actions.end(),
                       [](const Entry& en) { return !en.removed; });
}

void ActionManager::pauseTarget(const Node* target) {
  if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
  if (Element* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
  Element* e = find(target);
  return e && e->paused;
}

std::vector<RefPtr<Node>> ActionManager::pauseAllRunningActions() {
  std::vector<RefPtr<Node>> paused;
  for (auto& e : elements_) {
    if (e->removed || e->paused) continue;
    bool any = std::any_of(e->actions.begin(), e->actions.end(),
                           [](const Entry& en) { return !en.removed; });
    if (!any) continue;
    e->paused = true;
    paused.emplace_back(e->target);
  }
  return paused;
}

void ActionManager::resumeTargets(const std::vector<RefPtr<Node>>& targets) {
  for (auto& t : targets) resumeTarget(t.get());
}

void ActionManager::update(float dt) {
  ++depth_;
  const size_t n = elements_.size();
  for (size_t i = 0; i < n && i < elements_.size(); ++i) {
    Element* e = elements_[i].get();
    if (e->removed || e->paused) continue;
    RefPtr<Node> keepTarget(e->target);
    const size_t m = e->actions.size();
    for (size_t j = 0; j < m && j < e->actions.size(); ++j) {
      if (e->removed || e->paused) break;
      if (e->actions[j].removed || e->actions[j].addedFrame >= frame_) continue;
      RefPtr<Action> a = e->actions[j].action;
      a->step(dt);
      if (a->isDone()) removeAction(a.get());
    }
  }
  --depth_;
  if (depth_ == 0) compact();
}

}  // namespace ox
