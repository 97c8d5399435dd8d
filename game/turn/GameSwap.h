// GameSwap: the swap node of a level. It starts the swap the touch asked for, slides the two pieces
// past each other, tests the result on arrival (a special combination or a group search) and
// slides a rejected pair back.
#pragma once

#include "engine/scene/Node.h"

class Candy;
class Cube;
namespace ox {
class Sprite;
}

class GameSwap : public ox::Node {
 public:
  // ===== statics =====
  static bool flag_swap;  // a swap was asked for; the next update starts it
  static ox::Sprite* sp_star0;
  static ox::Sprite* sp_star1;
  static ox::Sprite* sp_star2;
  // ===== end of statics =====

  // Seconds of the slide of a swap and of its way back.
  static constexpr float kSlide = 0.15f;

  // Creates the swap node on GameScene::layerAnimation_2 and starts its per-frame update.
  static GameSwap* make();
  void update(float dt) override;

  // Slides the pair past each other and tests the result when they arrive.
  static void SwapCandy(Candy* a, Candy* b);
  // Slides a rejected pair back; swaps are allowed again when it ends.
  static void SwapReverse(Candy* a, Candy* b);

  // The special combinations, tried in this order on arrival; true when one applied.
  static bool swap_king_common(Candy* a, Candy* b);
  static bool swap_king_special(Candy* a, Candy* b);
  static bool swap_bomb_hengshu(Candy* a, Candy* b);
  static bool swap_hengshu(Candy* a, Candy* b);
  static bool swap_bombbomb_kingking(Candy* a, Candy* b);

 protected:
  GameSwap() = default;

 private:
  static void onArrival(Candy* a, Candy* b, Cube* cellA, Cube* cellB);
};
