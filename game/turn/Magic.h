// The three boosters the player owns and uses on the board between moves: hammer, bomb and
// same colour. One table row each, shared by the booster panel of the level scene and the shop.
#pragma once

namespace magic {

// Booster numbers in the progress store (0 hammer, 1 bomb, 2 same colour) are the table's
// indices; `type` is the level scene's chosen booster (GameScene::magicType, 0 none).
constexpr int kNone = 0;
constexpr int kHammer = 1;
constexpr int kBomb = 2;
constexpr int kSame = 3;
constexpr int kCount = 3;
// A purchase in the shop adds this many of one booster.
constexpr int kPackSize = 3;

struct Booster {
  int type;                 // GameScene::magicType of this booster
  const char* button;       // button image (sheet frame) on the panel
  int tag;                  // the button's tag on the panel
  const char* plusName;     // name of its plus sign on the panel
  int price;                // coins for a pack of kPackSize
  const char* selected;     // looping timeline while chosen, named kSelectedName
  const char* apply;        // one-shot timeline at the cell
  float effectDelay;        // seconds from the tap to the hit
  int effectSound;          // played at the hit (same colour: when the cell is accepted)
  const char* shopTitle;    // shop dialog: title image file
  const char* shopMessage;  // shop dialog: description (sheet frame)
  const char* picture;      // shop dialog and rewards: the booster's picture (sheet frame)
};

// The row of a store index 0-2; any other index reads the hammer's row.
const Booster& byIndex(int index);
// The row of a chosen type 1-3, or null.
const Booster* byType(int type);
// Store index of a type 1-3 (type - 1).
inline int indexOf(int type) {
  return type - 1;
}

// Name of the looping "chosen" animation on the panel.
inline constexpr const char* kSelectedName = "magic_action";

}  // namespace magic
