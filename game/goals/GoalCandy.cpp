// The goal side of a piece: whether its colour is a shown goal and already met, where it flies
// when crushed, and the count it adds.
//
// Sections: goal flags; queries; counting; the flight into the panel.
#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "game/board/Candy.h"
#include "game/board/GameScene.h"
#include "game/goals/LabelTarget.h"
#include "game/shell/Flag.h"

// ===== goal flags =====
bool Candy::isTarget_Candy0 = false;
bool Candy::isTarget_Candy1 = false;
bool Candy::isTarget_Candy2 = false;
bool Candy::isTarget_Candy3 = false;
bool Candy::isBingo_Candy0 = false;
bool Candy::isBingo_Candy1 = false;
bool Candy::isBingo_Candy2 = false;
bool Candy::isBingo_Candy3 = false;
// ===== end of goal flags =====

// --- queries

bool Candy::isTarget() const {
  switch (color) {
    case kRed:
      return isTarget_Candy0;
    case kYellow:
      return isTarget_Candy1;
    case kBlue:
      return isTarget_Candy2;
    case kGreen:
      return isTarget_Candy3;
    default:
      return false;
  }
}

bool Candy::isFinished() const {
  switch (color) {
    case kRed:
      return isBingo_Candy0;
    case kYellow:
      return isBingo_Candy1;
    case kBlue:
      return isBingo_Candy2;
    case kGreen:
      return isBingo_Candy3;
    default:
      return false;
  }
}

ox::Vec2 Candy::getTargetPos(int c) {
  switch (c) {
    case kYellow:
      return Flag::p_Target_candy1;
    case kBlue:
      return Flag::p_Target_candy2;
    case kGreen:
      return Flag::p_Target_candy3;
    default:
      return Flag::p_Target_candy0;
  }
}

// --- counting

void Candy::candyPlus() {
  switch (color) {
    case kRed:
      ++Flag::num_usr_candy0;
      break;
    case kYellow:
      ++Flag::num_usr_candy1;
      break;
    case kBlue:
      ++Flag::num_usr_candy2;
      break;
    case kGreen:
      ++Flag::num_usr_candy3;
      break;
    default:
      break;
  }
}

// --- the flight into the panel

void Candy::flyToTargetLabel(ox::Vec2 point) {
  LabelTarget::flyToPanel(this, point, [this] {
    candyPlus();
    Flag::flag_update_target = true;
  });
}
