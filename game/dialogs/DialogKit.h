// Small pieces the dialogs share: the touch-swallowing backdrop, texture buttons with their own
// listeners, the pop-in of a control, the panel scale of short screens, and play resumed after a
// second-chance offer.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Types.h"

namespace ox {
class Node;
class Sprite;
class Touch;
}  // namespace ox

namespace dialogkit {

// The backdrop claims every touch at its start (and every turn of the mouse wheel), so nothing
// beneath a dialog can be touched or scrolled.
void swallowAllTouches(ox::Node* layer);

// Whether a touch lies inside the node's rectangle (in its own coordinates) while the node and
// all its ancestors are visible.
bool touchInside(ox::Node* node, ox::Touch* touch);

// A button: a sprite from an image file, named by the file, on parent at position. Its listener
// claims a touch that begins inside it and swallows it; `began` runs then, `ended` when the
// finger is lifted, wherever that is. Null when the image is missing.
ox::Sprite* makeButton(ox::Node* parent, const std::string& file, ox::Vec2 position,
                       std::function<void(ox::Sprite*)> began,
                       std::function<void(ox::Sprite*)> ended);

// The pop-in of a hidden control: after `delay`, show it and scale to 1.1 k, 0.9 k, then k over
// 0.25, 0.125 and 0.125 s; `after` runs at the end.
void popIn(ox::Node* node, float delay, float k, std::function<void()> after = nullptr);

// 1, or Flag::scaleY on short screens.
float panelScale();

// Play goes on after a second-chance offer was taken: the game state playing, swaps allowed, the
// one-second clock of a timed level waiting for the next touch, and the level music again.
void resumePlay();

}  // namespace dialogkit
