// MoveBonus statics.
#include "game/turn/MoveBonus.h"

bool MoveBonus::flag_movebonus = false;
bool MoveBonus::is_movebonus_doing = false;
ox::Vec2 MoveBonus::p_mt;
std::vector<Candy*> MoveBonus::list_target;
