// The desktop host answers every method the game calls.
#include <gtest/gtest.h>

#include <unistd.h>

#include "engine/app/Director.h"
#include "engine/app/Headless.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "game/shell/AppDelegate.h"
#include "game/dialogs/DialogVideo.h"
#include "game/level/DataLevel.h"
#include "game/shell/ADUtil.h"
#include "game/shell/Flag.h"
#include "host/bridge/HostBridge.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/DesktopNotice.h"

namespace {

// Calls the game's own wrappers (ADUtil, DialogVideo, DataLevel, Flag) over a HostBridge that
// DesktopHost::install has filled, and checks what comes back: a return value, lines in the two
// files under dir, captured log text, or a change in the Director. The bridge, clock, settings and
// Director are shared by the whole process, so SetUp empties the bridge before installing, and
// TearDown puts the shared state back for the next test. The last test leaves the bridge aside and
// follows a failing settings store up to the notice on screen.
class DesktopHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ox::setLogToStderr(false);
    // The process id keeps test programs that run at the same time apart. Tests within one process
    // share the folder, so TearDown has to empty it.
    dir = ox::FileUtils::instance().writablePath() + "/desktop-host-" + std::to_string(getpid());
    HostBridge::instance().clear();
    DesktopHost::install(dir);
  }
  void TearDown() override {
    HostBridge::instance().clear();
    ox::Settings::setNotKeptListener(nullptr);
    // rmdir removes only an empty folder, so both files go first. Removing a file that a test
    // never wrote just fails, and the result is ignored.
    std::remove((dir + "/" + DesktopHost::kAnalyticsFile).c_str());
    std::remove((dir + "/" + DesktopHost::kLeaderboardFile).c_str());
    rmdir(dir.c_str());
    // The gift test leaves a virtual clock behind, and the exit test leaves the Director ended.
    ox::setClock(std::make_unique<ox::RealClock>());
    ox::Director::getInstance()->reset();
  }
  std::string read(const char* file) {
    std::string t;
    // The result is dropped on purpose: a file that was never written reads as empty text, which a
    // test below relies on.
    ox::readWholeFile(dir + "/" + file, t);
    return t;
  }
  std::string dir;
};

}  // namespace

TEST_F(DesktopHostTest, AnswersEveryMethodOfTheGame) {
  HostBridge& b = HostBridge::instance();
  const std::string A = HostBridge::kActivity;
  // Each pair is a name and a JNI signature: (II)V takes two ints and returns nothing, ()Z returns
  // a boolean. Static and instance methods are looked up separately, hence two tables.
  const char* statics[][2] = {{"level_start", "(II)V"},   {"level_win", "(II)V"},
                              {"level_fail", "(II)V"},    {"getPopOccur", "()Z"},
                              {"beGiftAvailable", "()Z"}, {"show_full", "()V"},
                              {"can_PlayVideo", "()Z"},   {"play_Video", "()V"},
                              {"showOffer", "()V"},       {"showMore", "()V"},
                              {"hasMore", "()Z"},         {"rate", "()V"},
                              {"MyExit", "()V"},          {"get_Y_Button", "()I"},
                              {"coinsForWin", "(I)I"},    {"getObj", "()Ljava/lang/Object;"}};
  const char* methods[][2] = {
      {"ad_on_win", "()Z"},     {"ad_on_fail", "()Z"},         {"ad_on_paused", "()Z"},
      {"ad_on_loading", "()Z"}, {"ShowPopAd_New_End", "(I)V"}, {"native_hide", "()V"},
      {"rank", "()V"},          {"submitScore", "(I)V"}};
  for (auto& m : statics) EXPECT_TRUE(b.hasStatic(A, m[0], m[1])) << m[0];
  for (auto& m : methods) EXPECT_TRUE(b.hasMethod(A, m[0], m[1])) << m[0];

  // Only the difference counts, so calls skipped earlier do not matter.
  int skipped = b.skippedCalls();
  EXPECT_FALSE(ADUtil::ad_on_win());
  EXPECT_FALSE(ADUtil::ad_on_paused_X());
  EXPECT_FALSE(ADUtil::getPopXX());
  EXPECT_FALSE(DialogVideo::can_Play_Video()) << "no videos on the desktop";
  DialogVideo::play_Video();
  ADUtil::Show_1_end(1);
  ADUtil::native_hide();
  ADUtil::showOffer();
  ADUtil::showMoreApp();
  EXPECT_FALSE(ADUtil::hasMoreApps()) << "no other games to open: the home scene hides More";
  ADUtil::rank();
  ADUtil::rate();
  EXPECT_EQ(Flag::get_Y_Button(), 0);
  // A false or void answer looks the same whether the host gave it or nobody did; the unchanged
  // count tells the two apart.
  EXPECT_EQ(b.skippedCalls(), skipped);
}

