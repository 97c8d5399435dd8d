// The chapter list: open and locked chapters from the progress store, the star marks and the
// rewards they make waiting, a tap on an open chapter reaching its level grid, locked chapters
// and the coming-soon item doing nothing, the coin label and the back key.
#include <gtest/gtest.h>

#include "engine/media/Label.h"
#include "engine/media/Sprite.h"
#include "engine/widgets/Button.h"
#include "game/level/DataLevel.h"
#include "game/scenes/StartScene.h"
#include "tests/game/scenes/MenuTestSupport.h"

namespace menutest {
namespace {

// Drives the chapter list headless: a test writes stars, locks or coins to the progress store,
// opens the list, then reads its items or taps them. Data that decides how the items first look
// has to be stored before open(). `list` points into the running scene, so it is of use only until
// another scene replaces it.
class ChapterTest : public MenuTest {
 protected:
  // Five items are expected: the four chapters and the coming-soon entry. A failed ASSERT returns
  // from this helper only, not from the test that called it.
  void open() {
    boot(&ChpScene_Scroll::createScene);
    list = ox::runningLayer<ChpScene_Scroll>();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->getListView(), nullptr);
    ASSERT_EQ(list->getListView()->getItems().size(), 5u);
  }
  // n counts from 1 as chapters do, while the list view counts from 0.
  ox::Widget* item(int n) { return list->getListView()->getItem(size_t(n - 1)); }
  // Stars in chapter c: `threes` levels of three, then one level of `rest`.
  static void giveStars(int c, int threes, int rest) {
    int level = 1;
    for (; level <= threes; ++level) DataLevel::setLevelData(c, level, 3);
    // After the loop `level` is threes + 1: giveStars(1, 14, 2) gives levels 1 to 14 three stars
    // and level 15 two, 44 in all.
    DataLevel::setLevelData(c, level, rest);
  }

  ChpScene_Scroll* list = nullptr;
};

// The chapters' titles and "Coming Soon" start at one left edge, whatever their widths.
TEST_F(ChapterTest, ItemTitlesLineUpOnTheLeft) {
  open();
  // Negative stands for no title measured yet; the first title's left edge then becomes the
  // reference.
  float left = -1;
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    ox::Node* title = item(n)->getChildByName(ChpScene_Scroll::kTitleName);
    ASSERT_NE(title, nullptr);
    const float x = title->convertToWorldSpace({0, 0}).x;
    if (left < 0) left = x;
    EXPECT_NEAR(x, left, 0.5f);
  }
}

TEST_F(ChapterTest, OpenAndLockedChaptersComeFromTheStore) {
  // A stored 0 on level 1 means open with no stars yet, which is enough to unlock the chapter.
  DataLevel::setLevelData(2, 1, 0);  // chapter 2 open; 3 and 4 locked
  open();
  EXPECT_EQ(list->getListView()->getName(), "LV");
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(item(n)->getTag(), n);
  EXPECT_TRUE(item(1)->isEnabled());
  EXPECT_TRUE(item(2)->isEnabled());
  EXPECT_FALSE(item(3)->isEnabled());
  EXPECT_FALSE(item(4)->isEnabled());
  EXPECT_FALSE(item(5)->isEnabled()) << "coming soon";
}

// The counts sit just on either side of a mark: of 144 stars, 43 is 29.9 percent and 44 is 30.6,
// 129 is 89.6 and 130 is 90.3.
TEST_F(ChapterTest, StarMarksMakeTheirRewardsWait) {
  giveStars(1, 14, 2);                    // 44 of 144: 30.6 percent
  giveStars(2, 14, 1);                    // 43: 29.9 percent
  giveStars(3, 29, 0);                    // 87: the second mark
  // The state comes first here, then chapter and mark, while getStarBonusState takes only chapter
  // and mark. 0 is not reached, 1 waiting, 2 claimed.
  DataLevel::setStarBonusState(2, 3, 1);  // already claimed stays claimed
  EXPECT_EQ(ChpScene_Scroll::marksReached(44), 1);
  EXPECT_EQ(ChpScene_Scroll::marksReached(43), 0);
  EXPECT_EQ(ChpScene_Scroll::marksReached(87), 2);
  EXPECT_EQ(ChpScene_Scroll::marksReached(129), 2);
  EXPECT_EQ(ChpScene_Scroll::marksReached(130), 3);
  open();
  EXPECT_EQ(DataLevel::getStarBonusState(1, 1), 1);
  EXPECT_EQ(DataLevel::getStarBonusState(1, 2), 0);
  EXPECT_EQ(DataLevel::getStarBonusState(2, 1), 0);
  EXPECT_EQ(DataLevel::getStarBonusState(3, 1), 2);
  EXPECT_EQ(DataLevel::getStarBonusState(3, 2), 1);
  EXPECT_EQ(DataLevel::getStarBonusState(3, 3), 0);
}

