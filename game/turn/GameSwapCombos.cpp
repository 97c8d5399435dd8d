// GameSwap special combinations. Until specials fire together, no pair is a combination and the
// group search decides every swap.
#include "game/turn/GameSwap.h"

bool GameSwap::swap_king_common(Candy*, Candy*) {
  return false;
}
bool GameSwap::swap_king_special(Candy*, Candy*) {
  return false;
}
bool GameSwap::swap_bomb_hengshu(Candy*, Candy*) {
  return false;
}
bool GameSwap::swap_hengshu(Candy*, Candy*) {
  return false;
}
bool GameSwap::swap_bombbomb_kingking(Candy*, Candy*) {
  return false;
}
