// DialogRate: the offer of a lost move-limited level: 5 more moves for rating the game in the
// store. It slides in from above; closing it leads to the fail dialog.
#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Scene.h"

namespace ox {
class Sprite;
}

class DialogRate : public ox::LayerColor {
 public:
  // ===== statics =====
  static ox::Size sizeX;  // the dialog's size (the screen); the slides move by its height
  static ox::Sprite* bg;  // the panel
  // Set when the player rates; the turn state machine clears it on its next playing frame.
  static bool be_clicked_5star;
  // ===== end of statics =====

  // The moves the level goes on with.
  static constexpr int kMoves = 5;
  // Button images, which name the buttons.
  static constexpr const char* kClose = "btn_close.png";
  static constexpr const char* kRate = "btn_rate.png";
  // A button acts this long after its release.
  static constexpr float kActDelay = 0.2f;

  // Creates the dialog and starts its slide; null without its panel. The caller adds it to
  // GameScene::layerPaused and keeps it in GameScene::dialogRate.
  static DialogRate* make();
  bool init() override;
  void onExit() override;

  // The host's store page for rating the game.
  static void Rate_GooglePlay();

  ox::Sprite* button(const char* name) const;
  // The panel has come to rest.
  bool isOpen() const;

 protected:
  DialogRate() = default;

 private:
  void onReleased(ox::Sprite* b);
  void close();
  void rate();

  bool done_ = false;
};
