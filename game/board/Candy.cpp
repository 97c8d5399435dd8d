// Candy statics.
#include "game/board/Candy.h"

int Candy::count_sound = 0;
