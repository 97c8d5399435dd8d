// The gift before a level and the chapter star rewards: the gift's draws, opening the box and
// playing, closing before opening, the gift placed by the board with the rest carried on; each
// star reward claimed by either button and shown on the coin label.
#include <gtest/gtest.h>

#include <map>

#include "engine/base/Clock.h"
#include "engine/media/Label.h"
#include "engine/media/SkeletonNode.h"
#include "engine/media/Sprite.h"
#include "game/board/Candy.h"
#include "game/board/GameScene.h"
#include "game/dialogs/DialogFail.h"
#include "game/dialogs/DialogGift.h"
#include "game/dialogs/DialogStar.h"
#include "game/level/DataLevel.h"
#include "game/scenes/LoadingScene.h"
#include "game/turn/PlayDriver.h"
#include "tests/game/scenes/MenuTestSupport.h"

namespace menutest {
namespace {

// Runs the reward dialogs headless, taps nodes at their centres and reads the outcome from the
// game's statics and stored level data. A gift travels from dialog to board in three DialogGift
// statics. openGift scripts the host's answers before it goes through the gateway, so a test
// chooses whether a box appears. The star tests write the stars before choosing a chapter, since
// that choice brings up the dialog. Tests that boot more than once drop headless and then app
// after a pass.
constexpr int kSoundOpen = 9;

class RewardDialogTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // The gift statics outlive scenes and tests: a count left over from one test would be put on
    // the next one's board.
    DialogGift::type_num = DialogGift::type_gift = DialogGift::type_color = 0;
  }
  void TearDown() override {
    DialogGift::type_num = DialogGift::type_gift = DialogGift::type_color = 0;
    MenuTest::TearDown();
  }
  // A host with a gift for the first `gifts` questions, and none after them, which counts the
  // advertisements asked for.
  void giftHost(int gifts) {
    HostBridge& b = HostBridge::instance();
    b.clear();
    giftsLeft = gifts;
    // The postfix decrement tests the old value: from 2 the answers run yes, yes, no, and below
    // zero they stay no.
    b.registerStatic(HostBridge::kActivity, "beGiftAvailable", "()Z",
                     [this](const HostBridge::Args&) -> long long { return giftsLeft-- > 0; });
    b.registerStatic(HostBridge::kActivity, "show_full", "()V",
                     [this](const HostBridge::Args&) -> long long {
                       ++adverts;
                       return 0;
                     });
  }
  // The gift dialog the gateway opens over the chapter list for level 2-3; with `box` false the
  // host's gift has gone when the dialog asks again.
  DialogGift* openGift(bool box) {
    // The gateway takes the first answer and the dialog the second, so 1 gets the dialog opened
    // but leaves it without a box.
    giftHost(box ? 2 : 1);
    boot(&ChpScene_Scroll::createScene);
    GameScene::GAME_CHARPTER = 2;
    GameScene::GAME_LEVEL = 3;
    ox::Layer* list = ox::runningLayer<ChpScene_Scroll>();
    GameScene::gotoGameScene(list);
    h().step(30);
    // The level may have started without a dialog, so the old pointer is compared before its
    // children are read.
    if (ox::runningLayer<ChpScene_Scroll>() != list) return nullptr;
    for (ox::Node* n : list->getChildren())
      if (auto* d = dynamic_cast<DialogGift*>(n)) return d;
    return nullptr;
  }
  int plays(int id) {
    const char* file = Flag::soundFile(id);
    int n = 0;
    // A matching path adds 1. For a null file the test ahead of find short-circuits, so the result
    // is 0.
    for (const auto& e : audio().effects()) n += file && e.path.find(file) != std::string::npos;
    return n;
  }
  // Stars in chapter c: `threes` levels of three, then one level of `rest`; its level 1 open.
  static void giveStars(int c, int threes, int rest) {
    int level = 1;
    for (; level <= threes; ++level) DataLevel::setLevelData(c, level, 3);
    // The loop leaves level at threes + 1: for 29 and 0, levels 1 to 29 hold 87 stars and level 30
    // gets an entry of 0.
    DataLevel::setLevelData(c, level, rest);
  }
  DialogStar* starDialog() {
    for (ox::Node* n : ox::runningLayer<ChpScene_Scroll>()->getChildren())
      if (auto* d = dynamic_cast<DialogStar*>(n)) return d;
    return nullptr;
  }
  void chooseChapter(int n) {
    // Chapters count from 1 and list items from 0, so chapter 3 taps item 2, which must be in
    // sight.
    tap(centreOf(ox::runningLayer<ChpScene_Scroll>()->getListView()->getItem(size_t(n - 1))));
    h().step(30);
  }

