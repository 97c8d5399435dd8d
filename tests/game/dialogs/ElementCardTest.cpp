// The card of new elements: what a level file brings, which level of the game is the first to
// bring each element (read from the files, so a redesign moves it), and the card the goal dialog
// shows first on such a level: its rows, its wait, the tap that cuts it short, and the levels
// without one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "engine/app/Director.h"
#include "engine/app/Headless.h"
#include "engine/base/FileUtils.h"
#include "engine/media/Label.h"
#include "engine/media/Sprite.h"
#include "game/board/GameScene.h"
#include "game/dialogs/DialogTarget.h"
#include "game/dialogs/ElementCard.h"
#include "game/level/DataLevel.h"
#include "game/level/LevelElements.h"
#include "game/shell/Flag.h"
#include "game/turn/PlayDriver.h"
#include "tests/game/GameTestSupport.h"

using levelelements::Element;

namespace {

// A level file with the given goals line fields and lines 1 and 3-6 (the rest as 1-2 has them).
std::string level(const std::string& fruit = "0:0()",
                  const std::string& blockers = "()()__()()__()()__()()()()()__()()__()()__()()",
                  const std::string& portals = "null", const std::string& walls = "null",
                  const std::string& timers = "null") {
  return "goals-and-rul[(mode:M)__(moves:20)__(score:0)__(colors:5)__(brick:n)__(fruit:" + fruit +
         ")__(candy:0:0:0:0)__(cream:0)__(king:0)]\n"
         "blockers-list{" +
         blockers +
         "}\n"
         "hidden-cells-[null]\n"
         "portals------[" +
         portals +
         "]\n"
         "walls--------[" +
         walls +
         "]\n"
         "no-new-piece-[null]\n"
         "timer-bombs--[" +
         timers + "]\n";
}

TEST(LevelElements, ALevelFileBringsTheElementsItPlaces) {
  const struct {
    const char* name;
    std::string text;
    std::vector<Element> want;
  } cases[] = {
      {"nothing", level(), {}},
      {"bricks of either layer",
       level("0:0()", "()(40)__()()__()()__()()()()()__()()__()()__()()"),
       {Element::Bricks}},
      {"a double lock and ice",
       level("0:0()", "()()__()(3)__(5)()__()()()()()__()()__()()__()()"),
       {Element::Locks, Element::Ice}},
      {"a cream of strength 4",
       level("0:0()", "()()__()()__()()__()()()(7)()__()()__()()__()()"),
       {Element::Creams}},
      {"viruses, shooters, creatures, coils",
       level("0:0()", "()()__()()__()()__()()()()()__(1)(2)__()(3)__(4)()"),
       {Element::Coils, Element::Viruses, Element::Shooters, Element::Creatures}},
      {"goal fruit", level("2:1(76,77)"), {Element::GoalFruit}},
      {"exits without fruit to bring", level("0:0(76,77)"), {}},
      {"a portal",
       level("0:0()", "()()__()()__()()__()()()()()__()()__()()__()()", "(4,40)"),
       {Element::Portals}},
      {"a wall of either list",
       level("0:0()", "()()__()()__()()__()()()()()__()()__()()__()()", "null", "()(13)"),
       {Element::Walls}},
      {"a timer bomb",
       level("0:0()", "()()__()()__()()__()()()()()__()()__()()__()()", "null", "null", "(40,9)"),
       {Element::TimerBombs}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Element> got = levelelements::elementsOf(c.text);
    std::vector<std::string> names, want;
    for (Element e : got) names.push_back(levelelements::info(e).name);
    for (Element e : c.want) want.push_back(levelelements::info(e).name);
    EXPECT_EQ(names, want);
  }
}

// A folder of levels written by the test, first on the search path.
class FirstLevelsTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    dir = ox::FileUtils::instance().writablePath() + "/element-levels-" + std::to_string(getpid());
    std::filesystem::remove_all(dir);
    ox::FileUtils::instance().setSearchPaths({dir});
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    StoreTest::TearDown();
  }
  void write(int chapter, int lv, const std::string& text) {
    const std::string folder = dir + "/data" + std::to_string(chapter);
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/data" + std::to_string(lv) + ".txt") << text;
  }
  static std::vector<std::string> names(const std::vector<Element>& es) {
    std::vector<std::string> out;
    for (Element e : es) out.push_back(levelelements::info(e).name);
    return out;
  }
  std::string dir;
};

