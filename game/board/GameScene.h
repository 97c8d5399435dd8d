// GameScene: the level scene. For now only its statics: current level, game
// state, board tables, blocker cell lists of the level file, layers and dialog
// pointers.
#pragma once

#include <vector>

#include "engine/base/Types.h"

namespace ox {
class Node;
class Layer;
} // namespace ox

class Cube;
class Candy;
class DialogPaused;
class DialogTarget;
class DialogSuccess;
class DialogFail;
class DialogGuide;
class DialogRate;
class DialogVideo;

class GameScene {
public:
  // ===== statics: current level, state, board tables, level lists, layers,
  // dialogs =====

  // Current level (1-based chapter and level); not reset at level start.
  static int GAME_CHARPTER;
  static int GAME_LEVEL;

  // Turn state: 0 waiting, 1 playing, 2 failed, 3 won, 4 paused.
  static int STATE_OF_GAME;
  static int stepCount; // frames without player action (hint at 500)
  static int fallflag;  // frames in the current fall check (diagnostic)
  static Candy *candyStart;
  static Candy *candyEnd;

  // Board tables, [column][row], column 0 at the left, row 0 at the bottom.
  static Cube *array_cube[9][9];
  static Candy *array_candy[9][9];
  static ox::Node
      *array_barrier[9][9]; // blocker on top of or instead of the piece
  static ox::Node *array_bottom[9][9]; // brick under the piece

  static std::vector<Cube *> list_Cube;      // all 81 cells in cell-index order
  static std::vector<Candy *> list_Candy;    // every piece on the board
  static std::vector<ox::Vec2> list_row_col; // (column, row) of each cell index
  static std::vector<Cube *> list_Cube_Row0, list_Cube_Row1, list_Cube_Row2,
      list_Cube_Row3, list_Cube_Row4, list_Cube_Row5, list_Cube_Row6,
      list_Cube_Row7, list_Cube_Row8;
  static Cube *list_TopCube[9];

  // Blocker cell lists, line 1 of the level file.
  static std::vector<int> list_brick1, list_brick2;
  static std::vector<int> list_lock1, list_lock2;
  static std::vector<int> list_ice1, list_ice2;
  static std::vector<int> list_cream1, list_cream2, list_cream3, list_cream4,
      list_cream5;
  static std::vector<int> list_virus, list_virus_shooter;
  static std::vector<int> list_cat1, list_cat2;
  static std::vector<int> list_wx1, list_wx2;

  static ox::Vec2 P_Zero; // lower-left corner of cell (0, 0)

  // Layers in drawing order.
  static ox::Layer *layerBottom;
  static ox::Layer *layerCandy;
  static ox::Layer *layerBarrier;
  static ox::Layer *layerStick;
  static ox::Layer *layerAnimation;
  static ox::Layer *layerAnimation_2;
  static ox::Layer *layerPaused;
  static std::vector<ox::Node *>
      listOfRunningNodes;     // nodes the pause dialog suspended
  static ox::Node *progTimer; // the star bar
  static ox::Node *btn_paused;
  static ox::Vec2 p_paused;

  // Dialogs, null until made.
  static DialogPaused *dialogPaused;
  static DialogTarget *dialogTarget;
  static DialogSuccess *dialogSuccess;
  static DialogFail *dialogFail;
  static DialogGuide *dialogGuide;
  static DialogRate *dialogRate;
  static DialogVideo *dialogVideo;

  // Resets what a level start resets among the statics above (board tables and
  // lists emptied, dialogs and swap pair null, state 0, list_row_col rebuilt).
  // The scene's constructor calls it after Flag::resetForLevel().
  static void resetStaticsForLevel();

  // ===== end of statics =====
};
