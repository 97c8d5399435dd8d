// DialogPaused: the pause dialog. Its panel drops in from the top with switches for music and
// sound and buttons to close it (play resumes), replay the level or leave for the level grid.
#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/CheckBox.h"

namespace ox {
class Sprite;
}

// The final scale of the pause dialog's pop-in controls.
extern float ax;

class DialogPaused : public ox::LayerColor {
 public:
  // ===== statics =====
  static ox::Sprite* bg;    // the panel
  static float SCALE_bg;    // the panel's full scale (1, or Flag::scaleY on short screens)
  static ox::Vec2 v_by;     // the slide from the start point to the panel's rest place
  static bool flag_moving;  // the panel is sliding in or out
  // ===== end of statics =====

  // Tags of the row of controls.
  enum Tag { kTagMusic = 1, kTagSound = 2, kTagMenu = 3, kTagRetry = 4 };
  // The name of the word under each control.
  static constexpr const char* kWordName = "control_word";

  // Creates the dialog on GameScene::layerPaused (z-order 9), registers it in
  // GameScene::dialogPaused and freezes the board (GameScene::_pause). Null without a pause layer.
  static DialogPaused* make();
  bool init() override;
  // The panel's slide in and the pop-in of its controls.
  void Move_out(ox::Node* panel);
  // Closes the dialog and resumes play.
  void Move_back(ox::Node* panel);
  void SelectedEvent_Music(ox::Ref* sender, ox::CheckBox::EventType event);
  void SelectedEvent_Sound(ox::Ref* sender, ox::CheckBox::EventType event);
  void onExit() override;

 protected:
  DialogPaused() = default;

 private:
  void onButton(const std::string& name);

  // The row of the four controls, with a word under each, and the resume button under them.
  float rowHeight = 0.57f;
  static constexpr float kWordHeight = 0.39f;
  static constexpr float kResumeHeight = 0.17f;
  ox::Vec2 startPoint;
  ox::Size sizeX;
  bool leaving = false;
  bool closing = false;
};
