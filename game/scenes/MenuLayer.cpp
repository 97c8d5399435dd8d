// MenuLayer: the back key, building on the first entry, the backdrop, the coin label, the back
// button and leaving, for the chapter list and the level grid.
//
// Sections: life cycle; backdrop and coin label; back button and leaving.
#include "game/scenes/MenuLayer.h"

#include <cstdio>

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/media/Label.h"
#include "engine/media/Sprite.h"
#include "game/board/Tools.h"
#include "game/dialogs/DialogKit.h"
#include "game/goals/LabelCommon.h"
#include "game/level/DataLevel.h"
#include "game/shell/ADUtil.h"
#include "game/shell/Flag.h"

namespace {
// Supplies the common frame of the menu scenes: entry, decorations, coin display and a single
// exit. init hooks the back key, and the first onEnter calls the subclass's build, which can use
// the make helpers; only then does update begin to run. Both the back key and the back button
// leave through code the subclass supplies, which is expected to end in leaveFor. The leaving flag
// ties these paths together, so that one exit wins.
constexpr int kSoundClick = 0;
constexpr float kBackDelay = 0.3f;  // from the back button's release to leaving
}  // namespace

// --- life cycle

bool MenuLayer::init() {
  if (!ox::Layer::init()) return false;
  ox::Director::getInstance()->getEventDispatcher()->addKeyReleased(
      this, [this](ox::KeyCode k, ox::Event* e) { onKeyReleased(k, e); });
  return true;
}

void MenuLayer::onEnter() {
  ox::Layer::onEnter();
  // Entering again must not call build a second time, which would add a second set of children on
  // top of the first.
  if (built) return;
  built = true;
  build();
  scheduleUpdate();
}

void MenuLayer::update(float) {
  if (!Flag::flag_update_coin) return;
  // The request is used up even when there is no label to refresh, so it does not come back on
  // every frame.
  Flag::flag_update_coin = false;
  if (!coinLabel) return;
  // Sixteen bytes hold any 32-bit int: the longest, -2147483648, takes 11 characters and the
  // terminator.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", DataLevel::getUsrCoins());
  coinLabel->setString(buf);
}

void MenuLayer::onKeyReleased(ox::KeyCode, ox::Event*) {
  // Checked before the sound, so a key released during the exit is silent too. The flag is not set
  // here; that is left to leaveFor.
  if (leaving) return;
  Flag::playSound(kSoundClick);
  goHome();
}

// --- backdrop and coin label

ox::Sprite* MenuLayer::makeBackdrop(const std::string& titleText) {
  const float W = Flag::WIN_W, H = Flag::WIN_H;
  if (ox::Sprite* bg = Tools::makeSprite(this, "bg_schapter.jpg", {0.5f * W, 0.5f * H}, true))
    bg->setScaleY(Flag::scaleY);
  ox::Sprite* panel = Tools::makeSprite(this, "level_area.png", {0.5f * W, 0.5f * H}, true);
  if (panel && Flag::beSmallPhone) panel->setScale(0.9f, 0.85f);
  Tools::makeSprite(this, "flower_leftup.png", {0, H}, false, ox::Vec2(0, 1));
  Tools::makeSprite(this, "flower_rightup.png", {W, H}, false, ox::Vec2(1, 1));
  Tools::makeSprite(this, "flower_leftdown.png", {0, 0}, false, ox::Vec2(0, 0));
  Tools::makeSprite(this, "flower_rightdown.png", {W, 0}, false, ox::Vec2(1, 0));
  Tools::makeSprite(this, "leaf.png", {W, 0.23f * H}, false, 5);
  if (ox::Sprite* title = Tools::makeSprite(this, "panel_title.png", {0.5f * W, H}, false)) {
    title->setAnchorPoint({0.5f, 1.0f});
    if (Flag::beSmallPhone) {
      // The lower anchor pushes the top tenth of the title above the screen's edge.
      title->setAnchorPoint({0.5f, 0.9f});
      title->setScale(0.95f * Flag::scaleY);
    }
    // Multiplies the scale already set instead of replacing it: a small phone with scaleY 0.8 ends
    // at 0.95 * 0.8 * 0.85 = 0.646. The text is a child of the title and shrinks with it.
    title->setScale(title->getScaleX() * 0.85f, title->getScaleY() * 0.85f);
    if (ox::Sprite* text =
            Tools::makeSprite(title, titleText, Tools::POS(title, 0.5f, 0.37f), false))
      text->setScale(0.95f);
  }
  return panel;
}

void MenuLayer::makeCoinLabel(int z) {
  const float W = Flag::WIN_W, H = Flag::WIN_H;
  // Created without a parent so that the addChild below can choose the depth. The gap from the top
  // is taken from the width: with W 480 and H 800 the plate sits at (388.8, 767.36).
  ox::Sprite* plate = dialogkit::makeButton(
      nullptr, "pic_coins_label_X.png", {0.81f * W, H - 0.068f * W},
      [](ox::Sprite* b) { Flag::pressedAction(b, true); },
      [](ox::Sprite*) { ADUtil::showOffer(); });
  if (!plate) return;
  addChild(plate, z);
  coinLabel = LabelCommon::makeBMF(plate, Tools::POS(plate, 0.5f, 0.5f), DataLevel::getUsrCoins(),
                                   "fnt/fnt_mt.fnt");
  if (coinLabel) coinLabel->setScale(0.55f);
}

// --- back button and leaving

void MenuLayer::makeBackButton(std::function<void()> then) {
  const float W = Flag::WIN_W, H = Flag::WIN_H;
  dialogkit::makeButton(
      this, "btn_back.png", {0.065f * W, H - 0.065f * W},
      [](ox::Sprite* b) { Flag::pressedAction(b, true); },
      [this, then](ox::Sprite* b) {
        // The flag is only read here, so a second release within the delay can queue `then` again.
        // What is passed in must therefore tolerate a repeat, which it does by ending in leaveFor.
        if (leaving) return;
        b->runAction(
            ox::Sequence::create(ox::DelayTime::create(kBackDelay), ox::CallFunc::create(then)));
      });
}

void MenuLayer::leaveFor(ox::Scene* (*make)()) {
  if (leaving) return;
  // Set before make is called, so a refused call never builds a scene. Nothing resets it: this
  // layer leaves once and is then finished.
  leaving = true;
  ox::Director::getInstance()->replaceScene(make());
}
