// Crush_HengShu: the line clearers' sweep along a row or a column, one cell per tick.
#include "game/turn/effects/Crush_HengShu.h"

#include <string>

#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/shell/Flag.h"
#include "game/turn/effects/EffectKit.h"

Crush_HengShu* Crush_HengShu::make(ox::Node* layer, Candy* piece) {
  if (!layer || !piece) {
    effects::endBlast(nullptr);  // no effect will run to end the blast flag
    return nullptr;
  }
  auto* e = ox::initialised(new Crush_HengShu());
  if (!e) {
    effects::endBlast(nullptr);
    return nullptr;
  }
  // A piece without a cell gives an empty list: nothing is hit, and the effect only settles and
  // ends the blast.
  e->list = getCrushList(piece);
  e->piece = piece;
  e->cube = piece->getCube();
  e->colour = piece->color;
  e->active = true;
  layer->addChild(e);
  makeHengShuAction(piece->color, e->cube ? e->cube->getPosition() : piece->getPosition(),
                    piece->spType == Candy::kRowClearer);
  e->schedule([e](float dt) { e->update_sec(dt); }, effects::kTick, effects::kTickKey);
  return e;
}

std::vector<Cube*> Crush_HengShu::getCrushList(const Candy* piece) {
  std::vector<Cube*> out;
  const Cube* at = piece ? piece->getCube() : nullptr;
  if (!at) return out;
  const bool row = piece->spType == Candy::kRowClearer;
  // A row clearer at column 4 tries columns 5, 3, 6, 2 and so on. Missing cells are skipped
  // without leaving a gap, so once one side runs out the other is hit on every tick.
  for (int i = 1; i <= 8; ++i) {
    for (int sign : {1, -1}) {
      Cube* c = row ? GameScene::getCube(at->column + sign * i, at->row)
                    : GameScene::getCube(at->column, at->row + sign * i);
      if (Cube::isExist(c)) out.push_back(c);
    }
  }
  return out;
}

std::string Crush_HengShu::beamFile(int colour) {
  return std::string("csb_effect1/play_effect_shuxiao_") + effects::colourName(colour) + ".csb";
}

void Crush_HengShu::makeHengShuAction(int colour, ox::Vec2 position, bool horizontal) {
  const std::string file = beamFile(colour);
  float scale = 0.4f;
  if (Flag::beSmallPhone) scale *= Flag::scaleY;
  ox::Node* fx = effects::playOnce(GameScene::layerAnimation, file, position, scale);
  // The beam stands upright as loaded, which suits a column; a row needs the quarter turn.
  if (fx && horizontal) fx->setRotation(90);
}

void Crush_HengShu::update_sec(float) {
  // Ticks outside play are not counted, so both the sweep and the settling pause.
  if (!effects::playing()) return;
  ++count;
  if (!list.empty()) {
    Cube* cell = list.front();
    list.erase(list.begin());
    effects::armClearer(cell, colour);
    cell->setCrush();
    // Settling is counted from the last hit: the effect ends 45 counted ticks later. With no cells
    // from the start, it ends on the 45th tick.
    if (list.empty()) count = 0;
  }
  if (list.empty() && count >= kSettleTicks) {
    effects::endBlast(this);
    active = false;
    unschedule(effects::kTickKey);
    // Removal comes last, since it may drop the last reference to this object.
    removeFromParent();
  }
}
