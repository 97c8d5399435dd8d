// The desktop host: answers every host method the game calls. No ads; a gift now and then;
// videos "play" at once; offers and rating only log; coins come from won levels; exit asks first
// (QuitPrompt); the leaderboard and analytics go to files in the data folder; a settings store that
// stops keeping progress shows a notice (DesktopNotice).
#pragma once

#include <string>

class DesktopHost {
 public:
  // Registers every method with the host bridge; files go to `dataDir`.
  static void install(const std::string& dataDir);
  // Whether the host has a gift at this second of the clock (one second in three).
  static bool giftAt(long second);
  // Coins a won level earns, with no store to buy them in: a few for the win and more for each
  // star (40, 50 or 60), so that the cheapest booster pack (300) is in reach after about five
  // wins of the first levels, which most players win with three stars.
  static int coinsForWin(int stars);
  static constexpr int kCoinsPerWin = 30;
  static constexpr int kCoinsPerStar = 10;

  static constexpr const char* kAnalyticsFile = "analytics.log";
  static constexpr const char* kLeaderboardFile = "leaderboard.txt";
};
