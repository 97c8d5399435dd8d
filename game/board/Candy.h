// Candy: one playing piece on a board cell: its kind, colour and the state flags the turn engine
// reads and writes, how pieces and new specials are made, and the small animations a piece plays.
//
// Sections: statics; kinds and colours; creation; fields; queries; animations; turn engine.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/media/Sprite.h"
#include "game/board/CountedValue.h"

class Cube;

class Candy : public ox::Sprite {
 public:
  // ===== statics =====
  // Ticks of the scene's 0.001 s timer since the common crush sound last played.
  static int count_sound;
  // ===== end of statics =====

  // --- kinds (`spType`) and colours (`color`)
  enum Kind {
    kNormal = 0,
    kRowClearer = 1,
    kColumnClearer = 2,
    kBomb = 3,
    kKing = 4,
    kWenxiang = 5,
    kTimerBomb = 6,
    kFruit0 = 10,
    kFruit1 = 11
  };
  enum Colour {
    kRed = 0,
    kYellow = 1,
    kBlue = 2,
    kGreen = 3,
    kPurple = 4,
    kNoColour = -1,
    kFruitColour = 10,
    kWenxiangColour = 11
  };
  // Hint wiggle action tag.
  static constexpr int kTipTag = 9999;

  // --- creation
  static Candy* create();
  // Makes a piece of that colour and kind on the layer; unless keepCell, the cell under position
  // is marked as holding a piece. The caller enters it in the piece list and table.
  static Candy* make(ox::Node* layer, ox::Vec2 position, int color, int spType, bool keepCell);
  // The special a crushed group leaves behind (null for -1): made at position, entered in the
  // piece list and table, growing from 0.1 with the merge effect.
  static Candy* makeSpecial(ox::Node* layer, int color, ox::Vec2 position, int spType);
  // Coil pieces (one and two hits), which take a cell like a piece; the caller fills the slot.
  static Candy* makeWX(ox::Node* layer, ox::Vec2 position);
  static Candy* makeWX_X(ox::Node* layer, ox::Vec2 position);
  // Turns the piece into a timer bomb counting down from count (nothing when it already is one).
  void setToTimerBomb(int count);
  // The image of a colour and kind: "candyking.png", "fruit0.png", "fruit1.png" or
  // "candy%d%s%s" with the kind's suffix.
  static std::string getRes(int color, int spType);

  // --- fields
  std::string res;
  int spType = kNormal;
  int color = 0;
  bool isIncluded = false;   // in a line found by the current group search
  float baseScale = 1;       // fits the image to 0.97 of a cell
  bool isToSpecial = false;  // flies into its group's special when crushed
  ox::Vec2 specialPos;
  bool isLastKingTarget = false;
  ox::Node* timerLabel = nullptr;  // countdown of a timer bomb (a child of the piece)
  ox::Vec2 homePos;
  bool isSwapped = false;
  int nextSpType = -1;  // special left behind when crushed
  bool isDoubleBomb = false;
  bool isBoardBomb = false;
  bool isReadyCrush = false;
  Cube* portalFrom = nullptr;
  Cube* portalTo = nullptr;
  // Hidden by the per-frame update once it has gone half way into its portal's entry cell. Set
  // with the portal passage (moveByForTrans), cleared by the update or on reaching the exit.
  bool hideAtPortal = false;
  bool isSpringing = false;
  float fallTimePerCell = 0;
  bool isFromTop = false;
  // A refill piece above the board, shown by the per-frame update once it is a third of a cell
  // above its column's top cell. Set by the refill queue (Fall::addQueue), cleared on landing.
  bool isAboveBoard = false;
  bool isLocked = false;
  // 0 at rest, 1 moving, 2 just arrived; pieces moving are counted for hasMoving().
  struct MovingTag;
  CountedValue<MovingTag, int, 1> moveState = 0;
  bool isNewSpecial = false;
  bool isBombing = false;
  bool kingIdle = true;
  int kingColor = -1;
  bool isWenxiang = false;

