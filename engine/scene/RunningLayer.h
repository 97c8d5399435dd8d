// The running scene's layer of a given type: how tests, tools and probes find a scene's layer.
#pragma once

#include "engine/app/Director.h"
#include "engine/scene/Scene.h"

namespace ox {

// The running scene's child of type T, or null.
template <class T>
T* runningLayer() {
  Scene* s = Director::getInstance()->getRunningScene();
  if (!s) return nullptr;
  for (Node* child : s->getChildren())
    if (auto* t = dynamic_cast<T*>(child)) return t;
  return nullptr;
}

}  // namespace ox
