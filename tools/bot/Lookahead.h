// Playing ahead: a move tried on a copy of the running game. The game keeps its whole state in
// the process (statics, the virtual clock, the generator), so a forked child is an exact copy; it
// plays the move, judges the board it leaves and hands back one number. The parent's game is not
// touched, and playing the same move there gives the same board, since play is deterministic.
#pragma once

#include <functional>

namespace bot {

// Runs act() and then judge() in a copy of this process and sets `value` to what judge() gave.
// False when no copy could be made or it did not answer (the caller judges without it), and
// when the settings store is a file: a copy's win would write to the parent's store.
bool playAhead(const std::function<void()>& act, const std::function<double()>& judge,
               double& value);

}  // namespace bot
