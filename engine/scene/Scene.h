// Scenes and layers: the roots the director runs, and full-screen containers.
#pragma once

#include "engine/scene/Node.h"

namespace ox {

// The root of what the director shows; covers the visible area.
class Scene : public Node {
 public:
  static Scene* create();
  bool init() override;

 protected:
  Scene() = default;
};

// A new scene holding `layer` (the usual `createScene()`); the scene alone when the layer is null.
Scene* sceneWith(Node* layer);

// A full-screen container positioned by its lower-left corner.
class Layer : public Node {
 public:
  static Layer* create();
  bool init() override;

 protected:
  Layer() = default;
};

// A layer filled with one colour (translucent dialog backdrops).
class LayerColor : public Layer {
 public:
  static LayerColor* create(Color4B color);
  static LayerColor* create(Color4B color, float width, float height);
  bool initWithColor(Color4B color, float width, float height);
  void draw(Renderer& r, const Affine& world) override;

 protected:
  LayerColor() = default;
};

}  // namespace ox
