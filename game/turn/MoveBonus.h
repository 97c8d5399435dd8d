// MoveBonus: the end-of-level move bonus. For now only its running flags.
#pragma once

#include <vector>

#include "engine/base/Types.h"

class Candy;
namespace ox {
class Node;
}

class MoveBonus {
 public:
  // ===== statics =====
  static bool flag_movebonus;      // the move bonus is running
  static bool is_movebonus_doing;  // a move-bonus step is in progress
  // Where the bonus specials fly from (the moves label), and the specials the bonus made.
  static ox::Vec2 p_mt;
  static std::vector<Candy*> list_target;
  // ===== end of statics =====

  // Turn engine (game/turn): starts the bonus when a level is won with moves left.
  static void make(ox::Node* parent, ox::Vec2 position);
};
