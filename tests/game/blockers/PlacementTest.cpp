// Blockers placed from the level file: every kind on its cell, in its slot, with its cell marks.
#include <string>

#include "tests/game/blockers/BlockerTestSupport.h"

TEST_F(BlockerTest, EveryKindIsPlacedFromTheLevelFile) {
  open(1);
  struct Placed {
    int index;
    const char* name;
    int hasWhat;
    bool covers;  // barrier flag: the cell reports no piece
    bool piece;   // a piece stays in the cell's piece slot
    bool bottom;  // in the bottom slot (bricks)
  };
  const Placed table[] = {
      {72, "b_brick1", Cube::kCandy, false, true, true},
      {75, "b_brick2", Cube::kCandy, false, true, true},
      {63, "b_lock", Cube::kLock, false, true, false},
      {64, "b_lockX", Cube::kLock, false, true, false},
      {65, "b_ice_shang", Cube::kIce, true, true, false},
      {66, "b_ice_xia", Cube::kIce, true, true, false},
      {54, "b_cream1", Cube::kCream, true, false, false},
      {58, "b_cream5", Cube::kCream, true, false, false},
      {20, "b_virus", Cube::kVirus, true, false, false},
      {24, "b_virus_shooter", Cube::kVirusShooter, true, false, false},
      {30, "b_moveable2", Cube::kMoveable, true, true, false},
      {32, "b_moveable1", Cube::kMoveable, true, true, false},
  };
  for (const Placed& p : table) {
    SCOPED_TRACE(p.name);
    Cube* c = GameScene::getCube(p.index);
    ox::Node* b = p.bottom ? bottom(c->column, c->row) : barrier(c->column, c->row);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getName(), p.name);
    EXPECT_EQ(b->getParent(), p.bottom ? GameScene::layerBottom : GameScene::layerBarrier);
    EXPECT_NEAR(b->getContentSize().width * b->getScale(), Flag::Len, 0.01f);
    EXPECT_EQ(c->hasWhat, p.hasWhat);
    EXPECT_EQ(c->beCoveredByStatic, p.covers);
    EXPECT_EQ(piece(c->column, c->row) != nullptr, p.piece);
    EXPECT_FALSE(c->isEmpty);
  }
  // A brick under a lock, and the brick goal counting every brick tile.
  EXPECT_EQ(bottom(0, 1)->getName(), "b_brick1");
  EXPECT_EQ(barrierName(0, 1), "b_lock");
  EXPECT_EQ(Flag::num_target_brick, 6);
  // Coil pieces are pieces on the piece layer.
  for (int k : {10, 12}) {
    Cube* c = GameScene::getCube(k);
    Candy* coil = piece(c->column, c->row);
    ASSERT_NE(coil, nullptr);
    EXPECT_TRUE(coil->isWenxiang);
    EXPECT_EQ(coil->getName(), k == 10 ? "b_wenxiang" : "b_wenxiangX");
    EXPECT_TRUE(c->beCoveredByStatic_Not);
    EXPECT_EQ(c->hasWhat, Cube::kCandy);
    EXPECT_TRUE(onBoard(coil));
  }
}
