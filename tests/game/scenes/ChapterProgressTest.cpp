// Chapters open one after another: winning a chapter's last level opens the next chapter on the
// chapter list, its level grid opens level 1 only, and a tap there plays that level's own file.
#include <gtest/gtest.h>

#include "engine/media/Sprite.h"
#include "engine/widgets/Button.h"
#include "game/board/GameScene.h"
#include "game/level/DataLevel.h"
#include "tests/game/scenes/MenuTestSupport.h"

namespace menutest {
namespace {

class ChapterProgressTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    savedChapter = GameScene::GAME_CHARPTER;
    savedLevel = GameScene::GAME_LEVEL;
  }
  void TearDown() override {
    MenuTest::TearDown();
    GameScene::GAME_CHARPTER = savedChapter;
    GameScene::GAME_LEVEL = savedLevel;
  }
  // Records a win of the level as the result dialog does.
  static void win(int chapter, int level) {
    GameScene::GAME_CHARPTER = chapter;
    GameScene::GAME_LEVEL = level;
    DataLevel::setDataForSuccess();
  }
  ox::Widget* chapterItem(int n) {
    auto* list = ox::runningLayer<ChpScene_Scroll>();
    return list ? list->getListView()->getItem(size_t(n - 1)) : nullptr;
  }

  int savedChapter = 0, savedLevel = 0;
};

TEST_F(ChapterProgressTest, EachChapterOpensAfterTheLastLevelBeforeItAndPlaysItsFirstLevel) {
  for (int c = 2; c <= 4; ++c) {
    SCOPED_TRACE("chapter " + std::to_string(c));
    headless.reset();  // a fresh start of the game on the same progress store
    app.reset();
    boot(&ChpScene_Scroll::createScene);
    ASSERT_NE(chapterItem(c), nullptr);
    EXPECT_FALSE(chapterItem(c)->isEnabled()) << "locked until the chapter before is won";

    win(c - 1, DataLevel::kLevelsPerChapter);
    Flag::scrollPercent = c == 4 ? 100 : 0;  // the fourth chapter is below the first screen
    go(ChpScene_Scroll::createScene());
    for (int n = 1; n <= 5; ++n)
      EXPECT_EQ(chapterItem(n)->isEnabled(), n <= c) << "chapter item " << n;

    tap(centreOf(chapterItem(c)));
    ASSERT_TRUE(waitForScene<SmallLevelScene>(10));
    auto* grid = ox::runningLayer<SmallLevelScene>();
    EXPECT_EQ(Flag::CURRENT_CHARPTER, c);
    EXPECT_EQ(DataLevel::getLevelData(c, 1, DataLevel::kLocked), 0);
    EXPECT_EQ(DataLevel::getLevelData(c, 2, DataLevel::kLocked), DataLevel::kLocked);

    tap(centreOf(grid->getLevelIcons()[0]));
    ASSERT_TRUE(waitForScene<GameScene>(600));
    EXPECT_EQ(GameScene::GAME_CHARPTER, c);
    EXPECT_EQ(GameScene::GAME_LEVEL, 1);
    h().step(120);
    EXPECT_NE(ox::runningLayer<GameScene>(), nullptr) << "the level's file is played, not refused";
    EXPECT_GT(GameScene::list_Candy.size(), 0u);
  }
}

}  // namespace
}  // namespace menutest
