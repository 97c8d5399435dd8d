// A short notice of the desktop's own over whatever scene runs (progress that cannot be saved):
// a banner at the top of the window for a few seconds, then it fades.
#pragma once

#include <string>

class DesktopNotice {
 public:
  // Shows `text`, replacing any notice still up.
  static void show(const std::string& text);
  // The text of the notice up now, or "" (tests).
  static std::string showing();

  static constexpr float kSeconds = 6.0f;
  static constexpr const char* kFont = "fnt/fnt_tar.fnt";
};
