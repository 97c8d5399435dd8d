// Clipping by stencil shapes: the renderer cuts the children's triangles to them.
#include "engine/media/ClippingNode.h"

#include "engine/media/DrawNode.h"
#include "engine/media/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace ox {

namespace {

// Clips a node's children to the shapes of a stencil tree. On each visible visit with a stencil
// set, the tree is flattened into world-space polygons, handed to the renderer with pushClip, and
// taken off again by popClip once the children are drawn. The stencil is held in stencil_ and not
// added to the children, so the enter, exit, transition and cleanup calls are passed on to it by
// hand. Hidden stencil nodes drop out together with their whole subtree.
void collect(const Node* n, const Affine& parentWorld, std::vector<std::vector<Vec2>>& out) {
  if (!n->isVisible()) return;
  Affine world = parentWorld * n->getNodeToParentTransform();
  if (auto* d = dynamic_cast<const DrawNode*>(n)) {
    for (const auto& s : d->shapes()) {
      std::vector<Vec2> pts;
      pts.reserve(s.points.size());
      for (Vec2 p : s.points) pts.push_back(world.apply(p));
      out.push_back(std::move(pts));
    }
  } else if (auto* s = dynamic_cast<const Sprite*>(n)) {
    // A sprite without a frame adds no polygon, but its children are still collected below.
    if (s->getSpriteFrame()) {
      auto q = s->getQuad();
      out.push_back({world.apply(q[0].pos), world.apply(q[1].pos), world.apply(q[2].pos),
                     world.apply(q[3].pos)});
    }
  } else if (dynamic_cast<const LayerColor*>(n)) {
    Size z = n->getContentSize();
    out.push_back({world.apply({0, 0}), world.apply({z.width, 0}), world.apply({z.width, z.height}),
                   world.apply({0, z.height})});
  }
  for (const Node* c : n->getChildren()) collect(c, world, out);
}

}  // namespace

ClippingNode* ClippingNode::create() {
  return autoreleased(new ClippingNode());
}

ClippingNode* ClippingNode::create(Node* stencil) {
  ClippingNode* c = create();
  c->setStencil(stencil);
  return c;
}

// The old stencil is sent its exit calls while stencil_ still holds it, since the assignment may
// drop the last reference. The new one is entered only if this node is already running; otherwise
// onEnter() does it later.
void ClippingNode::setStencil(Node* stencil) {
  if (stencil == stencil_.get()) return;
  if (stencil_ && isRunning()) {
    stencil_->onExitTransitionDidStart();
    stencil_->onExit();
  }
  stencil_ = stencil;
  if (stencil_ && isRunning()) {
    stencil_->onEnter();
    stencil_->onEnterTransitionDidFinish();
  }
}

std::vector<std::vector<Vec2>> ClippingNode::stencilPolygons(const Affine& world) const {
  std::vector<std::vector<Vec2>> out;
  if (stencil_) collect(stencil_.get(), world, out);
  return out;
}

void ClippingNode::visit(Renderer& r, const Affine& parentTransform) {
  if (!isVisible()) return;
  if (!stencil_) {
    Node::visit(r, parentTransform);
    return;
  }
  // Node::visit takes the parent's transform, while the stencil's shapes need this node's own,
  // hence the product here.
  r.pushClip(stencilPolygons(parentTransform * getNodeToParentTransform()));
  Node::visit(r, parentTransform);
  r.popClip();
}

void ClippingNode::onEnter() {
  Node::onEnter();
  // The check keeps a stencil that is already running from being entered twice.
  if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
  Node::onEnterTransitionDidFinish();
  if (stencil_) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
  if (stencil_) stencil_->onExitTransitionDidStart();
  Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
  if (stencil_) stencil_->onExit();
  Node::onExit();
}

void ClippingNode::cleanup() {
  if (stencil_) stencil_->cleanup();
  Node::cleanup();
}

}  // namespace ox
