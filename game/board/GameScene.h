// GameScene: the level scene. Its statics hold the current level, the game state, the board
// tables, the blocker cell lists, the layers and the dialogs; an instance builds the level's board
// (cells, frame, pieces, blockers, walls, portals, fruit exits) and runs its turns.
//
// Sections: statics; creation and life cycle; level start; grid queries; fill and blockers; board
// frame; turn engine; instance fields.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Scene.h"
#include "game/shell/Flag.h"

namespace ox {
class Node;
class Layer;
class Sprite;
class Touch;
class Event;

}  // namespace ox

class Cube;
class Candy;
class DialogPaused;
class DialogTarget;
class DialogSuccess;
class DialogFail;
class DialogGuide;
class DialogRate;
class DialogVideo;

class GameScene : public ox::Layer {
 public:
  // ===== statics: current level, state, board tables, level lists, layers, dialogs =====

  // Current level (1-based chapter and level); not reset at level start.
  static int GAME_CHARPTER;
  static int GAME_LEVEL;
  // Why the last level opened went back to the menu instead of being played (the checker's first
  // line, or what the build found); set by the game scene when it refuses its level, cleared when
  // the next one starts to build. The programs report it.
  static std::string refusedWhy;
  // Told when a level's board starts to build, before anything is drawn at random (the desktop's
  // replay recorder); null for none. The board's draws are seeded from the clock's second then.
  static void (*onLevelStart)(int chapter, int level);

  // Turn state: 0 waiting, 1 playing, 2 failed, 3 won, 4 paused.
  static int STATE_OF_GAME;
  static int stepCount;  // frames without player action (hint at 500)
  static int fallflag;   // frames in the current fall check (diagnostic)
  static Candy* candyStart;
  static Candy* candyEnd;

  // Board tables, [column][row], column 0 at the left, row 0 at the bottom.
  static Cube* array_cube[9][9];
  static Candy* array_candy[9][9];
  static ox::Node* array_barrier[9][9];  // blocker on top of or instead of the piece
  static ox::Node* array_bottom[9][9];   // brick under the piece

  static std::vector<Cube*> list_Cube;        // all 81 cells in cell-index order
  static std::vector<Candy*> list_Candy;      // every piece on the board
  static std::vector<ox::Vec2> list_row_col;  // (column, row) of each cell index
  static std::vector<Cube*> list_Cube_Row0, list_Cube_Row1, list_Cube_Row2, list_Cube_Row3,
      list_Cube_Row4, list_Cube_Row5, list_Cube_Row6, list_Cube_Row7, list_Cube_Row8;
  static Cube* list_TopCube[9];

  // Blocker cell lists, line 1 of the level file: the cell indexes where each blocker starts.
  // What each holds, in file order, is the table kBlockerLists (game/level/BlockerLists.h), which
  // is what walks them.
  static std::vector<int> list_brick1, list_brick2, list_lock1, list_lock2, list_ice1, list_ice2;
  static std::vector<int> list_cream1, list_cream2, list_cream3, list_cream4, list_cream5;
  static std::vector<int> list_virus, list_virus_shooter, list_cat1, list_cat2, list_wx1, list_wx2;

  static ox::Vec2 P_Zero;  // lower-left corner of cell (0, 0)

  // Layers in drawing order.
  static ox::Layer* layerBottom;
  static ox::Layer* layerCandy;
  static ox::Layer* layerBarrier;
  static ox::Layer* layerStick;
  static ox::Layer* layerAnimation;
  static ox::Layer* layerAnimation_2;
  static ox::Layer* layerPaused;
  static std::vector<ox::Node*> listOfRunningNodes;  // nodes the pause dialog suspended
  static ox::Node* progTimer;                        // the star bar
  static ox::Node* btn_paused;
  static ox::Vec2 p_paused;

  // Dialogs, null until made.
  static DialogPaused* dialogPaused;
  static DialogTarget* dialogTarget;
  static DialogSuccess* dialogSuccess;
  static DialogFail* dialogFail;
  static DialogGuide* dialogGuide;
  static DialogRate* dialogRate;
  static DialogVideo* dialogVideo;

