// ResultDialog: what the win and the fail dialog share: the backdrop that takes every touch, the
// buttons with their actions (leave for the level grid, replay, next level), the pop-in of the
// bottom pair and the slide-in of the full layout. The compact native layout sits above the
// host's advertisement area.
#pragma once

#include <string>

#include "engine/base/Types.h"
#include "engine/scene/Scene.h"

namespace ox {
class Sprite;
}

class ResultDialog : public ox::LayerColor {
 public:
  // Button images, which name the buttons.
  static constexpr const char* kClose = "btn_close.png";
  static constexpr const char* kRetry = "btn_win_retry.png";
  static constexpr const char* kNext = "btn_next.png";
  static constexpr const char* kMenu = "btn_fail_menu.png";

  bool init() override;
  // The layout in use: the compact one when the host shows a native advertisement.
  bool isNative() const { return native; }
  // The background (full layout) or panel (native layout).
  ox::Sprite* panel() const { return panel_; }

  // One button on the panel: the full layout's close turns by 45 degrees on press, every other
  // button pulses; each acts when the finger is lifted.
  ox::Sprite* AddSpriteButton(const std::string& name);
  ox::Sprite* AddSpriteButton_native(const std::string& name);
  // The slide-in of the full layout's background; the pop-in of the bottom pair.
  void Move_out(ox::Node* background);
  void makeScale_0(ox::Node* node);
  void makeScale_1(ox::Node* node);

 protected:
  ResultDialog() = default;
  virtual void makeUi() = 0;
  virtual void makeUi_native() = 0;
  virtual bool isWin() const = 0;
  // The bottom pair's tags, in pop-in order.
  virtual int firstTag() const = 0;
  virtual int secondTag() const = 0;
  // The second pop-in has ended: a pending pop-up advertisement may show.
  virtual void onOpened() = 0;

  // The full layout's background, or the native layout's panel, added to the dialog.
  ox::Sprite* makeBackground();
  // The full layout's common part: background, score, level, close button and the hidden bottom
  // pair (left, then right) waiting for their pop-in. Returns the background, or null.
  ox::Sprite* makeFullLayout(const char* left, int leftTag, const char* right, int rightTag);
  // The native layout's common part: the bottom pair (left, then right) hidden for their pop-in,
  // and the score panel standing above the left one.
  void layOutNativePair(ox::Sprite* left, int leftTag, ox::Sprite* right, int rightTag);
  ox::Sprite* makeNativePanel();
  void onPressed(ox::Sprite* button);
  void onReleased(ox::Sprite* button);

  ox::Size sizeX;
  ox::Sprite* panel_ = nullptr;
  bool native = false;
  bool leaving = false;
};
