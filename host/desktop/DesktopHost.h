// The desktop host: answers every host method the game calls. No ads; a gift now and then;
// videos "play" at once; offers and rating only log; exit asks first (QuitPrompt); the
// leaderboard and analytics go to files in the data folder; a settings store that stops keeping
// progress shows a notice (DesktopNotice).
#pragma once

#include <string>

class DesktopHost {
 public:
  // Registers every method with the host bridge; files go to `dataDir`.
  static void install(const std::string& dataDir);
  // Whether the host has a gift at this second of the clock (one second in three).
  static bool giftAt(long second);

  static constexpr const char* kAnalyticsFile = "analytics.log";
  static constexpr const char* kLeaderboardFile = "leaderboard.txt";
};
