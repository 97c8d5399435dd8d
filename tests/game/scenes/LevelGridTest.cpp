// The level grid: open and locked levels from the progress store, where levels sit on the pages,
// a tap on an open level reaching a game scene, locked levels and swipes opening nothing, a
// swipe turning the page, the back key and the back button.
#include <gtest/gtest.h>

#include "engine/media/Label.h"
#include "engine/media/Sprite.h"
#include "game/board/GameScene.h"
#include "game/board/Tools.h"
#include "game/level/DataLevel.h"
#include "game/scenes/StartScene.h"
#include "tests/game/scenes/MenuTestSupport.h"

namespace menutest {
namespace {

class LevelGridTest : public MenuTest {
 protected:
  void open(int chapter) {
    Flag::CURRENT_CHARPTER = chapter;
    boot(&SmallLevelScene::createScene);
    grid = ox::runningLayer<SmallLevelScene>();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->getLevelIcons().size(), 48u);
  }
  ox::Sprite* icon(int level) { return grid->getLevelIcons()[size_t(level - 1)]; }
  static ox::Label* number(ox::Sprite* icon) {
    for (ox::Node* c : icon->getChildren())
      if (auto* l = dynamic_cast<ox::Label*>(c)) return l;
    return nullptr;
  }
  // Sprites on the icon other than its number and the next level's glow: the star image, if any.
  static int stars(ox::Sprite* icon) {
    int n = 0;
    for (ox::Node* c : icon->getChildren())
      n += dynamic_cast<ox::Sprite*>(c) != nullptr && c->getName() != SmallLevelScene::kNextName;
    return n;
  }
  // The page an icon sits on (icon -> container -> page).
  long pageOf(ox::Sprite* icon) {
    const auto& pages = grid->getPageView()->getPages();
    for (size_t i = 0; i < pages.size(); ++i)
      if (icon->getParent() && icon->getParent()->getParent() == pages[i]) return long(i);
    return -1;
  }

  SmallLevelScene* grid = nullptr;
};

TEST_F(LevelGridTest, OpenAndLockedLevelsComeFromTheStore) {
  DataLevel::setLevelData(2, 1, 3);
  DataLevel::setLevelData(2, 2, 2);
  DataLevel::setLevelData(2, 3, 1);
  DataLevel::setLevelData(2, 4, 0);
  open(2);
  const int want[] = {3, 2, 1, 0};
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    ASSERT_NE(number(icon(n)), nullptr);
    EXPECT_EQ(number(icon(n))->getString(), std::to_string(n));
    EXPECT_EQ(number(icon(n))->getBMFontFilePath(), "fnt/fnt_level.fnt");
    EXPECT_EQ(stars(icon(n)), want[n - 1] > 0 ? 1 : 0) << "state 0 shows no star image";
  }
  for (int n = 5; n <= 48; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(icon(n)->getTag(), n);
    ASSERT_NE(number(icon(n)), nullptr);
    EXPECT_EQ(number(icon(n))->getBMFontFilePath(), "fnt/fnt_level_L.fnt");
    EXPECT_EQ(stars(icon(n)), 0);
    // Under the padlock drawn on the icon (its lower edge a third of the way up), not on it.
    const ox::Label* l = number(icon(n));
    const float top = l->getPositionY() + 0.5f * l->getContentSize().height * l->getScaleY();
    EXPECT_LE(top, 0.33f * icon(n)->getContentSize().height);
  }
  EXPECT_EQ(Flag::CURRENT_CHARPTER_RECORD, 2);
}

TEST_F(LevelGridTest, LevelsSitRowByRowOnPagesOfSixteen) {
  open(1);
  const ox::Size size = grid->getPageView()->getContentSize();
  // The points are computed from the page view's own size, since icon positions are compared with
  // them exactly.
  const std::vector<ox::Vec2> points = Tools::getGridPoints(size);
  ASSERT_EQ(points.size(), 16u);
  EXPECT_EQ(grid->getPageView()->getPages().size(), 3u);
  const struct {
    int level;
    long page;
    size_t place;
  } cases[] = {{1, 0, 0}, {16, 0, 15}, {17, 1, 0}, {48, 2, 15}};
  // Page is (level - 1) / 16 and place is the remainder: level 17 gives 16 / 16 = 1 and place 0,
  // level 48 gives 47 / 16 = 2 and place 15.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(pageOf(icon(c.level)), c.page);
    EXPECT_EQ(icon(c.level)->getPosition(), points[c.place]);
  }
  // Rows from the top: place 0 is the top left, 15 the bottom right.
  EXPECT_LT(points[0].x, points[15].x);
  // The y axis points up, so the top row has the larger value.
  EXPECT_GT(points[0].y, points[15].y);
}

TEST_F(LevelGridTest, ATapOnAnOpenLevelReachesItsGameScene) {
  // Level 1 is open on a fresh store, but level 2 has to be opened here with state 0.
  DataLevel::setLevelData(1, 2, 0);
  open(1);
  audio().clear();
  tap(centreOf(icon(2)));
  EXPECT_EQ(GameScene::GAME_CHARPTER, 1);
  EXPECT_EQ(GameScene::GAME_LEVEL, 2);
  EXPECT_FALSE(audio().effects().empty()) << "the click";
  // The pre-level scene with its 2.25 s wait comes in between, so the limit is far longer than for
  // a plain scene change.
  ASSERT_TRUE(waitForScene<GameScene>(600));
  EXPECT_EQ(ox::runningLayer<SmallLevelScene>(), nullptr);
}

TEST_F(LevelGridTest, LockedLevelsDoNothing) {
  open(1);
  tap(centreOf(icon(3)));
  h().step(60);
  EXPECT_EQ(ox::runningLayer<SmallLevelScene>(), grid);
  EXPECT_EQ(ox::runningLayer<GameScene>(), nullptr);
}

