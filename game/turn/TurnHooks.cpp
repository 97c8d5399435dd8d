// The least the turn needs from the parts of the game that are still to come: special effects
// that end at once. Each goes when its own part lands.
//
// Sections: special effects; boosters; move bonus; booster panel.
#include <string>

#include "engine/media/Label.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/shell/Flag.h"
#include "game/turn/Crush_Bomb.h"
#include "game/turn/Crush_HengShu.h"
#include "game/turn/Crush_King.h"
#include "game/turn/Crush_KingSpecial.h"
#include "game/turn/MoveBonus.h"
#include "game/level/DataLevel.h"

int Crush_KingSpecial::flag_start_crush = 0;

// --- special effects

Crush_HengShu* Crush_HengShu::make(ox::Node*, Candy*) {
  Flag::flag_sp_boomming = false;
  return nullptr;
}

Crush_Bomb* Crush_Bomb::make(ox::Node*, Candy*) {
  Flag::flag_sp_boomming = false;
  return nullptr;
}

Crush_King* Crush_King::make(ox::Node*, Candy* clearer, Candy* colourPiece) {
  Flag::flag_sp_boomming = false;
  if (!clearer) return nullptr;
  ox::RefPtr<Candy> keep(clearer);
  if (Cube* cell = clearer->getCube()) {
    cell->isEmpty = true;
    cell->hasWhat = Cube::kNothing;
    cell->isBooming = true;
    cell->count_booming = 0;
    if (GameScene::array_candy[cell->column][cell->row] == clearer)
      GameScene::array_candy[cell->column][cell->row] = nullptr;
  }
  if (colourPiece) clearer->color = colourPiece->color;
  clearer->removeFromParent();
  GameScene::removeCandyFromList(clearer);
  ++Flag::num_usr_king;
  Flag::flag_update_target = true;
  Flag::Flag_En_Check_Crush = 0;
  Flag::FLAG_OTHERS = true;
  return nullptr;
}

// --- boosters

void GameScene::runMagicAction_Do(int, ox::Node*, ox::Vec2) {}

// --- move bonus

// Until the moves left turn into firing specials, the bonus ends at once: the next settled turn
// finds it run and the level is won.
void MoveBonus::make(ox::Node*, ox::Vec2) {
  flag_movebonus = true;
  Flag::Flag_En_Check_Crush = 0;
  Flag::FLAG_OTHERS = true;
}

// --- booster panel

void GameScene::refreshBoosterPanel() {
  if (!Flag::flag_update_magic) return;
  Flag::flag_update_magic = false;
  for (int i = 0; i < 3; ++i)
    if (auto* label = dynamic_cast<ox::Label*>(magicCountLabels[i]))
      label->setString(std::to_string(DataLevel::getMagicNum(i)));
}
