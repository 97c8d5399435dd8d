// A motion streak: a ribbon left behind the node's position, each point fading out over the fade
// time; drawn in the parent's space, usually with additive blending.
#pragma once

#include <string>
#include <vector>

#include "engine/media/Texture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace ox {

class MotionStreak : public Node {
 public:
  // `fade` seconds for a point to vanish, a new point after moving `minSeg` units, a ribbon
  // `stroke` units wide; the texture is an image file (a missing one draws flat colour).
  static MotionStreak* create(float fade, float minSeg, float stroke, Color3B color,
                              const std::string& textureFile);
  static MotionStreak* create(float fade, float minSeg, float stroke, Color3B color,
                              Texture* texture);

  void setTexture(Texture* t) { texture_ = t; }
  Texture* getTexture() const { return texture_.get(); }
  void setBlendMode(BlendMode mode) { blend_ = mode; }
  BlendMode getBlendMode() const { return blend_; }
  void setFadeTime(float fade) { fade_ = fade > 0 ? fade : 0.0001f; }
  float getFadeTime() const { return fade_; }
  void setMinSeg(float minSeg) { minSeg_ = minSeg; }
  void setStroke(float stroke) { stroke_ = stroke; }
  float getStroke() const { return stroke_; }
  // Forgets every point.
  void reset() { points_.clear(); }
  size_t pointCount() const { return points_.size(); }

  void onEnter() override;
  void update(float dt) override;
  void draw(Renderer& r, const Affine& world) override;

 protected:
  MotionStreak() = default;
  struct Point {
    Vec2 pos;  // parent space
    float age;
  };
  std::vector<Point> points_;
  RefPtr<Texture> texture_;
  BlendMode blend_ = BlendMode::Additive;
  float fade_ = 1, minSeg_ = 1, stroke_ = 1;
  std::vector<Vertex> scratch_;
};

}  // namespace ox
