// DialogGift: the gift before a level. The player opens the gift box, sees the special piece and
// the count drawn, and starts the level, whose board construction then turns that many pieces of
// the gift colour into that special.
#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Scene.h"

namespace ox {
class Sprite;
class SkeletonNode;
}  // namespace ox

class DialogGift : public ox::LayerColor {
 public:
  // ===== statics =====
  // The pending gift: set when the box is opened, consumed by the next board construction (a
  // count the board could not place is left for the level after it). Making the dialog clears
  // the kind and the count.
  static int type_color;       // colour of the pieces that become specials (0-2)
  static int type_num;         // specials still to place
  static int type_gift;        // special kind - 1 (0 row clearer ... 3 colour clearer)
  static bool is_gaming;       // made from inside a level (the gateway always says no)
  static ox::Size sizeX;       // the dialog's size (the screen)
  static ox::Sprite* sp_gift;  // the box's touch area while the box is closed
  static ox::Sprite* bg;       // the panel
  // ===== end of statics =====

  // Button images, which name the buttons.
  static constexpr const char* kClose = "btn_close.png";
  static constexpr const char* kGet = "btn_gift_get.png";
  static constexpr const char* kPlay = "btn_gift_play.png";

  // A new gift dialog (null without its panel); the caller adds it to its node at z-order 5.
  static DialogGift* make(bool gaming);
  bool init() override;
  void onExit() override;

  // Opens the box: the draw, the shown special and count, the box's effect, the host's
  // advertisement, and the play button in place of the get button.
  void getIt();
  // The draws, each from Tools::getRandom: the kind (0-3), the count for a kind, and all three
  // into the pending gift.
  static int getGiftType();
  static int getGiftNum(int type);
  static void makekDj();
  // The drawn special and its count on the panel.
  void showGift(ox::Node* panel, int type, int num);

  bool isOpened() const { return opened_; }
  ox::Sprite* button(const char* name) const;
  ox::SkeletonNode* box() const { return box_; }

 protected:
  DialogGift() = default;

 private:
  void onReleased(ox::Sprite* b);
  // Leaves for the pre-level scene (close or play).
  void toLevel();

  ox::SkeletonNode* box_ = nullptr;
  bool opened_ = false;
  bool leaving_ = false;
};
