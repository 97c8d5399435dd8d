// Goal counts of three digits, four goals at once: in the level each count stays on its plate
// under its icon; in the goal dialog each stands under its icon, clear of it and of the others.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/app/Headless.h"
#include "engine/base/FileUtils.h"
#include "engine/media/Label.h"
#include "engine/media/Sprite.h"
#include "game/board/GameScene.h"
#include "game/dialogs/DialogTarget.h"
#include "game/goals/LabelTarget.h"
#include "game/turn/PlayDriver.h"
#include "tests/game/GameTestSupport.h"

namespace {

// Writes a level file of its own, plays it and compares world-space rectangles of counts, plates
// and icons, first on the panel in the level and then in a goal dialog opened over it. worldBox
// maps two opposite corners of a node and orders them, so a mirrored node still gets a positive
// size; the box fits nodes that are not rotated. findAll gathers the panels below a node, and both
// phases insist on exactly one before reading its labels.
ox::Rect worldBox(const ox::Node* n) {
  const ox::Size s = n->getContentSize();
  const ox::Vec2 a = n->convertToWorldSpace({0, 0}),
                 b = n->convertToWorldSpace({s.width, s.height});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}
// The comparisons are strict, so boxes that just touch, such as 0 to 10 and 10 to 20, do not
// overlap.
bool overlap(const ox::Rect& a, const ox::Rect& b) {
  return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// Appends to out without clearing it, so a vector used twice has to be emptied in between.
void findAll(ox::Node* n, std::vector<LabelTarget*>& out) {
  if (auto* t = dynamic_cast<LabelTarget*>(n)) out.push_back(t);
  for (ox::Node* c : n->getChildren()) findAll(c, out);
}

class GoalCountsTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // The process id keeps test processes running side by side out of each other's directory.
    dir = ox::FileUtils::instance().writablePath() + "/goal-counts-" + std::to_string(getpid());
    // The driver is asked for chapter 2, level 1, which it finds as data2/data1.txt under dir.
    std::filesystem::create_directories(dir + "/data2");
    // Four colour goals, three of them of three digits.
    std::ofstream(dir + "/data2/data1.txt")
        << "goals-and-rul[(mode:M)__(moves:30)__(score:0)__(colors:5)__(brick:n)__(fruit:0:0())"
           "__(candy:120:45:108:999)__(cream:0)__(king:0)]\n"
           "blockers-list{()()__()()__()()__()()()()()__()()__()()__()()}\n"
           "hidden-cells-[null]\nportals------[null]\nwalls--------[null]\n"
           "no-new-piece-[null]\ntimer-bombs--[null]\n";
  }
  void TearDown() override {
    // The driver goes first, while its level files and the store still exist.
    driver.reset();
    std::filesystem::remove_all(dir);
    StoreTest::TearDown();
  }
  std::string dir;
  std::unique_ptr<PlayDriver> driver;
};

TEST_F(GoalCountsTest, ThreeDigitCountsStayOnTheirPlatesAndClearOfTheirIcons) {
  driver = std::make_unique<PlayDriver>(
      PlayDriver::Options::forLevel(2, 1, dir, 3).withAssets(ORCH_ASSET_DIR));
  ASSERT_TRUE(driver->started()) << driver->error();
  std::vector<LabelTarget*> panels;
  findAll(ox::Director::getInstance()->getRunningScene(), panels);
  ASSERT_EQ(panels.size(), 1u);
  LabelTarget* hud = panels[0];
  std::vector<ox::Rect> plates;
  // Plates are told from the panel's other sprites by their z-order of 0.
  for (ox::Node* c : hud->getChildren())
    if (auto* s = dynamic_cast<ox::Sprite*>(c); s && s->getLocalZOrder() == 0)
      plates.push_back(worldBox(s));
  const int kinds[] = {LabelTarget::kCandy0, LabelTarget::kCandy1, LabelTarget::kCandy2,
                       LabelTarget::kCandy3};
  for (int k : kinds) {
    SCOPED_TRACE(testing::Message() << "goal " << k);
    ox::Label* count = hud->countLabel(k);
    ASSERT_NE(count, nullptr);
    const ox::Rect box = worldBox(count);
    // Its plate: the one under its icon.
    const float x = box.minX() + 0.5f * box.size.width;
    const auto plate = std::find_if(plates.begin(), plates.end(), [x](const ox::Rect& p) {
      return p.minX() < x && x < p.maxX();
    });
    ASSERT_NE(plate, plates.end());
    // The plate's art keeps a rim inside its image: the count stays within 85 % of its width.
    const float rim = 0.075f * plate->size.width;
    EXPECT_GE(box.minX(), plate->minX() + rim) << count->getString();
    EXPECT_LE(box.maxX(), plate->maxX() - rim) << count->getString();
  }

  // The goal dialog as it opens.
  GameScene::STATE_OF_GAME = 0;
  GameScene::dialogTarget = DialogTarget::make();
  ASSERT_NE(GameScene::dialogTarget, nullptr);
  GameScene::layerPaused->addChild(GameScene::dialogTarget);
  driver->headless().step(40);
  // The search starts at the dialog, which keeps the level's own panel out of the result.
  panels.clear();
  findAll(GameScene::dialogTarget, panels);
  ASSERT_EQ(panels.size(), 1u);
  std::vector<ox::Rect> counts, icons;
  for (int k : kinds) {
    ox::Label* count = panels[0]->countLabel(k);
    ASSERT_NE(count, nullptr);
    counts.push_back(worldBox(count));
    // A count label is a child of its icon, so the parent gives the icon's box.
    icons.push_back(worldBox(count->getParent()));
  }
  for (size_t i = 0; i < counts.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "count " << i);
    EXPECT_LE(counts[i].maxY(), icons[i].minY() + 1) << "under its icon";
    for (size_t j = 0; j < counts.size(); ++j) {
      EXPECT_FALSE(overlap(counts[i], icons[j])) << "icon " << j;
      // A count is checked against its own icon too, but not against itself, since a box overlaps
      // itself.
      if (j != i) {
        EXPECT_FALSE(overlap(counts[i], counts[j])) << "count " << j;
      }
    }
  }
}

}  // namespace