  // --- queries; the static forms take a null piece
  Cube* getCube() const;
  static bool isNormal(const Candy* c) { return c && c->moveState != 1 && !c->isBombing; }
  bool isNormal() const { return isNormal(this); }
  static bool isSpecialCandy(const Candy* c) { return c && c->spType >= 1 && c->spType <= 4; }
  bool isSpecialCandy() const { return isSpecialCandy(this); }
  static bool isHSBCandy(const Candy* c) { return c && c->spType >= 1 && c->spType <= 3; }
  bool isHSBCandy() const { return isHSBCandy(this); }
  bool isFruit() const { return spType == kFruit0 || spType == kFruit1; }
  static Candy* getDemoCandy(int color);
  static bool hasMoving();
  // Some piece on the board is a special still growing.
  static bool hasNewSpecial();

  // --- animations (scales relative to baseScale)
  void touchScaleAction();
  void touchScaleAction2(bool up);
  void doStickAction(const Cube* cell);
  void doTipAction();
  void addGrownAction();
  static void makeGrownAction(Candy* piece);
  void doSringAction();
  void resetswapped();
  void moveToSpecial(ox::Vec2 position);
  static void onActionFinishing(Candy* piece);

  // --- turn engine: the group search from this piece, and its count for the colour goals
  bool makeGroupCrush();
  void candyPlus();

  // ===== Turn engine (game/turn) =====
  // Pieces waiting in the crush queue, and a goal fruit flying to its counter.
  static std::vector<Candy*> list_CommonCrush;
  static bool flag_fruit_flying;
  // Group search: the line through the piece (0 horizontal, 1 vertical), its group, the special
  // the group earns and the piece that leaves it.
  std::vector<Candy*> getSameLine(int direction);
  std::vector<Candy*> getCrushList();
  void setSpType(std::vector<Candy*>& group);
  static void sortToBigger(std::vector<Candy*>& list, bool byRow);
  static Candy* getBombCandy(const std::vector<Candy*>& group);
  static Candy* getHengShuCandy(const std::vector<Candy*>& group);
  static Candy* getKingCandy(const std::vector<Candy*>& group);
  // Crushing: the queue, one piece, its score, bursts and the blockers around it.
  static void CommonCrush();
  // Reads what a crush shows the first time it is needed (the score fonts and their page, the
  // burst animations), so that the first crush of a session does not wait for them. The pre-level
  // scene calls it while its bar fills; files that are missing are left alone.
  static void preloadCrushEffects();
  void doCrush();
  void labelFloat(ox::Vec2 position);
  void boomAction(ox::Vec2 position);
  void boomAction_Bomb(ox::Vec2 position, bool single);
  void boomAction_KingBomb(ox::Vec2 position);
  void barrierCrush(ox::Vec2 position);
  // A goal fruit on an exit cell leaves the board for its counter.
  void runFruitAction(ox::Vec2 position);
  // Fires the first timer bomb whose countdown shows 0.
  static bool makeTimerJudge();
  // Goal colours: the colour is shown on the goal panel / its goal is met; where it flies.
  bool isTarget() const;
  bool isFinished() const;
  static ox::Vec2 getTargetPos(int color);
  void flyToTargetLabel(ox::Vec2 point);
  // Gravity: the moves and their landings.
  void moveByForStraight(Cube* target);
  void moveByForDiagonal(Cube* target);
  void moveByForTop(Cube* target);
  void moveByForTrans(Cube* exitCell);
  void CallBack_Straight();
  void CallBack_Diagonal();
  void CallBack_Top();
  void CallBack_Trans_In();
  void CallBack_Trans_Out();
  // The piece can slide to the lower left or right.
  bool isDialogFallPossible();
  // ===== end of turn engine =====

  // ===== Goals and dialogs (game/goals, game/dialogs) =====
  // Colour N is a goal shown on the goal panel / that goal is met and its check mark shown.
  static bool isTarget_Candy0, isTarget_Candy1, isTarget_Candy2, isTarget_Candy3;
  static bool isBingo_Candy0, isBingo_Candy1, isBingo_Candy2, isBingo_Candy3;
  // ===== end of goals and dialogs =====

  // ===== Blockers (game/blockers) =====
  // Hits on a coil piece (one hit) and a double coil piece (leaves a coil piece).
  void doCrush_wx();
  void doCrush_wx_X();
  // ===== end of blockers =====

  // The per-frame update shows a refill piece coming onto the board and hides one passing into a
  // portal; while neither flag is set it has nothing to do and is paused. Whoever sets
  // isAboveBoard or hideAtPortal calls watchReveal() so that it runs again.
  void update(float dt) override;
  void watchReveal();
  void update_sec(float dt) {}
  ~Candy() override = default;

 protected:
  Candy() = default;
};
