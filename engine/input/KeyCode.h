// Key codes delivered to keyboard listeners. The device's back key is BACK; on the desktop the
// Escape key sends it.
#pragma once

namespace ox {

enum class KeyCode : int {
  NONE = 0,
  BACK = 6,
  BACKSPACE = 7,
  TAB = 8,
  ENTER = 11,
  SPACE = 20,
  LEFT_ARROW = 26,
  RIGHT_ARROW = 27,
  UP_ARROW = 28,
  DOWN_ARROW = 29,
  F11 = 50,
  OTHER = 99,
};

}  // namespace ox
