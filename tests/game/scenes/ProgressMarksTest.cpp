// Progress on the menus: the chapter list shows each chapter's stars in figures, offers a reward
// that waits (a claim button on the chapter) and marks a claimed one with a check; the level grid
// marks the next level to play.
#include <gtest/gtest.h>

#include <string>

#include "engine/media/Label.h"
#include "engine/media/Sprite.h"
#include "engine/widgets/Button.h"
#include "game/dialogs/DialogStar.h"
#include "game/level/DataLevel.h"
#include "tests/game/scenes/MenuTestSupport.h"

namespace menutest {
namespace {

class ProgressMarksTest : public MenuTest {
 protected:
  // `threes` levels of the chapter won with three stars, then one with `rest`.
  static void giveStars(int c, int threes, int rest) {
    int level = 1;
    for (; level <= threes; ++level) DataLevel::setLevelData(c, level, 3);
    DataLevel::setLevelData(c, level, rest);
  }
  ox::Widget* item(int n) {
    return ox::runningLayer<ChpScene_Scroll>()->getListView()->getItem(size_t(n - 1));
  }
  static bool claimed(ox::Widget* item, int index) {
    ox::Node* mark = item->getChildByName(ChpScene_Scroll::markName(index));
    return mark && mark->getChildByName(ChpScene_Scroll::kClaimedName);
  }
  DialogStar* starDialog() {
    for (ox::Node* n : ox::runningLayer<ChpScene_Scroll>()->getChildren())
      if (auto* d = dynamic_cast<DialogStar*>(n)) return d;
    return nullptr;
  }
};

TEST_F(ProgressMarksTest, EachChapterShowsItsStarsInFigures) {
  giveStars(1, 14, 2);  // 44 stars
  giveStars(2, 0, 1);
  boot(&ChpScene_Scroll::createScene);
  const char* want[] = {"44 / 144", "1 / 144", "0 / 144", "0 / 144"};
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    auto* count =
        dynamic_cast<ox::Label*>(item(n)->getChildByName(ChpScene_Scroll::kStarCountName));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), want[n - 1]);
  }
}

// A reward that waits is offered on its chapter (the claim button, breathing while anybody
// plays); claimed ones carry a check; a mark not yet reached neither.
TEST_F(ProgressMarksTest, TheChapterListOffersAWaitingRewardAndMarksClaimedOnes) {
  const struct {
    const char* name;
    int threes;
    int states[3];  // stored before the list is built (0 as the list finds them)
    bool offered;
    bool claimedMark[3];
  } cases[] = {
      {"below the first mark", 14, {0, 0, 0}, false, {false, false, false}},  // 42 stars
      {"the first mark just reached", 15, {0, 0, 0}, true, {false, false, false}},
      {"the first claimed", 15, {2, 0, 0}, false, {true, false, false}},
      {"the first claimed, the second waiting", 29, {2, 0, 0}, true, {true, false, false}},
      {"every one claimed", 48, {2, 2, 2}, false, {true, true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    giveStars(1, c.threes, 0);
    for (int i = 1; i <= 3; ++i) DataLevel::setStarBonusState(c.states[i - 1], 1, i);
    boot(&ChpScene_Scroll::createScene);
    ox::Widget* first = item(1);
    EXPECT_EQ(first->getChildByName(ChpScene_Scroll::kBadgeName) != nullptr, c.offered);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(claimed(first, i), c.claimedMark[i - 1]) << i;
    if (c.offered) {
      EXPECT_FALSE(ox::runningLayer<ChpScene_Scroll>()->getAmbientMotion().isAtRest())
          << "the claim button breathes";
    }
    headless.reset();
    app.reset();
    for (int level = 1; level <= 48; ++level) DataLevel::setLevelData(1, level, DataLevel::kLocked);
  }
}

TEST_F(ProgressMarksTest, AClaimedRewardLooksClaimedAsSoonAsTheDialogTakesIt) {
  giveStars(1, 15, 0);
  boot(&ChpScene_Scroll::createScene);
  ASSERT_NE(item(1)->getChildByName(ChpScene_Scroll::kBadgeName), nullptr);
  tap(centreOf(item(1)->getChildByName(ChpScene_Scroll::kBadgeName)));  // the offer itself
  h().step(30);
  DialogStar* d = starDialog();
  ASSERT_NE(d, nullptr) << "the claim button opens the reward";
  tap(centreOf(d->button(DialogStar::kClaim)));
  h().step(1);
  EXPECT_EQ(DataLevel::getStarBonusState(1, 1), 2);
  EXPECT_EQ(item(1)->getChildByName(ChpScene_Scroll::kBadgeName), nullptr);
  EXPECT_TRUE(claimed(item(1), 1));
}

// The next level to play: the first open level not yet won; none once every open level is won.
TEST_F(ProgressMarksTest, TheLevelGridMarksTheNextLevelToPlay) {
  const struct {
    const char* name;
    int chapter;
    int won;   // levels 1..won of the chapter won
    int open;  // then this one open (0: none)
    int next;
  } cases[] = {
      {"a fresh start", 1, 0, 0, 1},
      {"three won, the fourth open", 1, 3, 4, 4},
      {"on the second page", 2, 20, 21, 21},
      {"every level won", 3, 48, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int n = 1; n <= c.won; ++n) DataLevel::setLevelData(c.chapter, n, 2);
    if (c.open) DataLevel::setLevelData(c.chapter, c.open, 0);
    Flag::CURRENT_CHARPTER = c.chapter;
    boot(&SmallLevelScene::createScene);
    auto* grid = ox::runningLayer<SmallLevelScene>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getNextLevel(), c.next);
    for (int n = 1; n <= 48; ++n) {
      const bool marked = grid->getLevelIcons()[size_t(n - 1)]->getChildByName(
                              SmallLevelScene::kNextName) != nullptr;
      EXPECT_EQ(marked, n == c.next) << "level " << n;
    }
    headless.reset();
    app.reset();
  }
}

}  // namespace
}  // namespace menutest
