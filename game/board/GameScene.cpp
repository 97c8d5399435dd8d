// GameScene statics, their level-start reset, the open dialog, the piece list and the grid
// queries.
//
// Sections: statics; level-start reset; open dialog; piece list; grid queries.
#include "game/board/GameScene.h"

#include <algorithm>

#include "game/blockers/BlockerMaker.h"
#include "game/blockers/Brick.h"
#include "game/blockers/Cream.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/level/BlockerLists.h"
#include "game/shell/Flag.h"
#include "game/turn/MoveBonus.h"

// ===== statics =====
int GameScene::GAME_CHARPTER = 1;
int GameScene::GAME_LEVEL = 1;
std::string GameScene::refusedWhy;
void (*GameScene::onLevelStart)(int, int) = nullptr;
int GameScene::STATE_OF_GAME = 0;
int GameScene::stepCount = 0;
int GameScene::fallflag = 0;
Candy* GameScene::candyStart = nullptr;
Candy* GameScene::candyEnd = nullptr;

// Tables are indexed [column][row] with row 0 at the bottom, while positions in list_Cube run in
// reading order from the top-left, so cell [1][7] has index 9 * (8 - 7) + 1 = 10.
Cube* GameScene::array_cube[9][9] = {};
Candy* GameScene::array_candy[9][9] = {};
ox::Node* GameScene::array_barrier[9][9] = {};
ox::Node* GameScene::array_bottom[9][9] = {};

std::vector<Cube*> GameScene::list_Cube;
std::vector<Candy*> GameScene::list_Candy;
std::vector<ox::Vec2> GameScene::list_row_col;
// Despite the names, each list holds the cells of one column: getCubeListByRow_Easy picks the list
// by column number.
std::vector<Cube*> GameScene::list_Cube_Row0, GameScene::list_Cube_Row1, GameScene::list_Cube_Row2,
    GameScene::list_Cube_Row3, GameScene::list_Cube_Row4, GameScene::list_Cube_Row5,
    GameScene::list_Cube_Row6, GameScene::list_Cube_Row7, GameScene::list_Cube_Row8;
Cube* GameScene::list_TopCube[9] = {};

// The seventeen blocker lists stand with their table in game/level/BlockerLists.cpp.

ox::Vec2 GameScene::P_Zero;

ox::Layer* GameScene::layerBottom = nullptr;
ox::Layer* GameScene::layerCandy = nullptr;
ox::Layer* GameScene::layerBarrier = nullptr;
ox::Layer* GameScene::layerStick = nullptr;
ox::Layer* GameScene::layerAnimation = nullptr;
ox::Layer* GameScene::layerAnimation_2 = nullptr;
ox::Layer* GameScene::layerPaused = nullptr;
std::vector<ox::Node*> GameScene::listOfRunningNodes;
ox::Node* GameScene::progTimer = nullptr;
ox::Node* GameScene::btn_paused = nullptr;
ox::Vec2 GameScene::p_paused;

DialogPaused* GameScene::dialogPaused = nullptr;
DialogTarget* GameScene::dialogTarget = nullptr;
DialogSuccess* GameScene::dialogSuccess = nullptr;
DialogFail* GameScene::dialogFail = nullptr;
DialogGuide* GameScene::dialogGuide = nullptr;
DialogRate* GameScene::dialogRate = nullptr;
DialogVideo* GameScene::dialogVideo = nullptr;
// ===== end of statics =====

void GameScene::releaseBoardLists() {
  // The cell and piece lists hold a reference on each member; the other lists of the level's
  // pieces and blockers hold references of their own.
  std::vector<Cube*> cells;
  // Swapping first leaves the shared list empty before the first release, so whatever a release
  // sets off cannot walk a list of half-released cells.
  cells.swap(list_Cube);
  for (Cube* c : cells) c->release();
  std::vector<Candy*> pieces;
  pieces.swap(list_Candy);
  for (Candy* c : pieces) c->release();
  Candy::list_CommonCrush.clear();
  MoveBonus::clearTargets();
  Brick2::list_brick2.clear();
  Cream5::list_Cream5.clear();
}

