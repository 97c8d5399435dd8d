// DialogGuide: the lesson of the first five levels of chapter 1. The board is darkened, copies of
// the lesson's pieces stand on top at their cells, the two pieces to swap pulse, a finger slides
// from one to the other and a picture explains the move. Only the lesson's swipe on one of the two
// pulsing copies gets through; it removes the guide and the swap controller swaps the two board
// pieces on its next frame. Another swap tried gets a sign (the finger taps, the pieces shake);
// the pause button stays in reach.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Scene.h"

namespace ox {
class Sprite;
class Touch;
}  // namespace ox
class Cube;

class DialogGuide : public ox::LayerColor {
 public:
  // ===== statics =====
  // Frame counter; the goal dialog sets it to 0 as it leaves, and the guide shows on frame 15.
  static int step;
  static ox::Sprite* bg;  // the lesson picture
  static ox::Size size;   // the size of the layer the guide was made on
  // Touch points of the swipe on a highlighted copy, in that copy's own coordinates.
  static ox::Vec2 pStart, pMove, pEnd;
  // ===== end of statics =====

  // Tags of the highlighted copies, which say the swipe each accepts; they double as the finger's
  // directions.
  static constexpr int kTagDown = 0;
  static constexpr int kTagUp = 1;
  static constexpr int kTagLeft = 2;
  static constexpr int kTagRight = 3;
  // The frame of the counter on which the guide shows.
  static constexpr int kShowFrame = 15;

  // One lesson: its picture, the other pieces shown, the two pieces of the swap with their tags
  // (cell indices in GameScene::list_Cube order) and the finger's direction.
  struct Lesson {
    const char* picture;
    std::vector<int> others;
    int first, firstTag;
    int second, secondTag;
    int finger;
  };
  // The lesson of chapter 1's level, or null outside levels 1 to 5.
  static const Lesson* lessonOf(int chapter, int level);

  // Creates the guide (hidden, step 0) on `parent` (the first animation layer); null outside the
  // lesson levels or when it cannot be made.
  static DialogGuide* make(ox::Node* parent);
  bool init() override;
  void update(float dt) override;
  void onExit() override;

  // The lesson picture, the piece copies, the finger and the pulse.
  void makeUi();
  void makeCandy();
  void setFinger(ox::Vec2 position, int direction);
  static void makeScaleAction(ox::Sprite* sprite);
  // The swipe detector of a highlighted copy.
  void handleSprite(ox::Sprite* sprite);
  // The sheet frame of the piece on a cell ("" when the cell holds none).
  static std::string getResFromCube(const Cube* cell);

  // The highlighted copies (first, then second), for tests and screenshots.
  ox::Sprite* firstCopy() const { return first_; }
  ox::Sprite* secondCopy() const { return second_; }
  ox::Sprite* finger() const { return finger_; }
  // Swaps tried that the lesson does not take (each answered by the finger's double tap and the
  // pieces' shake, tagged kSignTag).
  int wrongSwaps() const { return wrongSwaps_; }
  static constexpr int kSignTag = 7301;
  // A drag this long (of a cell) is a swap tried.
  static constexpr float kWrongDrag = 0.5f;

 protected:
  DialogGuide() = default;

 private:
  // A copy of the cell's piece at its place on the guide, 0.97 of a cell wide; null when the cell
  // holds no piece.
  ox::Sprite* copyOf(int cellIndex);
  // The lesson's swipe was made: the board gets the swap.
  void accept();
  // The darkened layer takes every touch but the pause button's; a drag on it is a wrong swap.
  void listenBackdrop();
  static bool isDrag(ox::Touch* t);
  void signWrong(ox::Touch* t);

  const Lesson* lesson_ = nullptr;
  ox::Sprite* first_ = nullptr;
  ox::Sprite* second_ = nullptr;
  ox::Sprite* finger_ = nullptr;
  bool accepted_ = false;
  int wrongSwaps_ = 0;
  bool signedTouch_ = false;  // the touch going on has had its sign
  std::map<ox::Sprite*, ox::Vec2> homes_;
};
