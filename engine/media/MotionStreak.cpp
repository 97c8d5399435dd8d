// Streak points: added as the node moves, aged every frame, drawn as a fading triangle strip.
#include "engine/media/MotionStreak.h"

#include <algorithm>

#include "engine/media/TextureCache.h"

namespace ox {

// Records the node's positions over time and draws them as a ribbon whose alpha falls with age.
// update() ages the points, drops the expired ones and appends the current position, so points_
// runs from oldest to newest; draw() widens that line into triangles. Entering the scene schedules
// the updates.
MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, Color3B color,
                                   const std::string& textureFile) {
  return create(fade, minSeg, stroke, color,
                textureFile.empty() ? nullptr : TextureCache::instance().addImage(textureFile));
}

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, Color3B color,
                                   Texture* texture) {
  auto* m = new MotionStreak();
  m->setFadeTime(fade);
  m->minSeg_ = minSeg;
  m->stroke_ = stroke;
  m->setColor(color);
  m->texture_ = texture;
  return autoreleased(m);
}

void MotionStreak::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void MotionStreak::update(float dt) {
  for (Point& p : points_) p.age += dt;
  points_.erase(std::remove_if(points_.begin(), points_.end(),
                               [this](const Point& p) { return p.age >= fade_; }),
                points_.end());
  Vec2 here = getPosition();
  // With minSeg_ at 0 or below, every update adds a point, even when the node stands still.
  if (points_.empty() || points_.back().pos.distance(here) >= std::max(minSeg_, 0.0f))
    points_.push_back({here, 0});
}

void MotionStreak::draw(Renderer& r, const Affine& world) {
  if (points_.size() < 2 || displayedOpacity_ == 0) return;
  // The points are in the parent's space: undo this node's own transform.
  Affine parent = world * getNodeToParentTransform().inverse();
  scratch_.clear();
  const float half = stroke_ / 2;
  const size_t n = points_.size();
  auto edge = [&](size_t i, Vertex& left, Vertex& right) {
    // The ribbon's direction at a point runs from its previous to its next neighbour; at either
    // end the point itself stands in for the missing one.
    Vec2 a = points_[i > 0 ? i - 1 : 0].pos, b = points_[i + 1 < n ? i + 1 : n - 1].pos;
    Vec2 d = b - a;
    float len = d.length();
    // Neighbours at the same place give no direction, so a fixed upward offset avoids dividing by
    // zero.
    Vec2 nrm = len > 0 ? Vec2(-d.y / len, d.x / len) * half : Vec2(0, half);
    // At age 0.5 with a fade of 2, life is 0.75 and full opacity becomes 191.
    float life = 1 - points_[i].age / fade_;
    Color4B c{displayedColor_.r, displayedColor_.g, displayedColor_.b,
              uint8_t(std::clamp(life, 0.0f, 1.0f) * float(displayedOpacity_))};
    // The early return guarantees n is at least 2, so the divisor is not 0.
    float v = float(i) / float(n - 1);
    left = {parent.apply(points_[i].pos + nrm), {0, v}, c};
    right = {parent.apply(points_[i].pos - nrm), {1, v}, c};
  };
  Vertex l0, r0, l1, r1;
  edge(0, l0, r0);
  for (size_t i = 1; i < n; ++i) {
    edge(i, l1, r1);
    // Two triangles per section, reusing the previous edge so that sections join without gaps.
    scratch_.insert(scratch_.end(), {l0, r0, r1, l0, r1, l1});
    l0 = l1;
    r0 = r1;
  }
  r.drawTriangles(texture_.get(), blend_, scratch_.data(), scratch_.size());
}

}  // namespace ox
