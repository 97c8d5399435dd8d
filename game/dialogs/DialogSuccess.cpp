// DialogSuccess: the win dialog's two layouts, its banner, its star reveal and the coins earned.
//
// Sections: creation; full layout; native layout; stars, coins and banner.
#include "game/dialogs/DialogSuccess.h"

#include <cstdio>
#include <string>

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/media/Label.h"
#include "engine/media/Sprite.h"
#include "game/board/GameScene.h"
#include "game/board/Tools.h"
#include "game/goals/LabelCommon.h"
#include "game/level/DataLevel.h"
#include "game/shell/ADUtil.h"
#include "game/shell/Flag.h"

// Pays the coins of a win and fills the win dialog's full or native layout on top of ResultDialog.
// make settles the coins before init, so the amount is ready for whichever layout shows it. Both
// layouts share the star and coin helpers and differ in positions, scales and timing; only the
// full one has the banner. The helpers add to the static bg, so each layout sets it first and
// stops if there is no panel.
ox::Sprite* DialogSuccess::bg = nullptr;

namespace {
constexpr int kSoundWin = 13;
// The star sounds are numbered in a row: star i plays 33 + i, so 33 to 35.
constexpr int kSoundStar0 = 33;
constexpr float kNativeButtonScale = 0.8f;
}  // namespace

// --- creation

DialogSuccess* DialogSuccess::make() {
  Flag::playSound(kSoundWin);
  auto* d = new DialogSuccess();
  // A host without a store pays for the win in coins: once, as the dialog opens.
  d->earned = ADUtil::coinsForWin(Flag::getStarRate());
  // If the balance can't take the coins, earned falls back to 0 and showEarned then leaves the
  // label out, so the dialog never announces coins that were not added.
  if (d->earned > 0 && !DataLevel::addUsrCoins(d->earned)) d->earned = 0;
  // The dialog is not yet autoreleased at this point, so a failed init has to delete it by hand.
  if (!d->init()) {
    delete d;
    return nullptr;
  }
  return ox::autoreleased(d);
}

void DialogSuccess::onExit() {
  ResultDialog::onExit();
  if (bg == panel_) bg = nullptr;
  if (GameScene::dialogSuccess == this) GameScene::dialogSuccess = nullptr;
}

void DialogSuccess::onOpened() {
  // The flag is used up by this opening even when flag_has_native holds the call back, so it can't
  // carry over to a later dialog.
  if (Flag::flag_has_pop && !Flag::flag_has_native) ADUtil::Show_1_end(1);
  Flag::flag_has_pop = false;
}

// --- full layout

void DialogSuccess::makeUi() {
  bg = makeFullLayout(kRetry, kTagRetry, kNext, kTagNext);
  if (!bg) return;
  // One place for each star index, left to right, with the middle star a little higher.
  const ox::Vec2 at[3] = {Tools::POS(bg, 0.187f, 0.63f), Tools::POS(bg, 0.5f, 0.685f),
                          Tools::POS(bg, 0.821f, 0.63f)};
  come_completed();
  makeStars("win_star_off", "win_star_on", at, 1.0f, true);
  showEarned(Tools::POS(bg, 0.5f, 0.47f), 0.6f);
  Move_out(bg);
}

// --- native layout

void DialogSuccess::makeUi_native() {
  bg = makeNativePanel();
  if (!bg) return;
  if (ox::Sprite* close = AddSpriteButton_native(kClose))
    close->setPosition(Tools::POS(bg, 0.93f, 0.85f));
  ox::Sprite* retry = AddSpriteButton_native(kRetry);
  ox::Sprite* next = AddSpriteButton_native(kNext);
  layOutNativePair(retry, kTagRetry, next, kTagNext);
  Tools::makeSprite(bg, "txt_win.png", Tools::POS(bg, 0.6f, 0.85f), true);
  const ox::Vec2 at[3] = {Tools::POS(bg, 0.09f, 0.85f), Tools::POS(bg, 0.2f, 0.85f),
                          Tools::POS(bg, 0.31f, 0.85f)};
  makeStars("win_star_off", "win_star_on", at, 0.6f, false);
  showEarned(Tools::POS(bg, 0.2f, 0.7f), 0.45f);
  makeScale_0(retry);
  makeScale_1(next);
}

// --- stars, coins and banner

void DialogSuccess::showEarned(ox::Vec2 at, float scale) {
  if (earned <= 0 || !bg) return;
  char text[32];
  std::snprintf(text, sizeof text, "+%d coins", earned);
  ox::Label* l = ox::Label::createWithBMFont("fnt/fnt_mt.fnt", text, ox::TextHAlignment::CENTER);
  l->setName(kEarnedName);
  l->setAnchorPoint({0.5f, 0.5f});
  l->setPosition(at);
  l->setScale(scale);
  bg->addChild(l, 3);
}

void DialogSuccess::makeStars(const std::string& offFrame, const std::string& onFrame,
                              const ox::Vec2* at, float scale, bool numbered) {
  const int stars = Flag::getStarRate();
  for (int i = 0; i < 3; ++i) {
    // The full layout's stars each have their own frame ("win_star_on0.png" ...).
    const std::string suffix = numbered ? std::to_string(i) + ".png" : ".png";
    if (ox::Sprite* s = Tools::makeSprite(bg, offFrame + suffix, at[i], false)) s->setScale(scale);
    // The full star lies exactly over the empty one, so hiding it leaves the empty star in view.
    // With a star rate of 2, stars 0 and 1 are revealed and star 2 stays hidden.
    ox::Sprite* full = Tools::makeSprite(bg, onFrame + suffix, at[i], false);
    if (!full) continue;
    full->setScale(scale);
    if (i < stars)
      showStarWithAction(full, i);
    else
      full->setVisible(false);
  }
}

void DialogSuccess::showStarWithAction(ox::Sprite* star, int i) {
  // The scale set by the caller is the one the star ends at, so it must be set before this call.
  // In the native layout a star appears at 1.3 * 0.6 = 0.78 and shrinks to 0.6.
  const float s = star->getScale();
  star->setVisible(false);
  star->setScale(1.3f * s);
  // Stars appear at 1.5, 2.0 and 2.5 s in the full layout and at 0.5, 1.0 and 1.5 s in the native
  // one. Each takes 0.5 s to shrink, so one settles as the next appears. The longer first wait
  // equals the banner's 0.4 + 0.1 + 1.0 s before it flies off.
  const float d = (native ? 0.5f : 1.5f) + 0.5f * float(i);
  star->runAction(
      ox::Sequence::create(ox::DelayTime::create(d), ox::Show::create(),
                           ox::CallFunc::create([i] { Flag::playSound(kSoundStar0 + i); }),
                           ox::ScaleTo::create(0.5f, s)));
}

void DialogSuccess::come_completed() {
  const float W = Flag::WIN_W, H = Flag::WIN_H;
  // The banner is a child of the dialog, not of bg, so the panel's own movement doesn't carry it
  // along.
  ox::Sprite* banner = Tools::makeSprite(this, "lv_completed.png", {0.5f * W, 1.5f * H}, true, 2);
  if (!banner) return;
  // The drop goes 100 too far and springs back. With H = 1000 the centre moves from 1500 to 400,
  // rests at 500, then returns to 1500, above the screen.
  banner->runAction(ox::Sequence::create(
      ox::MoveBy::create(0.4f, ox::Vec2(0, -H - 100)), ox::MoveBy::create(0.1f, ox::Vec2(0, 100)),
      ox::DelayTime::create(1.0f), ox::MoveBy::create(0.2f, ox::Vec2(0, H))));
}