  int adverts = 0;
  int giftsLeft = 0;
};

TEST(GiftDrawTest, KindsAndCountsFollowTheirShares) {
  ox::setClock(std::make_unique<ox::VirtualClock>(1000));
  srand48(5);
  // With 4000 draws the standard deviation of a share is at most 0.008, so the tolerance of 0.03
  // is nearly four of them.
  constexpr int kDraws = 4000;
  std::map<int, int> kinds, clearerCounts;
  for (int i = 0; i < kDraws; ++i) {
    ++kinds[DialogGift::getGiftType()];
    ++clearerCounts[DialogGift::getGiftNum(i % 2)];
    EXPECT_EQ(DialogGift::getGiftNum(3), 1) << "a colour clearer always comes alone";
    const int bombs = DialogGift::getGiftNum(2);
    EXPECT_TRUE(bombs == 1 || bombs == 2) << bombs;
  }
  // EXPECT does not leave the test, so a failed check in the loop still gets here and the real
  // clock is put back.
  ox::setClock(std::make_unique<ox::RealClock>());
  const double shares[4] = {0.36, 0.35, 0.20, 0.09};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(double(kinds[k]) / kDraws, shares[k], 0.03) << k;
  // The size is read before the lookups below, because operator[] would insert a missing count and
  // hide that it was never drawn.
  EXPECT_EQ(clearerCounts.size(), 3u) << "1, 2 or 3 line clearers";
  EXPECT_NEAR(double(clearerCounts[1]) / kDraws, 0.5, 0.03);
  EXPECT_NEAR(double(clearerCounts[2]) / kDraws, 0.25, 0.03);
  EXPECT_NEAR(double(clearerCounts[3]) / kDraws, 0.25, 0.03);
}

TEST_F(RewardDialogTest, OpeningTheBoxShowsTheGiftAndPlayStartsTheLevelWithIt) {
  DialogGift::type_num = 4;  // a gift not placed yet is dropped by a new gift dialog
  DialogGift* d = openGift(true);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(DialogGift::type_num, 0);
  ASSERT_NE(d->box(), nullptr);
  EXPECT_EQ(d->box()->getCurrentAnimation(0), "animation");
  ox::Sprite* play = d->button(DialogGift::kPlay);
  ASSERT_TRUE(play && d->button(DialogGift::kGet));
  EXPECT_FALSE(play->isVisible());
  // A tap on the box opens it.
  ASSERT_NE(DialogGift::sp_gift, nullptr);
  tap(centreOf(DialogGift::sp_gift));
  EXPECT_TRUE(d->isOpened());
  EXPECT_EQ(d->box(), nullptr);
  EXPECT_EQ(DialogGift::sp_gift, nullptr);
  EXPECT_GE(DialogGift::type_num, 1);
  EXPECT_EQ(adverts, 1);
  EXPECT_EQ(plays(kSoundOpen), 1);
  EXPECT_TRUE(play->isVisible());
  EXPECT_FALSE(d->button(DialogGift::kGet)->isVisible());
  // spType runs one above type_gift. The gift is copied now because type_num is back at 0 once the
  // board has placed it.
  const int kind = DialogGift::type_gift + 1, colour = DialogGift::type_color;
  const int count = DialogGift::type_num;
  tap(centreOf(play));
  ASSERT_TRUE(waitForScene<LoadingScene>(5));
  ASSERT_TRUE(waitForScene<GameScene>(200));
  h().step(2);
  int made = 0;
  for (Candy* p : GameScene::list_Candy)
    made += p->spType == kind && (kind == Candy::kKing || p->color == colour);
  EXPECT_EQ(made, count) << "the board turned the gift into specials";
  EXPECT_EQ(DialogGift::type_num, 0);
}

