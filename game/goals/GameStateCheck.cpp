// The game-state check after a settled board: play on (1), level lost (2) or level won (3).
#include "game/board/Tools.h"
#include "game/shell/Flag.h"
#include "game/turn/MoveBonus.h"

int Tools::Checker_GameState() {
  // While the moves left turn into specials the level is not decided; once they have, it is won.
  if (MoveBonus::is_movebonus_doing) return 1;
  if (MoveBonus::flag_movebonus) return 3;
  // Every goal in turn: score, bricks, the four colours, the two fruits, creams, colour specials.
  // A goal is open while its count is below its target; a target of 0 is always met.
  const int goals[][2] = {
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
  for (const auto& g : goals)
    if (g[0] < g[1]) return Flag::num_usr_movetime == 0 ? 2 : 1;
  return 3;
}
