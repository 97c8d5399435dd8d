// The second-chance offers of a lost level: which one every third loss opens, the coin price, the
// exact grant, play going on, the rating mark across launches, and what closing each one leads to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Settings.h"
#include "engine/media/Sprite.h"
#include "game/dialogs/DialogFail.h"
#include "game/dialogs/DialogRate.h"
#include "game/dialogs/DialogVideo.h"
#include "game/level/DataLevel.h"
#include "tests/game/goals/GoalsTestSupport.h"

namespace goaltest {
namespace {

constexpr int kMoveLevel = 5;  // 20 moves, the score alone
constexpr int kTimeLevel = 3;  // three seconds

// A test sets up the host, starts a level, calls lose() to learn which dialog opened and answer()
// to press one of its buttons. What the game asked of the host meanwhile gathers in hostCalls,
// which calls() counts by name.
class PromptTest : public GoalsTest {
 protected:
  void SetUp() override {
    GoalsTest::SetUp();
    // These marks are static and outlive a test, so they are cleared on both sides: a test that
    // stops halfway must not leave play going on in the next one.
    DialogVideo::be_clicked_playon = false;
    DialogRate::be_clicked_5star = false;
  }
  void TearDown() override {
    GoalsTest::TearDown();
    DialogVideo::be_clicked_playon = false;
    DialogRate::be_clicked_5star = false;
  }
  // A host that has (or has not) a video, and records what the game asks of it.
  void host(bool video) {
    HostBridge& b = HostBridge::instance();
    const std::string A = HostBridge::kActivity;
    // Builds a handler that notes its name and gives a fixed answer. It keeps a pointer to this
    // fixture and the bare name pointer, so names must be literals and the handlers must not be
    // called once the fixture is gone.
    auto record = [this](const char* name, long long answer) {
      return [this, name, answer](const HostBridge::Args&) {
        hostCalls.push_back(name);
        return answer;
      };
    };
    b.registerStatic(A, "can_PlayVideo", "()Z", record("can_PlayVideo", video));
    for (const char* name : {"play_Video", "showOffer", "rate"})
      b.registerStatic(A, name, "()V", record(name, 0));
    b.registerStatic(A, "level_fail", "(II)V", record("level_fail", 0));
    b.registerStatic(A, "getObj", "()Ljava/lang/Object;",
                     [](const HostBridge::Args&) { return 7LL; });
    // Unlike the others this is a method on an object, the one getObj hands out; the handler
    // ignores that handle and answers no.
    b.registerMethod(A, "ad_on_fail", "()Z", [this](long long, const HostBridge::Args&) {
      hostCalls.push_back("ad_on_fail");
      return 0LL;
    });
  }
  int calls(const std::string& name) const {
    int n = 0;
    for (const auto& c : hostCalls) n += c == name;
    return n;
  }
  // Loses the level and waits for what the lost state opens: "video", "rate" or "fail".
  std::string lose() {
    loseNow();
    waitFor([] { return GameScene::dialogVideo || GameScene::dialogRate || GameScene::dialogFail; },
            200);
    // If the wait runs out the result is "none", which fails the caller's comparison and so shows
    // the timeout.
    return GameScene::dialogVideo  ? "video"
           : GameScene::dialogRate ? "rate"
           : GameScene::dialogFail ? "fail"
                                   : "none";
  }
  // Waits for the offer's panel to come to rest and taps one of its buttons.
  template <class D>
  void answer(D* dialog, const char* name) {
    // A failed ASSERT leaves only this helper, not the test that called it; the checks after the
    // call still run.
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitFor([dialog] { return dialog->isOpen(); }, 120));
    ox::Sprite* b = dialog->button(name);
    ASSERT_NE(b, nullptr) << name;
    tap(centreOf(b));
  }

