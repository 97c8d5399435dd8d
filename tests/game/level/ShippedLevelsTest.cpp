// The game's own levels, 1-1 to 4-48: every file passes the checker, and every board builds with a
// move to make and goals the board can give (colours in play, creams placed, fruit exits, no
// brick under a virus shooter).
#include <gtest/gtest.h>

#include <string>

#include "engine/base/FileUtils.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/level/LevelChecker.h"
#include "game/shell/Flag.h"
#include "game/turn/PlayDriver.h"
#include "tests/game/GameTestSupport.h"

namespace {

constexpr int kChapters = 4;
constexpr int kLevels = 48;

std::string levelFile(int chapter, int level) {
  return std::string(ORCH_LEVEL_DIR) + "/data" + std::to_string(chapter) + "/data" +
         std::to_string(level) + ".txt";
}

// What the built board offers: a possible swap, cream cells, fruit exits.
struct BuiltBoard {
  bool hasMove = false;
  int creams = 0;
  int fruitExits = 0;
  int bricksUnderShooters = 0;  // a shooter never goes, so the brick under it never can
};

BuiltBoard inspect() {
  BuiltBoard b;
  for (Cube* cell : GameScene::list_Cube) {
    if (!Cube::isExist(cell)) continue;
    if (cell->hasMatch()) b.hasMove = true;
    if (cell->hasWhat == Cube::kCream) ++b.creams;
    if (cell->isFruitExit) ++b.fruitExits;
    if (cell->hasWhat == Cube::kVirusShooter && GameScene::array_bottom[cell->column][cell->row])
      ++b.bricksUnderShooters;
  }
  return b;
}

}  // namespace

class ShippedLevels : public StoreTest {};

TEST_F(ShippedLevels, EveryFilePassesTheChecker) {
  for (int c = 1; c <= kChapters; ++c)
    for (int l = 1; l <= kLevels; ++l) {
      const std::string path = levelFile(c, l);
      std::string text;
      ASSERT_TRUE(ox::readWholeFile(path, text)) << path << " is missing";
      std::string all;
      for (const LevelProblem& p : LevelChecker::check(text, c, l))
        all += LevelChecker::format(path, p) + "\n";
      EXPECT_EQ(all, "");
    }
}

TEST_F(ShippedLevels, EveryBoardBuildsWithAMoveAndGoalsItCanGive) {
  for (int c = 1; c <= kChapters; ++c)
    for (int l = 1; l <= kLevels; ++l) {
      SCOPED_TRACE("level " + std::to_string(c) + "-" + std::to_string(l));
      const auto o = PlayDriver::Options::forLevel(c, l, ORCH_LEVEL_DIR, 100 * c + l);
      PlayDriver game(o);
      ASSERT_TRUE(game.started()) << game.error();
      const BuiltBoard b = inspect();
      EXPECT_TRUE(b.hasMove);
      EXPECT_GT(Flag::num_usr_movetime, 0);
      const int colourGoals[4] = {Flag::num_target_candy0, Flag::num_target_candy1,
                                  Flag::num_target_candy2, Flag::num_target_candy3};
      for (int colour = Flag::XX_SIZE; colour < 4; ++colour)
        EXPECT_EQ(colourGoals[colour], 0) << "a goal of colour " << colour << " with only "
                                          << Flag::XX_SIZE << " colours in play";
      EXPECT_LE(Flag::num_target_cream, b.creams);
      EXPECT_EQ(b.bricksUnderShooters, 0);
      if (Flag::num_target_fruit0 + Flag::num_target_fruit1 > 0) {
        EXPECT_GT(b.fruitExits, 0);
      }
    }
}