TEST_F(DesktopHostTest, AnalyticsAndLeaderboardGoToFiles) {
  ADUtil::level_start(2, 7);
  ADUtil::level_fail(2, 7);
  ADUtil::level_win(2, 7);
  DataLevel::submitScore(1500);
  DataLevel::submitScore(900);  // the leaderboard keeps the best total
  // Lines are appended in call order and both scores are logged; the 900 is missing only from the
  // leaderboard file.
  EXPECT_EQ(read(DesktopHost::kAnalyticsFile),
            "level_start 2 7\nlevel_fail 2 7\nlevel_win 2 7\nsubmitScore 1500\nsubmitScore 900\n");
  EXPECT_EQ(read(DesktopHost::kLeaderboardFile), "1500\n");
}

TEST_F(DesktopHostTest, CallsWithNothingBehindThemSaySoInTheLogAndLeaveNoTrace) {
  const struct {
    const char* name;
    void (*call)();
    const char* says;
  } cases[] = {
      {"show_full", &ADUtil::Show_Full, "host: show_full: no advertisements on the desktop"},
      {"play_Video", &DialogVideo::play_Video, "host: play_Video: no videos on the desktop"},
      {"showOffer", &ADUtil::showOffer, "host: showOffer: no store on the desktop"},
      {"rate", &ADUtil::rate, "host: rate: no store on the desktop"},
      {"showMore", &ADUtil::showMoreApp, "host: showMore: no store on the desktop"},
  };
  for (const auto& c : cases) {
    // Several cases expect similar words, so the capture is emptied to keep an earlier call's
    // message from passing a later case.
    ox::clearLogCapture();
    c.call();
    EXPECT_NE(ox::logCapture().find(c.says), std::string::npos)
        << c.name << ": " << ox::logCapture();
  }
  EXPECT_EQ(read(DesktopHost::kAnalyticsFile), "") << "nothing recorded as shown or played";
}

// With no store to buy coins in, a win earns them: a few for the win and more for each star, so
// that the cheapest pack of boosters (300) comes after about five wins of three stars.
TEST_F(DesktopHostTest, AWinEarnsCoinsByItsStars) {
  // Stars outside 1 to 3 are held to the nearest end: 0 pays 40 like one star, 7 pays 60 like
  // three.
  const struct { int stars, coins; } cases[] = {{1, 40}, {2, 50}, {3, 60}, {0, 40}, {7, 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stars);
    EXPECT_EQ(ADUtil::coinsForWin(c.stars), c.coins);
  }
  int wins = 0;
  // The total goes 60, 120, 180, 240, 300, and the loop stops after the fifth win.
  for (int coins = 0; coins < 300; coins += ADUtil::coinsForWin(3)) ++wins;
  EXPECT_EQ(wins, 5);
  HostBridge::instance().clear();
  EXPECT_EQ(ADUtil::coinsForWin(3), 0) << "a host that sells coins has no such call";
}

TEST_F(DesktopHostTest, GiftNowAndThenFromTheClock) {
  int gifts = 0;
  for (int s = 100; s < 130; ++s) {
    ox::setClock(std::make_unique<ox::VirtualClock>(s));
    bool g = ADUtil::beGiftAvailable();
    // Agreement with giftAt alone would also hold if both always said no, so the total is checked
    // as well: 10 of the 30 seconds.
    EXPECT_EQ(g, DesktopHost::giftAt(s));
    gifts += g;
  }
  EXPECT_EQ(gifts, 10);
}

TEST_F(DesktopHostTest, ExitEndsTheProgram) {
  // Starts from a Director that has not ended, whatever ran before.
  ox::Director::getInstance()->reset();
  EXPECT_FALSE(ox::Director::getInstance()->isEnded());
  ADUtil::myExit();
  EXPECT_TRUE(ox::Director::getInstance()->isEnded());
}

TEST_F(DesktopHostTest, AStoreThatCannotKeepProgressShowsOneNoticeThatGoes) {
  auto* firstScene = AppDelegate::firstScene;
  AppDelegate::firstScene = nullptr;  // the plain scene: the notice is the desktop's, not a menu's
  AppDelegate app;
  ox::Headless h(app);
  // No folder can be made under /proc, whoever runs the test, so the failure is certain. Reopening
  // alone does not touch the path yet, which is why no notice shows on the next line.
  ox::Settings::reopen("/proc/orchardale-test/settings.sqlite");
  EXPECT_EQ(DesktopNotice::showing(), "");
  ox::Settings& s = ox::Settings::instance();  // opening finds the folder cannot be made
  s.setIntegerForKey("usr_coins", 10);
  const std::string text =
      "Progress will not be saved: the settings file cannot be made: the folder "
      "/proc/orchardale-test cannot be created";
  EXPECT_EQ(DesktopNotice::showing(), text);
  ox::Node* notice = ox::Director::getInstance()->getNotificationNode();
  // Fifty more writes that cannot be kept must leave the same node in place, not put up a new
  // notice.
  for (int i = 0; i < 50; ++i) s.setIntegerForKey("usr_coins", i);
  h.step(60);
  EXPECT_EQ(ox::Director::getInstance()->getNotificationNode(), notice) << "told once";
  EXPECT_EQ(DesktopNotice::showing(), text);
  // At 60 steps to a second, this runs one second past the notice's time.
  h.step(int((DesktopNotice::kSeconds + 1) * 60));
  EXPECT_EQ(DesktopNotice::showing(), "");
  ox::Settings::reopen("");
  AppDelegate::firstScene = firstScene;
}
