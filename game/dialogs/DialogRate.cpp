// DialogRate: the panel, its slides, the two buttons and the rating mark.
//
// Sections: creation; buttons.
#include "game/dialogs/DialogRate.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/media/Sprite.h"
#include "game/board/GameScene.h"
#include "game/board/Tools.h"
#include "game/dialogs/DialogKit.h"
#include "game/level/DataLevel.h"
#include "game/shell/ADUtil.h"
#include "game/shell/Flag.h"

ox::Size DialogRate::sizeX;
// Static, so the methods that read it from outside the slides first check that the panel's parent
// is this dialog.
ox::Sprite* DialogRate::bg = nullptr;
bool DialogRate::be_clicked_5star = false;

// --- creation

DialogRate* DialogRate::make() {
  return ox::initialised(new DialogRate());
}

bool DialogRate::init() {
  const float W = Flag::WIN_W, H = Flag::WIN_H;
  if (!initWithColor({0, 0, 0, 150}, W, H)) return false;
  sizeX = getContentSize();
  dialogkit::swallowAllTouches(this);
  bg = Flag::getSpriteByTex("bg_gift.png");
  if (!bg) return false;
  // One full screen height above the centre, which is the distance the first slide covers.
  bg->setPosition(ox::Vec2(0.5f * W, 1.5f * H));
  bg->setScale(0.85f * dialogkit::panelScale());
  addChild(bg);
  Tools::makeSprite(bg, "txt_fun.png", Tools::POS(bg, 0.5f, 0.95f), true);
  Tools::makeSprite(bg, "txt_rate.png", Tools::POS(bg, 0.5f, 0.52f), false);
  const struct {
    const char* name;
    float x, y;
  } buttons[] = {{kRate, 0.5f, 0.12f}, {kClose, 0.925f, 0.93f}};
  for (const auto& b : buttons)
    dialogkit::makeButton(
        bg, b.name, Tools::POS(bg, b.x, b.y), [](ox::Sprite* s) { Flag::pressedAction(s); },
        [this](ox::Sprite* s) { onReleased(s); });

  const float h = sizeX.height;
  // The panel overshoots and settles slightly above the middle. With a height of 1000 its centre
  // goes from 1500 to 500, up to 540 and down to 515, in 0.7 s altogether.
  bg->runAction(ox::Sequence::create(ox::MoveBy::create(0.4f, ox::Vec2(0, -h)),
                                     ox::MoveBy::create(0.1f, ox::Vec2(0, 40)),
                                     ox::MoveBy::create(0.2f, ox::Vec2(0, -25))));
  return true;
}

void DialogRate::onExit() {
  ox::LayerColor::onExit();
  if (bg && bg->getParent() == this) bg = nullptr;
  if (GameScene::dialogRate == this) GameScene::dialogRate = nullptr;
}

// Finds the button by its image file, the name makeButton gave it. The result is null once the
// panel is gone or belongs to another dialog.
ox::Sprite* DialogRate::button(const char* name) const {
  return bg && bg->getParent() == this ? static_cast<ox::Sprite*>(bg->getChildByName(name))
                                       : nullptr;
}

// The slides run on the panel itself, so a panel without running actions has arrived. After a
// button was released the dialog no longer counts as open, even though it stays on screen for a
// moment.
bool DialogRate::isOpen() const {
  return bg && bg->getParent() == this && bg->getNumberOfRunningActions() == 0 && !done_;
}

void DialogRate::Rate_GooglePlay() {
  ADUtil::rate();
}

// --- buttons

void DialogRate::onReleased(ox::Sprite* b) {
  // The first release decides. Without this guard, pressing both buttons within the 0.2 s delay
  // would run both rate() and close().
  if (done_) return;
  done_ = true;
  // Settled at the release, so the delayed callback carries just a flag and no pointer to the
  // button.
  const bool rates = b->getName() == kRate;
  runAction(
      ox::Sequence::create(ox::DelayTime::create(kActDelay), ox::CallFunc::create([this, rates] {
                             if (rates)
                               rate();
                             else
                               close();
                           })));
}

void DialogRate::close() {
  GameScene::STATE_OF_GAME = 2;  // the lost state again, and the fail dialog after it
  // Moves up by a whole screen height, from 515 to 1515 in the example of the slide in. The dialog
  // is removed only when the panel is out of sight.
  bg->runAction(ox::Sequence::create(ox::MoveBy::create(0.2f, ox::Vec2(0, sizeX.height)),
                                     ox::CallFunc::create([this] {
                                       if (GameScene::dialogRate == this)
                                         GameScene::dialogRate = nullptr;
                                       removeFromParent();
                                     })));
}

// Hands the level back to the player before the store page is opened: the moves are set, the state
// is playing again and the dialog is gone by then.
void DialogRate::rate() {
  be_clicked_5star = true;
  // Assigned, not added, so the level goes on with exactly kMoves moves. The flag beside it
  // signals that the number has changed.
  Flag::num_usr_movetime = kMoves;
  Flag::flag_update_movetime = true;
  dialogkit::resumePlay();
  if (GameScene::dialogRate == this) GameScene::dialogRate = nullptr;
  // The dialog may be destroyed here, so what follows is limited to static calls.
  removeFromParent();
  Rate_GooglePlay();
  DataLevel::setRateState(true);
}
