// DialogBuy: the booster shop: its panel and pop-in, the balance plate, the coins still missing,
// the close, offer and buy buttons, and the purchase.
//
// Sections: creation; buttons; purchase.
#include "game/dialogs/DialogBuy.h"

#include <cstdio>

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/media/Label.h"
#include "engine/media/Sprite.h"
#include "game/board/Tools.h"
#include "game/dialogs/DialogKit.h"
#include "game/goals/LabelCommon.h"
#include "game/level/DataLevel.h"
#include "game/shell/ADUtil.h"
#include "game/shell/Flag.h"
#include "game/turn/Magic.h"
#include "game/turn/effects/EffectKit.h"

namespace {
constexpr unsigned char kBackdropOpacity = 100;
constexpr int kSoundBought = 24;
constexpr float kPanelScale = 0.85f;
constexpr float kGlowTurn = 20.0f;
constexpr float kCoinLabelScale = 0.55f;
constexpr float kPriceScale = 0.85f;
constexpr const char* kMissingFont = "fnt/fnt_mt.fnt";
constexpr float kMissingScale = 0.5f;

// A touch that begins on the button gives press feedback; on release, after kActDelay, `act`.
ox::Sprite* addButton(ox::Node* dialog, ox::Node* parent, const char* file, ox::Vec2 position,
                      std::function<void()> act) {
  // The wait runs as an action of the dialog, not of the button, so act is called 0.2 seconds
  // after the release. Both closures hold plain pointers and keep nothing alive.
  return dialogkit::makeButton(
      parent, file, position, [](ox::Sprite* b) { Flag::pressedAction(b); },
      [dialog, act](ox::Sprite*) {
        dialog->runAction(ox::Sequence::create(ox::DelayTime::create(DialogBuy::kActDelay),
                                               ox::CallFunc::create(act)));
      });
}
}  // namespace

int DialogBuy::openShops = 0;

// --- creation

DialogBuy* DialogBuy::make(int index) {
  auto* d = new DialogBuy();
  // A dialog that fails to initialise has not been autoreleased yet, so it is deleted by hand; one
  // that succeeds is handed to the autorelease pool and the caller must add it to a node to keep
  // it.
  if (!d->initWithBooster(index)) {
    delete d;
    return nullptr;
  }
  return ox::autoreleased(d);
}

bool DialogBuy::initWithBooster(int index) {
  const float W = Flag::WIN_W, H = Flag::WIN_H;
  if (!initWithColor({0, 0, 0, kBackdropOpacity}, W, H)) return false;
  // An index outside 0 to magic::kCount - 1 falls back to booster 0, so -1 opens the hammer shop.
  // The later methods can then use booster without checking it.
  booster = index >= 0 && index < magic::kCount ? index : 0;
  const magic::Booster& b = magic::byIndex(booster);
  dialogkit::swallowAllTouches(this);

  // The upward shift is a tenth of the width, not of the height: on a 640 x 960 window the centre
  // is at (320, 480 + 64 = 544).
  panel = Tools::makeSprite(this, "bg_gift.png", {0.5f * W, 0.5f * H + 0.1f * W}, true);
  // On this path panel, picture and both labels stay null, which is why the other methods test
  // them before use.
  if (!panel) return true;  // an empty backdrop the player can still not see through
  baseScale = kPanelScale * dialogkit::panelScale();
  // With a panelScale of 1 the pop-in goes from 0.085 up to 0.935 and settles at 0.85. Everything
  // added to the panel below scales along with it.
  panel->setScale(0.1f * baseScale);
  panel->runAction(ox::Sequence::create(ox::ScaleTo::create(0.25f, 1.1f * baseScale),
                                        ox::ScaleTo::create(0.2f, baseScale)));
  Tools::makeSprite(panel, b.shopTitle, Tools::POS(panel, 0.5f, 0.95f), true);
  if (ox::Sprite* glow =
          Tools::makeSprite(panel, "sp_bright.png", Tools::POS(panel, 0.5f, 0.47f), true))
    glow->runAction(ox::RepeatForever::create(ox::RotateBy::create(kGlowTurn, 360)));
  Tools::makeSprite(panel, b.shopMessage, Tools::POS(panel, 0.5f, 0.66f), false,
                    ox::Vec2(0.5f, 0.0f));
  picture = Tools::makeSprite(panel, b.picture, Tools::POS(panel, 0.5f, 0.47f), false);

  // The balance plate: a tap leads to the host's offer wall.
  if (ox::Sprite* coins = addButton(this, panel, "pic_coins_label_X.png",
                                    Tools::POS(panel, 0.5f, 0.25f), [] { ADUtil::showOffer(); })) {
    // The number is a child of the plate, so its position is in the plate's coordinates. buy()
    // rewrites the text after a purchase.
    coinLabel = LabelCommon::makeBMF(coins, Tools::POS(coins, 0.5f, 0.61f),
                                     DataLevel::getUsrCoins(), "fnt/fnt_mt.fnt");
    if (coinLabel) coinLabel->setScale(kCoinLabelScale);
  }

  addButton(this, panel, "btn_close.png", Tools::POS(panel, 0.925f, 0.93f), [this] { close(); });
  addButton(this, panel, "btn_offer.png", Tools::POS(panel, 0.26f, 0.111f),
            [] { ADUtil::showOffer(); });
  if (ox::Sprite* buyButton = addButton(this, panel, "btn_video_playR.png",
                                        Tools::POS(panel, 0.74f, 0.111f), [this] { buy(); })) {
    const ox::Size s = buyButton->getContentSize();
    // The price hangs on the panel beside the button, not on the button itself, so the offset is
    // added to the button's position in panel coordinates.
    ox::Label* price = LabelCommon::makeBMF(
        panel, buyButton->getPosition() + ox::Vec2(0.2f * s.width, 0.015f * s.height), b.price,
        "fnt/fnt_buy.fnt");
    if (price) price->setScale(kPriceScale);
  }
  showMissing();
  return true;
}

