// DialogTarget: the goal dialog of a level's start. It slides in, shows the level's goals,
// whether moves or seconds are the limit and the level's best so far, waits a second, slides out
// by itself, and play begins.
#pragma once

#include "engine/scene/Scene.h"

namespace ox {
class Label;
class Sprite;
}  // namespace ox

class DialogTarget : public ox::LayerColor {
 public:
  // ===== statics =====
  static ox::Sprite* bg;         // the panel (null once the dialog has gone)
  static bool flag_over;         // false while the dialog is up, true once it has gone
  static ox::Node* layer_black;  // the dialog itself
  // ===== end of statics =====

  // Creates the dialog and starts its slide; the caller adds it to GameScene::layerPaused.
  static DialogTarget* make();
  bool init() override;
  // The slide in, the wait, and the slide out.
  void Move_out(ox::Node* panel);
  void Move_back(ox::Node* panel);
  void onExit() override;

  // The level's record under the goals: "Best N" (or "Not won yet") and the stars won.
  static constexpr const char* kRecordName = "record";
  static constexpr const char* kRecordStarsName = "record_stars";
  ox::Label* getRecord() const { return record; }

 protected:
  DialogTarget() = default;
  void makeRecord(ox::Sprite* panel);
  ox::Label* record = nullptr;
};
