// Shared helpers of the special effects: the one-shot animations they play, the colour arming of
// colour clearers, the cell a piece stands on and the effect timer's freeze while not playing.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Types.h"

class Candy;
class Cube;
namespace ox {
class Node;
}

namespace effects {

// Seconds of the effects' interval timer: one tick.
constexpr float kTick = 0.01f;
// Key of that timer on every effect node.
inline constexpr const char* kTickKey = "effect_tick";

// The effect timers only advance while the game is being played (no dialog, no pause).
bool playing();

// Plays a timeline once on layer at position and removes it at its last frame, after calling
// onEnd (when given). Returns the animation node (null without a layer).
ox::Node* playOnce(ox::Node* layer, const std::string& file, ox::Vec2 position, float scale,
                   int z = 0, std::function<void()> onEnd = {});

// The name a colour goes by in the effect files ("red" for anything outside 0..4).
const char* colourName(int colour);

// Before a line or bomb blast hits the cell: a settled colour clearer there takes the blast's
// colour, so that the hit fires it against that colour. A colourless blast arms nothing.
void armClearer(Cube* cell, int colour);

// The cell that holds the piece in the board table, or the cell under its position when the
// table does not hold it (a piece just taken off the board).
Cube* cellOf(const Candy* piece);

// A special effect other than `except` is still running on the effect layer.
bool anyBlastRunning(const ox::Node* except = nullptr);

// An effect ends: the blast flag that holds the falls back is cleared once no other effect runs,
// so that pieces never start to fall in the middle of another effect's hits.
void endBlast(const ox::Node* self);

}  // namespace effects
