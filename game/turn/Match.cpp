// Match: the board's possible-move search, the hint and its removal.
#include "game/turn/Match.h"

#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"

bool Match::flag_match = false;

bool Match::hasMatch() {
  for (Cube* cell : GameScene::list_Cube)
    if (cell && cell->hasMatch() && cell->getCandy()) return true;
  return false;
}

bool Match::makeMatch() {
  for (Cube* cell : GameScene::list_Cube) {
    if (!cell) continue;
    Candy* partner = cell->hasMatch();
    if (!partner) continue;
    Candy* piece = cell->getCandy();
    // The search ends at the first cell that reports a partner, even if that cell turns out to
    // hold no piece.
    if (!piece) return false;
    piece->doTipAction();
    partner->doTipAction();
    flag_match = true;
    return true;
  }
  return false;
}

void Match::stopMatch() {
  flag_match = false;
  GameScene::stepCount = 0;
  for (Candy* piece : GameScene::list_Candy) {
    // Only pieces running the tip action are touched; resetting the others could snap a moving
    // piece onto its cell.
    if (!piece || !piece->getActionByTag(Candy::kTipTag)) continue;
    piece->stopAllActionsByTag(Candy::kTipTag);
    // The wiggle can be cut off mid-swing, so position and rotation are both restored.
    if (Cube* cell = piece->getCube()) piece->setPosition(cell->getPosition());
    piece->setRotation(0);
  }
}
