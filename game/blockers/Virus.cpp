// Viruses and virus shooters: making them, the growth and firing animations, a virus's hit, the
// spreading of one cell, and the virus and shooter passes of the end of a turn.
//
// Sections: virus; shooter; spreading.
#include "game/blockers/Virus.h"

#include <functional>
#include <vector>

#include "engine/media/TimelineNode.h"
#include "game/blockers/BlockerBoom.h"
#include "game/blockers/VirusShooter.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/board/Tools.h"
#include "game/shell/Flag.h"

// Places viruses and virus shooters on the board and lets them multiply at the end of a turn. Both
// take their cell through takeCell, and both spread through Cube::setVirusExtend, which replaces a
// random neighbouring piece with a new virus. The virus pass stops at the first cell that spreads,
// while the shooter pass visits the whole board. FLAG_VIRUS_CRUSH links hits to the passes:
// destroying a virus sets it, and while it is set both passes return false without touching a
// cell.
bool Virus::FLAG_VIRUS_CRUSH = false;

namespace {
constexpr int kSoundVirus = 10;
constexpr int kSoundVirusBoom = 17;
constexpr float kHiddenScale = 0.001f;

// Takes the cell for a virus or a shooter and puts it in the cell's barrier slot.
void takeCell(Blocker* b, int what) {
  Cube* cell = b->getCell();
  if (!cell) return;
  cell->hasWhat = what;
  cell->beCoveredByStatic = true;
  cell->isEmpty = false;
  GameScene::array_barrier[cell->column][cell->row] = b;
}

// Plays an animation once at position in the first animation layer; `done` runs at its last
// frame (at once when there is no layer to play it in).
void playOnce(const char* file, ox::Vec2 position, float scale, std::function<void()> done) {
  if (!GameScene::layerAnimation) {
    // Running done here keeps a creature that was hidden or marked busy for the animation from
    // staying that way.
    done();
    return;
  }
  ox::TimelineNode* anim = ox::loadTimeline(file);
  anim->setPosition(position);
  anim->setScale(scale);
  GameScene::layerAnimation->addChild(anim);
  anim->setLastFrameCallFunc([anim, done = std::move(done)] {
    // done goes first, because removing the node may free it together with this callback.
    done();
    anim->removeFromParent();
  });
  anim->play(false);
}
}  // namespace

// --- virus

Virus* Virus::make(ox::Node* layer, ox::Vec2 position) {
  auto* v = ox::autoreleased(new Virus());
  v->setUp(layer, position, "virus.png", "b_virus");
  takeCell(v, Cube::kVirus);
  return v;
}

void Virus::doCrush() {
  // A hit during growth changes nothing, so it does not set FLAG_VIRUS_CRUSH either.
  if (isBusy) return;
  // removeFromParent gives up the layer's reference; this one keeps the object alive until the
  // method returns.
  ox::RefPtr<Virus> keep(this);
  FLAG_VIRUS_CRUSH = true;
  const ox::Vec2 pos = getPosition();
  Cube* cell = getCell();
  boomAction(pos);
  removeFromParent();
  if (!cell) return;
  cell->hasWhat = Cube::kNothing;
  cell->isEmpty = true;
  cell->beCoveredByStatic = false;
  GameScene::array_candy[cell->column][cell->row] = nullptr;
  // The slot is emptied only while it still holds this virus, so a blocker put there since is
  // kept.
  if (GameScene::array_barrier[cell->column][cell->row] == this)
    GameScene::array_barrier[cell->column][cell->row] = nullptr;
}

void Virus::doJumpActionX(ox::Vec2 position) {
  Flag::playSound(kSoundVirus);
  // Must be set before playOnce: without an animation layer the callback runs inside that call,
  // and setting it afterwards would leave the virus busy for good.
  isBusy = true;
  ox::RefPtr<Virus> self(this);
  playOnce("virus.csb", position, baseScale, [self] {
    self->setScale(self->baseScale);
    self->isBusy = false;
  });
}

void Virus::boomAction(ox::Vec2 position) {
  playBlockerBoom(kSoundVirusBoom, position, 3, 1.0f, "csb_effect1/tietu/piece_virus.png");
}

bool Virus::makeAllExtend() {
  if (FLAG_VIRUS_CRUSH) return false;
  for (Cube* cell : GameScene::list_Cube)
    if (Cube::isExist(cell) && cell->hasWhat == Cube::kVirus && cell->setVirusExtend()) return true;
  return false;
}

// --- shooter

VirusShooter* VirusShooter::make(ox::Node* layer, ox::Vec2 position) {
  auto* s = ox::autoreleased(new VirusShooter());
  s->setUp(layer, position, "virus_shooter.png", "b_virus_shooter");
  takeCell(s, Cube::kVirusShooter);
  return s;
}

void VirusShooter::doJumpAction() {
  Flag::playSound(kSoundVirus);
  setScale(kHiddenScale);
  ox::RefPtr<VirusShooter> self(this);
  playOnce("virus_shooter.csb", getPosition(), baseScale,
           [self] { self->setScale(self->baseScale); });
}

bool VirusShooter::makeAllExtend() {
  if (Virus::FLAG_VIRUS_CRUSH) return false;
  bool fired = false;
  // An earlier shooter may take the piece a later one would have used. Viruses made during the
  // loop do not spread in it, since only shooter cells are asked.
  for (Cube* cell : GameScene::list_Cube)
    if (Cube::isExist(cell) && cell->hasWhat == Cube::kVirusShooter && cell->setVirusExtend())
      fired = true;
  return fired;
}

// --- spreading

bool Cube::setVirusExtend() {
  if (hasWhat != kVirus && hasWhat != kVirusShooter) return false;
  if (hasWhat == kVirusShooter)
    if (auto* s = dynamic_cast<VirusShooter*>(GameScene::array_barrier[column][row]))
      s->doJumpAction();

  std::vector<Cube*> free;
  const int around[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};  // right, up, left, down
  for (const auto& d : around) {
    Cube* n = GameScene::getCube(column + d[0], row + d[1]);
    // beCoveredByStatic_Not is set on the cells of coil pieces, so a coil is not replaced by a
    // virus.
    if (!Cube::isExist(n) || n->hasWhat != kCandy || n->beCoveredByStatic_Not) continue;
    Candy* p = GameScene::array_candy[n->column][n->row];
    if (!p || p->spType == Candy::kTimerBomb) continue;
    free.push_back(n);
  }
  if (free.empty()) return false;
  // The result is used directly as an index, so the empty check above has to come first.
  Cube* target = free[size_t(Tools::getRandom(int(free.size())))];

  if (Candy* p = GameScene::array_candy[target->column][target->row]) {
    // Holds the piece while the list and its parent let go of it.
    ox::RefPtr<Candy> keep(p);
    GameScene::removeCandyFromList(p);
    p->removeFromParent();
    GameScene::array_candy[target->column][target->row] = nullptr;
  }
  Flag::playSound(kSoundVirus);
  Virus* v = Virus::make(GameScene::layerBarrier, target->getPosition());
  // Hide first, then grow: the growth callback restores baseScale and may run at once, so the
  // reverse order could leave the virus invisible.
  v->setScale(kHiddenScale);
  v->doJumpActionX(target->getPosition());
  return true;
}
