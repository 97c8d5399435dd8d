// Scene, layer and colour layer.
#include "engine/scene/Scene.h"

#include "engine/app/Director.h"
#include "engine/render/Renderer.h"

namespace ox {

// Builds the full-screen nodes: scenes and layers take the director's visible size and are placed
// by their lower-left corner. A colour layer may replace that size with its own and draws itself
// as one untextured rectangle in its displayed colour.
Scene* Scene::create() {
  Scene* s = new Scene();
  s->init();
  return autoreleased(s);
}

bool Scene::init() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::getInstance()->getVisibleSize());
  return true;
}

Scene* sceneWith(Node* layer) {
  Scene* s = Scene::create();
  if (layer) s->addChild(layer);
  return s;
}

Layer* Layer::create() {
  Layer* l = new Layer();
  l->init();
  return autoreleased(l);
}

bool Layer::init() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::getInstance()->getVisibleSize());
  return true;
}

LayerColor* LayerColor::create(Color4B color) {
  Size s = Director::getInstance()->getVisibleSize();
  return create(color, s.width, s.height);
}

LayerColor* LayerColor::create(Color4B color, float w, float h) {
  LayerColor* l = new LayerColor();
  l->initWithColor(color, w, h);
  return autoreleased(l);
}

bool LayerColor::initWithColor(Color4B c, float w, float h) {
  Layer::init();
  // Layer::init has just set the visible size, so the wanted one must be set after it.
  setContentSize({w, h});
  setColor({c.r, c.g, c.b});
  setOpacity(c.a);
  return true;
}

void LayerColor::draw(Renderer& r, const Affine& world) {
  // The displayed values already hold a cascading parent's colour and opacity, so fading such a
  // parent fades this layer as well.
  Color4B c{displayedColor_.r, displayedColor_.g, displayedColor_.b, displayedOpacity_};
  if (c.a == 0) return;
  Vec2 p0 = world.apply({0, 0}), p1 = world.apply({size_.width, 0});
  Vec2 p2 = world.apply({size_.width, size_.height}), p3 = world.apply({0, size_.height});
  // Two triangles share the diagonal from p0 to p2: p0, p1, p2 and p0, p2, p3.
  Vertex v[6] = {{p0, {0, 0}, c}, {p1, {1, 0}, c}, {p2, {1, 1}, c},
                 {p0, {0, 0}, c}, {p2, {1, 1}, c}, {p3, {0, 1}, c}};
  r.drawTriangles(nullptr, BlendMode::Normal, v, 6);
}

}  // namespace ox
