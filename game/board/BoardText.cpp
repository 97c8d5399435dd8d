// BoardText: the board as it stands, one token a cell.
#include "game/board/BoardText.h"

#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"

// Walks the 81 cells in index order and turns each into a fixed-width token, so that the board
// reads as a grid.
std::string BoardText::describe() {
  std::string out;
  for (int k = 0; k < 81; ++k) {
    Cube* cell = GameScene::getCube(k);
    Candy* p = cell ? GameScene::array_candy[cell->column][cell->row] : nullptr;
    std::string t = "-";
    if (!Cube::isExist(cell)) {
      t = " ";
    } else if (p) {
      switch (p->spType) {
        case Candy::kKing:
          t = "K";
          break;
        case Candy::kFruit0:
          t = "F0";
          break;
        case Candy::kFruit1:
          t = "F1";
          break;
        case Candy::kWenxiang:
          t = "X";
          break;
        default: {
          static const char* const kSuffix[] = {"", "a", "b", "c", "", "", "t"};
          // The suffix is looked up by spType, so the table must keep the order of Candy's type
          // values.
          t = std::to_string(p->color) +
              (p->spType >= 0 && p->spType <= 6 ? kSuffix[p->spType] : "?");
        }
      }
    }
    // Exactly three characters a cell make 27 a line plus the line break, 252 in all.
    t.resize(3, ' ');
    out += t;
    if (k % 9 == 8) out += "\n";
  }
  return out;
}
