// DialogFail: the fail dialog: why the level was lost (out of moves, out of time, a timer bomb, no
// move left), what was still to collect of each goal, score, chapter and level, and buttons to
// leave for the level grid or replay the level.
#pragma once

#include <string>

#include "game/dialogs/ResultDialog.h"

class LabelTarget;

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

  // Why the level was lost, as the dialog says it: "Out of moves!", "Out of time!", "A timer
  // bomb went off!" or "No moves left!".
  static std::string lossReason();
  // The points the score goal still missed (0 when reached).
  static int scoreShort();
  // Names of the reason's label and of the goals-left panel on the dialog's background.
  static constexpr const char* kReasonName = "loss_reason";
  static constexpr const char* kScoreShortName = "score_short";
  // The goal panel showing what was left (full layout only; null in the compact one).
  LabelTarget* goalsLeft() const { return left_; }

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
  void addReason(ox::Node* on, ox::Vec2 at, float scale);

  LabelTarget* left_ = nullptr;
};
