// Crush_King lives with the other special effects in game/turn/effects.
#pragma once

#include "game/turn/effects/Crush_King.h"
