// ADUtil: the game's calls to the host activity (ads, gifts, offers, analytics, exit).
#pragma once

class ADUtil {
 public:
  // Advertising on: the gated calls below do nothing while it is false, and their queries read
  // false.
  static bool flag_hasAD;

  // --- analytics (gated): chapter and level of the level played
  static void level_start(int chapter, int level);
  static void level_win(int chapter, int level);
  static void level_fail(int chapter, int level);

  // --- native advertisement (gated); each stores its answer in Flag::flag_has_native
  static bool ad_on_win();
  static bool ad_on_fail();
  static bool ad_on_paused_X();
  static bool ad_on_loading();
  // Clears Flag::flag_has_native, then asks the host to hide its native ad (gated).
  static void native_hide();

  // --- pop-up advertisement (gated)
  // Stores the host's answer in Flag::flag_has_pop.
  static bool getPopXX();
  // The pause (0), success (1) or fail (2) dialog has finished opening.
  static void Show_1_end(int which);

  // --- gifts (gated)
  static bool beGiftAvailable();
  static void Show_Full();

  // --- not gated
  // Coins a won level earns where the host has no store to sell them ("coinsForWin", with the
  // stars of the win); 0 where the host sells coins (no such call). Never below 0.
  static int coinsForWin(int stars);
  static void showOffer();
  static void showMoreApp();
  // Whether the art of `chapter` is still on its way ("art_pending"; a host that fetches nothing
  // later has no such method, and the answer is no).
  static bool artPending(int chapter);
  // Whether the host has other games to open ("hasMore"); the home scene shows More only then.
  static bool hasMoreApps();
  // The store's leaderboard page ("rank", an activity call).
  static void rank();
  // The store's rating page.
  static void rate();
  // Asks the host to quit.
  static void myExit();
};
