// DialogVideo: the panel, its slide, the three buttons and the host calls.
//
// Sections: creation; buttons; host calls.
#include "game/dialogs/DialogVideo.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/media/Label.h"
#include "engine/media/Sprite.h"
#include "game/board/GameScene.h"
#include "game/board/Tools.h"
#include "game/dialogs/DialogKit.h"
#include "game/goals/LabelCommon.h"
#include "game/level/DataLevel.h"
#include "game/shell/ADUtil.h"
#include "game/shell/Flag.h"
#include "host/bridge/HostBridge.h"

// Builds the offer above the screen, slides it down with swaps turned off, and ends it through one
// of three buttons. Closing turns swaps on and returns to the lost state; watching slides the
// panel away, then grants and asks the host for the video; paying takes the coins and grants at
// once. The first choice that goes through sets done_, after which releases are ignored. grant()
// only writes the new count and raises a flag for its display to follow.
ox::Size DialogVideo::sizeX;
ox::Sprite* DialogVideo::bg = nullptr;
bool DialogVideo::be_clicked_playon = false;

namespace {
constexpr int kSoundClick = 0;
constexpr int kSoundCoins = 7;
constexpr float kButtonScale = 0.8f;
}  // namespace

// --- creation

DialogVideo* DialogVideo::make() {
  return ox::initialised(new DialogVideo());
}

bool DialogVideo::init() {
  const float W = Flag::WIN_W, H = Flag::WIN_H;
  if (!initWithColor({0, 0, 0, 100}, W, H)) return false;
  sizeX = getContentSize();
  dialogkit::swallowAllTouches(this);
  bg = Flag::getSpriteByTex("pause_panel.png");
  if (!bg) return false;
  // Starts one screen above the middle. The three moves below add up to 20 - h, so with a height
  // of 800 the centre goes 1200, 300, 450 and rests at 420.
  bg->setPosition(ox::Vec2(0.5f * W, 1.5f * H));
  bg->setScale(dialogkit::panelScale());
  addChild(bg);
  const bool moves = Flag::flag_mode_move;
  Tools::makeSprite(bg, moves ? "video_title_m.png" : "video_title_t.png",
                    Tools::POS(bg, 0.5f, 0.87f), true);
  Tools::makeSprite(bg, moves ? "txt_addmoves.png" : "txt_addtime.png", Tools::POS(bg, 0.5f, 0.1f),
                    false, ox::Vec2(0.5f, 0));

  const struct {
    const char* name;
    float x, y;
  } buttons[] = {{kClose, 0.9f, 0.85f}, {kWatch, 0.2f, 0.17f}, {kPay, 0.8f, 0.17f}};
  for (const auto& b : buttons)
    if (ox::Sprite* s = dialogkit::makeButton(
            bg, b.name, Tools::POS(bg, b.x, b.y), [this](ox::Sprite* s) { onPressed(s); },
            [this](ox::Sprite* s) { onReleased(s); }))
      s->setScale(kButtonScale);
  if (ox::Sprite* pay = button(kPay)) {
    const ox::Size s = pay->getContentSize();
    // The price is made on the panel, not on the button, so its place is the button's position
    // plus an offset, and the button's scale does not apply to it.
    if (ox::Label* price = LabelCommon::makeBMF(
            bg, pay->getPosition() + ox::Vec2(0.17f * s.width, 0.015f * s.height), kPrice,
            "fnt/fnt_buy.fnt"))
      price->setScale(0.68f);
  }

  // Comes after the check for the panel, so a dialog that fails to build leaves swaps as they
  // were.
  Flag::FLAG_TOUCH_SWAP_EN = false;
  const float h = sizeX.height;
  bg->runAction(ox::Sequence::create(ox::MoveBy::create(0.4f, ox::Vec2(0, -(h + 100))),
                                     ox::MoveBy::create(0.15f, ox::Vec2(0, 150)),
                                     ox::MoveBy::create(0.25f, ox::Vec2(0, -30))));
  return true;
}

void DialogVideo::onExit() {
  ox::LayerColor::onExit();
  // The panel is forgotten only if it is this dialog's child; a later dialog may have put its own
  // in the static.
  if (bg && bg->getParent() == this) bg = nullptr;
  if (GameScene::dialogVideo == this) GameScene::dialogVideo = nullptr;
}

ox::Sprite* DialogVideo::button(const char* name) const {
  return bg && bg->getParent() == this ? static_cast<ox::Sprite*>(bg->getChildByName(name))
                                       : nullptr;
}

bool DialogVideo::isOpen() const {
  // The slide runs as an action on the panel, so no running action means it has ended. After a
  // choice done_ keeps this false.
  return bg && bg->getParent() == this && bg->getNumberOfRunningActions() == 0 && !done_;
}

void DialogVideo::grant() {
  // Assigned, not added: whatever was left is replaced, so a move level with 0 left goes on with
  // 5.
  Flag::num_usr_movetime = Flag::flag_mode_move ? kMoves : kSeconds;
  Flag::flag_update_movetime = true;
}

// --- buttons

void DialogVideo::onPressed(ox::Sprite* b) {
  Flag::pressedAction(b);
  if (b->getName() == kClose) b->setRotation(45);
}

void DialogVideo::leave() {
  done_ = true;
  if (GameScene::dialogVideo == this) GameScene::dialogVideo = nullptr;
  // Comes last because it may destroy the dialog; onReleased touches only statics after leave().
  removeFromParent();
}

void DialogVideo::onReleased(ox::Sprite* b) {
  if (done_) return;
  Flag::playSound(kSoundClick);
  const std::string& name = b->getName();
  if (name == kClose) {
    b->setRotation(45);
    leave();
    Flag::FLAG_TOUCH_SWAP_EN = true;
    // The lost state again: an offer was shown, so the fail dialog follows.
    GameScene::STATE_OF_GAME = 2;
  } else if (name == kWatch) {
    // Set at once, because the dialog stays up for the 0.3 s slide and a second release could
    // otherwise grant or pay again.
    done_ = true;
    be_clicked_playon = true;
    bg->runAction(ox::Sequence::create(ox::MoveBy::create(0.3f, ox::Vec2(0, sizeX.height)),
                                       ox::CallFunc::create([this] {
                                         // The new count is in place before play resumes.
                                         grant();
                                         dialogkit::resumePlay();
                                         if (GameScene::dialogVideo == this)
                                           GameScene::dialogVideo = nullptr;
                                         removeFromParent();
                                         // Static, so it can still run after the dialog has been
                                         // removed.
                                         play_Video();
                                       })));
  } else if (name == kPay) {
    const int coins = DataLevel::getUsrCoins();
    // With 299 coins the offer is shown and done_ stays false, so the dialog remains usable; with
    // exactly 300 the payment goes through and leaves 0.
    if (coins < kPrice) {
      ADUtil::showOffer();
      return;
    }
    Flag::playSound(kSoundCoins);
    DataLevel::setUsrCoins(coins - kPrice);
    grant();
    dialogkit::resumePlay();
    be_clicked_playon = true;
    leave();
  }
}

// --- host calls

bool DialogVideo::can_Play_Video() {
  // The host is asked only when ads are on. The signature "()Z" means no arguments and a boolean
  // result; "()V" below returns nothing.
  return ADUtil::flag_hasAD && HostBridge::instance().callStaticBool("can_PlayVideo", "()Z");
}

void DialogVideo::play_Video() {
  if (ADUtil::flag_hasAD) HostBridge::instance().callStaticVoid("play_Video", "()V");
}
