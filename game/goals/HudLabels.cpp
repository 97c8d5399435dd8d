// The head-up display's counters and their refresh.
#include "game/goals/HudLabels.h"

#include <cstdio>

#include "engine/media/Label.h"
#include "game/shell/Flag.h"

namespace {
// Builds the on-screen counters and keeps the score and the moves in step with shared Flag values.
// Each makeBMF allocates a node, hands it to the autorelease pool and lets setUp attach it and
// create its label. Other code then changes a number and raises its refresh flag, and the next
// update redraws the text and lowers the flag. The chapter label schedules no update, so its text
// is fixed at creation.
constexpr const char* kFontCounters = "fnt/fnt_mt.fnt";
constexpr const char* kFontLevel = "fnt/fnt_tar.fnt";

std::string number(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", v);
  return buf;
}

template <class T>
T* created(T* node) {
  ox::autoreleased(node);
  return node;
}
}  // namespace

bool HudLabel::setUp(ox::Node* parent, ox::Vec2 position, const std::string& font,
                     const std::string& text, int z) {
  // On failure the node stays without a parent and label stays null, so the updates test label
  // before they draw.
  if (!initWithColor({0, 0, 0, 0}, 1, 1)) return false;
  setPosition(position);
  if (parent) parent->addChild(this, z);
  label = ox::Label::createWithBMFont(font, text, ox::TextHAlignment::CENTER);
  label->setAnchorPoint({0.5f, 0.5f});
  label->setPosition(ox::Vec2(0.5f, 0.5f));
  addChild(label, 0, kLabelTag);
  return true;
}

// --- score

LabelScore* LabelScore::makeBMF(ox::Node* parent, ox::Vec2 position, int value) {
  auto* n = created(new LabelScore());
  n->setUp(parent, position, kFontCounters, number(value));
  n->scheduleUpdate();
  n->setScale(0.5f);
  return n;
}

void LabelScore::update(float) {
  if (!Flag::flag_update_score) return;
  if (label) label->setString(number(Flag::num_usr_score));
  // The first counter to run lowers the flag, so a second LabelScore in the same scene would miss
  // the change.
  Flag::flag_update_score = false;
}

// --- moves or seconds left

LabelMoveTime* LabelMoveTime::makeBMF(ox::Node* parent, ox::Vec2 position, int value) {
  auto* n = created(new LabelMoveTime());
  n->setUp(parent, position, kFontCounters, number(value));
  if (n->label) n->label->setScale(0.99f);
  n->scheduleUpdate();
  return n;
}

void LabelMoveTime::update(float) {
  if (!Flag::flag_update_movetime) return;
  if (label) {
    label->setString(number(Flag::num_usr_movetime));
    Flag::pressedAction(label, false, 1.2f);
  }
  Flag::flag_update_movetime = false;
}

// --- chapter and level

LabelChpLevel* LabelChpLevel::makeBMF(ox::Node* parent, ox::Vec2 position, int chapter, int level) {
  auto* n = created(new LabelChpLevel());
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d%c%d", chapter, '-', level);
  n->setUp(parent, position, kFontLevel, buf, 10);
  n->setIgnoreAnchorPointForPosition(false);
  n->setAnchorPoint({0.5f, 0.5f});
  return n;
}
