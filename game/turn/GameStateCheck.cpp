// The game-state check after a settled turn: play on, lost (a goal open and no move left) or won.
#include "game/board/Tools.h"
#include "game/shell/Flag.h"
#include "game/turn/MoveBonus.h"

int Tools::Checker_GameState() {
  if (MoveBonus::is_movebonus_doing) return 1;
  if (MoveBonus::flag_movebonus) return 3;
  const int counts[][2] = {
      {Flag::num_usr_score, Flag::num_target_score},
      {Flag::num_usr_brick, Flag::num_target_brick},
      {Flag::num_usr_candy0, Flag::num_target_candy0},
      {Flag::num_usr_candy1, Flag::num_target_candy1},
      {Flag::num_usr_candy2, Flag::num_target_candy2},
      {Flag::num_usr_candy3, Flag::num_target_candy3},
      {Flag::num_usr_fruit0, Flag::num_target_fruit0},
      {Flag::num_usr_fruit1, Flag::num_target_fruit1},
      {Flag::num_usr_cream, Flag::num_target_cream},
      {Flag::num_usr_king, Flag::num_target_king},
  };
  for (const auto& c : counts)
    if (c[0] < c[1]) return Flag::num_usr_movetime == 0 ? 2 : 1;
  return 3;
}
