// A level starts afresh: its turns do not depend on the games the process played before, and
// leaving a level, even in mid-turn, gives back every engine object it made and leaves no static
// pointing into its scene.
#include "engine/app/Headless.h"
#include "engine/base/Ref.h"
#include "game/turn/GameSwap.h"
#include "game/turn/Match.h"
#include "game/turn/MoveBonus.h"
#include "game/turn/effects/Crush_KingCombo.h"
#include "tests/game/turn/TurnTestSupport.h"

using namespace turntest;

namespace {

std::string fixtureLevels(const char* folder) {
  return std::string(ORCH_FIXTURE_DIR) + "/levels/" + folder;
}

// Plays up to `swaps` swaps, the k-th taking the (7 k)-th possible swap in board order, and
// returns the board hash after each settled turn.
std::vector<uint64_t> playGame(const std::string& levels, int chapter, int level, long seed,
                               int swaps) {
  const auto o = PlayDriver::Options::forLevel(chapter, level, levels, seed);
  PlayDriver game(o);
  EXPECT_TRUE(game.started()) << game.error();
  std::vector<uint64_t> hashes;
  for (int k = 0; k < swaps && game.started() && !game.levelEnded(); ++k) {
    std::vector<std::pair<int, int>> options;
    for (Cube* cell : GameScene::list_Cube)
      if (Candy* partner = cell && cell->getCandy() ? cell->hasMatch() : nullptr)
        options.emplace_back(cell->getCubeIndex(), partner->getCube()->getCubeIndex());
    if (options.empty()) break;
    auto [a, b] = options[size_t(7 * k) % options.size()];
    game.swap(a, b);
    hashes.push_back(game.boardHash());
  }
  return hashes;
}

// Plays a few swaps and leaves the level without letting the last turn settle: pieces in the
// air, effects running, flags raised.
void leaveInMidTurn(const std::string& levels, int chapter, int level, long seed) {
  const auto o = PlayDriver::Options::forLevel(chapter, level, levels, seed);
  PlayDriver game(o);
  ASSERT_TRUE(game.started()) << game.error();
  for (int k = 0; k < 6 && !game.levelEnded(); ++k) {
    Cube* from = nullptr;
    Candy* partner = nullptr;
    for (Cube* cell : GameScene::list_Cube)
      if (cell && cell->getCandy() && (partner = cell->hasMatch())) {
        from = cell;
        break;
      }
    if (!from) break;
    ox::Headless& h = game.headless();
    h.touchDown(from->getPosition());
    h.step(1);
    h.touchMove(partner->getCube()->getPosition());
    h.step(1);
    h.touchUp(partner->getCube()->getPosition());
    h.step(k == 5 ? 20 : 1);  // the last swap is left in the air
    if (k < 5) game.runUntilSettled();
  }
}

struct Played {
  const char* folder;
  int chapter, level;
};

// Fixture levels with everything a level can leave behind: specials and their combinations,
// blockers that spread and jump, goal fruit, portals and timer bombs.
const Played kBefore[] = {
    {"blockers", 2, 3}, {"blockers", 2, 10}, {"blockers", 2, 15}, {"good", 2, 5},
    {"turn", 2, 5},     {"board", 9, 8},     {"goals", 9, 4},
};

}  // namespace

TEST_F(TurnTest, AGameAfterOtherGamesPlaysAsItWouldAlone) {
  // The plain level, and levels whose turns run longest: blockers, goal fruit, timer bombs.
  const Played games[] = {{"turn", 2, 1}, {"blockers", 2, 10}, {"good", 2, 5}, {"turn", 2, 5}};
  for (const Played& g : games) {
    SCOPED_TRACE(std::string("game ") + g.folder + " " + std::to_string(g.chapter) + "-" +
                 std::to_string(g.level));
    const std::string dir = fixtureLevels(g.folder);
    const std::vector<uint64_t> alone = playGame(dir, g.chapter, g.level, 11, 25);
    ASSERT_GE(alone.size(), 5u);
    for (const Played& p : kBefore) {
      SCOPED_TRACE(std::string("after ") + p.folder + " " + std::to_string(p.chapter) + "-" +
                   std::to_string(p.level));
      playGame(fixtureLevels(p.folder), p.chapter, p.level, 3, 15);
      EXPECT_EQ(playGame(dir, g.chapter, g.level, 11, 25), alone) << "after a whole game";
      leaveInMidTurn(fixtureLevels(p.folder), p.chapter, p.level, 5);
      EXPECT_EQ(playGame(dir, g.chapter, g.level, 11, 25), alone)
          << "after a game left in mid-turn";
    }
  }
}

