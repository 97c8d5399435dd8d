// GameScene: the frame around the visible cells: outer corners where the outline turns outward,
// inner corners where it turns inward around a hidden cell, and edge pieces along the sides.
//
// Sections: piece makers; the three passes.
#include "engine/media/Sprite.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/shell/Flag.h"

namespace {

// The corner images are borderLen wide with a frame line borderWidth thick along two sides.
constexpr float borderLen = 42;
// Only the ratio to borderLen matters: the two constants are used for nothing but the anchors kIn
// and kOut, so both must be changed along with the corner artwork.
constexpr float borderWidth = 4;
constexpr float kOverlap = 1.02f;  // edge pieces of the automatic frame overlap their neighbours
// As anchor fractions these are 4/42, about 0.095, and 38/42, about 0.905. They mark the inner
// edge of the frame line, so a corner image pinned there keeps its line just outside the cell.
constexpr float kIn = borderWidth / borderLen;
constexpr float kOut = (borderLen - borderWidth) / borderLen;

enum Corner { kTopLeft, kTopRight, kBottomLeft, kBottomRight };

ox::Vec2 cornerOf(const Cube* cell, Corner c) {
  // A cell's position is its centre, so each corner is half a cell away on both axes; up is
  // positive because row 0 is at the bottom. The result is in the cell layer's coordinates and
  // fits the border layer only while both layers share an origin.
  float h = Flag::Len / 2;
  float dx = (c == kTopLeft || c == kBottomLeft) ? -h : h;
  float dy = (c == kTopLeft || c == kTopRight) ? h : -h;
  return cell->getPosition() + ox::Vec2(dx, dy);
}

// One frame piece: a sheet frame at a corner of the cell, unsmoothed, tagged with its kind.
ox::Sprite* piece(ox::Node* layer, const Cube* cell, int kind, const char* frame, Corner corner,
                  ox::Vec2 anchor) {
  if (!cell) return nullptr;
  ox::Sprite* s = ox::Sprite::createWithSpriteFrameName(frame);
  if (!s) return nullptr;
  if (ox::Texture* t = s->getTexture()) t->setSmooth(false);
  s->setAnchorPoint(anchor);
  s->setPosition(cornerOf(cell, corner));
  s->setTag(kind);
  if (layer) layer->addChild(s);
  return s;
}

// Edge pieces are stretched to one cell along their length (a little more when overlapping).
void stretch(ox::Sprite* s, bool horizontal, bool overlap) {
  // piece() returns null for a missing cell or frame, and the edge makers pass its result straight
  // on.
  if (!s) return;
  ox::Size size = s->getContentSize();
  float len = horizontal ? size.width : size.height;
  if (len <= 0) return;
  // With a cell of 50 and an image 25 long, k is 2, or 2.04 when overlapping. Edge pieces are
  // anchored at the middle of their length, so the extra 2% is split between both ends and hides
  // the seams.
  float k = Flag::Len / len * (overlap ? kOverlap : 1.0f);
  if (horizontal)
    s->setScaleX(k);
  else
    s->setScaleY(k);
}

// Inside the grid and visible.
bool exists(int column, int row) {
  // getCube gives null outside the grid, so the passes can ask for neighbours at -1 or 9, and the
  // grid's rim counts as hidden.
  return Cube::isExist(GameScene::getCube(column, row));
}
bool inGrid(int column, int row) {
  return column >= 0 && column <= 8 && row >= 0 && row <= 8;
}

}  // namespace

// --- piece makers

ox::Sprite* GameScene::makeBorder_upHeng(ox::Node* layer, const Cube* cell, bool overlap) {
  // Centred on the cell's top right corner and standing on its top edge, the piece runs from the
  // middle of this cell to the middle of the next one on the right, not along this cell alone.
  ox::Sprite* s =
      piece(layer, cell, overlap ? 0 : 1, "border_heng_shang.png", kTopRight, {0.5f, 0});
  stretch(s, true, overlap);
  return s;
}

