// DialogStar: a chapter's star reward, waiting since the chapter's stars reached its mark: one
// random booster, coins, or two of each booster. Either button claims it; there is no way to leave
// without the reward.
#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Scene.h"
#include "game/scenes/AmbientMotion.h"

namespace ox {
class Sprite;
}

class DialogStar : public ox::LayerColor {
 public:
  // ===== statics =====
  static ox::Size sizeX;  // the dialog's size (the screen)
  static ox::Sprite* bg;  // the panel
  // ===== end of statics =====

  // Button images, which name the buttons.
  static constexpr const char* kClose = "btn_close.png";
  static constexpr const char* kClaim = "btn_claim.png";
  // The dialog removes itself this long after the release that claims.
  static constexpr float kLeaveDelay = 0.5f;

  // The coins of reward 2 of a chapter.
  static int coinsOf(int chapter) { return 200 + 100 * chapter; }

  // A new dialog for reward `index` (1 to 3) of `chapter`; null without its panel. The chapter
  // scene adds it at z-order 5.
  static DialogStar* make(int chapter, int index);
  bool init() override;
  void onExit() override;

  // Stores the reward as claimed and adds it to the player's coins or boosters.
  void getClaim(int index);
  // The reward on the panel.
  void showClaim(int index);
  // The "got it" word over the scene.
  void youGetIt();

  int chapter() const { return chapter_; }
  int index() const { return index_; }
  // The booster of reward 1 (0 hammer, 1 bomb, 2 same colour), drawn when the dialog is made.
  int booster() const { return booster_; }
  bool claimed() const { return claimed_; }
  ox::Sprite* button(const char* name) const;
  // The glow behind the reward, which rests while nobody plays.
  const AmbientMotion& getAmbientMotion() const { return ambient_; }

 protected:
  DialogStar(int chapter, int index) : chapter_(chapter), index_(index) {}

 private:
  void onReleased(ox::Sprite* b);

  int chapter_ = 1;
  int index_ = 1;
  int booster_ = 0;
  bool claimed_ = false;
  AmbientMotion ambient_;
};
