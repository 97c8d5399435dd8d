// The desktop host's answers to the game's host calls.
#include "host/desktop/DesktopHost.h"

#include <cstdio>

#include "engine/app/Director.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "host/bridge/HostBridge.h"
#include "host/desktop/DesktopNotice.h"
#include "host/desktop/QuitPrompt.h"

namespace {

std::string& dataFolder() {
  static std::string d;
  return d;
}

void appendLine(const char* file, const std::string& line) {
  std::string path = dataFolder() + "/" + file;
  if (FILE* f = ox::openFileToWrite(path, "a")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

void analytics(const std::string& event, const HostBridge::Args& args) {
  std::string line = event;
  for (int a : args) line += " " + std::to_string(a);
  appendLine(DesktopHost::kAnalyticsFile, line);
}

// Keeps the best total the game has submitted.
void submitScore(int total) {
  std::string path = dataFolder() + "/" + DesktopHost::kLeaderboardFile;
  std::string text;
  long best = -1;
  if (ox::readWholeFile(path, text)) best = std::strtol(text.c_str(), nullptr, 10);
  if (total <= best) return;
  if (FILE* f = ox::openFileToWrite(path, "w")) {
    std::fprintf(f, "%d\n", total);
    std::fclose(f);
  }
}

constexpr long long kActivityHandle = 1;

constexpr const char* kNoAds = "no advertisements on the desktop, nothing shown";
constexpr const char* kNoVideos = "no videos on the desktop, nothing played";
constexpr const char* kNoStore = "no store on the desktop, nothing opened";

// A call the desktop has nothing behind: the log says so.
void nothingBehind(const char* call, const char* what) {
  ox::log("host: %s: %s", call, what);
}

}  // namespace

int DesktopHost::coinsForWin(int stars) {
  if (stars < 1) stars = 1;
  if (stars > 3) stars = 3;
  return kCoinsPerWin + kCoinsPerStar * stars;
}

bool DesktopHost::giftAt(long second) {
  return second % 3 == 0;
}

void DesktopHost::install(const std::string& dataDir) {
  dataFolder() = dataDir;
  ox::makeDirectories(dataDir);
  // A store that stops keeping progress tells the player once, over whatever scene runs.
  ox::Settings::setNotKeptListener(
      [](const std::string& message) { DesktopNotice::show(message); });
  HostBridge& b = HostBridge::instance();
  const std::string A = HostBridge::kActivity;
  using Args = HostBridge::Args;
  auto staticV = [&](const char* name, const char* sig, std::function<void(const Args&)> fn) {
    b.registerStatic(A, name, sig, [fn](const Args& a) -> long long {
      fn(a);
      return 0;
    });
  };
  auto methodV = [&](const char* name, const char* sig, std::function<void(const Args&)> fn) {
    b.registerMethod(A, name, sig, [fn](long long, const Args& a) -> long long {
      fn(a);
      return 0;
    });
  };
  auto methodFalse = [&](const char* name) {
    b.registerMethod(A, name, "()Z", [](long long, const Args&) -> long long { return 0; });
  };

  b.registerStatic(A, "getObj", "()Ljava/lang/Object;",
                   [](const Args&) -> long long { return kActivityHandle; });

  // Analytics.
  for (const char* name : {"level_start", "level_win", "level_fail"})
    staticV(name, "(II)V", [name](const Args& a) { analytics(name, a); });

  // No advertising on the desktop.
  for (const char* name : {"ad_on_win", "ad_on_fail", "ad_on_paused", "ad_on_loading"})
    methodFalse(name);
  b.registerStatic(A, "getPopOccur", "()Z", [](const Args&) -> long long { return 0; });
  methodV("ShowPopAd_New_End", "(I)V", [](const Args&) {});
  methodV("native_hide", "()V", [](const Args&) {});

  // Gifts: one second in three of the clock, so headless runs repeat. The desktop gives the gift
  // without an advertisement; the game's request for one says so.
  b.registerStatic(A, "beGiftAvailable", "()Z",
                   [](const Args&) -> long long { return giftAt(ox::clock().seconds()); });
  staticV("show_full", "()V", [](const Args&) { nothingBehind("show_full", kNoAds); });

  // No rewarded videos: a lost level is never offered one, and a request plays nothing.
  b.registerStatic(A, "can_PlayVideo", "()Z", [](const Args&) -> long long { return 0; });
  staticV("play_Video", "()V", [](const Args&) { nothingBehind("play_Video", kNoVideos); });

  // No store to sell coins: a won level earns them instead.
  b.registerStatic(A, "coinsForWin", "(I)I",
                   [](const Args& a) -> long long { return coinsForWin(a.empty() ? 1 : a[0]); });

  // No store: offers, other games and the rating page open nothing.
  staticV("showOffer", "()V", [](const Args&) { nothingBehind("showOffer", kNoStore); });
  staticV("showMore", "()V", [](const Args&) { nothingBehind("showMore", kNoStore); });
  b.registerStatic(A, "hasMore", "()Z", [](const Args&) -> long long { return 0; });
  staticV("rate", "()V", [](const Args&) { nothingBehind("rate", kNoStore); });
  methodV("rank", "()V", [](const Args&) { ox::log("host: rank (see leaderboard.txt)"); });

  staticV("MyExit", "()V", [](const Args&) { QuitPrompt::show(); });
  methodV("submitScore", "(I)V", [](const Args& a) {
    analytics("submitScore", a);
    submitScore(a[0]);
  });
  // No advertisement area at the bottom of the window.
  b.registerStatic(A, "get_Y_Button", "()I", [](const Args&) -> long long { return 0; });
}