// The tables are nulled before the lists give up their references, because a release may destroy
// the object and a table entry would then dangle.
void GameScene::releaseLevelPointers() {
  candyStart = nullptr;
  candyEnd = nullptr;
  for (int c = 0; c < 9; ++c) {
    for (int r = 0; r < 9; ++r) {
      array_cube[c][r] = nullptr;
      array_candy[c][r] = nullptr;
      array_barrier[c][r] = nullptr;
      array_bottom[c][r] = nullptr;
    }
    list_TopCube[c] = nullptr;
  }
  releaseBoardLists();
  for (auto* l :
       {&list_Cube_Row0, &list_Cube_Row1, &list_Cube_Row2, &list_Cube_Row3, &list_Cube_Row4,
        &list_Cube_Row5, &list_Cube_Row6, &list_Cube_Row7, &list_Cube_Row8})
    l->clear();
  // Only the pointers are dropped here; no dialog is closed or removed. From then on
  // openDialogName answers "none".
  dialogPaused = nullptr;
  dialogTarget = nullptr;
  dialogSuccess = nullptr;
  dialogFail = nullptr;
  dialogGuide = nullptr;
  dialogRate = nullptr;
  dialogVideo = nullptr;
}

void GameScene::resetStaticsForLevel() {
  STATE_OF_GAME = 0;
  stepCount = 0;
  releaseLevelPointers();
  for (const BlockerList& l : kBlockerLists) l.cells->clear();
  list_row_col.clear();
  // Entry k holds the (column, row) of cell index k: 0 gives (0, 8), 10 gives (1, 7) and 80 gives
  // (8, 0).
  for (int k = 0; k < 81; ++k) list_row_col.push_back(ox::Vec2(float(k % 9), float(8 - k / 9)));
  P_Zero = ox::Vec2();
  Candy::count_sound = 0;
  BlockerMaker::resetForLevel();
}

// --- open dialog

const char* GameScene::openDialogName() {
  // When several pointers are set, the first test that succeeds names the dialog, so the order is
  // a priority. An open guide is not looked at and gives "none".
  if (dialogSuccess) return "success";
  if (dialogFail) return "fail";
  if (dialogVideo) return "video";
  if (dialogRate) return "rate";
  if (dialogPaused) return "paused";
  if (dialogTarget) return "target";
  return "none";
}

// --- piece list

void GameScene::addCandyToList(Candy* c) {
  // Each entry owns one reference. Duplicates are not checked for: a piece added twice is held
  // twice and needs two removals.
  if (!c) return;
  c->retain();
  list_Candy.push_back(c);
}

// Takes out the first matching entry and does nothing for a piece that is not listed, so no
// reference is given up that the list never held. The slot in array_candy is left as it is.
void GameScene::removeCandyFromList(Candy* c) {
  auto it = std::find(list_Candy.begin(), list_Candy.end(), c);
  if (it == list_Candy.end()) return;
  list_Candy.erase(it);
  // Comes last because it may destroy the piece.
  c->release();
}

// --- grid queries

Cube* GameScene::getCube(int index) {
  // An unset portal target, doorTo = -1, ends here as null.
  if (index < 0 || index >= int(list_Cube.size())) return nullptr;
  return list_Cube[index];
}

ox::Vec2 GameScene::getRowColByPosition(ox::Vec2 point) {
  // Edges included, with a little slack for points computed as the corner plus nine cells.
  const float side = 9 * Flag::Len, slack = 1e-3f;
  ox::Vec2 d = point - P_Zero;
  // The length test comes before the divisions below. A point on the far edge passes and gives 9,
  // one beyond the grid, so callers must still check the range; (-10, -10) fails the same check.
  if (Flag::Len <= 0 || d.x < -slack || d.y < -slack || d.x > side + slack || d.y > side + slack)
    return {-10, -10};
  // The cast cuts toward zero, so a point slightly below the corner, let in by the slack, still
  // lands in column or row 0.
  return {float(int(d.x / Flag::Len)), float(int(d.y / Flag::Len))};
}

Cube* GameScene::getCube(ox::Vec2 point) {
  ox::Vec2 rc = getRowColByPosition(point);
  return getCube(int(rc.x), int(rc.y));
}

