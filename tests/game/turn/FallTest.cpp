// Gravity and refill: straight falls stop at walls, diagonal slides lean toward the middle and
// leave alone the cells a straight fall will fill, new pieces never repeat the colour below
// them, and pieces pass through portals.
#include <set>

#include "engine/app/Headless.h"
#include "game/turn/Fall.h"
#include "tests/game/turn/TurnTestSupport.h"

using namespace turntest;

TEST_F(TurnTest, AStraightFallStopsAtAWallAndTheHoleFillsFromTheSide) {
  BoardLayout b = quietLayout();
  auto game = play(2, 3, &b);  // walls under cell 31 and right of cell 40
  Candy* aboveWall = pieceAt(31);
  Candy* leftAbove = pieceAt(30);
  Candy* rightAbove = pieceAt(32);
  takeOff(40);
  requestCheck();
  game->runUntilSettled();
  EXPECT_EQ(pieceAt(31), aboveWall) << "nothing falls through the wall";
  EXPECT_EQ(pieceAt(40), leftAbove) << "column 3 slides to its lower right, toward the middle";
  EXPECT_EQ(pieceAt(32), rightAbove) << "both ways round column 5's corner cross a wall";
  EXPECT_EQ(pieceAt(3), nullptr) << "column 3 came down by one and nothing spawns";
}

TEST_F(TurnTest, DiagonalSlidesLeanTowardTheMiddleUnlessAStraightFallWillFillTheCell) {
  // Hidden cells 28, 30, 31, 38 around column 2 and 34, 35, 42 around column 6: the pieces at 29
  // and 33 can only slide, and nothing else can slide where they may go.
  BoardLayout b = quietLayout();
  auto game = play(2, 4, &b);
  Candy* col2 = pieceAt(29);
  Candy* col6 = pieceAt(33);
  Candy* col5 = pieceAt(32);
  for (int k : {37, 39, 41, 43}) takeOff(k);
  requestCheck();
  game->runUntilSettled();
  EXPECT_EQ(pieceAt(39), col2) << "column 2 leans right, both ways being open";
  EXPECT_EQ(pieceAt(43), col6) << "column 6 would lean left, but 41 is for the fall from 32";
  EXPECT_EQ(pieceAt(41), col5);
}

TEST_F(TurnTest, FivePiecesDroppedIntoOneColumnNeverRepeatTheColourBelow) {
  for (long seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    auto game = play(2, 1, nullptr, seed);
    for (int k : {4, 13, 22, 31, 40}) takeOff(k);
    const size_t before = GameScene::list_Candy.size();
    Fall::topFall();
    ASSERT_EQ(GameScene::list_Candy.size(), before + 5);
    std::vector<Candy*> dropped(GameScene::list_Candy.begin() + long(before),
                                GameScene::list_Candy.end());
    for (size_t i = 0; i < dropped.size(); ++i) {
      EXPECT_TRUE(dropped[i]->isFromTop && !dropped[i]->isVisible());
      if (i > 0) {
        EXPECT_GT(dropped[i]->getPositionY(), dropped[i - 1]->getPositionY());
        EXPECT_NE(dropped[i]->color, dropped[i - 1]->color) << i;
      }
    }
    requestCheck();
    game->runUntilSettled();
    // Crushed pieces are gone by now; every piece still on the board has come into view.
    for (Candy* p : GameScene::list_Candy) EXPECT_TRUE(p->isVisible() && !p->isAboveBoard);
  }
  for (int count : {1, 2, 9, 40}) {
    std::vector<int> colours = Fall::getRandomColorList(count);
    ASSERT_EQ(colours.size(), size_t(count));
    for (size_t i = 1; i < colours.size(); ++i) EXPECT_NE(colours[i], colours[i - 1]);
  }
}

TEST_F(TurnTest, APiecePassesThroughAPortalHiddenOnTheWay) {
  BoardLayout b = quietLayout();
  auto game = play(2, 5, &b);  // portal from 22 into 58
  Candy* traveller = pieceAt(22);
  takeOff(58);
  requestCheck();
  bool hidden = false;
  int frames = 0;
  while (pieceAt(58) != traveller && frames < 120) {
    game->headless().step(1);
    ++frames;
    hidden = hidden || !traveller->isVisible();
  }
  EXPECT_EQ(pieceAt(58), traveller);
  EXPECT_TRUE(hidden) << "the piece is out of sight between the two portal cells";
  EXPECT_LE(frames, 16) << "two legs of 0.1 s";
  game->runUntilSettled();
  EXPECT_TRUE(traveller->isVisible());
  EXPECT_NE(pieceAt(22), nullptr) << "the entry refills from above";
}
