// Crush_Bomb: the bombs' blast, one cell per tick outward from the bomb.
#include "game/turn/effects/Crush_Bomb.h"

#include <cmath>

#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/shell/Flag.h"
#include "game/turn/effects/EffectKit.h"

Crush_Bomb* Crush_Bomb::make(ox::Node* layer, Candy* piece) {
  if (!layer || !piece) {
    effects::endBlast(nullptr);  // no effect will run to end the blast flag
    return nullptr;
  }
  auto* e = ox::initialised(new Crush_Bomb());
  if (!e) {
    effects::endBlast(nullptr);
    return nullptr;
  }
  e->list = getBombCrushList(piece);
  e->piece = piece;
  e->cube = piece->getCube();
  e->colour = piece->color;
  e->active = true;
  layer->addChild(e);
  e->schedule([e](float dt) { e->update_sec(dt); }, effects::kTick, effects::kTickKey);
  return e;
}

std::vector<Cube*> Crush_Bomb::getBombCrushList(const Candy* piece) {
  const Cube* at = piece ? piece->getCube() : nullptr;
  if (!at) return {};
  std::vector<Cube*> area;
  if (piece->isBoardBomb || piece->isDoubleBomb) {
    const float reach = kDoubleReach * Flag::Len;
    for (Cube* c : GameScene::list_Cube) {
      if (!Cube::isExist(c)) continue;
      if (piece->isBoardBomb || (c->getPosition() - at->getPosition()).length() <= reach)
        area.push_back(c);
    }
  } else {
    // Up 1, up 2, up-right, up-left, right 1, right 2, left 1, left 2, down 1, down 2,
    // down-right, down-left.
    static const int kDiamond[12][2] = {{0, 1},  {0, 2},  {1, 1},  {-1, 1}, {1, 0},  {2, 0},
                                        {-1, 0}, {-2, 0}, {0, -1}, {0, -2}, {1, -1}, {-1, -1}};
    for (const auto& d : kDiamond) {
      Cube* c = GameScene::getCube(at->column + d[0], at->row + d[1]);
      if (Cube::isExist(c)) area.push_back(c);
    }
  }
  return Cube::getLingXingList(at, area);
}

void Crush_Bomb::boom() {
  if (list.empty()) return;
  Cube* cell = list.front();
  list.erase(list.begin());
  effects::armClearer(cell, colour);
  cell->setCrush();
}

void Crush_Bomb::update_sec(float) {
  if (!effects::playing()) return;
  ++count;
  if (active) {
    boom();
    if (list.empty()) {
      count = 0;
      finishing = true;
      active = false;
    }
  }
  if (finishing && list.empty() && count >= kSettleTicks) {
    // A board bomb is two colour clearers swapped together: both count for the colour-special
    // goal once the blast has run to its end.
    if (piece && piece->isBoardBomb) {
      Flag::num_usr_king += 2;
      Flag::flag_update_target = true;
    }
    effects::endBlast(this);
    finishing = false;
    unschedule(effects::kTickKey);
    removeFromParent();
  }
}
