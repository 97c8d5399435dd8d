// The seventeen blocker lists of a level file's line 1, in file order: one row each with the
// list's name, the GameScene list the reader fills and what it holds. A row's index is the blocker
// kind that GameScene::setBarrier_single places. Everything that walks the lists walks this table.
#pragma once

#include <vector>

struct BlockerList {
  const char* name;         // as GameScene names the list; the level kit's key
  std::vector<int>* cells;  // the GameScene static: the cell indices where the blocker starts
  const char* holds;        // what stands on those cells, and the class it becomes
};

inline constexpr int kBlockerListCount = 17;
extern const BlockerList kBlockerLists[kBlockerListCount];
