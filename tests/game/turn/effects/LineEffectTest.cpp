// Line clearers: the sweep's cells, what it does to gaps and blockers, one cell per tick, and the
// freeze while the game is not being played.
#include "tests/game/turn/effects/EffectTestSupport.h"

using namespace fxtest;

TEST_F(EffectTest, ARowClearerInColumnZeroSweepsRightOnly) {
  // On the full board: the 8 cells to its right, nearest first.
  BoardLayout b = layout({{36, "1a"}});
  auto game = play(2, 2, &b);
  hit(36);
  ox::RefPtr<Crush_HengShu> fx(running<Crush_HengShu>());
  ASSERT_TRUE(fx);
  EXPECT_EQ(indices(fx->cellsLeft()), (std::vector<int>{37, 38, 39, 40, 41, 42, 43, 44}));
  ASSERT_TRUE(game->headless().stepUntil([&] { return fx->cellsLeft().empty(); }, 60));
  EXPECT_EQ(emptied(), (std::vector<int>{36, 37, 38, 39, 40, 41, 42, 43, 44}));
  EXPECT_TRUE(Flag::flag_sp_boomming) << "falls wait while the effect settles";
  EXPECT_TRUE(runOutEffects(*game));
  game->runUntilSettled();
  EXPECT_TRUE(game->settled());
}

TEST_F(EffectTest, ARowClearerSkipsGapsAndHitsBlockers) {
  // Level 3-1: row 4 has gaps at 38 and 41, a lock on 40, one layer of ice on 43 and a brick
  // under 39.
  BoardLayout b = layout({{36, "1a"}});
  auto game = playFx(1, &b);
  Candy* locked = pieceAt(40);
  ASSERT_TRUE(locked && locked->isLocked);
  Cube* iced = GameScene::getCube(43);
  ASSERT_TRUE(GameScene::array_barrier[iced->column][iced->row]);
  Cube* bricked = GameScene::getCube(39);
  ASSERT_TRUE(GameScene::array_bottom[bricked->column][bricked->row]);

  hit(36);
  ox::RefPtr<Crush_HengShu> fx(running<Crush_HengShu>());
  ASSERT_TRUE(fx);
  EXPECT_EQ(indices(fx->cellsLeft()), (std::vector<int>{37, 39, 40, 42, 43, 44}));
  ASSERT_TRUE(game->headless().stepUntil([&] { return fx->cellsLeft().empty(); }, 60));
  EXPECT_EQ(pieceAt(40), locked) << "a hit on a locked piece breaks the lock, the piece stays";
  EXPECT_FALSE(locked->isLocked);
  EXPECT_FALSE(GameScene::array_barrier[iced->column][iced->row]) << "the ice melted";
  EXPECT_FALSE(GameScene::array_bottom[bricked->column][bricked->row]) << "the brick broke";
  for (int k : {37, 39, 42, 44}) EXPECT_FALSE(pieceAt(k)) << k;
  EXPECT_TRUE(runOutEffects(*game));
  game->runUntilSettled();
  EXPECT_TRUE(game->settled());
}

TEST_F(EffectTest, AColumnClearerSweepsUpAndDownOneCellPerTick) {
  BoardLayout b = layout({{40, "2b"}});
  auto game = play(2, 2, &b);
  hit(40);
  ox::RefPtr<Crush_HengShu> fx(running<Crush_HengShu>());
  ASSERT_TRUE(fx);
  // Up one, down one, up two, ...: column 4 from row 4.
  EXPECT_EQ(indices(fx->cellsLeft()), (std::vector<int>{31, 49, 22, 58, 13, 67, 4, 76}));
  // A frame is 1/60 s: the 0.01 s timer ticks once or twice in it, one cell each time.
  size_t before = fx->cellsLeft().size();
  game->headless().step(3);
  EXPECT_EQ(before - fx->cellsLeft().size(), 5u) << "five ticks in three frames";
}

TEST_F(EffectTest, EffectsFreezeWhileTheGameIsNotPlayed) {
  BoardLayout b = layout({{40, "2b"}});
  auto game = play(2, 2, &b);
  hit(40);
  ox::RefPtr<Crush_HengShu> fx(running<Crush_HengShu>());
  ASSERT_TRUE(fx);
  game->headless().step(2);
  const size_t left = fx->cellsLeft().size();
  ASSERT_GT(left, 0u);
  GameScene::STATE_OF_GAME = 0;  // a dialog is open
  game->headless().step(120);
  EXPECT_EQ(fx->cellsLeft().size(), left) << "no cell is hit while the game waits";
  EXPECT_EQ(running<Crush_HengShu>(), fx.get());
  GameScene::STATE_OF_GAME = 1;
  EXPECT_TRUE(runOutEffects(*game));
  EXPECT_TRUE(fx->cellsLeft().empty());
  game->runUntilSettled();
  EXPECT_TRUE(game->settled());
}