  // Resets what a level start resets among the statics above (board tables and lists emptied,
  // dialogs and swap pair null, state 0, list_row_col rebuilt). The scene's constructor calls it
  // after Flag::resetForLevel().
  static void resetStaticsForLevel();
  // Gives back the references the level's lists hold on its cells, pieces and blockers.
  static void releaseBoardLists();
  // Empties every static that points into the level's scene: the board tables, the swap pair,
  // the cell, piece and column lists and the dialogs. The level start and the scene's destructor
  // call it.
  static void releaseLevelPointers();

  // ===== end of statics =====

  // Piece-list membership: the list holds a reference on each piece it holds.
  static void addCandyToList(Candy* c);
  static void removeCandyFromList(Candy* c);

  // --- creation and life cycle
  // A scene holding a new game scene of the current level.
  static ox::Scene* createScene();
  static GameScene* create();
  // ===== gateway into a level (game/scenes/Gateway.cpp) =====
  // Enters the current level (GAME_CHARPTER / GAME_LEVEL): the gift dialog, added to `parent`,
  // when the host offers a gift outside chapter 1 levels 1-5, else the pre-level scene, which
  // opens a new game scene after 2.25 s.
  static void gotoGameScene(ox::Node* parent);
  // ===== end of gateway =====
  // The level-start reset of the shared state.
  GameScene();
  ~GameScene() override;
  // Input listeners and the ten layers.
  bool init() override;
  // The level start: reads the level file and builds the board (a level that cannot be built is
  // logged and the game goes back to the menu).
  void onEnter() override;
  // Leaving the level: a screen size that changed while it was played is taken now, for the
  // scenes after it.
  void onExit() override;

  // --- level start
  // Builds the board of the current level; false (after a log line) when it cannot be played.
  bool buildLevel();
  // The most fills the possible-move rebuild tries before the level is called unplayable.
  static constexpr int kMaxRebuilds = 200;
  // Fills made by the last level start (1 when the first fill already had a move).
  int getFillCount() const { return fillCount; }
  // Where the board centre lies as a share of the visible height.
  float getBoardHeightRatio() const { return boardHeightRatio; }
  ox::Layer* getBackgroundLayer() const { return layerBackground; }
  ox::Layer* getCubeLayer() const { return layerCube; }
  ox::Layer* getBorderLayer() const { return layerBorder; }

  // --- grid queries
  static Cube* getCube(int column, int row) {
    return column < 0 || column > 8 || row < 0 || row > 8 ? nullptr : array_cube[column][row];
  }
  static Cube* getCube(int index);
  static Cube* getCube(ox::Vec2 point);
  static Candy* getCandy(ox::Vec2 point);
  static ox::Node* getBarrier(ox::Vec2 point);
  // (column, row) of a point, truncated; (-10, -10) outside the grid's square.
  static ox::Vec2 getRowColByPosition(ox::Vec2 point);
  // Centre of a cell index on the board as it is laid out now.
  static ox::Vec2 getCubePosition(int index);
  static std::vector<Cube*> getCubeListByRow(int column, bool topFirst);
  static std::vector<Cube*> getCubeListByRow_all(int column, bool topFirst);
  static std::vector<Cube*> getCubeListByRow_Easy(int column, bool topFirst);
  static std::vector<Cube*> getVisibleCubeList();
  static int getMaxRow(const std::vector<int>& indices);
  static int getMinRow(const std::vector<int>& indices);
  static int getMaxCol(const std::vector<int>& indices);
  static int getMinCol(const std::vector<int>& indices);
  // Some cell offers a swap that makes a line or a special combination.
  static bool hasPossibleMove();

  // --- fill and blockers
  void fillMap();
  int getRandomColor(const Cube* cell);
  void setBarrier_all();
  void setBarrier_single(int index, int kind);
  // Removes every piece the possible-move rebuild does not keep.
  void clearForRefill();
  static void setDoorFlag();
  static void setTopStraightFlag();
  static void scaleArrow(ox::Node* arrow);
  void fitAboveBoosters(ox::Node* arrow);
  static constexpr const char* kExitArrowName = "fruit_exit_arrow";
  // Design units kept free at each side of the board for its frame (4 units thick) and a little
  // room beyond it.
  static constexpr float kBoardSideMargin = 9.0f;

