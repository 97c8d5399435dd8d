// DialogTarget: the goal dialog of a level's start. On the first level to bring a board element,
// until that level is won, it first shows the card of the new elements (ElementCard) for two
// seconds, or until a tap. It
// then slides in, shows the level's goals, whether moves or seconds are the limit and the level's
// best so far, waits a second, slides out by itself, and play begins.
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
  // The card of new elements while it shows (null before the goals of any other level).
  ox::Sprite* getCard() const { return card; }
  static constexpr float kCardSeconds = 2.0f;

 protected:
  DialogTarget() = default;
  void makeRecord(ox::Sprite* panel);
  void showCard();
  void hideCard();
  ox::Label* record = nullptr;
  ox::Sprite* card = nullptr;
  bool cardGoing = false;
};