TEST_F(TurnTest, LeavingALevelGivesBackEveryObject) {
  const long before = ox::Ref::liveObjects();
  for (const Played& p : kBefore) {
    SCOPED_TRACE(std::string(p.folder) + " " + std::to_string(p.chapter) + "-" +
                 std::to_string(p.level));
    leaveInMidTurn(fixtureLevels(p.folder), p.chapter, p.level, 5);
    EXPECT_EQ(ox::Ref::liveObjects(), before) << "left in mid-turn";
    playGame(fixtureLevels(p.folder), p.chapter, p.level, 3, 40);
    EXPECT_EQ(ox::Ref::liveObjects(), before) << "left after play";
  }
}

namespace {

// What a released level scene must not leave behind: no table entry, list member, layer or
// dialog of the static accessors points into it.
void expectNothingPointsIntoALevel() {
  for (int c = 0; c < 9; ++c) {
    for (int r = 0; r < 9; ++r) {
      EXPECT_EQ(GameScene::getCube(c, r), nullptr) << c << "," << r;
      EXPECT_EQ(GameScene::array_candy[c][r], nullptr) << c << "," << r;
      EXPECT_EQ(GameScene::array_barrier[c][r], nullptr) << c << "," << r;
      EXPECT_EQ(GameScene::array_bottom[c][r], nullptr) << c << "," << r;
    }
    EXPECT_EQ(GameScene::list_TopCube[c], nullptr) << "column " << c;
    EXPECT_TRUE(GameScene::getCubeListByRow_Easy(c, true).empty()) << "column " << c;
  }
  EXPECT_TRUE(GameScene::list_Cube.empty());
  EXPECT_TRUE(GameScene::list_Candy.empty());
  EXPECT_EQ(GameScene::candyStart, nullptr);
  EXPECT_EQ(GameScene::candyEnd, nullptr);
  for (ox::Layer* l : {GameScene::layerBottom, GameScene::layerCandy, GameScene::layerBarrier,
                       GameScene::layerStick, GameScene::layerAnimation,
                       GameScene::layerAnimation_2, GameScene::layerPaused})
    EXPECT_EQ(l, nullptr);
  EXPECT_EQ(GameScene::progTimer, nullptr);
  EXPECT_EQ(GameScene::btn_paused, nullptr);
  const void* dialogs[] = {GameScene::dialogPaused,  GameScene::dialogTarget,
                           GameScene::dialogSuccess, GameScene::dialogFail,
                           GameScene::dialogGuide,   GameScene::dialogRate,
                           GameScene::dialogVideo};
  for (size_t i = 0; i < std::size(dialogs); ++i) EXPECT_EQ(dialogs[i], nullptr) << "dialog " << i;
  EXPECT_TRUE(GameScene::listOfRunningNodes.empty());
  EXPECT_TRUE(Candy::list_CommonCrush.empty());
  EXPECT_TRUE(MoveBonus::list_target.empty());
  EXPECT_EQ(Crush_KingSpecial::sp, nullptr);
  for (ox::Sprite* s : {GameSwap::sp_star0, GameSwap::sp_star1, GameSwap::sp_star2})
    EXPECT_EQ(s, nullptr);
}

}  // namespace

TEST_F(TurnTest, ALevelSceneReleasedLeavesNoStaticPointingIntoIt) {
  // Left in mid-turn; left with the goal dialog and a lesson guide up; left paused.
  for (const Played& p : kBefore) {
    SCOPED_TRACE(std::string(p.folder) + " " + std::to_string(p.chapter) + "-" +
                 std::to_string(p.level));
    leaveInMidTurn(fixtureLevels(p.folder), p.chapter, p.level, 5);
    expectNothingPointsIntoALevel();
  }
  {
    // 1-1: the lesson guide
    auto game = std::make_unique<PlayDriver>(PlayDriver::Options::forLevel(1, 1, levelsDir()));
    ASSERT_TRUE(game->started()) << game->error();
    EXPECT_NE(GameScene::dialogGuide, nullptr);
    game.reset();
    expectNothingPointsIntoALevel();
  }
  {
    auto game = std::make_unique<PlayDriver>(PlayDriver::Options::forLevel(2, 1, levelsDir()));
    ASSERT_TRUE(game->started()) << game->error();
    game->runUntilSettled();
    GameScene::STATE_OF_GAME = 4;
    game->headless().step(30);
    EXPECT_NE(GameScene::dialogPaused, nullptr);
    game.reset();
    expectNothingPointsIntoALevel();
  }
}