  // --- board frame
  void makeAutoBorder_Out90();
  void makeAutoBorder_In90();
  void makeAutoBorder_Heng();
  static ox::Sprite* makeBorder(ox::Node* layer, int cellIndex, int kind);
  static ox::Sprite* makeBorder_upHeng(ox::Node* layer, const Cube* cell, bool overlap);
  static ox::Sprite* makeBorder_downHeng(ox::Node* layer, const Cube* cell, bool overlap);
  static ox::Sprite* makeBorder_leftShu(ox::Node* layer, const Cube* cell, bool overlap);
  static ox::Sprite* makeBorder_rightShu(ox::Node* layer, const Cube* cell, bool overlap);
  static ox::Sprite* makeBorder_leftUp(ox::Node* layer, const Cube* cell);
  static ox::Sprite* makeBorder_leftDown(ox::Node* layer, const Cube* cell);
  static ox::Sprite* makeBorder_rightUp(ox::Node* layer, const Cube* cell);
  static ox::Sprite* makeBorder_rightDown(ox::Node* layer, const Cube* cell);
  static ox::Sprite* makeBorder_leftUp_X(ox::Node* layer, const Cube* cell);
  static ox::Sprite* makeBorder_leftDown_X(ox::Node* layer, const Cube* cell);
  static ox::Sprite* makeBorder_rightUp_X(ox::Node* layer, const Cube* cell);
  static ox::Sprite* makeBorder_rightDown_X(ox::Node* layer, const Cube* cell);

  // --- turn engine (the per-frame state machine and the touch handlers)
  void update(float dt) override;
  void update_sec(float dt);
  bool onTouchBegan(ox::Touch* touch, ox::Event* event);
  void onTouchMoved(ox::Touch* touch, ox::Event* event);
  void onTouchEnded(ox::Touch* touch, ox::Event* event);
  void onKeyReleased(ox::KeyCode key, ox::Event* event);

  // ===== Turn engine (game/turn) =====
  // Resets the turn engine's own per-level state (hint, swap request, crush queue, effects).
  static void resetTurnForLevel();
  // The fall pass over the whole board, then the drop-in from the top.
  static void makeAllFall();
  // Score of the running turn.
  static int getOneTurnScore();
  // Drag direction (0 right, 1 up, 2 left, 3 down) and the neighbour it leads to.
  static int getDirection(ox::Vec2 delta);
  static Cube* getEndCube(const Cube* cell, int direction);
  static bool hasStick(const Cube* a, const Cube* b);
  // The slow exchange of two pieces by the reshuffle.
  static void swapTwoCandy(Candy* a, Candy* b);
  void makePraise();
  void NoMoreMatch();
  // Reshuffle; false when fewer than two pieces could be exchanged.
  bool flyCandy();
  // Some arrangement of the pieces on the board could hold a possible move.
  static bool reshuffleCanGiveMove();
  // Viruses spread and creatures jump once per settled turn; true when the board changed.
  bool handleVirusMoveable();
  // ===== Boosters (game/turn/Magic.cpp) =====
  // A booster button (image "magic01_hammer.png", "magic02_bomb.png" or "magic03_same.png") on
  // the panel: a tap chooses the booster or cancels it; with none left it opens the shop, or the
  // host's offer when the coins fall short. Null for another image or a missing one.
  ox::Sprite* addMagicButton(ox::Node* parent, ox::Vec2 position, const std::string& image);
  // The plus sign of booster 1-3 (shown while none is left): opens the shop or the offer.
  ox::Sprite* addPlusButton(ox::Node* parent, ox::Vec2 position, int booster, float scale);
  // The looping "chosen" animation of booster type 1-3, named "magic_action", on parent.
  void runMagicAction(int type, ox::Node* parent, ox::Vec2 position, float scale);
  // Applies the chosen booster at a touch while swaps are off: nothing off the board (the booster
  // stays chosen) or, for the same-colour booster, on a cell without a colour to match; else one
  // is spent, its animation plays and after its delay the cells are hit and a crush check is
  // requested. The booster never costs a move.
  void runMagicAction_Do(int type, ox::Node* layer, ox::Vec2 position);
  // ===== end of boosters =====
  // The board is at rest and waits for the player: swaps are allowed, no swap, crush or fall
  // check is under way, and nothing on the board will change by itself (no piece moves, bounces
  // or grows, no effect or blast runs, no creature jumps, no booster is chosen or working). The
  // score and the possible moves are final until the next touch. What the headless players
  // (simulator, bot, tests) wait for after each swap.
  bool atRest() const;
  // The last answer of the game-state check (1 go on, 2 lost, 3 won; 0 before the first), and
  // what the turns of this level did so far.
  int lastGameState = 0;
  int turnsSettled = 0;
  int praiseShown = 0;
  int reshuffles = 0;
  // Reshuffles since the last settled turn that found a move.
  int fruitlessReshuffles = 0;
  // Frames the still board has waited for goal flights (waitForGoalFlights).
  int flightWaitFrames = 0;

