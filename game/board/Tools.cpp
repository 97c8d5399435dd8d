// Tools: level numbering, the reseeding random draw, list helpers, sprite makers and geometry.
#include "game/board/Tools.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Clock.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Sprite.h"
#include "game/level/Tools_ReadWrite.h"
#include "game/shell/Flag.h"

namespace {
constexpr int kLevelsPerChapter = 48;
constexpr int kCells = 81;
constexpr float kPi = 3.14159265358979f;
}  // namespace

// --- level numbers

int Tools::getChpNum(int n) {
  // Rounds up, so the last level of a chapter stays in it: 48 gives 95 / 48 = 1, and 49 gives 96 /
  // 48 = 2.
  return (n + kLevelsPerChapter - 1) / kLevelsPerChapter;
}

int Tools::getLevelNum(int n) {
  // A multiple of 48 leaves remainder 0 and stands for the chapter's last level: 96 gives 48, 97
  // gives 1.
  int l = n % kLevelsPerChapter;
  return l == 0 ? kLevelsPerChapter : l;
}

// --- random numbers

int Tools::getRandom(int n) {
  // The inner draw is made before the reseed, so calls within the same second still get different
  // seeds. The generator is shared by the whole process, so each call also changes what other
  // users of lrand48 get next.
  srand48(ox::clock().seconds() + lrand48());
  long v = lrand48();
  return n > 0 ? int(v % n) : 0;
}

// --- lists

std::vector<int> Tools::getVisibleList(const std::vector<int>& hidden) {
  std::vector<int> out;
  // Repeated or out-of-range entries in the hidden list have no effect, since only 0 to 80 are
  // looked up.
  for (int k = 0; k < kCells; ++k)
    if (!hasElement(hidden, k)) out.push_back(k);
  return out;
}

std::vector<std::string> Tools::getArray(const std::string& prefix) {
  std::vector<std::string> out;
  // Holds a prefix of up to 250 characters plus the digit, extension and terminator; snprintf cuts
  // off anything longer.
  char buf[256];
  for (int i = 0; i < 10; ++i) {
    std::snprintf(buf, sizeof buf, "%s%d.png", prefix.c_str(), i);
    out.emplace_back(buf);
  }
  return out;
}

int Tools::findNstPositon(const std::string& s, char c, int n) {
  return Tools_ReadWrite::findNstPositon(s, c, n);
}

// --- nodes

ox::Sprite* Tools::makeSprite(ox::Node* parent, const std::string& name, ox::Vec2 position,
                              bool fromFile) {
  ox::Sprite* s = fromFile ? ox::Sprite::create(name) : ox::Sprite::createWithSpriteFrameName(name);
  if (!s) return nullptr;
  s->setAnchorPoint({0.5f, 0.5f});
  s->setPosition(position);
  if (parent) parent->addChild(s);
  return s;
}

ox::Sprite* Tools::makeSprite(ox::Node* parent, const std::string& name, ox::Vec2 position,
                              bool fromFile, int z) {
  // The sprite is made without a parent so that it is added just once, with its z order.
  ox::Sprite* s = makeSprite(nullptr, name, position, fromFile);
  if (s && parent) parent->addChild(s, z);
  return s;
}

ox::Sprite* Tools::makeSprite(ox::Node* parent, const std::string& name, ox::Vec2 position,
                              bool fromFile, ox::Vec2 anchor) {
  ox::Sprite* s = makeSprite(parent, name, position, fromFile);
  // The position stays as set, so the anchor decides which point of the picture lies on it.
  if (s) s->setAnchorPoint(anchor);
  return s;
}

ox::Sprite* Tools::makeSprite(ox::Node* parent, const std::string& name, ox::Vec2 position,
                              bool fromFile, float scaleX, float scaleY) {
  ox::Sprite* s = makeSprite(parent, name, position, fromFile);
  if (s) s->setScale(scaleX, scaleY);
  return s;
}

ox::Sprite* Tools::makeSprite_ScaleY(ox::Node* parent, const std::string& name, ox::Vec2 position,
                                     bool fromFile) {
  ox::Sprite* s = makeSprite(parent, name, position, fromFile);
  if (s) s->setScaleY(Flag::scaleY);
  return s;
}

ox::Vec2 Tools::CETNER(const ox::Node* node) {
  return POS(node, 0.5f, 0.5f);
}

ox::Vec2 Tools::POS(const ox::Node* node, float fx, float fy) {
  // A null node gives the origin. Otherwise the point is in the node's own coordinates: fractions
  // of 0.5 on a 200 by 100 node give (100, 50).
  if (!node) return {};
  ox::Size s = node->getContentSize();
  return {fx * s.width, fy * s.height};
}

ox::ParticleSystem* Tools::playParticalEffect(ox::Node* parent, ox::Vec2 position,
                                              const std::string& file) {
  ox::ParticleSystem* p = ox::ParticleSystem::create(file);
  p->setPosition(position);
  if (parent) parent->addChild(p);
  return p;
}

// --- geometry

ox::Vec2 Tools::getPointByA(ox::Vec2 a, ox::Vec2 b, float t) {
  // t is not clamped: 0 gives a, 1 gives b, and values outside that range lie on the line beyond
  // them.
  return a + (b - a) * t;
}

ox::Vec2 Tools::getPointByAngle(ox::Vec2 centre, ox::Vec2 p, float degrees) {
  float r = degrees * kPi / 180.0f;
  float c = std::cos(r), s = std::sin(r);
  // The offset from the centre is what gets rotated, so the distance is kept: (1, 0) about the
  // origin by 90 degrees becomes (0, 1).
  ox::Vec2 d = p - centre;
  return centre + ox::Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
}

ox::BezierTo* Tools::getBezier(ox::Vec2 from, ox::Vec2 to, bool mirrored, float duration) {
  return getBezier(from, to, mirrored, duration, 2);
}

ox::BezierTo* Tools::getBezier(ox::Vec2 from, ox::Vec2 to, bool mirrored, float duration,
                               int bend) {
  // Every bend other than 0 and 1 uses the full angles, including the 2 passed by the shorter
  // overload.
  float k = bend == 0 ? 0.3f : bend == 1 ? 0.6f : 1.0f;
  float sign = mirrored ? -1.0f : 1.0f;
  ox::BezierConfig c;
  // From (0, 0) to (100, 0) unmirrored at full bend, the control points are about (21.2, 21.2) and
  // (65.8, 23.9); mirroring negates both y values.
  c.controlPoint_1 = getPointByAngle(from, getPointByA(from, to, 0.3f), sign * 45 * k);
  c.controlPoint_2 = getPointByAngle(from, getPointByA(from, to, 0.7f), sign * 20 * k);
  c.endPosition = to;
  return ox::BezierTo::create(duration, c);
}

std::vector<ox::Vec2> Tools::getGridPoints(ox::Size size) {
  std::vector<ox::Vec2> out;
  float s = size.width * 0.23f;
  // The vertical centre comes from Flag::WIN_H, so only the width of the given size matters.
  float cx = size.width / 2, cy = Flag::WIN_H / 2;
  // The 1.5 offsets centre the four rows and columns. A width of 400 gives a step of 92 and x
  // values 62, 154, 246 and 338, with rows 110.4 apart.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out.emplace_back(cx + (j - 1.5f) * s, cy + (1.5f - i) * 1.2f * s);
  return out;
}