TEST_F(FirstLevelsTest, EachElementIsNewOnlyOnTheFirstLevelToBringItInPlayOrder) {
  const std::string bricks = "(10)()__()()__()()__()()()()()__()()__()()__()()";
  const std::string bricksIce = "(10)()__()()__(11)()__()()()()()__()()__()()__()()";
  for (int l = 1; l <= levelelements::kLevelsPerChapter; ++l) write(1, l, level());
  write(1, 2, level("0:0()", bricks));
  write(1, 3, level("0:0()", bricksIce));
  write(1, 48, level("0:0()", bricks, "(4,40)"));
  write(2, 1, level("1:0(76)", bricksIce, "(4,40)"));
  using V = std::vector<std::string>;
  EXPECT_EQ(names(levelelements::firstIn(1, 1)), V{});
  EXPECT_EQ(names(levelelements::firstIn(1, 2)), V{"bricks"});
  EXPECT_EQ(names(levelelements::firstIn(1, 3)), V{"ice"}) << "bricks came on 1-2";
  EXPECT_EQ(names(levelelements::firstIn(1, 48)), V{"portals"});
  EXPECT_EQ(names(levelelements::firstIn(2, 1)), V{"goal fruit"}) << "the chapter before counts";
  const auto first = levelelements::firstLevels();
  EXPECT_EQ(first[size_t(Element::Bricks)].level, 2);
  EXPECT_EQ(first[size_t(Element::Portals)].level, 48);
  EXPECT_EQ(first[size_t(Element::GoalFruit)].chapter, 2);
  EXPECT_EQ(first[size_t(Element::Creams)].chapter, 0) << "no level brings creams";

  // A redesign moves the bricks to 1-3: the card moves with them.
  write(1, 2, level());
  EXPECT_EQ(names(levelelements::firstIn(1, 2)), V{});
  EXPECT_EQ(names(levelelements::firstIn(1, 3)), (V{"bricks", "ice"}));

  // A level before it that cannot be read: nothing is known to be new.
  std::filesystem::remove(dir + "/data1/data1.txt");
  EXPECT_EQ(names(levelelements::firstIn(1, 3)), V{});
  EXPECT_EQ(names(levelelements::firstIn(9, 1)), V{}) << "no such chapter";
}

// The game's own levels: every element has a first level, and that level's goal dialog opens on
// its card, rows naming what is new, before the goals.
class ElementCardTest : public StoreTest {
 protected:
  void TearDown() override {
    driver.reset();
    StoreTest::TearDown();
  }
  // Plays a level of the game's files (play begins: a card never holds it up), then opens it once
  // more and runs its first frames: the goal dialog has just been made.
  DialogTarget* open(levelelements::LevelId at) {
    auto o = PlayDriver::Options::forLevel(at.chapter, at.level, ORCH_LEVEL_DIR, 4)
                 .withAssets(ORCH_ASSET_DIR);
    driver = std::make_unique<PlayDriver>(o);
    EXPECT_TRUE(driver->started()) << driver->error();
    if (!driver->started()) return nullptr;
    ox::Director::getInstance()->replaceScene(GameScene::createScene());
    driver->headless().step(2);
    return GameScene::dialogTarget;
  }
  static std::vector<levelelements::LevelId> gamesFirstLevels() {
    const auto paths = ox::FileUtils::instance().searchPaths();
    ox::FileUtils::instance().setSearchPaths({ORCH_LEVEL_DIR});
    auto first = levelelements::firstLevels();
    ox::FileUtils::instance().setSearchPaths(paths);
    return first;
  }
  std::unique_ptr<PlayDriver> driver;
};

