// DialogVideo: the offer to go on with a lost level: more moves (or seconds) for a rewarded video
// or for coins. It slides in from above over the lost board; closing it leads to the fail dialog.
#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Scene.h"

namespace ox {
class Sprite;
}

class DialogVideo : public ox::LayerColor {
 public:
  // ===== statics =====
  static ox::Size sizeX;  // the dialog's size (the screen); the slides move by its height
  static ox::Sprite* bg;  // the panel
  // Set when the player takes the offer (video or coins); the turn state machine clears it on its
  // next playing frame.
  static bool be_clicked_playon;
  // ===== end of statics =====

  // What going on costs and gives.
  static constexpr int kPrice = 300;
  static constexpr int kMoves = 5;     // a move-limited level goes on with exactly this many moves
  static constexpr int kSeconds = 20;  // a time-limited one with exactly this many seconds
  // Button images, which name the buttons.
  static constexpr const char* kClose = "btn_close.png";
  static constexpr const char* kWatch = "btn_video_playL.png";
  static constexpr const char* kPay = "btn_video_playR.png";

  // Creates the dialog, swaps off, and starts its slide; null without its panel. The caller adds
  // it to GameScene::layerPaused and keeps it in GameScene::dialogVideo.
  static DialogVideo* make();
  bool init() override;
  void onExit() override;

  // ===== host calls =====
  // Whether the host has a rewarded video ready (false without ads or without an answer).
  static bool can_Play_Video();
  // Asks the host to play it; the grant does not wait for the outcome.
  static void play_Video();
  // ===== end of host calls =====

  // The grant: the moves or seconds left become kMoves or kSeconds.
  static void grant();

  ox::Sprite* button(const char* name) const;
  // The panel has come to rest.
  bool isOpen() const;

 protected:
  DialogVideo() = default;

 private:
  void onPressed(ox::Sprite* b);
  void onReleased(ox::Sprite* b);
  // Removes the dialog and forgets it.
  void leave();

  bool done_ = false;
};
