// LabelCommon: the number label factories.
#include "game/goals/LabelCommon.h"

#include <cstdio>

#include "engine/media/Label.h"

namespace {
// Formats numbers into short texts and shows them as centred bitmap-font labels. Each factory
// prints into a local buffer and passes it to place, which creates the label, positions it and
// attaches it when a parent is given. With a null parent the label is returned unattached, and the
// caller has to add it to a node.
ox::Label* place(ox::Node* parent, ox::Vec2 position, const char* text, const std::string& font) {
  ox::Label* l = ox::Label::createWithBMFont(font, text, ox::TextHAlignment::CENTER);
  l->setAnchorPoint({0.5f, 0.5f});
  l->setPosition(position);
  if (parent) parent->addChild(l);
  return l;
}
}  // namespace

ox::Label* LabelCommon::makeBMF(ox::Node* parent, ox::Vec2 position, int value,
                                const std::string& font) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", value);
  return place(parent, position, buf, font);
}

ox::Label* LabelCommon::makeBMF_X(ox::Node* parent, ox::Vec2 position, int value,
                                  const std::string& font) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%c%d", 'X', value);
  return place(parent, position, buf, font);
}

ox::Label* LabelCommon::makeBMFLevel(ox::Node* parent, ox::Vec2 position, int a, int b,
                                     const std::string& font) {
  // Two 32-bit numbers of up to 11 characters, the dash and the terminator need 24 bytes at most.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d%c%d", a, '-', b);
  return place(parent, position, buf, font);
}

ox::Label* LabelCommon::makeBMFPage(ox::Node* parent, ox::Vec2 position, int a, int b,
                                    const std::string& font, float scale) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d%c%d", a, '/', b);
  ox::Label* l = place(parent, position, buf, font);
  l->setScale(scale);
  return l;
}
