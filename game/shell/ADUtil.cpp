// ADUtil: each call resolves its host method through the bridge; a missing method is skipped.
#include "game/shell/ADUtil.h"

#include "game/shell/Flag.h"
#include "host/bridge/HostBridge.h"

// Passes the game's events and questions to host methods, looked up by name and type signature
// through one shared bridge. Calls about advertising, gifts and level analytics first test this
// flag, while the others always go through. Answers about native and pop-up ads are also kept in
// Flag, where other code can read them without asking the host again.
bool ADUtil::flag_hasAD = true;

namespace {
HostBridge& host() {
  return HostBridge::instance();
}
}  // namespace

void ADUtil::level_start(int chapter, int level) {
  // The signature must agree with the arguments and the result: (II)V takes two ints and returns
  // nothing, ()Z returns a boolean.
  if (flag_hasAD) host().callStaticVoid("level_start", "(II)V", {chapter, level});
}

void ADUtil::level_win(int chapter, int level) {
  if (flag_hasAD) host().callStaticVoid("level_win", "(II)V", {chapter, level});
}

void ADUtil::level_fail(int chapter, int level) {
  if (flag_hasAD) host().callStaticVoid("level_fail", "(II)V", {chapter, level});
}

bool ADUtil::ad_on_win() {
  // With advertising off the host is not asked and false is stored, so a true from an earlier call
  // does not linger.
  Flag::flag_has_native = flag_hasAD && host().callObjectBool("ad_on_win", "()Z");
  return Flag::flag_has_native;
}

bool ADUtil::ad_on_fail() {
  Flag::flag_has_native = flag_hasAD && host().callObjectBool("ad_on_fail", "()Z");
  return Flag::flag_has_native;
}

bool ADUtil::ad_on_paused_X() {
  Flag::flag_has_native = flag_hasAD && host().callObjectBool("ad_on_paused", "()Z");
  return Flag::flag_has_native;
}

bool ADUtil::ad_on_loading() {
  Flag::flag_has_native = flag_hasAD && host().callObjectBool("ad_on_loading", "()Z");
  return Flag::flag_has_native;
}

void ADUtil::native_hide() {
  // Cleared outside the gate, so the flag drops even when advertising is off.
  Flag::flag_has_native = false;
  if (flag_hasAD) host().callObjectVoid("native_hide", "()V");
}

bool ADUtil::getPopXX() {
  Flag::flag_has_pop = flag_hasAD && host().callStaticBool("getPopOccur", "()Z");
  return Flag::flag_has_pop;
}

void ADUtil::Show_1_end(int which) {
  if (flag_hasAD) host().callObjectVoid("ShowPopAd_New_End", "(I)V", {which});
}

bool ADUtil::beGiftAvailable() {
  return flag_hasAD && host().callStaticBool("beGiftAvailable", "()Z");
}

void ADUtil::Show_Full() {
  if (flag_hasAD) host().callStaticVoid("show_full", "()V");
}

int ADUtil::coinsForWin(int stars) {
  const int coins = host().callStaticInt("coinsForWin", "(I)I", {stars});
  return coins > 0 ? coins : 0;
}
void ADUtil::showOffer() {
  host().callStaticVoid("showOffer", "()V");
}
void ADUtil::showMoreApp() {
  host().callStaticVoid("showMore", "()V");
}
bool ADUtil::artPending(int chapter) {
  // Not gated, because Play relies on the answer whether or not there are ads.
  return host().callStaticBool("art_pending", "(I)Z", {chapter});
}
bool ADUtil::hasMoreApps() {
  return host().callStaticBool("hasMore", "()Z");
}
void ADUtil::rank() {
  host().callObjectVoid("rank", "()V");
}
void ADUtil::rate() {
  host().callStaticVoid("rate", "()V");
}
void ADUtil::myExit() {
  host().callStaticVoid("MyExit", "()V");
}
