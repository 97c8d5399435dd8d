// A bar progress timer: shows the part of a sprite that a percentage uncovers, growing from a
// midpoint along the axes its change rate names.
#pragma once

#include "engine/media/Sprite.h"

namespace ox {

class ProgressTimer : public Node {
 public:
  enum class Type { BAR };

  static ProgressTimer* create(Sprite* sprite);

  void setSprite(Sprite* sprite);
  Sprite* getSprite() const { return sprite_.get(); }
  void setType(Type t) { type_ = t; }
  Type getType() const { return type_; }
  // Where the bar starts, as a fraction of the size: (0, 0.5) grows from the left edge.
  void setMidpoint(Vec2 m);
  Vec2 getMidpoint() const { return midpoint_; }
  // How much each axis follows the percentage: (1, 0) is a horizontal bar, (0, 1) a vertical one.
  void setBarChangeRate(Vec2 r);
  Vec2 getBarChangeRate() const { return rate_; }
  // 0–100, clamped.
  void setPercentage(float p);
  float getPercentage() const { return percentage_; }

  // The uncovered part as fractions of the size (lower-left and upper-right corners).
  Rect visibleFraction() const;
  void draw(Renderer& r, const Affine& world) override;

 protected:
  ProgressTimer() = default;
  RefPtr<Sprite> sprite_;
  Type type_ = Type::BAR;
  Vec2 midpoint_{0.5f, 0.5f};
  Vec2 rate_{1, 1};
  float percentage_ = 0;
};

}  // namespace ox
