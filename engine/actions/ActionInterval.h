// Interval actions that change a node: move, scale, rotate, fade, jump, Bézier.
#pragma once

#include "engine/actions/Action.h"

namespace ox {

// Moves by a delta; stacks with other movements of the same node made meanwhile.
class MoveBy : public ActionInterval {
 public:
  static MoveBy* create(float d, Vec2 delta);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  MoveBy(float d, Vec2 delta) : ActionInterval(d), delta_(delta) {}
  // start_ is the origin of the path and previous_ the position last written; the gap between
  // previous_ and the node's position is what others moved.
  Vec2 delta_, start_, previous_;
};

// A MoveBy whose delta is known when it starts, so the constructor passes an empty one. Movement
// by others still shifts where it ends.
class MoveTo : public MoveBy {
 public:
  static MoveTo* create(float d, Vec2 to);
  void startWithTarget(Node* target) override;

 private:
  MoveTo(float d, Vec2 to) : MoveBy(d, {}), to_(to) {}
  Vec2 to_;
};

// Goes from the scale the node has at start to a fixed end, each axis on its own.
class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(float d, float s) { return create(d, s, s); }
  static ScaleTo* create(float d, float sx, float sy);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  ScaleTo(float d, float sx, float sy) : ActionInterval(d), endX_(sx), endY_(sy) {}
  float startX_ = 1, startY_ = 1, endX_, endY_;
};

// Multiplies the scale found at start by a factor; the end values handed to the base are replaced
// at each start.
class ScaleBy : public ScaleTo {
 public:
  static ScaleBy* create(float d, float s) { return create(d, s, s); }
  static ScaleBy* create(float d, float sx, float sy);
  void startWithTarget(Node* target) override;

 private:
  ScaleBy(float d, float sx, float sy) : ScaleTo(d, sx, sy), byX_(sx), byY_(sy) {}
  float byX_, byY_;
};

// Turns to an absolute angle in degrees by the short way, so a start at 350 reaches 10 through
// 360.
class RotateTo : public ActionInterval {
 public:
  static RotateTo* create(float d, float degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  RotateTo(float d, float deg) : ActionInterval(d), to_(deg) {}
  float to_, start_ = 0, diff_ = 0;
};

// Turns by the full signed angle without shortening it: 720 makes two turns.
class RotateBy : public ActionInterval {
 public:
  static RotateBy* create(float d, float degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  RotateBy(float d, float deg) : ActionInterval(d), by_(deg) {}
  float by_, start_ = 0;
};

class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float d, uint8_t opacity);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  FadeTo(float d, uint8_t o) : ActionInterval(d), to_(o) {}
  uint8_t to_, from_ = 255;
};

// Fades to full opacity from the current one, not from 0, so a node already opaque shows no
// change.
class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float d);

 private:
  using FadeTo::FadeTo;
};

// Ends at opacity 0 and does nothing more; hiding or removing the node takes a further action such
// as Hide or RemoveSelf.
class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float d);

 private:
  using FadeTo::FadeTo;
};

// Jumps (parabolic hops) by a delta; stacks like MoveBy.
class JumpBy : public ActionInterval {
 public:
  static JumpBy* create(float d, Vec2 delta, float height, int jumps);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  JumpBy(float d, Vec2 delta, float h, int j)
      : ActionInterval(d), delta_(delta), height_(h), jumps_(j) {}
  Vec2 delta_, start_, previous_;
  float height_;
  // Hops spread evenly over the duration; 0 leaves a straight move.
  int jumps_;
};

// Ends at an absolute position; the delta left empty in the constructor is filled in at start.
class JumpTo : public JumpBy {
 public:
  static JumpTo* create(float d, Vec2 to, float height, int jumps);
  void startWithTarget(Node* target) override;

 private:
  JumpTo(float d, Vec2 to, float h, int j) : JumpBy(d, {}, h, j), to_(to) {}
  Vec2 to_;
};

// The points are offsets from the start for BezierBy and absolute positions for BezierTo.
struct BezierConfig {
  Vec2 endPosition, controlPoint_1, controlPoint_2;
};

// Cubic Bézier path relative to the start; stacks like MoveBy.
class BezierBy : public ActionInterval {
 public:
  static BezierBy* create(float d, const BezierConfig& c);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  BezierBy(float d, const BezierConfig& c) : ActionInterval(d), config_(c) {}
  BezierConfig config_;
  Vec2 start_, previous_;
};

// Cubic Bézier path in absolute points.
class BezierTo : public BezierBy {
 public:
  static BezierTo* create(float d, const BezierConfig& c);
  void startWithTarget(Node* target) override;

 private:
  BezierTo(float d, const BezierConfig& c) : BezierBy(d, c), to_(c) {}
  // The absolute points as given; config_ holds the offsets made from them at each start.
  BezierConfig to_;
};

}  // namespace ox
