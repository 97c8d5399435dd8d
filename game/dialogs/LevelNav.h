// LevelNav: where the dialogs and the arrow keys lead: the next or previous level, the level's
// start again, the level grid and the chapter map.
#pragma once

namespace ox {
class Node;
}

class LevelNav {
 public:
  static constexpr int kLevels = 48;
  static constexpr int kChapters = 4;

  // Level + 1; past level 48 the next chapter's level 1; past the last chapter its level 48.
  static void next(int& chapter, int& level);
  // Level - 1; below level 1 the previous chapter's level 48; below chapter 1 chapter 1 level 1.
  static void previous(int& chapter, int& level);

  // Starts the current level (GameScene::GAME_CHARPTER / GAME_LEVEL) afresh through the gateway;
  // `from` is the dialog that asks.
  static void enterLevel(ox::Node* from);
  // Leaves the level for the chapter list.
  static void toChapterMap(ox::Node* from);
  // Leaves the level for its chapter's level grid, on the page that holds the level.
  static void toLevelGrid(ox::Node* from);
  // Whether the player may play the level (chapter 1 level 1 always; the others once opened).
  static bool isOpen(int chapter, int level);
};