ox::Sprite* GameScene::makeBorder_downHeng(ox::Node* layer, const Cube* cell, bool overlap) {
  ox::Sprite* s =
      piece(layer, cell, overlap ? 2 : 3, "border_heng_xia.png", kBottomRight, {0.5f, 1});
  stretch(s, true, overlap);
  return s;
}

// The upright pieces are centred on an upper corner, so they cover the upper half of this cell's
// side and the lower half of the side of the cell above.
ox::Sprite* GameScene::makeBorder_leftShu(ox::Node* layer, const Cube* cell, bool overlap) {
  ox::Sprite* s = piece(layer, cell, overlap ? 4 : 5, "border_shu_zuo.png", kTopLeft, {1, 0.5f});
  stretch(s, false, overlap);
  return s;
}

ox::Sprite* GameScene::makeBorder_rightShu(ox::Node* layer, const Cube* cell, bool overlap) {
  ox::Sprite* s = piece(layer, cell, overlap ? 6 : 7, "border_shu_you.png", kTopRight, {0, 0.5f});
  stretch(s, false, overlap);
  return s;
}

ox::Sprite* GameScene::makeBorder_leftUp(ox::Node* layer, const Cube* cell) {
  return piece(layer, cell, 8, "border_left_up.png", kTopLeft, {kIn, kOut});
}

ox::Sprite* GameScene::makeBorder_leftDown(ox::Node* layer, const Cube* cell) {
  return piece(layer, cell, 9, "border_left_down.png", kBottomLeft, {kIn, kIn});
}

ox::Sprite* GameScene::makeBorder_rightUp(ox::Node* layer, const Cube* cell) {
  return piece(layer, cell, 10, "border_right_up.png", kTopRight, {kOut, kOut});
}

ox::Sprite* GameScene::makeBorder_rightDown(ox::Node* layer, const Cube* cell) {
  return piece(layer, cell, 11, "border_right_down.png", kBottomRight, {kOut, kIn});
}

// The _X makers take the hidden cell, not a visible one: the anchor is the image's own corner, so
// the piece lies inside that cell, against its two visible neighbours.
ox::Sprite* GameScene::makeBorder_leftUp_X(ox::Node* layer, const Cube* cell) {
  return piece(layer, cell, 12, "border_left_up_x.png", kTopLeft, {0, 1});
}

ox::Sprite* GameScene::makeBorder_leftDown_X(ox::Node* layer, const Cube* cell) {
  return piece(layer, cell, 13, "border_left_down_x.png", kBottomLeft, {0, 0});
}

ox::Sprite* GameScene::makeBorder_rightUp_X(ox::Node* layer, const Cube* cell) {
  return piece(layer, cell, 14, "border_right_up_x.png", kTopRight, {1, 1});
}

ox::Sprite* GameScene::makeBorder_rightDown_X(ox::Node* layer, const Cube* cell) {
  return piece(layer, cell, 15, "border_right_down_x.png", kBottomRight, {1, 0});
}

// The kind is also the tag that piece() gives the sprite, so these cases and the numbers in the
// makers must change together. For the edges, an even kind overlaps and the odd one after it does
// not.
ox::Sprite* GameScene::makeBorder(ox::Node* layer, int cellIndex, int kind) {
  const Cube* cell = getCube(cellIndex);
  switch (kind) {
    case 0:
      return makeBorder_upHeng(layer, cell, true);
    case 1:
      return makeBorder_upHeng(layer, cell, false);
    case 2:
      return makeBorder_downHeng(layer, cell, true);
    case 3:
      return makeBorder_downHeng(layer, cell, false);
    case 4:
      return makeBorder_leftShu(layer, cell, true);
    case 5:
      return makeBorder_leftShu(layer, cell, false);
    case 6:
      return makeBorder_rightShu(layer, cell, true);
    case 7:
      return makeBorder_rightShu(layer, cell, false);
    case 8:
      return makeBorder_leftUp(layer, cell);
    case 9:
      return makeBorder_leftDown(layer, cell);
    case 10:
      return makeBorder_rightUp(layer, cell);
    case 11:
      return makeBorder_rightDown(layer, cell);
    case 12:
      return makeBorder_leftUp_X(layer, cell);
    case 13:
      return makeBorder_leftDown_X(layer, cell);
    case 14:
      return makeBorder_rightUp_X(layer, cell);
    case 15:
      return makeBorder_rightDown_X(layer, cell);
    default:
      return nullptr;
  }
}