Candy* GameScene::getCandy(ox::Vec2 point) {
  ox::Vec2 rc = getRowColByPosition(point);
  int c = int(rc.x), r = int(rc.y);
  if (c < 0 || c > 8 || r < 0 || r > 8) return nullptr;
  return array_candy[c][r];
}

ox::Node* GameScene::getBarrier(ox::Vec2 point) {
  ox::Vec2 rc = getRowColByPosition(point);
  int c = int(rc.x), r = int(rc.y);
  if (c < 0 || c > 8 || r < 0 || r > 8) return nullptr;
  return array_barrier[c][r];
}

// Centre of the cell with that index: 10 gives column 1, row 7, hence 1.5 and 7.5 cell lengths
// from P_Zero. The index is not range-checked.
ox::Vec2 GameScene::getCubePosition(int index) {
  int column = index % 9, row = 8 - index / 9;
  return P_Zero + ox::Vec2((column + 0.5f) * Flag::Len, (row + 0.5f) * Flag::Len);
}

std::vector<Cube*> GameScene::getCubeListByRow(int column, bool topFirst) {
  std::vector<Cube*> out;
  for (Cube* c : getCubeListByRow_all(column, topFirst))
    if (Cube::isExist(c)) out.push_back(c);
  return out;
}

// Walks one column through the table, from row 8 down when topFirst is set. Empty slots are
// skipped, so the result can be shorter than nine; hidden cells stay in.
std::vector<Cube*> GameScene::getCubeListByRow_all(int column, bool topFirst) {
  std::vector<Cube*> out;
  for (int i = 0; i < 9; ++i) {
    Cube* c = getCube(column, topFirst ? 8 - i : i);
    if (c) out.push_back(c);
  }
  return out;
}

std::vector<Cube*> GameScene::getCubeListByRow_Easy(int column, bool topFirst) {
  static std::vector<Cube*> none;
  std::vector<Cube*>* lists[9] = {&list_Cube_Row0, &list_Cube_Row1, &list_Cube_Row2,
                                  &list_Cube_Row3, &list_Cube_Row4, &list_Cube_Row5,
                                  &list_Cube_Row6, &list_Cube_Row7, &list_Cube_Row8};
  // A copy is taken so that the reversal leaves the shared list alone. The stored order counts as
  // top first, and hidden cells are not filtered out.
  std::vector<Cube*> out = column >= 0 && column <= 8 ? *lists[column] : none;
  if (!topFirst) std::reverse(out.begin(), out.end());
  return out;
}

std::vector<Cube*> GameScene::getVisibleCubeList() {
  std::vector<Cube*> out;
  for (Cube* c : list_Cube)
    if (Cube::isExist(c)) out.push_back(c);
  return out;
}

// Works on k % 9, which is the column: {10, 30} gives max(1, 3) = 3. Indices outside 0 to 80 are
// ignored.
int GameScene::getMaxRow(const std::vector<int>& indices) {
  int m = 0;
  for (int k : indices)
    if (k >= 0 && k < 81) m = std::max(m, k % 9);
  return m;
}

int GameScene::getMinRow(const std::vector<int>& indices) {
  // Starting at 8, where the maximum starts at 0, makes a list without valid indices return a
  // minimum above its maximum.
  int m = 8;
  for (int k : indices)
    if (k >= 0 && k < 81) m = std::min(m, k % 9);
  return m;
}

// Works on 8 - k / 9, which is the table row counted from the bottom: {10, 30} gives max(7, 5) =
// 7.
int GameScene::getMaxCol(const std::vector<int>& indices) {
  int m = 0;
  for (int k : indices)
    if (k >= 0 && k < 81) m = std::max(m, 8 - k / 9);
  return m;
}

int GameScene::getMinCol(const std::vector<int>& indices) {
  int m = 8;
  for (int k : indices)
    if (k >= 0 && k < 81) m = std::min(m, 8 - k / 9);
  return m;
}

// Stops at the first cell whose piece has a partner to swap with. hasMatch itself turns down
// hidden and covered cells.
bool GameScene::hasPossibleMove() {
  for (Cube* c : list_Cube)
    if (c->hasMatch() && Cube::getCandy(c)) return true;
  return false;
}