// Retry from the fail dialog with a gift waiting: the gift takes the dialog's place, none of the
// fail dialog's panel, title or buttons showing beside it.
TEST_F(RewardDialogTest, TheGiftOpenedFromTheFailDialogTakesItsPlace) {
  boot(&ChpScene_Scroll::createScene);
  GameScene::GAME_CHARPTER = 2;
  GameScene::GAME_LEVEL = 3;
  go(GameScene::createScene());
  ASSERT_TRUE(h().stepUntil([] { return GameScene::STATE_OF_GAME == 1; }, 600));
  Flag::num_usr_movetime = 0;
  Flag::requestCrushCheck();
  ASSERT_TRUE(h().stepUntil([] { return GameScene::dialogFail != nullptr; }, 600));
  h().step(90);
  ox::Node* fail = GameScene::dialogFail;
  giftHost(2);
  GameScene::gotoGameScene(fail);
  h().step(30);
  DialogGift* gift = nullptr;
  for (ox::Node* n : fail->getChildren())
    if (auto* d = dynamic_cast<DialogGift*>(n)) gift = d;
  ASSERT_NE(gift, nullptr);
  EXPECT_TRUE(gift->isVisible());
  for (ox::Node* n : fail->getChildren()) {
    // The gift is itself a child of the fail dialog, so the check goes over its siblings and not
    // the dialog node.
    if (n == gift) continue;
    EXPECT_FALSE(n->isVisible()) << "a part of the fail dialog shows";
  }
}

TEST_F(RewardDialogTest, ClosingBeforeOpeningOrWithoutABoxStartsTheLevelWithoutAGift) {
  for (bool gift : {true, false}) {
    SCOPED_TRACE(gift ? "closed box" : "no box");
    // Planted so that the 0 expected below shows a stale gift being dropped, whichever way the
    // dialog is left.
    DialogGift::type_num = 3;
    DialogGift* d = openGift(gift);
    ASSERT_NE(d, nullptr) << "the gateway had a gift";
    EXPECT_EQ(d->box() != nullptr, gift);
    tap(centreOf(d->button(gift ? DialogGift::kClose : DialogGift::kGet)));
    ASSERT_TRUE(waitForScene<LoadingScene>(5));
    EXPECT_EQ(DialogGift::type_num, 0);
    EXPECT_EQ(adverts, 0);
    headless.reset();
    app.reset();
  }
}

TEST_F(RewardDialogTest, TheBoardPlacesWhatItCanAndCarriesTheRestToTheNextLevel) {
  DialogGift::type_gift = 2;  // bombs
  DialogGift::type_color = 0;
  DialogGift::type_num = 500;
  auto o = PlayDriver::Options::forLevel(2, 1, std::string(ORCH_FIXTURE_DIR) + "/levels/turn", 4);
  int placed = 0;
  {
    // The first driver's scope ends before the next one starts, since both boards use the static
    // list_Candy.
    PlayDriver d(o);
    ASSERT_TRUE(d.started()) << d.error();
    for (Candy* p : GameScene::list_Candy) placed += p->spType == Candy::kBomb && p->color == 0;
  }
  ASSERT_GT(placed, 0);
  EXPECT_EQ(DialogGift::type_num, 500 - placed);
  // The remainder reaches the second board through the static type_num; of the options, just the
  // seed changes.
  o.seed = 5;
  PlayDriver next(o);
  ASSERT_TRUE(next.started()) << next.error();
  int more = 0;
  for (Candy* p : GameScene::list_Candy) more += p->spType == Candy::kBomb && p->color == 0;
  EXPECT_GT(more, 0);
  EXPECT_EQ(DialogGift::type_num, 500 - placed - more);
}