  std::vector<std::string> hostCalls;
};

// The count after the loss decides first: 2 and 5 become 3 and 6, multiples of three, while 0 and
// 3 become 1 and 4 and go straight to the fail dialog. Without a video the rating steps in only on
// a level of moves and only while the player has not rated.
TEST_F(PromptTest, EveryThirdLossOffersTheVideoElseTheRatingElseTheFailDialog) {
  const struct {
    const char* name;
    int failsBefore;
    bool video, rated;
    int level;
    const char* opens;
  } cases[] = {
      {"third loss, a video", 2, true, false, kMoveLevel, "video"},
      {"sixth loss, a video, timed", 5, true, true, kTimeLevel, "video"},
      {"third loss, no video", 2, false, false, kMoveLevel, "rate"},
      {"third loss, no video, rated", 2, false, true, kMoveLevel, "fail"},
      {"third loss, no video, timed", 2, false, false, kTimeLevel, "fail"},
      {"first loss, a video", 0, true, false, kMoveLevel, "fail"},
      {"fourth loss, a video", 3, true, false, kMoveLevel, "fail"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one fixture, so the record and the handlers of the previous case are dropped
    // before new ones go in.
    hostCalls.clear();
    HostBridge::instance().clear();
    host(c.video);
    // The rating mark is stored, so each case sets it explicitly instead of inheriting the last
    // one's.
    DataLevel::setRateState(c.rated);
    Flag::TIME_OF_FAIL = c.failsBefore;
    play(kChapter, c.level);
    EXPECT_EQ(lose(), c.opens);
    EXPECT_EQ(Flag::TIME_OF_FAIL, c.failsBefore + 1);
    EXPECT_EQ(calls("level_fail"), 1);
    EXPECT_EQ(calls("ad_on_fail"), std::string(c.opens) == "fail" ? 1 : 0);
    EXPECT_EQ(GameScene::STATE_OF_GAME, 0);
    if (GameScene::dialogVideo) {
      EXPECT_FALSE(Flag::FLAG_TOUCH_SWAP_EN) << "swaps off under it";
    }
    driver.reset();
  }
}

// The price is 300: with 299 the pay button opens the offer wall and takes nothing, with 300 the
// purse ends at 0. Watching a video costs no coins, so 1000 stay 1000.
TEST_F(PromptTest, GoingOnForCoinsNeedsThePriceAndTheGrantIsExact) {
  const struct {
    const char* name;
    int level, coins;
    const char* button;
    bool goesOn;
    int coinsAfter, left;
  } cases[] = {
      {"299 coins only open the offer", kMoveLevel, 299, DialogVideo::kPay, false, 299, 7},
      {"300 coins, moves", kMoveLevel, 300, DialogVideo::kPay, true, 0, 5},
      {"300 coins, seconds", kTimeLevel, 300, DialogVideo::kPay, true, 0, 20},
      {"a video, moves", kMoveLevel, 0, DialogVideo::kWatch, true, 0, 5},
      {"a video, seconds", kTimeLevel, 1000, DialogVideo::kWatch, true, 1000, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hostCalls.clear();
    HostBridge::instance().clear();
    host(true);
    DataLevel::setUsrCoins(c.coins);
    Flag::TIME_OF_FAIL = 2;
    play(kChapter, c.level);
    ASSERT_EQ(lose(), "video");
    Flag::num_usr_movetime = 7;  // whatever was left, the grant sets the count
    answer(GameScene::dialogVideo, c.button);
    h().step(30);
    EXPECT_EQ(DataLevel::getUsrCoins(), c.coinsAfter);
    // Starting from 7, a grant that added would give 12 moves or 27 seconds; 5 and 20 show that it
    // replaces. The refused row keeps its 7.
    EXPECT_EQ(Flag::num_usr_movetime, c.left);
    EXPECT_EQ(calls("showOffer"), c.goesOn ? 0 : 1);
    // This compares pointers, not text, so a row has to name the DialogVideo constant itself and
    // not spell out the same string.
    EXPECT_EQ(calls("play_Video"), c.button == DialogVideo::kWatch ? 1 : 0);
    if (!c.goesOn) {
      EXPECT_NE(GameScene::dialogVideo, nullptr) << "the offer stays";
      EXPECT_EQ(GameScene::STATE_OF_GAME, 0);
      driver.reset();
      continue;
    }
    EXPECT_EQ(GameScene::dialogVideo, nullptr);
    EXPECT_EQ(GameScene::STATE_OF_GAME, 1);
    EXPECT_TRUE(Flag::FLAG_TOUCH_SWAP_EN);
    EXPECT_FALSE(DialogVideo::be_clicked_playon) << "cleared by the first playing frame";
    EXPECT_EQ(scene()->lastGameState, 1);
    // Lost again: a new loss, reported, and no second offer in this level.
    EXPECT_EQ(lose(), "fail");
    EXPECT_EQ(calls("level_fail"), 2);
    // Both losses count: 2 before the level, 3 after the first, 4 after the second.
    EXPECT_EQ(Flag::TIME_OF_FAIL, 4);
    EXPECT_EQ(calls("ad_on_fail"), 0) << "a video was offered in this level";
    driver.reset();
  }
}

// Closing is not a new loss: the fail dialog follows, but the loss count stays at 3 and the host
// hears of it once. The ad is asked for after a rating offer, not after a video offer.
TEST_F(PromptTest, ClosingAnOfferLeadsToTheFailDialogForTheSameLoss) {
  const struct {
    const char* name;
    bool video;
    int adsAsked;
  } cases[] = {{"the video offer", true, 0}, {"the rating offer", false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hostCalls.clear();
    HostBridge::instance().clear();
    host(c.video);
    Flag::TIME_OF_FAIL = 2;
    play(kChapter, kMoveLevel);
    ASSERT_EQ(lose(), c.video ? "video" : "rate");
    if (c.video)
      answer(GameScene::dialogVideo, DialogVideo::kClose);
    else
      answer(GameScene::dialogRate, DialogRate::kClose);
    ASSERT_TRUE(waitFor([] { return GameScene::dialogFail != nullptr; }, 60));
    // Half a second more, so that a late second report or ad request would still be counted.
    h().step(30);
    EXPECT_EQ(GameScene::dialogVideo, nullptr);
    EXPECT_EQ(GameScene::dialogRate, nullptr);
    EXPECT_EQ(calls("ad_on_fail"), c.adsAsked);
    EXPECT_EQ(calls("level_fail"), 1) << "one loss, reported once";
    EXPECT_EQ(Flag::TIME_OF_FAIL, 3);
    EXPECT_EQ(Flag::num_usr_movetime, 0) << "nothing granted";
    driver.reset();
  }
}

TEST_F(PromptTest, RatingOnceStopsEveryLaterRatingOfferAcrossLaunches) {
  host(false);
  Flag::TIME_OF_FAIL = 2;
  play(kChapter, kMoveLevel);
  ASSERT_EQ(lose(), "rate");
  answer(GameScene::dialogRate, DialogRate::kRate);
  EXPECT_NE(GameScene::dialogRate, nullptr) << "the button acts 0.2 s after its release";
  // 15 frames are 0.25 s, just past the button's delay of 0.2 s.
  h().step(15);
  EXPECT_EQ(GameScene::dialogRate, nullptr);
  EXPECT_EQ(calls("rate"), 1);
  EXPECT_EQ(Flag::num_usr_movetime, DialogRate::kMoves);
  EXPECT_EQ(GameScene::STATE_OF_GAME, 1);
  driver.reset();

  // Reopening makes the mark come from the stored file, which proves that rating was saved and not
  // just remembered in memory.
  ox::Settings::reopen(path_);  // the next launch reads the same store
  EXPECT_TRUE(DataLevel::getRateState());
  // The next loss is the sixth, again one that makes an offer, and the host still has no video;
  // only the rating mark can turn it into the fail dialog.
  Flag::TIME_OF_FAIL = 5;
  play(kChapter, kMoveLevel);
  EXPECT_EQ(lose(), "fail");
}

}  // namespace
}  // namespace goaltest