TEST_F(ChapterTest, ATapOnAnOpenChapterOpensItsLevelGridOnTheFirstPage) {
  DataLevel::setLevelData(2, 1, 0);
  Flag::CURRENT_CHARPTER_RECORD = 1;
  SmallLevelScene::CURRENT_PAGE = 2;
  open();
  // Set again so that the tap starts from known values, whatever building the list did to them.
  Flag::CURRENT_CHARPTER_RECORD = 1;
  SmallLevelScene::CURRENT_PAGE = 2;
  audio().clear();
  tap(centreOf(item(2)));
  ASSERT_TRUE(waitForScene<SmallLevelScene>(10));
  EXPECT_EQ(Flag::CURRENT_CHARPTER, 2);
  EXPECT_EQ(Flag::CURRENT_CHARPTER_RECORD, 2);
  EXPECT_EQ(SmallLevelScene::CURRENT_PAGE, 0) << "another chapter starts on page 0";
  EXPECT_FALSE(ChpScene_Scroll::flag_fresh_smalllevel);
  EXPECT_FALSE(audio().effects().empty()) << "the click";
  EXPECT_EQ(ox::runningLayer<SmallLevelScene>()->getPageView()->getCurrentPageIndex(), 0);
}

TEST_F(ChapterTest, LockedChaptersNeverReact) {
  open();
  ASSERT_FALSE(item(2)->isEnabled());
  tap(centreOf(item(2)));
  h().step(30);
  EXPECT_EQ(ox::runningLayer<ChpScene_Scroll>(), list);
  EXPECT_EQ(ox::runningLayer<SmallLevelScene>(), nullptr);
}

TEST_F(ChapterTest, TheCoinLabelFollowsTheBalance) {
  DataLevel::setUsrCoins(75);
  open();
  ASSERT_NE(list->getCoinLabel(), nullptr);
  EXPECT_EQ(list->getCoinLabel()->getString(), "75");
  DataLevel::setUsrCoins(575);
  h().step(2);
  EXPECT_EQ(list->getCoinLabel()->getString(), "75") << "only on the refresh flag";
  Flag::flag_update_coin = true;
  h().step(1);
  EXPECT_EQ(list->getCoinLabel()->getString(), "575");
  EXPECT_FALSE(Flag::flag_update_coin);
}

TEST_F(ChapterTest, TheListOpensWhereItWasLeftAndTheBackKeyRemembersIt) {
  Flag::scrollPercent = 100;
  open();
  EXPECT_NEAR(list->getScrollPercent(), 100, 0.01);
  // Moves off the remembered 100, so the 0 found below shows that the back key stored the new
  // place.
  list->getListView()->jumpToPercentVertical(0);
  audio().clear();
  h().key(ox::KeyCode::BACK);
  h().step(2);
  EXPECT_NEAR(Flag::scrollPercent, 0, 0.01);
  EXPECT_FALSE(audio().effects().empty()) << "the click";
  EXPECT_NE(ox::runningLayer<StartScene>(), nullptr) << "the home scene replaced the list";
}

TEST_F(ChapterTest, TheBackButtonLeadsHomeAfterItsDelay) {
  Flag::scrollPercent = 100;
  open();
  tap({0.065f * Flag::WIN_W, Flag::WIN_H - 0.065f * Flag::WIN_W});
  // Ten frames are about 0.17 s at 60 a second, short of the 0.3 s delay.
  h().step(10);
  EXPECT_EQ(ox::runningLayer<ChpScene_Scroll>(), list) << "after 0.3 s only";
  ASSERT_TRUE(waitForScene<StartScene>(30));
  EXPECT_NEAR(Flag::scrollPercent, 100, 0.01);
}

}  // namespace
}  // namespace menutest
