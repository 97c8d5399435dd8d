// The host bridge: resolving by class, name and signature; missing methods; object calls; the
// game's calls gated by advertising.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "game/dialogs/DialogVideo.h"
#include "game/level/DataLevel.h"
#include "game/shell/ADUtil.h"
#include "game/shell/Flag.h"
#include "host/bridge/HostBridge.h"

namespace {

// Exercises the host bridge from both ends: a test registers lambdas as host methods, then calls
// them by name through the bridge or through the game's own wrappers. What comes back is judged by
// return values, by the game's static flags and by the bridge's counts of skipped calls and live
// references. The bridge is one shared instance and the flags are static, so the fixture resets
// them around each test and starts with advertising on. Object calls need an activity first, which
// a test supplies with giveActivity().
class BridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ox::setLogToStderr(false);
    b.clear();
    ADUtil::flag_hasAD = true;
  }
  // The flags and the bridge outlive the fixture, so a test that leaves them changed would alter
  // the tests run after it in this process.
  void TearDown() override {
    b.clear();
    ADUtil::flag_hasAD = true;
    Flag::flag_has_native = Flag::flag_has_pop = false;
  }
  // The number 42 stands for the activity object; object methods later receive it as their self
  // argument.
  void giveActivity() {
    b.registerStatic(A, "getObj", "()Ljava/lang/Object;",
                     [](const HostBridge::Args&) { return 42LL; });
  }
  HostBridge& b = HostBridge::instance();
  const std::string A = HostBridge::kActivity;
};

}  // namespace

TEST(HostSignature, OursAndOthers) {
  struct Case {
    const char* sig;
    bool ok;
    int args;
    char result;
  } cases[] = {{"(II)V", true, 2, 'V'},
               {"()Z", true, 0, 'Z'},
               {"(I)V", true, 1, 'V'},
               {"()I", true, 0, 'I'},
               {"()Ljava/lang/Object;", true, 0, 'L'},
               {"(II", false, 0, 0},
               {"()", false, 0, 0},
               {"(D)V", false, 0, 0},
               {"II)V", false, 0, 0},
               {"()Lfoo", false, 0, 0},
               {"", false, 0, 0}};
  for (auto c : cases) {
    int n = -1;
    char r = 0;
    // n and r start at values no good case expects, so a parse that succeeds without filling them
    // fails below. For a rejected signature only the return value is checked.
    EXPECT_EQ(HostBridge::parseSignature(c.sig, n, r), c.ok) << c.sig;
    if (c.ok) {
      EXPECT_EQ(n, c.args) << c.sig;
      EXPECT_EQ(r, c.result) << c.sig;
    }
  }
}

TEST_F(BridgeTest, HostLackingAMethodIsSkippedAndQueriesReadFalseOrZero) {
  // The counter is compared with its value at the start, so the test does not rely on clear()
  // resetting it.
  int skipped = b.skippedCalls();
  EXPECT_FALSE(b.callStaticVoid("level_start", "(II)V", {1, 2}));
  EXPECT_FALSE(b.callStaticBool("beGiftAvailable", "()Z"));
  EXPECT_EQ(b.callStaticInt("get_Y_Button", "()I"), 0);
  EXPECT_FALSE(b.callObjectBool("ad_on_win", "()Z"));  // no activity at all
  giveActivity();
  EXPECT_FALSE(b.callObjectBool("ad_on_win", "()Z"));  // activity without the method
  EXPECT_EQ(b.liveLocalRefs(), 0);
  // Five skips: the three static calls, the object call with no activity, and the object call
  // whose activity lacks the method.
  EXPECT_EQ(b.skippedCalls(), skipped + 5);

  // The game's own calls on such a host change nothing and never stop.
  Flag::flag_has_native = true;
  // Both flags start true so that the false values read below prove that the calls wrote them.
  Flag::flag_has_pop = true;
  ADUtil::level_start(1, 2);
  EXPECT_FALSE(ADUtil::ad_on_win());
  EXPECT_FALSE(Flag::flag_has_native);
  EXPECT_FALSE(ADUtil::getPopXX());
  EXPECT_FALSE(Flag::flag_has_pop);
  EXPECT_FALSE(ADUtil::beGiftAvailable());
  EXPECT_FALSE(DialogVideo::can_Play_Video());
  DialogVideo::play_Video();
  ADUtil::native_hide();
  ADUtil::showOffer();
  ADUtil::myExit();
  DataLevel::submitScore(10);
  EXPECT_EQ(Flag::get_Y_Button(), 0);
}

