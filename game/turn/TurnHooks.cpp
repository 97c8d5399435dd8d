// The least the turn needs from the parts of the game that are still to come. Each goes when its
// own part lands.
//
// Sections: boosters; move bonus; booster panel.
#include <string>

#include "engine/media/Label.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/shell/Flag.h"
#include "game/turn/MoveBonus.h"
#include "game/level/DataLevel.h"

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
