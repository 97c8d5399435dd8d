// DialogFail: the fail dialog: score, chapter and level, three empty stars, and buttons to leave
// for the chapter map or replay the level.
#pragma once

#include "game/dialogs/ResultDialog.h"

class DialogFail : public ResultDialog {
 public:
  // ===== statics =====
  static ox::Sprite* bg;  // the background (full layout) or panel (native layout)
  // ===== end of statics =====

  // Plays the fail sound and creates the dialog; the caller adds it to GameScene::layerPaused
  // (z-order 9) and keeps it in GameScene::dialogFail.
  static DialogFail* make();
  static DialogFail* create();
  void onExit() override;

  // Tags of the bottom pair.
  static constexpr int kTagMenu = 0;
  static constexpr int kTagRetry = 1;

 protected:
  DialogFail() = default;
  void makeUi() override;
  void makeUi_native() override;
  bool isWin() const override { return false; }
  int firstTag() const override { return kTagMenu; }
  int secondTag() const override { return kTagRetry; }
  void onOpened() override;
};
