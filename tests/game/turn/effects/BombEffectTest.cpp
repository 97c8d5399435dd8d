// Bombs: the diamond of a plain bomb, the board bomb's reach, the blast order, the arming of a
// colour clearer in its way, and the pieces effects never take.
#include "tests/game/turn/effects/EffectTestSupport.h"

using namespace fxtest;

TEST_F(EffectTest, APlainBombHitsItsDiamondNearestFirst) {
  const struct {
    int at;
    std::vector<int> cells;
  } cases[] = {
      // Steps 1 (up, right, left, down), then 2 in the diamond's own order.
      {40, {31, 41, 39, 49, 22, 32, 30, 42, 38, 58, 50, 48}},
      // The top-left corner: only the 5 cells of the diamond that exist.
      {0, {1, 9, 2, 18, 10}},
      {80, {71, 79, 62, 70, 78}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at);
    BoardLayout b = layout({{c.at, "3c"}});
    auto game = play(2, 2, &b);
    hit(c.at);
    ox::RefPtr<Crush_Bomb> fx(running<Crush_Bomb>());
    ASSERT_TRUE(fx);
    EXPECT_EQ(indices(fx->cellsLeft()), c.cells);
    ASSERT_TRUE(game->headless().stepUntil([&] { return fx->cellsLeft().empty(); }, 60));
    std::vector<int> want = c.cells;
    want.push_back(c.at);
    std::sort(want.begin(), want.end());
    EXPECT_EQ(emptied(), want);
    EXPECT_TRUE(runOutEffects(*game));
    game->runUntilSettled();
    EXPECT_TRUE(game->settled());
  }
}

TEST_F(EffectTest, ABoardBombFromACornerLeavesCellsTenStepsAway) {
  BoardLayout b = layout({{72, "0c"}});
  auto game = play(2, 2, &b);
  Candy* bomb = pieceAt(72);
  bomb->isBoardBomb = true;
  hit(72);
  ox::RefPtr<Crush_Bomb> fx(running<Crush_Bomb>());
  ASSERT_TRUE(fx);
  const std::vector<int> list = indices(fx->cellsLeft());
  int last = 0;
  for (int k : list) {
    EXPECT_GE(steps(k, 72), last) << "nearest first";
    last = steps(k, 72);
  }
  ASSERT_TRUE(game->headless().stepUntil([&] { return fx->cellsLeft().empty(); }, 120));
  // From (0, 0) the cells (c, r) with c + r of 10 or more stay: 36 of them, the top-right.
  std::vector<int> kept;
  for (int k = 0; k < 81; ++k)
    if (pieceAt(k)) kept.push_back(k);
  std::vector<int> far;
  for (int k = 0; k < 81; ++k)
    if (steps(k, 72) >= 10) far.push_back(k);
  EXPECT_EQ(kept, far);
  EXPECT_EQ(list.size(), 81u - 1 - far.size());
}

TEST_F(EffectTest, ADoubleBombReachesThreeAndAHalfCells) {
  BoardLayout b = layout({{40, "0c"}});
  auto game = play(2, 2, &b);
  pieceAt(40)->isDoubleBomb = true;
  hit(40);
  ox::RefPtr<Crush_Bomb> fx(running<Crush_Bomb>());
  ASSERT_TRUE(fx);
  for (int k = 0; k < 81; ++k) {
    const int dc = k % 9 - 4, dr = k / 9 - 4;
    const bool inside = k != 40 && dc * dc + dr * dr <= 12;  // 3.5 squared is 12.25
    const auto& l = fx->cellsLeft();
    EXPECT_EQ(std::find(l.begin(), l.end(), GameScene::getCube(k)) != l.end(), inside) << k;
  }
}

TEST_F(EffectTest, ABlastArmsAColourClearerWithItsColour) {
  // A blue bomb on 40 and a colour clearer right of it: the blast fires the clearer against blue,
  // and every blue piece on the board goes.
  BoardLayout b = layout({{40, "2c"}, {41, "K"}});
  auto game = play(2, 2, &b);
  int blue = 0;
  for (Candy* p : GameScene::list_Candy)
    if (p->color == Candy::kBlue && p->spType == Candy::kNormal) ++blue;
  ASSERT_GT(blue, 10);
  hit(40);
  ASSERT_TRUE(game->headless().stepUntil([] { return running<Crush_King>() != nullptr; }, 10));
  ox::RefPtr<Crush_King> king(running<Crush_King>());
  EXPECT_EQ(king->targetColour(), Candy::kBlue);
  ASSERT_TRUE(game->headless().stepUntil([&] { return !king->getParent(); }, 600));
  EXPECT_EQ(Flag::num_usr_king, 1);
  EXPECT_EQ(Flag::num_usr_candy2, blue);
  for (Candy* p : GameScene::list_Candy) EXPECT_NE(p->color, Candy::kBlue);
  EXPECT_FALSE(pieceAt(41)) << "the clearer left the board";
  EXPECT_TRUE(runOutEffects(*game));
  game->runUntilSettled();
  EXPECT_TRUE(game->settled());
}

TEST_F(EffectTest, TimerBombsAndGoalFruitsAreNotTakenByEffects) {
  // A red row clearer at 36 with a red timer bomb and a goal fruit in its row; a colour clearer
  // fired against red with the timer bomb the only other red piece of its row.
  BoardLayout b = layout({{36, "0a"}, {38, "0t"}, {42, "F0"}});
  auto game = play(2, 2, &b);
  Candy* timer = pieceAt(38);
  Candy* fruit = pieceAt(42);
  ASSERT_EQ(timer->spType, Candy::kTimerBomb);
  hit(36);
  EXPECT_TRUE(runOutEffects(*game));
  EXPECT_EQ(pieceAt(38), timer);
  EXPECT_EQ(pieceAt(42), fruit);
  EXPECT_FALSE(pieceAt(37));
  EXPECT_FALSE(pieceAt(44));

  // The colour clearer against red: its targets hold no timer bomb.
  Candy* red = nullptr;
  for (Candy* p : GameScene::list_Candy)
    if (p->color == Candy::kRed && p->spType == Candy::kNormal && p->isNormal()) red = p;
  ASSERT_TRUE(red);
  for (Cube* c : Crush_King::getCrushList(nullptr, red)) EXPECT_NE(c->getCandy(), timer);
}
