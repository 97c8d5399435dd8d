// LabelTarget: the goal panel. Shows the amount still to collect for each goal kind of the level
// (above the board, and again in the level-start goal dialog), pulses a count that changed, and
// wipes in a check mark when a goal is met. A level whose only goal is its score shows the score
// to reach.
//
// Sections: goal kinds; creation; layout; per-frame refresh; flights.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Scene.h"

namespace ox {
class Label;
class Sprite;
}  // namespace ox

class LabelTarget : public ox::LayerColor {
 public:
  // --- goal kinds, in panel order
  enum Kind {
    kBrick = 0,
    kCandy0 = 1,
    kCandy1 = 2,
    kCandy2 = 3,
    kCandy3 = 4,
    kFruit0 = 5,
    kFruit1 = 6,
    kCream = 7,
    kKing = 8
  };
  static constexpr int kKinds = 9;
  // The most kinds the panel has room for; with more it shows none.
  static constexpr int kMaxShown = 4;
  // Name of the check mark's clipping node on a completed goal's icon.
  static constexpr const char* kBingoName = "bingo.png";

  // The achieved counter and the target of a goal kind (0 for a kind out of range).
  static int countOf(int kind);
  static int targetOf(int kind);
  // The icon's sprite-sheet frame of a kind.
  static const char* iconFrame(int kind);

  // --- creation
  // Creates the panel centred at position on parent with the given size, with the nine targets
  // in panel order. Flag::flag_isgame chooses the in-level layout (true) or the dialog's.
  static LabelTarget* makeBMF(ox::Node* parent, ox::Vec2 position, ox::Size size, int brick,
                              int candy0, int candy1, int candy2, int candy3, int fruit0,
                              int fruit1, int cream, int king);

  // --- layout
  // Kinds with a target other than 0.
  int getNumTarget() const;
  // Slot of a kind among the shown kinds (kinds 0..kind with a target, minus one).
  int getIndex(int kind) const;
  // Icon centres for `count` shown kinds on a panel of `size`; none for 0 or more than four.
  static std::vector<ox::Vec2> getPoints(int count, ox::Size size, bool inLevel);
  // Places the icon, count and (in the level) the box of one kind; nothing for a kind without a
  // target or without a slot.
  void setTarget(int kind);
  ox::Label* setText(ox::Sprite* icon, int kind);
  void setRecord(int kind);

  // --- per-frame refresh (while Flag::flag_update_target is raised)
  void update(float dt) override;

  // For the tests and the simulator: the count label of a kind (null when not shown) and
  // whether its check mark is up.
  ox::Label* countLabel(int kind) const;
  bool isCompleted(int kind) const;
  // The score goal's number, shown when the level has no other goal (null otherwise): the target
  // in the goal dialog ("Score"), the points still to make in the level ("Points left"), the
  // points missed in the fail dialog ("Points short").
  ox::Label* scoreLabel() const { return scoreCount; }
  bool isScoreCompleted() const { return scoreDone; }
  // The panel of a lost level: each count shows what was still to collect, a met goal its check
  // mark (the score slot, the points still missing).
  void showLeft();
  bool isInLevel() const { return inLevel; }

  // The flight of a collected piece into the panel: moved to the second animation layer, scaled
  // to 0.3 along a curved path in 1 s, then removed and `arrive` called.
  static void flyToPanel(ox::Node* object, ox::Vec2 target, std::function<void()> arrive);

  // Goal flights in the air: pieces, bricks and creams flying into the panel, goal fruit flying
  // home and pieces merging into a new special, each of which counts toward a goal when it
  // lands. A flight adds one when it starts (flyToPanel, Candy::runFruitAction,
  // Candy::moveToSpecial, Brick2 and Cream5::flyToTargetLabel) and takes it back when it has
  // counted; the level start clears it. The
  // turn state machine reads it: with no move left it decides only once this is 0.
  static int flightsInAir;

  // Level start: the colour goal flags cleared.
  static void resetForLevel();

 protected:
  LabelTarget() = default;

 private:
  void completeGoal(int kind, ox::Label* label);
  // The score goal in the panel's one slot: a caption, the number and (in the level) its box.
  void setScoreTarget();
  void refreshScore();
  // The check mark's wipe over a met goal's icon (or the score slot).
  void wipeInMark(ox::Node* on, ox::Vec2 at, float scale);

  float panelWidth = 0, panelHeight = 0;
  int target[kKinds] = {};
  int record[kKinds] = {};
  ox::Label* labels[kKinds] = {};
  std::vector<ox::Vec2> points;
  ox::Size iconSize;
  std::string font;
  bool inLevel = true;
  ox::Label* scoreCount = nullptr;
  ox::Label* scoreCaption = nullptr;
  int scoreShown = -1;
  bool scoreDone = false;
};
