// Crush_Bomb lives with the other special effects in game/turn/effects.
#pragma once

#include "game/turn/effects/Crush_Bomb.h"
