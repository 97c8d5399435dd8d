// DialogSuccess: the win dialog: score, chapter and level, one to three stars revealed one after
// another with their sounds, the coins the win earned where the host sells none, and buttons to
// leave, replay or go on to the next level.
#pragma once

#include <string>

#include "game/dialogs/ResultDialog.h"

class DialogSuccess : public ResultDialog {
 public:
  // ===== statics =====
  static ox::Sprite* bg;  // the background (full layout) or panel (native layout)
  // ===== end of statics =====

  // Plays the win sound and creates the dialog; the caller adds it to GameScene::layerPaused
  // (z-order 9) and keeps it in GameScene::dialogSuccess.
  static DialogSuccess* make();
  // The level-completed banner that drops in, rests and flies off the top.
  void come_completed();
  // Reveals full star i (0-2) after its delay, with its sound.
  void showStarWithAction(ox::Sprite* star, int index);
  void onExit() override;

  // Coins this win added to the balance (ADUtil::coinsForWin), shown as "+N coins" on the
  // panel under a label of that name; 0 where the host sells coins.
  int coinsEarned() const { return earned; }
  static constexpr const char* kEarnedName = "coins_earned";

  // Tags of the bottom pair.
  static constexpr int kTagRetry = 2;
  static constexpr int kTagNext = 0;

 protected:
  DialogSuccess() = default;
  void makeUi() override;
  void makeUi_native() override;
  bool isWin() const override { return true; }
  int firstTag() const override { return kTagRetry; }
  int secondTag() const override { return kTagNext; }
  void onOpened() override;

 private:
  void makeStars(const std::string& offFrame, const std::string& onFrame, const ox::Vec2* at,
                 float scale, bool numbered);
  void showEarned(ox::Vec2 at, float scale);

  int earned = 0;
};
