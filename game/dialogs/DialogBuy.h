// DialogBuy: the booster shop of the level scene, opened from the booster panel for one booster.
// It sells packs of three for coins, shows the balance and how many coins are missing, leads to
// the host's offer wall and stays open until closed; several purchases in a row are allowed.
#pragma once

#include "engine/scene/Scene.h"

namespace ox {
class Label;
class Sprite;
}  // namespace ox

class DialogBuy : public ox::LayerColor {
 public:
  // A new shop for booster 0 (hammer), 1 (bomb) or 2 (same colour); null when it cannot be made.
  // The caller adds it (the booster panel adds it to GameScene::layerAnimation_2).
  static DialogBuy* make(int booster);

  // Buys one pack when the balance reaches the price (true), else opens the host's offer wall;
  // either way the booster panel is refreshed. The buy button calls it.
  bool buy();
  // Closes the shop and refreshes the booster panel.
  void close();

  int getBooster() const { return booster; }
  ox::Sprite* getPanel() const { return panel; }
  ox::Label* getCoinLabel() const { return coinLabel; }
  // The shop's buttons by their image file names ("btn_close.png", "btn_offer.png",
  // "btn_video_playR.png") and the balance plate ("pic_coins_label_X.png"), for its tests.
  ox::Sprite* getButton(const char* file) const;
  // Coins the balance lacks for the price (0 when it reaches it), and the line that says so
  // ("120 more coins needed", named kMissingName on the panel; hidden once nothing is missing).
  int missingCoins() const;
  ox::Label* getMissingLabel() const { return missingLabel; }
  static constexpr const char* kMissingName = "coins_missing";

  // Seconds from a button's release to its action.
  static constexpr float kActDelay = 0.2f;

  // A shop is open: the clock of a timed level waits meanwhile (the player is not playing).
  static bool isOpen() { return openShops > 0; }
  void onEnter() override;
  void onExit() override;

 protected:
  DialogBuy() = default;
  bool initWithBooster(int booster);

  // Shops on the running scene (counted in onEnter, uncounted in onExit).
  static int openShops;
  bool counted = false;
  int booster = 0;
  float baseScale = 1;
  ox::Sprite* panel = nullptr;
  ox::Sprite* picture = nullptr;
  ox::Label* coinLabel = nullptr;
  ox::Label* missingLabel = nullptr;
  void showMissing();
};