 private:
  bool updatePlaying();
  // The still board keeps the fall check running while goal flights of a last move are in the
  // air.
  bool waitForGoalFlights();
  // No possible move, and none that a reshuffle may still give: the turn's end loses the level.
  bool noMoveForGood() const;
  bool endTurn();
  void openFailFlow();
  void openWinFlow();
  void openPauseFlow();
  void refreshBoosterPanel();

 public:
  // ===== end of turn engine =====

  // ===== Goals and dialogs (game/goals, game/dialogs) =====
  // The pause button on parent at position; lifting the finger from it asks for the pause dialog.
  static ox::Sprite* makePauseButton(ox::Node* parent, ox::Vec2 position);
  // Freezes every running action but the pause dialog's panel / resumes what it froze.
  static void _pause();
  static void _resume();
  // The level's open dialog, the first of success, fail, video, rate, paused, target that is up;
  // "none" when none is (the simulator's lines and the desktop program's report).
  static const char* openDialogName();
  // ===== end of goals and dialogs =====

  // --- instance fields
  // The turn state machine's pending end (Flag::kEndNone, kEndWinPending, kEndLossPending); ticks
  // of the end delay.
  int pendingEnd = Flag::kEndNone;
  int endDelayCount = 0;
  bool blockersDue = true;
  bool praisedAmaze = false, praisedExciting = false, praisedIncredible = false;
  bool promptShown = false;
  bool videoOffered = false;
  bool lossReported = false;  // the fail flow reported this loss; cleared by every playing frame
  // Touch and swap: where the touch began and is now; 0 nothing picked, 1 picked, 2 dragged.
  ox::Vec2 touchBeganPos, touchMovedPos;
  int touchState = 0;
  int magicType = 0;
  bool isMagicRunning = false;
  // A booster's hits are still to come (they follow its animation after a delay of their own).
  bool boosterHitsDue = false;
  // The booster panel and the counts on its three badges.
  ox::Node* magicPanel = nullptr;
  ox::Node* magicCountLabels[3] = {nullptr, nullptr, nullptr};
  // The goal panel, and where the counters of the head-up display stand.
  ox::Sprite* goalPanel = nullptr;
  ox::Vec2 p_levelLabel, p_moveLabel, p_scoreLabel;

 private:
  // Steps of the level start, in order.
  void makeHud();
  void placeScore(float left);
  void makeBoosterPanel();
  void fitBoard(int rows);
  void fitBoardWidth(int columns);
  bool centreBoard();
  void makeCubes();
  bool makeFirstFill();
  void makeTimerBombs();
  void makeGiftSpecials();
  void makeScoreGoal();
  void makeWalls();
  void makeColumnLists();
  void makeTopCubes();
  void makePortals();
  void makeFruitExits();
  void makeDistop();
  void startPlay();
  // Stand-ins for the objects of the head-up display, the goal panel and the dialogs.
  void makePauseButton(ox::Vec2 position);
  void makeLabels(float titleHeight);
  void makeGoalPanelContents();
  void makeLevelTimer();
  void makeGoalDialog();
  void makeSwapController();
  // Leaves a level that cannot be played for the menu: the notice shows `why`; the log and
  // refusedWhy get `detail` (the checker's line) or else `why`.
  void backToMenu(const std::string& why, const std::string& detail = "");

  ox::Layer* layerBackground = nullptr;
  ox::Layer* layerCube = nullptr;
  ox::Layer* layerBorder = nullptr;
  float titleHeight = 0;
  int panelBottom = 0;
  float panelTop = 0;   // upper edge of the booster panel
  float hudBottom = 0;  // lowest point of the star bar, its stars and the score
  float boardHeightRatio = 0.5f;
  int fillCount = 0;
  std::vector<int> visibleCells;
  bool built = false;
};