TEST_F(LevelGridTest, ASwipeTurnsThePageAndOpensNoLevel) {
  open(1);
  ox::PageView* pages = grid->getPageView();
  ASSERT_EQ(pages->getCurrentPageIndex(), 0);
  // Starts on open level 1 and ends far to its left: a swipe, not a tap.
  const ox::Vec2 from = centreOf(icon(1)) + ox::Vec2(Flag::WIN_W * 0.5f, 0);
  // The finger goes down half a screen to the right of level 1 and lifts on its centre, so the
  // release happens over an open level.
  swipe(from, from - ox::Vec2(Flag::WIN_W * 0.5f, 0));
  h().step(40);
  EXPECT_EQ(pages->getCurrentPageIndex(), 1);
  EXPECT_EQ(ox::runningLayer<SmallLevelScene>(), grid);
  // A drag that begins and ends on level 17 but travels more than a quarter of its height is
  // not a tap.
  ox::Sprite* i17 = icon(17);
  const ox::Vec2 at = centreOf(i17);
  const float hgt = i17->getContentSize().height * i17->getScaleY();
  // From the centre to the edge is 0.5 of the height, so a drag of 0.35 ends on the same icon yet
  // exceeds the quarter that a tap may travel. Being vertical, it must not turn the page either.
  swipe(at, at - ox::Vec2(0, 0.35f * hgt));
  h().step(60);
  EXPECT_EQ(pages->getCurrentPageIndex(), 1);
  EXPECT_EQ(ox::runningLayer<SmallLevelScene>(), grid);
  EXPECT_EQ(ox::runningLayer<GameScene>(), nullptr);
}

TEST_F(LevelGridTest, TheSameChapterKeepsItsPageAnotherStartsOnTheFirst) {
  SmallLevelScene::CURRENT_PAGE = 2;
  Flag::CURRENT_CHARPTER = 1;
  boot(&SmallLevelScene::createScene);
  grid = ox::runningLayer<SmallLevelScene>();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->getPageView()->getCurrentPageIndex(), 2) << "same chapter: the page left";
  // With this flag set the grid ignores the remembered page and starts on the first. It clears the
  // flag itself, so the next visit keeps its page again.
  ChpScene_Scroll::flag_fresh_smalllevel = true;
  go(SmallLevelScene::createScene());
  // The first grid went away with its scene, so the pointer must be fetched again before use.
  grid = ox::runningLayer<SmallLevelScene>();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->getPageView()->getCurrentPageIndex(), 0);
  EXPECT_FALSE(ChpScene_Scroll::flag_fresh_smalllevel);
}

TEST_F(LevelGridTest, TheBackKeyLeavesForHomeWithTheListAtTheBottom) {
  open(1);
  grid->getPageView()->setCurrentPageIndex(1);
  // Any value other than 100 would do; it shows that the back key overwrites the position.
  Flag::scrollPercent = 20;
  audio().clear();
  h().key(ox::KeyCode::BACK);
  h().step(2);
  EXPECT_EQ(Flag::scrollPercent, 100);
  EXPECT_EQ(SmallLevelScene::CURRENT_PAGE, 1);
  EXPECT_FALSE(audio().effects().empty()) << "the click";
  EXPECT_NE(ox::runningLayer<StartScene>(), nullptr) << "the home scene replaced the grid";
}

TEST_F(LevelGridTest, TheBackButtonLeadsToTheChapterListAndKeepsItsPosition) {
  open(1);
  grid->getPageView()->setCurrentPageIndex(2);
  Flag::scrollPercent = 20;
  tap({0.065f * Flag::WIN_W, Flag::WIN_H - 0.065f * Flag::WIN_W});
  h().step(10);
  EXPECT_EQ(ox::runningLayer<SmallLevelScene>(), grid) << "after 0.3 s only";
  ASSERT_TRUE(waitForScene<ChpScene_Scroll>(30));
  // Unlike the back key, the button leaves the list's position alone. Both store the page that was
  // showing.
  EXPECT_EQ(Flag::scrollPercent, 20);
  EXPECT_EQ(SmallLevelScene::CURRENT_PAGE, 2);
}

TEST_F(LevelGridTest, TheCoinLabelFollowsTheBalance) {
  open(1);
  ASSERT_NE(grid->getCoinLabel(), nullptr);
  EXPECT_EQ(grid->getCoinLabel()->getString(), "0");
  DataLevel::setUsrCoins(450);
  // The label is refreshed only when this flag is set; the new balance alone does not change it.
  Flag::flag_update_coin = true;
  h().step(1);
  EXPECT_EQ(grid->getCoinLabel()->getString(), "450");
  EXPECT_FALSE(Flag::flag_update_coin);
}

TEST_F(LevelGridTest, ShortScreensNarrowThePagesAndShrinkTheIcons) {
  Flag::CURRENT_CHARPTER = 1;
  boot(&SmallLevelScene::createScene, false, {768, 1024});
  grid = ox::runningLayer<SmallLevelScene>();
  ASSERT_NE(grid, nullptr);
  // The sizes below apply only when the screen counts as short, so the test stops here if 768 by
  // 1024 does not.
  ASSERT_TRUE(Flag::beSmallPhone);
  EXPECT_FLOAT_EQ(grid->getPageView()->getContentSize().width, 0.8f * Flag::WIN_W);
  // The icon scale is the product of two factors, 0.95 * 0.9 = 0.855.
  EXPECT_FLOAT_EQ(icon(1)->getScale(), 0.95f * 0.9f);
  // Level 1 still opens.
  tap(centreOf(icon(1)));
  ASSERT_TRUE(waitForScene<GameScene>(600));
}

}  // namespace
}  // namespace menutest
