// Actions that end in a call: a wait, a move by or a move to, then a function, as one action of
// the node. Each runs exactly as a sequence of the timed action and a call does (the call in the
// frame the time runs out, while the action still counts as running), without the sequence's
// two extra actions and their steps each frame.
#pragma once

#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Types.h"

namespace then {

// Calls fn `delay` seconds after the action starts.
ox::Action* afterDelay(float delay, std::function<void()> fn);
// Moves the node by delta (or to `to`) in `duration` seconds, then calls fn.
ox::Action* afterMoveBy(float duration, ox::Vec2 delta, std::function<void()> fn);
ox::Action* afterMoveTo(float duration, ox::Vec2 to, std::function<void()> fn);

}  // namespace then
