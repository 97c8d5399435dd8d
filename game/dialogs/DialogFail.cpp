// DialogFail: the fail dialog's two layouts.
//
// Sections: creation; full layout; native layout.
#include "game/dialogs/DialogFail.h"

#include <cstdio>

#include "engine/media/Label.h"
#include "engine/media/Sprite.h"
#include "game/board/Candy.h"
#include "game/board/GameScene.h"
#include "game/board/Tools.h"
#include "game/goals/LabelCommon.h"
#include "game/goals/LabelTarget.h"
#include "game/level/Tools_ReadWrite.h"
#include "game/shell/ADUtil.h"
#include "game/shell/Flag.h"

// Shared by all fail dialogs and set by whichever layout is built; onExit clears it only while it
// is still this dialog's panel.
ox::Sprite* DialogFail::bg = nullptr;

namespace {
constexpr int kSoundFail = 12;
constexpr float kNativeButtonScale = 0.8f;
constexpr const char* kTextFont = "fnt/fnt_mt.fnt";

ox::Label* text(ox::Node* on, const std::string& what, ox::Vec2 at, float scale, const char* name) {
  ox::Label* l = ox::Label::createWithBMFont(kTextFont, what, ox::TextHAlignment::CENTER);
  l->setAnchorPoint({0.5f, 0.5f});
  l->setPosition(at);
  l->setScale(scale);
  l->setName(name);
  on->addChild(l, 3);
  return l;
}
}  // namespace

// --- why

std::string DialogFail::lossReason() {
  // This test comes first, so a level that runs out of moves with a timer bomb still on the board
  // reports the moves. The same counter holds moves or time, depending on flag_mode_move.
  if (Flag::num_usr_movetime <= 0) return Flag::flag_mode_move ? "Out of moves!" : "Out of time!";
  // Moves were left: a timer bomb ended the level, or the board had no move left.
  bool bomb = false;
  for (Candy* p : GameScene::list_Candy) bomb = bomb || (p && p->spType == Candy::kTimerBomb);
  // With no timer bomb among the pieces, the level's own timer data decides: if it is not empty,
  // the loss is still put down to a bomb.
  if (!bomb && !Tools_ReadWrite::getData_Timer(GameScene::GAME_LEVEL).empty()) bomb = true;
  return bomb ? "A timer bomb went off!" : "No moves left!";
}

int DialogFail::scoreShort() {
  // A target of 5000 and a score of 4200 give 800; a score at or above the target gives 0.
  const int left = Flag::num_target_score - Flag::num_usr_score;
  return left > 0 ? left : 0;
}

void DialogFail::addReason(ox::Node* on, ox::Vec2 at, float scale) {
  text(on, lossReason(), at, scale, kReasonName);
}

// --- creation

DialogFail* DialogFail::make() {
  // The sound belongs to make(); a dialog built through create() directly opens silently.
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
  // Both shared pointers are cleared only if they still refer to this dialog, so a late exit does
  // not wipe those of a newer one.
  if (bg == panel_) bg = nullptr;
  if (GameScene::dialogFail == this) GameScene::dialogFail = nullptr;
}

void DialogFail::onOpened() {
  // The flag is used up here: Show_1_end is called once, and not again until something sets the
  // flag anew.
  if (Flag::flag_has_pop) ADUtil::Show_1_end(2);
  Flag::flag_has_pop = false;
}

// --- full layout

void DialogFail::makeUi() {
  bg = makeFullLayout(kMenu, kTagMenu, kRetry, kTagRetry);
  if (!bg) return;
  // Not the win dialog's empty stars: the word, why, and what was still to collect.
  Tools::makeSprite(bg, "txt_failed.png", Tools::POS(bg, 0.5f, 0.8f), true);
  addReason(bg, Tools::POS(bg, 0.5f, 0.685f), 0.7f);
  const ox::Size s = bg->getContentSize();
  // The flag is lowered only while the goal label is built and then put back to its saved value,
  // so a return added between these lines would leave it false.
  const bool wasInLevel = Flag::flag_isgame;
  Flag::flag_isgame = false;
  left_ = LabelTarget::makeBMF(
      bg, Tools::POS(bg, 0.5f, 0.565f), ox::Size(0.7f * s.width, 0.16f * s.height),
      Flag::num_target_brick, Flag::num_target_candy0, Flag::num_target_candy1,
      Flag::num_target_candy2, Flag::num_target_candy3, Flag::num_target_fruit0,
      Flag::num_target_fruit1, Flag::num_target_cream, Flag::num_target_king);
  Flag::flag_isgame = wasInLevel;
  // When the score is the only goal, getNumTarget() is 0 and the line in words is left out.
  if (left_) {
    left_->showLeft();
    // The score goal missed beside other goals: said in words under them.
    if (left_->getNumTarget() > 0 && scoreShort() > 0) {
      char line[48];
      std::snprintf(line, sizeof line, "Score: %d short", scoreShort());
      text(bg, line, Tools::POS(bg, 0.5f, 0.485f), 0.5f, kScoreShortName);
    }
  }
  Move_out(bg);
}

// --- native layout

void DialogFail::makeUi_native() {
  // This layout shows the reason but no remaining goals, and it does not assign left_.
  bg = makeNativePanel();
  if (!bg) return;
  ox::Sprite* close = AddSpriteButton_native(kClose);
  ox::Sprite* menu = AddSpriteButton_native(kMenu);
  ox::Sprite* retry = AddSpriteButton_native(kRetry);
  for (ox::Sprite* b : {close, menu, retry})
    if (b) b->setScale(kNativeButtonScale);
  // Only the close button is placed by hand; the menu and retry buttons are placed together by
  // layOutNativePair.
  if (close) close->setPosition(Tools::POS(bg, 0.93f, 0.85f));
  layOutNativePair(menu, kTagMenu, retry, kTagRetry);
  Tools::makeSprite(bg, "txt_failed.png", Tools::POS(bg, 0.6f, 0.85f), true);
  addReason(bg, Tools::POS(bg, 0.6f, 0.7f), 0.55f);
  // The stars stand 0.11 of the panel's width apart: on a panel 600 wide, at x = 54, 120 and 186.
  const ox::Vec2 at[3] = {Tools::POS(bg, 0.09f, 0.85f), Tools::POS(bg, 0.2f, 0.85f),
                          Tools::POS(bg, 0.31f, 0.85f)};
  for (const ox::Vec2& p : at)
    if (ox::Sprite* s = Tools::makeSprite(bg, "win_star_off.png", p, false)) s->setScale(0.6f);
  makeScale_0(menu);
  makeScale_1(retry);
}