TEST_F(ElementCardTest, EveryElementHasAFirstLevelInTheGamesFiles) {
  const auto first = gamesFirstLevels();
  ox::FileUtils::instance().setSearchPaths({ORCH_LEVEL_DIR});
  for (int k = 0; k < levelelements::kElementCount; ++k) {
    SCOPED_TRACE(levelelements::info(Element(k)).name);
    ASSERT_NE(first[size_t(k)].chapter, 0);
    const auto fresh = levelelements::firstIn(first[size_t(k)].chapter, first[size_t(k)].level);
    EXPECT_NE(std::find(fresh.begin(), fresh.end(), Element(k)), fresh.end());
  }
}

TEST_F(ElementCardTest, TheFirstLevelOfAnElementShowsItsCardBeforeTheGoals) {
  const auto first = gamesFirstLevels();
  const struct {
    const char* name;
    levelelements::LevelId at;
    bool tap;
  } cases[] = {{"waited for", first[size_t(Element::Portals)], false},
               {"tapped away", first[size_t(Element::Bricks)], true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " on " << c.at.chapter << "-" << c.at.level);
    DialogTarget* d = open(c.at);
    ASSERT_NE(d, nullptr);
    ox::Headless& h = driver->headless();
    ox::Sprite* card = d->getCard();
    ASSERT_NE(card, nullptr) << "the card comes first";
    EXPECT_EQ(card->getName(), elementcard::kCardName);
    const auto fresh = levelelements::firstIn(c.at.chapter, c.at.level);
    ASSERT_FALSE(fresh.empty());
    for (size_t i = 0; i < fresh.size() && i < size_t(elementcard::kMostRows); ++i) {
      auto* line = dynamic_cast<ox::Label*>(
          card->getChildByName(elementcard::kLineName + std::to_string(i)));
      ASSERT_NE(line, nullptr);
      EXPECT_EQ(line->getString(), levelelements::info(fresh[i]).line);
      EXPECT_NE(card->getChildByName(elementcard::kPictureName + std::to_string(i)), nullptr)
          << "its picture";
    }
    ASSERT_NE(DialogTarget::bg, nullptr);
    const ox::Vec2 goalsAt = DialogTarget::bg->getPosition();
    if (c.tap) {
      h.step(30);
      h.tap({Flag::WIN_W / 2, 0.55f * Flag::WIN_H});
      EXPECT_TRUE(h.stepUntil([d] { return d->getCard() == nullptr; }, 12)) << "gone at the tap";
    } else {
      h.step(int(60 * DialogTarget::kCardSeconds));
      EXPECT_EQ(d->getCard(), card) << "still up";
      EXPECT_EQ(DialogTarget::bg->getPosition(), goalsAt) << "the goals wait for the card";
      EXPECT_TRUE(h.stepUntil([d] { return d->getCard() == nullptr; }, 40));
    }
    EXPECT_EQ(GameScene::STATE_OF_GAME, 0) << "the goals come next";
    EXPECT_TRUE(h.stepUntil([] { return GameScene::STATE_OF_GAME == 1; }, 150));
    driver.reset();
  }
}

TEST_F(ElementCardTest, LevelsThatBringNothingNewAndWonOnesHaveNoCard) {
  const auto first = gamesFirstLevels();
  const levelelements::LevelId bricks = first[size_t(Element::Bricks)];
  // The first level, and the level after the bricks' first (which may bring them again).
  for (const levelelements::LevelId at :
       {levelelements::LevelId{1, 1}, levelelements::LevelId{bricks.chapter, bricks.level + 1}}) {
    SCOPED_TRACE(testing::Message() << at.chapter << "-" << at.level);
    const auto fresh = levelelements::firstIn(at.chapter, at.level);
    DialogTarget* d = open(at);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getCard() != nullptr, !fresh.empty());
    EXPECT_EQ(std::find(fresh.begin(), fresh.end(), Element::Bricks), fresh.end());
    driver.reset();
  }
  // The bricks' first level once won: the player knows them by now.
  DataLevel::setLevelData(bricks.chapter, bricks.level, 2);
  DialogTarget* d = open(bricks);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->getCard(), nullptr);
}

}  // namespace
