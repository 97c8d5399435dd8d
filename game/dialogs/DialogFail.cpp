// DialogFail: the fail dialog's two layouts.
//
// Sections: creation; full layout; native layout.
#include "game/dialogs/DialogFail.h"

#include "engine/media/Sprite.h"
#include "game/board/GameScene.h"
#include "game/board/Tools.h"
#include "game/goals/LabelCommon.h"
#include "game/shell/ADUtil.h"
#include "game/shell/Flag.h"

// Shared by both layouts: whichever of makeUi() or makeUi_native() runs stores its background
// here, and onExit() clears it again. It does not own the sprite.
ox::Sprite* DialogFail::bg = nullptr;

namespace {
constexpr int kSoundFail = 12;
constexpr float kNativeButtonScale = 0.8f;
}  // namespace

// --- creation

DialogFail* DialogFail::make() {
  // The sound starts before the dialog is built, so it is heard even if create() then returns
  // null. Calling create() directly gives a silent dialog.
  Flag::playSound(kSoundFail);
  return create();
}

DialogFail* DialogFail::create() {
  auto* d = new DialogFail();
  if (!d->init()) {
    delete d;
    return nullptr;
  }
  return ox::autoreleased(d);
}

void DialogFail::onExit() {
  ResultDialog::onExit();
  // Both statics are cleared only while they still point to this dialog. If a newer fail dialog
  // has already taken them over, the old one's exit leaves them alone.
  if (bg == panel_) bg = nullptr;
  if (GameScene::dialogFail == this) GameScene::dialogFail = nullptr;
}

void DialogFail::onOpened() {
  // The flag is used up here: one setting leads to at most one Show_1_end call, and the next
  // dialog to open makes none unless the flag is set again.
  if (Flag::flag_has_pop) ADUtil::Show_1_end(2);
  Flag::flag_has_pop = false;
}

// --- full layout

void DialogFail::makeUi() {
  bg = makeFullLayout(kMenu, kTagMenu, kRetry, kTagRetry);
  if (!bg) return;
  const char* stars[3] = {"win_star_off0.png", "win_star_off1.png", "win_star_off2.png"};
  // Position i belongs to image i, so the two arrays must keep the same order. The middle star
  // stands a little higher than the outer two.
  const ox::Vec2 at[3] = {Tools::POS(bg, 0.187f, 0.63f), Tools::POS(bg, 0.5f, 0.685f),
                          Tools::POS(bg, 0.821f, 0.63f)};
  for (int i = 0; i < 3; ++i) Tools::makeSprite(bg, stars[i], at[i], false);
  Move_out(bg);
}

// --- native layout

void DialogFail::makeUi_native() {
  bg = makeNativePanel();
  if (!bg) return;
  ox::Sprite* close = AddSpriteButton_native(kClose);
  ox::Sprite* menu = AddSpriteButton_native(kMenu);
  ox::Sprite* retry = AddSpriteButton_native(kRetry);
  for (ox::Sprite* b : {close, menu, retry})
    if (b) b->setScale(kNativeButtonScale);
  if (close) close->setPosition(Tools::POS(bg, 0.93f, 0.85f));
  // The pair gets the same tags as in the full layout, so firstTag() and secondTag() hold for
  // both.
  layOutNativePair(menu, kTagMenu, retry, kTagRetry);
  Tools::makeSprite(bg, "txt_failed.png", Tools::POS(bg, 0.6f, 0.85f), true);
  // One image serves all three places here, in a level row 0.11 of the panel width apart.
  const ox::Vec2 at[3] = {Tools::POS(bg, 0.09f, 0.85f), Tools::POS(bg, 0.2f, 0.85f),
                          Tools::POS(bg, 0.31f, 0.85f)};
  for (const ox::Vec2& p : at)
    if (ox::Sprite* s = Tools::makeSprite(bg, "win_star_off.png", p, false)) s->setScale(0.6f);
  makeScale_0(menu);
  makeScale_1(retry);
}
