// Move, scale, rotate, fade, jump and Bézier actions.
#include "engine/actions/ActionInterval.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace ox {

namespace {
// Turns a fraction of the duration into a position, scale, rotation or opacity of a node. Starting
// an action captures the node's current state, and update(t) computes from that, so
// startWithTarget has to run first. The move, jump and Bézier actions also remember the position
// they last wrote, and shift their start by whatever moved the node in between. Variants that end
// at an absolute position work out their offsets at start and reuse the relative update.
template <class T>
T* made(T* t) {
  // The pool holds the first reference, so whoever needs the action past the next drain must
  // retain it, as ActionManager does.
  t->autorelease();
  return t;
}
// Cubic in Bernstein form: at t = 0.5 the values weigh 1/8, 3/8, 3/8 and 1/8, so 0, 0, 100, 100
// gives 50.
float bezierAt(float a, float b, float c, float d, float t) {
  float u = 1 - t;
  return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}
}  // namespace

// --- move

MoveBy* MoveBy::create(float d, Vec2 delta) {
  return made(new MoveBy(d, delta));
}

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
  if (!target_) return;
  // Movements made by others since the last step shift our path too.
  Vec2 current = target_->getPosition();
  // With delta 100 from x = 0, t = 0.5 gives 50; if something else pushes the node to 60, start_
  // becomes 10 and t = 0.6 gives 70.
  start_ += current - previous_;
  Vec2 p = start_ + delta_ * t;
  target_->setPosition(p);
  previous_ = p;
}

MoveTo* MoveTo::create(float d, Vec2 to) {
  return made(new MoveTo(d, to));
}

void MoveTo::startWithTarget(Node* target) {
  MoveBy::startWithTarget(target);
  // Worked out at each start, so a second run from the destination has a zero delta.
  delta_ = to_ - target->getPosition();
}

// --- scale

ScaleTo* ScaleTo::create(float d, float sx, float sy) {
  return made(new ScaleTo(d, sx, sy));
}

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
  if (!target_) return;
  target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

ScaleBy* ScaleBy::create(float d, float sx, float sy) {
  return made(new ScaleBy(d, sx, sy));
}

void ScaleBy::startWithTarget(Node* target) {
  ScaleTo::startWithTarget(target);
  // Needs the start scale the base class has just read: a node at 2 scaled by 1.5 ends at 3.
  endX_ = startX_ * byX_;
  endY_ = startY_ * byY_;
}

// --- rotate

RotateTo* RotateTo::create(float d, float deg) {
  return made(new RotateTo(d, deg));
}

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Turn the short way round.
  start_ = std::fmod(target->getRotation(), 360.0f);
  diff_ = to_ - start_;
  // From 350 to 10 the difference is -340, which becomes 20; the node ends at 370, the same pose
  // as 10.
  if (diff_ > 180) diff_ -= 360;
  if (diff_ < -180) diff_ += 360;
}

void RotateTo::update(float t) {
  if (target_) target_->setRotation(start_ + diff_ * t);
}

RotateBy* RotateBy::create(float d, float deg) {
  return made(new RotateBy(d, deg));
}

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getRotation();
}

void RotateBy::update(float t) {
  if (target_) target_->setRotation(start_ + by_ * t);
}

// --- fade

FadeTo* FadeTo::create(float d, uint8_t o) {
  return made(new FadeTo(d, o));
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getOpacity();
}

void FadeTo::update(float t) {
  // Rounds instead of truncating: halfway from 255 to 0 is 127.5, stored as 128.
  if (target_) target_->setOpacity(static_cast<uint8_t>(std::lround(from_ + (to_ - from_) * t)));
}

FadeIn* FadeIn::create(float d) {
  return made(new FadeIn(d, 255));
}
FadeOut* FadeOut::create(float d) {
  return made(new FadeOut(d, 0));
}

// --- jump

JumpBy* JumpBy::create(float d, Vec2 delta, float h, int j) {
  return made(new JumpBy(d, delta, h, j));
}

void JumpBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = target->getPosition();
}

void JumpBy::update(float t) {
  if (!target_) return;
  float frac = std::fmod(t * jumps_, 1.0f);
  if (t >= 1.0f) frac = 0;
  // Each hop is a parabola that peaks at height_ when frac is 0.5. With two jumps the peaks come
  // at t = 0.25 and 0.75, with a landing at 0.5.
  float y = height_ * 4 * frac * (1 - frac) + delta_.y * t;
  float x = delta_.x * t;
  Vec2 current = target_->getPosition();
  start_ += current - previous_;
  Vec2 p = start_ + Vec2(x, y);
  target_->setPosition(p);
  previous_ = p;
}

JumpTo* JumpTo::create(float d, Vec2 to, float h, int j) {
  return made(new JumpTo(d, to, h, j));
}

void JumpTo::startWithTarget(Node* target) {
  JumpBy::startWithTarget(target);
  delta_ = to_ - target->getPosition();
}

// --- Bézier

BezierBy* BezierBy::create(float d, const BezierConfig& c) {
  return made(new BezierBy(d, c));
}

void BezierBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = target->getPosition();
}

void BezierBy::update(float t) {
  if (!target_) return;
  float x =
      bezierAt(0, config_.controlPoint_1.x, config_.controlPoint_2.x, config_.endPosition.x, t);
  float y =
      bezierAt(0, config_.controlPoint_1.y, config_.controlPoint_2.y, config_.endPosition.y, t);
  Vec2 current = target_->getPosition();
  start_ += current - previous_;
  Vec2 p = start_ + Vec2(x, y);
  target_->setPosition(p);
  previous_ = p;
}

BezierTo* BezierTo::create(float d, const BezierConfig& c) {
  return made(new BezierTo(d, c));
}

void BezierTo::startWithTarget(Node* target) {
  BezierBy::startWithTarget(target);
  Vec2 s = target->getPosition();
  // Rebuilt from the absolute points in to_, so the action can start again from another place.
  config_.controlPoint_1 = to_.controlPoint_1 - s;
  config_.controlPoint_2 = to_.controlPoint_2 - s;
  config_.endPosition = to_.endPosition - s;
}

}  // namespace ox
