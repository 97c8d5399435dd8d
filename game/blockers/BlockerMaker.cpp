// BlockerMaker: the blocker codes of the level file and the level-start reset of blocker state.
#include "game/blockers/BlockerMaker.h"

#include "game/blockers/BlockerBoom.h"
#include "game/blockers/Brick.h"
#include "game/blockers/Cream.h"
#include "game/blockers/Ice.h"
#include "game/blockers/Lock.h"
#include "game/blockers/Moveable.h"
#include "game/blockers/Virus.h"
#include "game/blockers/VirusShooter.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/shell/Flag.h"

namespace {
// The cell's piece leaves the board: creams, viruses and shooters take the cell for themselves.
void takePiece(const Cube* cell) {
  // A reference into array_candy, so the null assigned at the end empties the board's own entry.
  Candy*& slot = GameScene::array_candy[cell->column][cell->row];
  if (!slot) return;
  // Holds the piece while the list and its layer let go of it; without this, slot could point at a
  // freed piece before it is cleared.
  ox::RefPtr<Candy> keep(slot);
  GameScene::removeCandyFromList(slot);
  slot->removeFromParent();
  slot = nullptr;
}
}  // namespace

ox::Node* BlockerMaker::place(Cube* cell, int code) {
  if (!cell) return nullptr;
  const ox::Vec2 pos = cell->getPosition();
  // Both slots are references, so assigning to them below fills the board arrays directly.
  ox::Node*& bottom = GameScene::array_bottom[cell->column][cell->row];
  ox::Node*& barrier = GameScene::array_barrier[cell->column][cell->row];
  ox::Node* made = nullptr;
  switch (code) {
    case 0:
    case 1:
      made = code == 0 ? static_cast<ox::Node*>(Brick1::make(GameScene::layerBottom, pos))
                       : Brick2::make(GameScene::layerBottom, pos);
      bottom = made;
      // A two-layer brick also adds one, not two: its first hit only turns it into a Brick2, and
      // the goal counts that one on arrival. Returning here leaves the barrier slot alone, so a
      // cell can hold a brick and a barrier together.
      ++Flag::num_target_brick;
      return made;
    case 2:
      // The kinds that skip takePiece leave the cell's piece in array_candy; cleared ice, for
      // example, hands it back to play.
      made = Lock::make(GameScene::layerBarrier, pos);
      break;
    case 3:
      made = LockX::make(GameScene::layerBarrier, pos);
      break;
    case 4:
      made = Ice_Shang::make(GameScene::layerBarrier, pos);
      break;
    case 5:
      made = Ice_Xia::make(GameScene::layerBarrier, pos);
      break;
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
      takePiece(cell);
      // Codes 6-10 become strengths 1-5: code 6 makes the thickest cream, code 10 a Cream5.
      made = makeCream(code - 5, GameScene::layerBarrier, pos);
      break;
    case 11:
      takePiece(cell);
      made = Virus::make(GameScene::layerBarrier, pos);
      break;
    case 12:
      takePiece(cell);
      made = VirusShooter::make(GameScene::layerBarrier, pos);
      break;
    case 13:
      made = Moveable2::make(GameScene::layerBarrier, pos);
      break;
    case 14:
      made = Moveable1::make(GameScene::layerBarrier, pos);
      break;
    default:
      // Leaves before the barrier assignment, so an unknown code does not wipe the slot.
      return nullptr;
  }
  barrier = made;
  return made;
}

void BlockerMaker::resetForLevel() {
  // These lists are static and hold references, so the old level's bricks and creams would stay
  // alive if they were not emptied here.
  Brick2::list_brick2.clear();
  Brick2::isTarget_Brick = false;
  Cream5::list_Cream5.clear();
  Cream5::isTarget_Cream = false;
  Virus::FLAG_VIRUS_CRUSH = false;
  BoomMoveable::flag_crush_cat = false;
}
