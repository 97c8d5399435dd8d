// DialogTarget: the level-start goal dialog: its panel with the goal panel copy, the slides and
// the start of play.
#include "game/dialogs/DialogTarget.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/media/Sprite.h"
#include "game/board/GameScene.h"
#include "game/board/Tools.h"
#include "game/dialogs/DialogGuide.h"
#include "game/dialogs/DialogKit.h"
#include "game/goals/LabelTarget.h"
#include "game/shell/Flag.h"

// Runs the goal dialog as one chain of timed actions, with no input from the player. init() builds
// the panel off the left edge and hands it to Move_out, whose last action calls Move_back, whose
// end removes the dialog and sets STATE_OF_GAME to 1. Without the panel image a plain delay leads
// to the same end. The statics describe the dialog now up, and onExit clears the pointers only for
// the dialog that owns them.
ox::Sprite* DialogTarget::bg = nullptr;
bool DialogTarget::flag_over = false;
ox::Node* DialogTarget::layer_black = nullptr;

namespace {
constexpr int kSoundBoxMove = 11;
}

DialogTarget* DialogTarget::make() {
  auto* d = new DialogTarget();
  if (!d->init()) {
    delete d;
    return nullptr;
  }
  return ox::autoreleased(d);
}

bool DialogTarget::init() {
  flag_over = false;
  const float W = Flag::WIN_W, H = Flag::WIN_H;
  if (!initWithColor({0, 0, 0, 100}, W, H)) return false;
  // Marks this dialog as the owner of the statics; onExit compares against it.
  layer_black = this;
  dialogkit::swallowAllTouches(this);

  // Cleared before LabelTarget::makeBMF runs below; GameScene::makeGoalPanelContents sets it
  // before its own call of the same method.
  Flag::flag_isgame = false;
  bg = Flag::getSpriteByTex("pause_panel.png");
  if (!bg) {
    // Without its panel the dialog only holds the board back for its usual time.
    runAction(ox::Sequence::create(ox::DelayTime::create(1.65f),
                                   ox::CallFunc::create([this] { Move_back(nullptr); })));
    // True keeps the dialog and its timer alive. The 1.65 s is the sum of the panel's steps: 0.3 +
    // 0.1 + 0.1 + 1.0 + 0.15.
    return true;
  }
  bg->setScale(dialogkit::panelScale());
  const float ph = bg->getContentSize().height * bg->getScale();
  // The centre starts half a screen left of the edge, so the move by W in Move_out ends at
  // mid-screen: with W = 480, from -240 to 240.
  bg->setPosition(ox::Vec2(-0.5f * W, 0.5f * H + 0.2f * ph));
  addChild(bg);

  Tools::makeSprite(bg, "tar_title.png", Tools::POS(bg, 0.5f, 0.85f), false);
  Tools::makeSprite(bg, Flag::flag_mode_move ? "say_target_m.png" : "say_target_t.png",
                    Tools::POS(bg, 0.5f, 0.58f), false);
  Tools::makeSprite(bg, "goal_panel.png", Tools::POS(bg, 0.5f, 0.3f), true);
  const ox::Size s = bg->getContentSize();
  LabelTarget::makeBMF(bg, Tools::POS(bg, 0.5f, 0.27f),
                       ox::Size(0.59f * s.width, 0.323f * s.height), Flag::num_target_brick,
                       Flag::num_target_candy0, Flag::num_target_candy1, Flag::num_target_candy2,
                       Flag::num_target_candy3, Flag::num_target_fruit0, Flag::num_target_fruit1,
                       Flag::num_target_cream, Flag::num_target_king);
  Move_out(bg);
  return true;
}

void DialogTarget::Move_out(ox::Node* panel) {
  Flag::playSound(kSoundBoxMove);
  const float W = Flag::WIN_W;
  panel->runAction(ox::Sequence::create(
      ox::MoveBy::create(0.3f, ox::Vec2(W, 0)), ox::MoveBy::create(0.1f, ox::Vec2(10, 0)),
      ox::MoveBy::create(0.1f, ox::Vec2(-10, 0)), ox::DelayTime::create(1.0f),
      ox::CallFunc::create([this, panel] { Move_back(panel); })));
}

void DialogTarget::Move_back(ox::Node* panel) {
  auto finish = [this] {
    flag_over = true;
    DialogGuide::step = 0;  // a lesson guide shows a few frames after the goals have gone
    // Cleared before the removal. After removeFromParent() the dialog may be gone, so only a
    // static is written there.
    if (GameScene::dialogTarget == this) GameScene::dialogTarget = nullptr;
    removeFromParent();
    GameScene::STATE_OF_GAME = 1;
  };
  if (!panel) {
    finish();
    return;
  }
  panel->runAction(ox::Sequence::create(ox::MoveBy::create(0.15f, ox::Vec2(-Flag::WIN_W, 0)),
                                        ox::CallFunc::create(finish)));
}

void DialogTarget::onExit() {
  ox::LayerColor::onExit();
  // If a newer dialog has taken over the statics, they are left to it.
  if (layer_black == this) {
    layer_black = nullptr;
    bg = nullptr;
  }
  if (GameScene::dialogTarget == this) GameScene::dialogTarget = nullptr;
}
