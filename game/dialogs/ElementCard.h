// ElementCard: the card a level shows before its goals when it is the first of the game to bring
// a board element (goal fruit, bricks, locks, ice, creams, coils, viruses, shooters, creatures,
// portals, walls, timer bombs): "New!" over a row for each, its picture and one line. The goal
// dialog shows it, waits, and goes on to the goals; a tap goes on at once.
#pragma once

#include <vector>

#include "game/level/LevelElements.h"

namespace ox {
class Node;
class Sprite;
}  // namespace ox

namespace elementcard {

// The most rows a card holds; a level bringing more tells of the first ones.
inline constexpr int kMostRows = 3;
// Node names of the card and of its rows' pictures and lines ("element_picture0", ...).
inline constexpr const char* kCardName = "element_card";
inline constexpr const char* kPictureName = "element_picture";
inline constexpr const char* kLineName = "element_line";

// The card's panel with its rows, centred on `parent` (the goal dialog); null when its panel
// image is missing or there is nothing new.
ox::Sprite* make(ox::Node* parent, const std::vector<levelelements::Element>& fresh);

}  // namespace elementcard