int DialogBuy::missingCoins() const {
  // With a price of 300, a balance of 180 gives 120, while a balance of 500 gives -200 and so 0.
  const int left = magic::byIndex(booster).price - DataLevel::getUsrCoins();
  return left > 0 ? left : 0;
}

void DialogBuy::showMissing() {
  const int missing = missingCoins();
  // While nothing is missing no label is created; one that already exists is only hidden, ready
  // for the next shortage.
  if (missing <= 0) {
    if (missingLabel) missingLabel->setVisible(false);
    return;
  }
  // The longest text is 10 digits, 18 other characters and the terminator, 29 bytes in all.
  char text[48];
  std::snprintf(text, sizeof text, "%d more coins needed", missing);
  // The label is made at the first shortage and reused from then on, so it is added to its parent
  // only once.
  if (!missingLabel) {
    missingLabel = ox::Label::createWithBMFont(kMissingFont, text, ox::TextHAlignment::CENTER);
    missingLabel->setName(kMissingName);
    missingLabel->setAnchorPoint({0.5f, 0.5f});
    missingLabel->setScale(kMissingScale);
    missingLabel->setPosition(panel ? Tools::POS(panel, 0.5f, 0.345f)
                                    : ox::Vec2(0.5f * Flag::WIN_W, 0.5f * Flag::WIN_H));
    (panel ? static_cast<ox::Node*>(panel) : this)->addChild(missingLabel, 3);
  } else {
    missingLabel->setString(text);
    missingLabel->setVisible(true);
  }
}

ox::Sprite* DialogBuy::getButton(const char* file) const {
  if (!panel) return nullptr;
  // Looks only among the panel's direct children, by name; a child that is not a sprite gives
  // null.
  return dynamic_cast<ox::Sprite*>(panel->getChildByName(file));
}

void DialogBuy::onEnter() {
  ox::LayerColor::onEnter();
  // The counted flag ties each shop to at most one count, so onExit takes back exactly what
  // onEnter added and openShops cannot drift.
  if (!counted) ++openShops;
  counted = true;
}

void DialogBuy::onExit() {
  ox::LayerColor::onExit();
  if (counted) --openShops;
  counted = false;
}

// --- buttons

void DialogBuy::close() {
  Flag::flag_update_magic = true;
  // Removal may drop the last reference to this dialog, so it comes last and no member is touched
  // after it.
  removeFromParent();
}

// --- purchase

bool DialogBuy::buy() {
  Flag::flag_update_magic = true;
  const magic::Booster& b = magic::byIndex(booster);
  // Read before the purchase because the plate's new number is worked out from it: 500 coins and a
  // price of 300 show 200.
  const int coins = DataLevel::getUsrCoins();
  if (!DataLevel::buyBoosters(booster, magic::kPackSize, b.price)) {
    // What is missing says it again; the host's offer wall may sell coins.
    showMissing();
    if (missingLabel) Flag::pressedAction(missingLabel, false, 1.15f);
    ADUtil::showOffer();
    return false;
  }
  Flag::playSound(kSoundBought);
  if (coinLabel) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", coins - b.price);
    coinLabel->setString(text);
  }
  // Now measured against the price of a further pack, so the line can appear straight after a
  // successful purchase.
  showMissing();
  if (picture) {
    // A second purchase may arrive during the 0.35 second bounce; stopping it and resetting the
    // scale makes each bounce start from 1.
    picture->stopAllActions();
    picture->setScale(1);
    picture->runAction(
        ox::Sequence::create(ox::ScaleTo::create(0.15f, 1.3f), ox::ScaleTo::create(0.2f, 1.0f)));
    // The panel needs no test here, since a picture is only ever made on an existing panel.
    effects::playOnce(panel, "csb_effect1/effect_magic/csbeffect_magic_buy_above.csb",
                      picture->getPosition(), 1.0f);
  }
  return true;
}