TEST_F(RewardDialogTest, EachStarRewardIsClaimedByEitherButtonAndShownAtOnce) {
  const struct {
    int chapter, stars;  // three-star levels of the chapter
    const char* button;
    int index;
  } cases[] = {
      {3, 29, DialogStar::kClaim, 2},  // 87 stars: reward 2 (and 1) waiting
      {2, 15, DialogStar::kClose, 1},  // 45 stars: reward 1
      {4, 44, DialogStar::kClose, 3},  // 132 stars: reward 3
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "chapter " << c.chapter << ", reward " << c.index);
    giveStars(c.chapter, c.stars, 0);
    DataLevel::setUsrCoins(100);
    int boosters[3];
    for (int b = 0; b < 3; ++b) boosters[b] = DataLevel::getMagicNum(b);
    Flag::scrollPercent = c.chapter == 4 ? 100 : 0;  // the chapter's item in sight
    boot(&ChpScene_Scroll::createScene);
    chooseChapter(c.chapter);
    DialogStar* d = starDialog();
    ASSERT_NE(d, nullptr) << "the reward before the levels";
    EXPECT_EQ(ox::runningLayer<SmallLevelScene>(), nullptr);
    EXPECT_EQ(d->index(), c.index) << "the highest one waiting";
    // Sounds from the boot and the chapter tap are dropped, so the single play counted below
    // belongs to the claim.
    audio().clear();
    tap(centreOf(d->button(c.button)));
    EXPECT_EQ(DataLevel::getStarBonusState(c.chapter, c.index), 2);
    const int coins = c.index == 2 ? 100 + DialogStar::coinsOf(c.chapter) : 100;
    EXPECT_EQ(DataLevel::getUsrCoins(), coins);
    for (int b = 0; b < 3; ++b) {
      // Reward 3 gives two of each booster, reward 1 one of the kind the dialog names, reward 2
      // none. The dialog is still read here, so this has to stay ahead of the wait for it to
      // leave.
      const int gained = c.index == 3 ? 2 : c.index == 1 && b == d->booster() ? 1 : 0;
      EXPECT_EQ(DataLevel::getMagicNum(b), boosters[b] + gained) << "booster " << b;
    }
    EXPECT_EQ(ox::runningLayer<ChpScene_Scroll>()->getCoinLabel()->getString(),
              std::to_string(coins))
        << "the label follows on the next frame";
    EXPECT_EQ(plays(kSoundOpen), 1);
    EXPECT_TRUE(h().stepUntil([&] { return starDialog() == nullptr; }, 40));
    headless.reset();
    app.reset();
  }
  EXPECT_EQ(DialogStar::coinsOf(3), 500);
}

TEST_F(RewardDialogTest, AChapterOpensItsLevelsOnceNoRewardWaits) {
  giveStars(3, 29, 0);  // rewards 1 and 2 waiting
  boot(&ChpScene_Scroll::createScene);
  // Rewards come highest first, one for each choice of the chapter, so the third choice finds none
  // waiting and opens the levels.
  for (int expected : {2, 1}) {
    chooseChapter(3);
    DialogStar* d = starDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->index(), expected);
    tap(centreOf(d->button(DialogStar::kClaim)));
    ASSERT_TRUE(h().stepUntil([&] { return starDialog() == nullptr; }, 40));
  }
  chooseChapter(3);
  EXPECT_TRUE(waitForScene<SmallLevelScene>(10));
}

}  // namespace
}  // namespace menutest
