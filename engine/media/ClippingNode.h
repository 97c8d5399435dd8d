// A clipping node: its children show only inside its stencil, a node tree of draw nodes and
// sprites whose shapes (rectangles and convex polygons) cut the drawing exactly, whatever the
// stencil's position, scale and rotation.
#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace ox {

class ClippingNode : public Node {
 public:
  static ClippingNode* create();
  static ClippingNode* create(Node* stencil);

  // The stencil is placed in this node's space as if it were a child and runs actions like one.
  // Without a stencil the children draw unclipped.
  void setStencil(Node* stencil);
  Node* getStencil() const { return stencil_.get(); }
  // Inverted stencils are not supported: the flag is kept, drawing stays inside the stencil.
  void setInverted(bool on) { inverted_ = on; }
  bool isInverted() const { return inverted_; }
  // Kept for the callers; sprites in a stencil always count as their full rectangle.
  void setAlphaThreshold(float t) { alphaThreshold_ = t; }
  float getAlphaThreshold() const { return alphaThreshold_; }

  // The stencil's shapes in world space, given this node's world transform.
  std::vector<std::vector<Vec2>> stencilPolygons(const Affine& world) const;

  void visit(Renderer& r, const Affine& parentTransform) override;
  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExitTransitionDidStart() override;
  void onExit() override;
  void cleanup() override;

 protected:
  ClippingNode() = default;
  RefPtr<Node> stencil_;
  bool inverted_ = false;
  float alphaThreshold_ = 1;
};

}  // namespace ox
