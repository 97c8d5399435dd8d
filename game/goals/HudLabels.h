// The head-up display's counters: score, moves or seconds left, chapter and level. Each is a 1 x 1
// node holding one bitmap-font label (tag 100) that redraws when its refresh flag is raised.
#pragma once

#include <string>

#include "engine/base/Types.h"
#include "engine/scene/Scene.h"

namespace ox {
class Label;
}

// The common part: a transparent 1 x 1 node with its label child.
class HudLabel : public ox::LayerColor {
 public:
  static constexpr int kLabelTag = 100;
  ox::Label* getLabel() const { return label; }

 protected:
  HudLabel() = default;
  // Initialises the node, adds it to parent at position (z-order z) and makes the label.
  bool setUp(ox::Node* parent, ox::Vec2 position, const std::string& font, const std::string& text,
             int z = 0);
  ox::Label* label = nullptr;
};

// The score: redraws Flag::num_usr_score when Flag::flag_update_score is raised.
class LabelScore : public HudLabel {
 public:
  static LabelScore* makeBMF(ox::Node* parent, ox::Vec2 position, int value);
  void update(float dt) override;

 protected:
  LabelScore() = default;
};

// Moves or seconds left: redraws Flag::num_usr_movetime with a pulse when
// Flag::flag_update_movetime is raised.
class LabelMoveTime : public HudLabel {
 public:
  static LabelMoveTime* makeBMF(ox::Node* parent, ox::Vec2 position, int value);
  void update(float dt) override;

 protected:
  LabelMoveTime() = default;
};

// Chapter and level, as "2-15"; never redraws.
class LabelChpLevel : public HudLabel {
 public:
  static LabelChpLevel* makeBMF(ox::Node* parent, ox::Vec2 position, int chapter, int level);

 protected:
  LabelChpLevel() = default;
};
