// The frame around the visible cells: how many pieces of each kind each outline gets, and where
// the corner pieces stand.
#include <map>

#include "tests/game/board/BoardTestSupport.h"

namespace {

using BorderTest = BoardTest;

// Frame pieces by kind (tag) in the border layer.
std::map<int, int> kinds(ox::Node* layer) {
  std::map<int, int> out;
  for (ox::Node* c : layer->getChildren()) ++out[c->getTag()];
  return out;
}

// The frame pieces of one kind standing at a cell's corner.
int piecesAt(ox::Node* layer, int kind, int index, float sx, float sy) {
  Cube* cell = GameScene::getCube(index);
  ox::Vec2 corner = cell->getPosition() + ox::Vec2(sx * Flag::Len / 2, sy * Flag::Len / 2);
  int n = 0;
  for (ox::Node* c : layer->getChildren())
    n += c->getTag() == kind && c->getPosition().distance(corner) < 1e-3f;
  return n;
}

}  // namespace

TEST_F(BorderTest, FrameCountsOfEachOutline) {
  struct Case {
    int level;
    const char* what;
    std::map<int, int> counts;
  } cases[] = {
      {1, "full board", {{0, 8}, {2, 8}, {4, 8}, {6, 8}, {8, 1}, {9, 1}, {10, 1}, {11, 1}}},
      {2,
       "hole in the middle",
       {{0, 8},
        {2, 8},
        {4, 8},
        {6, 8},
        {8, 1},
        {9, 1},
        {10, 1},
        {11, 1},
        {12, 1},
        {13, 1},
        {14, 1},
        {15, 1}}},
      {3,
       "hidden top-left cell",
       {{0, 7}, {2, 8}, {4, 7}, {6, 8}, {8, 2}, {9, 1}, {10, 1}, {11, 1}, {15, 1}}},
      {4, "two cells touching at a corner", {{8, 2}, {9, 1}, {10, 1}, {11, 2}, {12, 1}, {15, 1}}},
  };
  for (const Case& c : cases) {
    build(kFixtureChapter, c.level);
    EXPECT_EQ(kinds(game->getBorderLayer()), c.counts) << c.what;
  }
}

TEST_F(BorderTest, CornersStandAtTheRightCellCorners) {
  build(kFixtureChapter, 3);  // cell 0 hidden
  ox::Node* layer = game->getBorderLayer();
  EXPECT_EQ(piecesAt(layer, 15, 0, 1, -1), 1);  // inner corner at the hidden cell's bottom-right
  EXPECT_EQ(piecesAt(layer, 8, 1, -1, 1), 1);   // outer top-left corners of its two neighbours
  EXPECT_EQ(piecesAt(layer, 8, 9, -1, 1), 1);
  EXPECT_EQ(piecesAt(layer, 10, 8, 1, 1), 1);
  EXPECT_EQ(piecesAt(layer, 9, 72, -1, -1), 1);
  EXPECT_EQ(piecesAt(layer, 11, 80, 1, -1), 1);
  // Edge pieces stand on the joints between neighbouring edge cells, one cell long and a bit.
  EXPECT_EQ(piecesAt(layer, 2, 72, 1, -1), 1);
  for (ox::Node* c : layer->getChildren())
    if (c->getTag() == 2) {
      EXPECT_NEAR(c->getBoundingBox().size.width, Flag::Len * 1.02f, 1e-2);
    }
  // Outer corners put the inside of their 4-unit line on the cell corner.
  ox::Node* corner = nullptr;
  for (ox::Node* c : layer->getChildren())
    if (c->getTag() == 11) corner = c;
  ASSERT_NE(corner, nullptr);
  EXPECT_NEAR(corner->getAnchorPoint().x, 38.0f / 42, 1e-5);
  EXPECT_NEAR(corner->getAnchorPoint().y, 4.0f / 42, 1e-5);

  // Two cells touching at a corner: none of their outer corners at the shared point; the two
  // hidden cells beside it get the inner ones.
  build(kFixtureChapter, 4);
  layer = game->getBorderLayer();
  EXPECT_EQ(piecesAt(layer, 11, 72, 1, 1) + piecesAt(layer, 10, 72, 1, 1), 0);
  EXPECT_EQ(piecesAt(layer, 9, 64, -1, -1), 0);
  EXPECT_EQ(piecesAt(layer, 12, 73, -1, 1), 1);  // (1, 0)
  EXPECT_EQ(piecesAt(layer, 15, 63, 1, -1), 1);  // (0, 1)
}

TEST_F(BorderTest, SinglePiecesByKind) {
  build(kFixtureChapter, 1);
  ox::Node* layer = game->getBorderLayer();
  size_t before = layer->getChildrenCount();
  for (int kind = 0; kind < 16; ++kind) {
    ox::Sprite* s = GameScene::makeBorder(layer, 40, kind);
    ASSERT_NE(s, nullptr) << kind;
    EXPECT_EQ(s->getTag(), kind);
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_FALSE(s->getTexture()->isSmooth());
  }
  EXPECT_EQ(GameScene::makeBorder(layer, 40, 16), nullptr);
  EXPECT_EQ(GameScene::makeBorder(layer, 40, -1), nullptr);
  EXPECT_EQ(layer->getChildrenCount(), before + 16);
  // The overlapping and the plain edge pieces differ by 2 % in length.
  float w0 = GameScene::makeBorder(layer, 40, 0)->getBoundingBox().size.width;
  float w1 = GameScene::makeBorder(layer, 40, 1)->getBoundingBox().size.width;
  EXPECT_NEAR(w1, Flag::Len, 1e-2);
  EXPECT_NEAR(w0, Flag::Len * 1.02f, 1e-2);
}
