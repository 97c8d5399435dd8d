// How hits reach the blockers of a cell: the brick under it, its barrier and its coil piece; the
// coil pieces' own hits; and the once-per-turn step in which viruses, shooters and creatures act.
//
// Sections: cell hits; coil pieces; end of turn.
#include <string>

#include "game/blockers/BlockerBoom.h"
#include "game/blockers/Brick.h"
#include "game/blockers/Cream.h"
#include "game/blockers/Ice.h"
#include "game/blockers/Moveable.h"
#include "game/blockers/Virus.h"
#include "game/blockers/VirusShooter.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/blockers/MoveableJump.h"

namespace {
constexpr int kSoundCoil = 41;

// The barrier kinds a neighbouring crush or a direct hit wears down. Locks, shooters and big
// creatures are not among them.
bool hitByCrush(const std::string& name) {
  return name == "b_ice_shang" || name == "b_ice_xia" || name.starts_with("b_cream") ||
         name == "b_virus" || name == "b_moveable2";
}

// A coil piece leaves its cell: off its layer and the piece list, the cell blasted for a moment.
void removeCoil(Candy* coil, Cube* cell) {
  coil->removeFromParent();
  GameScene::removeCandyFromList(coil);
  if (GameScene::array_candy[cell->column][cell->row] == coil)
    GameScene::array_candy[cell->column][cell->row] = nullptr;
  cell->isBooming = true;
  cell->count_booming = 0;
  cell->resetboomming();
}
}  // namespace

// --- cell hits

void Cube::setBrickCrush() {
  ox::Node* b = GameScene::array_bottom[column][row];
  if (!b) return;
  if (auto* brick = dynamic_cast<Blocker*>(b)) brick->doCrush();
}

void Cube::setBarrierCrush() {
  ox::Node* b = GameScene::array_barrier[column][row];
  if (b && hitByCrush(b->getName()))
    if (auto* blocker = dynamic_cast<Blocker*>(b)) blocker->doCrush();
  if (!beCoveredByStatic_Not) return;
  Candy* coil = GameScene::array_candy[column][row];
  if (!coil) return;
  if (coil->getName() == "b_wenxiang")
    coil->doCrush_wx();
  else if (coil->getName() == "b_wenxiangX")
    coil->doCrush_wx_X();
}

// --- coil pieces

void Candy::doCrush_wx() {
  Cube* cell = getCube();
  if (!cell) return;
  ox::RefPtr<Candy> keep(this);
  playBlockerBoom(kSoundCoil, getPosition(), 2, 0.7f, "csb_effect1/tietu/piece_wx.png");
  removeCoil(this, cell);
  cell->hasWhat = Cube::kNothing;
  cell->isEmpty = true;
  cell->beCoveredByStatic_Not = false;
}

void Candy::doCrush_wx_X() {
  Cube* cell = getCube();
  if (!cell) return;
  ox::RefPtr<Candy> keep(this);
  playBlockerBoom(kSoundCoil, getPosition(), 2, 0.7f, "csb_effect1/tietu/piece_wx1.png");
  removeCoil(this, cell);
  Candy* next = makeWX(GameScene::layerCandy, cell->getPosition());
  if (!next) return;
  GameScene::addCandyToList(next);
  GameScene::array_candy[cell->column][cell->row] = next;
}

// --- end of turn

bool GameScene::handleVirusMoveable() {
  const bool spread = Virus::makeAllExtend();
  const bool jumped = MoveableJump::makeAllExtend();
  const bool fired = !spread && VirusShooter::makeAllExtend();
  for (Cube* c : list_Cube)
    if (c) c->canJump = true;
  // The turn's blocker flags are spent.
  Virus::FLAG_VIRUS_CRUSH = false;
  BoomMoveable::flag_crush_cat = false;
  return spread || fired || jumped;
}