TEST_F(BridgeTest, ResolvesByClassNameAndSignature) {
  std::vector<int> got;
  // The 99 is returned for a method declared void: the caller still gets plain true, meaning the
  // method was reached.
  b.registerStatic(A, "level_start", "(II)V", [&](const HostBridge::Args& a) {
    got = a;
    return 99LL;
  });
  // Same name and signature as the game's call but under another class, so the lookup must not
  // find it.
  b.registerStatic("org/other/Activity", "beGiftAvailable", "()Z",
                   [](const HostBridge::Args&) { return 1LL; });
  b.registerStatic(A, "get_Y_Button", "()I", [](const HostBridge::Args&) { return 180LL; });
  EXPECT_TRUE(b.callStaticVoid("level_start", "(II)V", {3, 14}));
  EXPECT_EQ(got, (std::vector<int>{3, 14}));
  EXPECT_FALSE(b.callStaticVoid("level_start", "(I)V", {3}));   // other signature
  EXPECT_FALSE(b.callStaticVoid("level_start", "(II)V", {3}));  // wrong argument count
  EXPECT_FALSE(b.callStaticBool("beGiftAvailable", "()Z"));     // other class
  EXPECT_EQ(b.callStaticInt("get_Y_Button", "()I"), 180);
  // A signature that does not parse is refused at registration and leaves no entry behind.
  EXPECT_FALSE(b.registerStatic(A, "bad", "(X)V", [](const HostBridge::Args&) { return 0LL; }));
  EXPECT_FALSE(b.hasStatic(A, "bad", "(X)V"));
}

TEST_F(BridgeTest, ObjectCallsGoThroughTheActivityAndReleaseIt) {
  giveActivity();
  long long seen = 0;
  // Starts at -1 so that a handler that never ran cannot be mistaken for one that saw no
  // references.
  int refsInside = -1;
  b.registerMethod(A, "ad_on_win", "()Z", [&](long long self, const HostBridge::Args&) {
    seen = self;
    refsInside = b.liveLocalRefs();
    return 5LL;  // any non-zero answer is true
  });
  // The return after the throw is never reached, but it gives the lambda its integer result type;
  // without it the type would be deduced as void.
  b.registerMethod(A, "ShowPopAd_New_End", "(I)V", [&](long long, const HostBridge::Args& a) {
    throw std::runtime_error("host failure " + std::to_string(a[0]));
    return 0LL;
  });
  EXPECT_TRUE(ADUtil::ad_on_win());
  EXPECT_TRUE(Flag::flag_has_native);
  EXPECT_EQ(seen, 42);
  // One reference is live while the method runs; the count must be back to 0 afterwards, even
  // after a call that fails.
  EXPECT_EQ(refsInside, 1);
  ADUtil::Show_1_end(2);  // a failing host method is contained
  EXPECT_EQ(b.liveLocalRefs(), 0);
  ADUtil::native_hide();
  EXPECT_FALSE(Flag::flag_has_native);
}

TEST_F(BridgeTest, GatedCallsDoNothingWithoutAds) {
  giveActivity();
  int calls = 0;
  auto count = [&](const HostBridge::Args&) {
    ++calls;
    return 1LL;
  };
  // Object methods are also handed the object they are called on, so they need a counter of their
  // own shape; both add to the same total.
  auto countM = [&](long long, const HostBridge::Args&) {
    ++calls;
    return 1LL;
  };
  for (const char* n : {"beGiftAvailable", "can_PlayVideo", "getPopOccur"})
    b.registerStatic(A, n, "()Z", count);
  for (const char* n : {"show_full", "play_Video", "showOffer"})
    b.registerStatic(A, n, "()V", count);
  b.registerStatic(A, "level_win", "(II)V", count);
  for (const char* n : {"ad_on_win", "ad_on_fail", "ad_on_paused", "ad_on_loading"})
    b.registerMethod(A, n, "()Z", countM);
  b.registerMethod(A, "native_hide", "()V", countM);
  b.registerMethod(A, "submitScore", "(I)V", countM);
  ADUtil::flag_hasAD = false;
  Flag::flag_has_native = true;
  EXPECT_FALSE(ADUtil::beGiftAvailable());
  EXPECT_FALSE(DialogVideo::can_Play_Video());
  EXPECT_FALSE(ADUtil::getPopXX());
  EXPECT_FALSE(ADUtil::ad_on_fail());
  EXPECT_FALSE(ADUtil::ad_on_paused_X());
  EXPECT_FALSE(ADUtil::ad_on_loading());
  ADUtil::Show_Full();
  DialogVideo::play_Video();
  ADUtil::level_win(1, 1);
  // Set again because the calls above may have changed it; the check after native_hide() then
  // speaks for that call alone.
  Flag::flag_has_native = true;
  ADUtil::native_hide();
  EXPECT_FALSE(Flag::flag_has_native);  // cleared whether gated or not
  EXPECT_EQ(calls, 0);
  ADUtil::showOffer();  // not gated
  DataLevel::submitScore(5);
  // One call from showOffer() and one from submitScore(), both made while advertising is still
  // off.
  EXPECT_EQ(calls, 2);
  // With the same registrations the answers turn true, so the earlier false ones came from the
  // gate and not from missing methods.
  ADUtil::flag_hasAD = true;
  EXPECT_TRUE(ADUtil::beGiftAvailable());
  EXPECT_TRUE(ADUtil::ad_on_loading());
}
