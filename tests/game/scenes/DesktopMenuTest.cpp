// The menus on a desktop: the mouse wheel scrolls the chapter list and turns the level pages
// (only over them, never beneath a dialog), and a level that cannot be opened says so before the
// chapter list is back.
#include <gtest/gtest.h>

#include "engine/media/Label.h"
#include "game/dialogs/DialogKit.h"
#include "game/scenes/LevelNotice.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/scenes/MenuTestSupport.h"

namespace menutest {
namespace {

class WheelTest : public MenuTest {
 protected:
  void SetUp() override {
    saved = ox::FileUtils::instance().searchPaths();
    MenuTest::SetUp();
  }
  void TearDown() override {
    MenuTest::TearDown();
    ox::FileUtils::instance().setSearchPaths(saved);
  }
  std::vector<std::string> saved;
  void wheel(ox::Vec2 at, float notches) {
    h().scroll(at, notches);
    h().step(30);  // the glide or the page turn comes to rest
  }
};

TEST_F(WheelTest, TheWheelScrollsTheChapterListOnlyOverIt) {
  boot(&ChpScene_Scroll::createScene);
  auto* list = ox::runningLayer<ChpScene_Scroll>();
  ASSERT_NE(list, nullptr);
  ox::ListView* view = list->getListView();
  view->jumpToPercentVertical(0);
  ox::Vec2 over = centreOf(view);
  wheel(over, -1);  // toward the player: further down the list
  float one = list->getScrollPercent();
  EXPECT_GT(one, 0);
  wheel(over, -3);
  EXPECT_GT(list->getScrollPercent(), one);
  wheel(over, 10);  // far up: stops at the top
  EXPECT_NEAR(list->getScrollPercent(), 0, 0.01);
  wheel({Flag::WIN_W / 2, Flag::WIN_H - 5}, -3);  // over the top bar
  EXPECT_NEAR(list->getScrollPercent(), 0, 0.01);
  // A dialog's backdrop over the list keeps the wheel to itself.
  auto* backdrop = ox::LayerColor::create({0, 0, 0, 120});
  dialogkit::swallowAllTouches(backdrop);
  list->getParent()->addChild(backdrop, 100);
  wheel(over, -3);
  EXPECT_NEAR(list->getScrollPercent(), 0, 0.01) << "scrolled beneath a dialog";
}

TEST_F(WheelTest, TheWheelTurnsTheLevelPagesOneANotch) {
  boot(&SmallLevelScene::createScene);
  auto* grid = ox::runningLayer<SmallLevelScene>();
  ASSERT_NE(grid, nullptr);
  ox::PageView* pages = grid->getPageView();
  ox::Vec2 over = centreOf(pages);
  struct Step {
    float notches;
    long page;
  };
  for (Step s : {Step{-1, 1}, Step{-1, 2}, Step{-1, 2}, Step{1, 1}, Step{1, 0}, Step{1, 0}}) {
    wheel(over, s.notches);
    EXPECT_EQ(pages->getCurrentPageIndex(), s.page) << "after " << s.notches;
    EXPECT_NEAR(pages->getInnerContainerPosition().x, -pages->getContentSize().width * s.page, 0.5)
        << "the page came to rest";
  }
  EXPECT_NE(ox::runningLayer<SmallLevelScene>(), nullptr) << "no level opened";
}

class NoticeTest : public BoardTest {
 protected:
  void TearDown() override {
    BoardTest::TearDown();
    GameScene::GAME_CHARPTER = GameScene::GAME_LEVEL = 1;
  }
  static LevelNotice* notice() {
    ox::Scene* s = ox::Director::getInstance()->getRunningScene();
    for (ox::Node* c : s ? s->getChildren() : std::vector<ox::Node*>{})
      if (auto* n = dynamic_cast<LevelNotice*>(c)) return n;
    return nullptr;
  }
  static bool shows(ox::Node* n, const std::string& text) {
    if (auto* l = dynamic_cast<ox::Label*>(n); l && l->getString() == text) return true;
    for (ox::Node* c : n->getChildren())
      if (shows(c, text)) return true;
    return false;
  }
};

TEST_F(NoticeTest, ALevelThatCannotBeOpenedSaysSoBeforeTheChapterList) {
  build(kFixtureChapter, 99);  // a file the checker refuses
  harness->step(1);
  LevelNotice* n = notice();
  ASSERT_NE(n, nullptr);
  EXPECT_TRUE(shows(n, "Level 9-99 cannot be opened"));
  EXPECT_TRUE(shows(n, "the level file does not pass the checker"));
  harness->step(int(LevelNotice::kSeconds * 60) - 10);
  EXPECT_EQ(notice(), n) << "still showing";
  EXPECT_TRUE(harness->stepUntil([] { return ox::runningLayer<ChpScene_Scroll>(); }, 30));
}

TEST_F(NoticeTest, ATapOrTheBackKeyGoesToTheChapterListAtOnce) {
  for (bool tap : {true, false}) {
    build(kFixtureChapter, 98);  // no file at all
    harness->step(1);
    ASSERT_NE(notice(), nullptr);
    if (tap)
      harness->tap({240, 400});
    else
      harness->key(ox::KeyCode::BACK);
    harness->step(2);
    EXPECT_NE(ox::runningLayer<ChpScene_Scroll>(), nullptr) << (tap ? "tap" : "back key");
  }
}

}  // namespace
}  // namespace menutest
