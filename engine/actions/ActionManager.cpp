// Action manager: per-target action lists walked in a fixed order.
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace ox {

// Keeps one element per target, holding that target's actions, and steps them in the order the
// targets got their first action. An element retains its target while it has actions and is
// dropped when the last one goes. Removal first marks entries and elements; compact() erases them
// once no update() is walking the lists, so actions may add or remove others while being stepped.
// setFrame() has to move on before each update(), because an action is skipped in the frame that
// added it.
ActionManager::~ActionManager() {
  removeAllActions();
}

// target must not be null; a null result means it has no actions here.
ActionManager::Element* ActionManager::find(const Node* target) const {
  if (target->actionOwner_ == this) return static_cast<Element*>(target->actionElement_);
  if (index_.empty()) return nullptr;
  auto it = index_.find(target);
  return it == index_.end() ? nullptr : it->second;
}

ActionManager::Element* ActionManager::newElement(Node* target, bool paused) {
  if (spare_.empty()) {
    elements_.push_back(std::make_unique<Element>());
  } else {
    elements_.push_back(std::move(spare_.back()));
    spare_.pop_back();
  }
  Element* e = elements_.back().get();
  // A reused element still has its old values, so they are set anew; its action list was already
  // emptied by compact().
  e->target = target;
  e->live = e->stepping = 0;
  e->paused = paused;
  e->removed = e->hasRemoved = e->releaseAfterStep = false;
  target->retain();
  ++target->actionHolders_;
  if (!target->actionOwner_) {
    target->actionOwner_ = this;
    target->actionElement_ = e;
  } else {
    index_[target] = e;
  }
  return e;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) return;
  Element* e = find(target);
  // paused counts just for a new element; a target that already has one keeps its own state.
  if (!e) e = newElement(target, paused);
  e->actions.push_back({RefPtr<Action>(action), frame_});
  ++e->live;
  // Started last, when the entry is already listed, so a callback from the start can find the
  // action.
  action->startWithTarget(target);
}

void ActionManager::dropElement(Element* e) {
  if (e->removed) return;
  // Marked before any stop(), so a call back into here for the same element returns at once.
  e->removed = removed_ = true;
  e->live = 0;
  for (auto& en : e->actions) {
    if (!en.removed) {
      en.removed = true;
      if (en.action->getTarget()) en.action->stop();
    }
  }
  Node* t = e->target;
  --t->actionHolders_;
  if (t->actionOwner_ == this && t->actionElement_ == e) {
    t->actionOwner_ = nullptr;
    t->actionElement_ = nullptr;
  } else {
    index_.erase(t);
  }
  if (depth_ == 0) compact();
  // Released last: the target may be freed now, and its destructor calls back here. While its
  // actions are being stepped, when their walk is over.
  if (e->stepping > 0)
    e->releaseAfterStep = true;
  else
    t->release();
}

void ActionManager::compact() {
  // Only when something was removed: most frames only step what runs.
  if (!removed_) return;
  // Cleared first, so a removal made while actions are released below asks for another pass.
  removed_ = false;
  std::vector<std::unique_ptr<Element>> emptied;
  emptied.swap(emptied_);
  size_t kept = 0;
  for (size_t i = 0; i < elements_.size(); ++i) {
    std::unique_ptr<Element>& e = elements_[i];
    if (e->removed) {
      emptied.push_back(std::move(e));
      continue;
    }
    if (e->hasRemoved) {
      std::erase_if(e->actions, [](const Entry& en) { return en.removed; });
      e->hasRemoved = false;
    }
    // Closes the gaps in order: of A, B, C with B removed, C moves to slot 1 and two remain.
    if (kept != i) elements_[kept] = std::move(e);
    ++kept;
  }
  elements_.resize(kept);
  // Their actions are released once the list is whole again (a release may call back here).
  for (auto& e : emptied) {
    e->actions.clear();
    spare_.push_back(std::move(e));
  }
  emptied.clear();
  if (emptied_.capacity() < emptied.capacity()) emptied.swap(emptied_);
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  Element* e = find(action->getOriginalTarget());
  if (!e) return;
  for (auto& en : e->actions) {
    if (!en.removed && en.action.get() == action) {
      en.removed = e->hasRemoved = removed_ = true;
      --e->live;
      if (action->getTarget()) action->stop();
      break;
    }
  }
  // An element with nothing live is dropped, which gives back the reference on its target.
  if (e->live == 0) dropElement(e);
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
  Element* e = find(target);
  if (!e) return;
  for (auto& en : e->actions) {
    if (!en.removed && en.action->getTag() == tag) {
      // The walk must end here, since this call may compact the list.
      removeAction(en.action.get());
      return;
    }
  }
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
  Element* e = find(target);
  if (!e) return;
  // Collected and retained first, since removing them can drop the element and clear its list.
  std::vector<RefPtr<Action>> hit;
  for (auto& en : e->actions)
    if (!en.removed && en.action->getTag() == tag) hit.push_back(en.action);
  for (auto& a : hit) removeAction(a.get());
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
  if (Element* e = find(target)) dropElement(e);
}

void ActionManager::removeAllActions() {
  // Dropped elements move to spare_ instead of being freed, so these pointers stay valid through
  // the loop.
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
  return e ? e->live : 0;
}

// A target without actions has nothing to pause, and the request is not remembered.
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
    // Targets paused before are left out, so resumeTargets() with this list does not wake them.
    if (e->removed || e->paused || e->live == 0) continue;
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
  // Nothing is erased during the walk (compact() waits for its end), so the lists only grow, and
  // a finished or removed action stays alive in its entry until then.
  const size_t n = elements_.size();
  for (size_t i = 0; i < n; ++i) {
    Element* e = elements_[i].get();
    if (e->removed || e->paused) continue;
    // The target stays alive while its actions step: dropping the element then leaves its
    // release to the end of this walk.
    ++e->stepping;
    const size_t m = e->actions.size();
    for (size_t j = 0; j < m; ++j) {
      if (e->removed || e->paused) break;
      const Entry& en = e->actions[j];
      // An action added in frame 7 is first stepped in frame 8.
      if (en.removed || en.addedFrame >= frame_) continue;
      // step() may append to this list and move its entries, so en must not be used after it.
      Action* a = en.action.get();
      a->step(dt);
      if (a->isDone()) removeAction(a);
    }
    if (--e->stepping == 0 && e->releaseAfterStep) {
      e->releaseAfterStep = false;
      e->target->release();
    }
  }
  --depth_;
  if (depth_ == 0) compact();
}

}  // namespace ox