// --- the three passes (column by column, bottom to top)

void GameScene::makeAutoBorder_Out90() {
  // Needs the cells made and their visibility set, as the outline is read from them once and does
  // not follow later changes.
  for (int x = 0; x < 9; ++x) {
    for (int y = 0; y < 9; ++y) {
      if (!exists(x, y)) continue;
      // Inverse of the numbering in makeCubes, which counts rows from the top: column 2, row 5
      // gives 9 * 3 + 2 = 29, and 29 % 9 = 2, 8 - 29 / 9 = 5.
      int index = 9 * (8 - y) + x;
      // The diagonal must be hidden too. If it is visible, the two cells touch at a point and the
      // inner corner pass draws there instead.
      if (!exists(x, y + 1) && !exists(x - 1, y + 1) && !exists(x - 1, y))
        makeBorder(layerBorder, index, 8);
      if (!exists(x, y + 1) && !exists(x + 1, y + 1) && !exists(x + 1, y))
        makeBorder(layerBorder, index, 10);
      if (!exists(x, y - 1) && !exists(x - 1, y - 1) && !exists(x - 1, y))
        makeBorder(layerBorder, index, 9);
      if (!exists(x, y - 1) && !exists(x + 1, y - 1) && !exists(x + 1, y))
        makeBorder(layerBorder, index, 11);
    }
  }
}

void GameScene::makeAutoBorder_In90() {
  for (int x = 0; x < 9; ++x) {
    for (int y = 0; y < 9; ++y) {
      // Here the hidden cells are the ones walked. With (3, 3) and (2, 4) visible but (3, 4) and
      // (2, 3) hidden, (3, 4) gets kind 13 and (2, 3) gets kind 14, so both sides of the touching
      // point are framed.
      if (!getCube(x, y) || exists(x, y)) continue;
      int index = 9 * (8 - y) + x;
      if (exists(x, y + 1) && exists(x - 1, y) && inGrid(x - 1, y + 1))
        makeBorder(layerBorder, index, 12);
      if (exists(x, y + 1) && exists(x + 1, y) && inGrid(x + 1, y + 1))
        makeBorder(layerBorder, index, 14);
      if (exists(x, y - 1) && exists(x - 1, y) && inGrid(x - 1, y - 1))
        makeBorder(layerBorder, index, 13);
      if (exists(x, y - 1) && exists(x + 1, y) && inGrid(x + 1, y - 1))
        makeBorder(layerBorder, index, 15);
    }
  }
}

void GameScene::makeAutoBorder_Heng() {
  for (int x = 0; x < 9; ++x) {
    for (int y = 0; y < 9; ++y) {
      if (!exists(x, y)) continue;
      int index = 9 * (8 - y) + x;
      // An edge piece needs two visible cells side by side with both cells beyond them hidden. A
      // lone row of three gets two pieces along its top, from the middle of the first cell to the
      // middle of the third, and the outer corners close the ends. A lone cell gets corners only.
      if (exists(x + 1, y) && !exists(x, y + 1) && !exists(x + 1, y + 1))
        makeBorder(layerBorder, index, 0);
      if (exists(x + 1, y) && !exists(x, y - 1) && !exists(x + 1, y - 1))
        makeBorder(layerBorder, index, 2);
      // Only the right and upper neighbours are looked at as partners, so each pair of cells is
      // met once and no edge is drawn twice.
      if (exists(x, y + 1) && !exists(x - 1, y) && !exists(x - 1, y + 1))
        makeBorder(layerBorder, index, 4);
      if (exists(x, y + 1) && !exists(x + 1, y) && !exists(x + 1, y + 1))
        makeBorder(layerBorder, index, 6);
    }
  }
}
