// DialogPaused: the pause dialog's panel, switches, buttons and slides.
//
// Sections: statics; creation; slides; buttons; switches.
#include "game/dialogs/DialogPaused.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/media/Label.h"
#include "engine/media/Sprite.h"
#include "game/board/GameScene.h"
#include "game/board/Tools.h"
#include "game/dialogs/DialogKit.h"
#include "game/dialogs/LevelNav.h"
#include "game/level/DataLevel.h"
#include "game/shell/ADUtil.h"
#include "game/shell/Flag.h"

// ===== statics =====
float ax = 1.0f;
ox::Sprite* DialogPaused::bg = nullptr;
// The panel's resting scale, set in init and used again by Move_out as the end of its bounce.
float DialogPaused::SCALE_bg = 1.0f;
// The way from the panel's start to its resting place; Move_back runs the same way negated.
ox::Vec2 DialogPaused::v_by;
// True while the panel slides in or out.
bool DialogPaused::flag_moving = false;
// ===== end of statics =====

namespace {
constexpr int kSoundClick = 0;
constexpr int kSoundBoxMove = 11;
constexpr int kZDialog = 9;
constexpr float kButtonDelay = 0.3f;
constexpr const char* kWordFont = "fnt/fnt_mt.fnt";
constexpr float kWordScale = 0.42f;
}  // namespace

// --- creation

DialogPaused* DialogPaused::make() {
  // The dialog lives on the paused layer, so without that layer there is none and the caller gets
  // null.
  if (!GameScene::layerPaused) return nullptr;
  auto* d = new DialogPaused();
  if (!d->init()) {
    delete d;
    return nullptr;
  }
  ox::autoreleased(d);
  GameScene::layerPaused->addChild(d, kZDialog);
  GameScene::dialogPaused = d;
  // Play is stopped only once the dialog is in place; the matching GameScene::_resume is in
  // Move_back.
  GameScene::_pause();
  return d;
}

bool DialogPaused::init() {
  const float W = Flag::WIN_W, H = Flag::WIN_H;
  flag_moving = false;
  startPoint = ox::Vec2(0.5f * W, H);
  if (!initWithColor({0, 0, 0, 150}, W, H)) return false;
  sizeX = getContentSize();
  dialogkit::swallowAllTouches(this);

  bg = Flag::getSpriteByTex("pause_panel.png");
  // Move_back copes with the missing panel by finishing at once, without a slide.
  if (!bg) return true;  // nothing to show; back still closes the dialog
  bg->setAnchorPoint({0.5f, 1.0f});
  bg->setPosition(startPoint);
  SCALE_bg = dialogkit::panelScale();
  bg->setScale(0.3f * SCALE_bg);
  addChild(bg);
  const float h = bg->getContentSize().height;
  // Despite its name this is the height at which the panel's bottom edge comes to rest. The panel
  // is anchored at its top, so its scaled height is added to get the move. With H = 1280, a panel
  // 600 high, scale 1 and no native layout: 512 + 600 - 1280 = -168, which leaves the top at 1112
  // and the bottom at 512.
  const float restTop = Flag::flag_has_native ? float(Flag::Y_button) : 0.4f * H;
  v_by = ox::Vec2(0, restTop + h * SCALE_bg - H);

  Tools::makeSprite(bg, "pause_title.png", Tools::POS(bg, 0.5f, 0.87f), false);
  auto began = [](ox::Sprite* b) { Flag::pressedAction(b); };
  auto ended = [this](ox::Sprite* b) {
    if (b->getName() == "btn_close.png") b->setRotation(45);
    // The name is copied, so the delayed call doesn't depend on the sprite. Other buttons can
    // still be released during the 0.3 s delay, which is why onButton and Move_back have their own
    // guards.
    const std::string name = b->getName();
    b->runAction(ox::Sequence::create(ox::DelayTime::create(kButtonDelay),
                                      ox::CallFunc::create([this, name] { onButton(name); })));
  };
  dialogkit::makeButton(bg, "btn_close.png", Tools::POS(bg, 0.9f, 0.85f), began, ended);
  ox::Sprite* menu =
      dialogkit::makeButton(bg, "btn_menu.png", Tools::POS(bg, 0.2f, rowHeight), began, ended);
  ox::Sprite* retry =
      dialogkit::makeButton(bg, "btn_retry.png", Tools::POS(bg, 0.4f, rowHeight), began, ended);
  // The tags let the loop below and Move_out find these controls. The close and resume buttons get
  // none, so they are visible from the start.
  if (menu) menu->setTag(kTagMenu);
  if (retry) retry->setTag(kTagRetry);
  // Play goes on by the resume button as by the close button.
  dialogkit::makeButton(bg, "btn_resume.png", Tools::POS(bg, 0.5f, kResumeHeight), began, ended);
  // What each control does, in a word under it.
  const char* const words[4] = {"Menu", "Retry", "Music", "Sound"};
  // The words stand at 0.2, 0.4, 0.6 and 0.8 of the width, the columns of the controls, so their
  // order must follow that of the controls.
  for (int i = 0; i < 4; ++i) {
    ox::Label* w = ox::Label::createWithBMFont(kWordFont, words[i], ox::TextHAlignment::CENTER);
    w->setAnchorPoint({0.5f, 0.5f});
    w->setScale(kWordScale);
    w->setPosition(Tools::POS(bg, 0.2f + 0.2f * float(i), kWordHeight));
    w->setName(kWordName);
    bg->addChild(w, 1);
  }

  auto* music =
      ox::CheckBox::create("msc_on.png", "msc_on.png", "msc_off.png", "msc_off.png", "msc_off.png");
  // The box works in reverse: selected shows the off picture, so it is selected when music is
  // disabled. The sound box below does the same, and both event handlers rely on it.
  music->setSelected(!DataLevel::getEnMusic());
  music->setPosition(Tools::POS(bg, 0.6f, rowHeight));
  music->addEventListener(
      [this](ox::Ref* s, ox::CheckBox::EventType t) { SelectedEvent_Music(s, t); });
  bg->addChild(music, 0, kTagMusic);
  auto* sound =
      ox::CheckBox::create("snd_on.png", "snd_on.png", "snd_off.png", "snd_off.png", "snd_off.png");
  sound->setSelected(!DataLevel::getEnSound());
  sound->setPosition(Tools::POS(bg, 0.8f, rowHeight));
  sound->addEventListener(
      [this](ox::Ref* s, ox::CheckBox::EventType t) { SelectedEvent_Sound(s, t); });
  bg->addChild(sound, 0, kTagSound);
  // The four controls start hidden and tiny; Move_out pops them in once the panel has arrived.
  for (int tag : {kTagMusic, kTagSound, kTagMenu, kTagRetry})
    if (ox::Node* n = bg->getChildByTag(tag)) {
      n->setVisible(false);
      n->setScale(0.1f);
    }
  Move_out(bg);
  return true;
}

void DialogPaused::onExit() {
  ox::LayerColor::onExit();
  // The pointer is cleared only if it still names this dialog, so a newer one is left alone; the
  // same goes for the panel below. Clearing flag_moving covers an exit in the middle of a slide,
  // when the closing callback may not run.
  if (GameScene::dialogPaused == this) GameScene::dialogPaused = nullptr;
  if (bg && bg->getParent() == this) {
    bg = nullptr;
    flag_moving = false;
  }
}

// --- slides

void DialogPaused::Move_out(ox::Node* panel) {
  Flag::playSound(kSoundBoxMove);
  flag_moving = true;
  // Runs after the slide and starts all four pops together, without delay, each ending at scale
  // ax.
  auto popAll = [panel] {
    for (int tag : {kTagSound, kTagMusic, kTagRetry, kTagMenu}) {
      ox::Node* n = panel->getChildByTag(tag);
      if (!n) continue;
      std::function<void()> after;
      // One control carries the follow-up, so it runs once and not four times. The pops are
      // equally long, so the others are at full size by then too.
      if (tag == kTagMenu)
        after = [] {
          if (Flag::flag_has_pop) {
            ADUtil::Show_1_end(0);
            // Cleared after use, so the call isn't repeated on the next pause unless the flag is
            // set again.
            Flag::flag_has_pop = false;
          }
        };
      dialogkit::popIn(n, 0, ax, after);
    }
  };
  // The move takes 0.2 s but the bounce 0.4 s, and the spawn lasts as long as the longer one. The
  // controls therefore appear after 0.4 s, and flag_moving drops at that moment, before their pops
  // have ended.
  panel->runAction(ox::Sequence::create(
      ox::Spawn::create(ox::Sequence::create(ox::ScaleTo::create(0.2f, 1.1f * SCALE_bg),
                                             ox::ScaleTo::create(0.2f, SCALE_bg)),
                        ox::MoveBy::create(0.2f, v_by)),
      ox::CallFunc::create(popAll), ox::CallFunc::create([] { flag_moving = false; })));
}

void DialogPaused::Move_back(ox::Node* panel) {
  if (closing) return;  // one close resumes play once
  closing = true;
  flag_moving = true;
  // Shared by the slide's end and the case without a panel. Removing the dialog may free it, so
  // the steps after that touch only statics of GameScene.
  auto finish = [this] {
    flag_moving = false;
    if (GameScene::dialogPaused == this) GameScene::dialogPaused = nullptr;
    removeFromParent();
    GameScene::STATE_OF_GAME = 1;
    GameScene::_resume();
    if (GameScene::btn_paused) GameScene::btn_paused->setPosition(GameScene::p_paused);
  };
  if (!panel) {
    finish();
    return;
  }
  // The reverse of the opening: the panel shrinks while it moves back by v_by, and play resumes
  // only when both are done.
  panel->runAction(ox::Sequence::create(
      ox::Spawn::create(ox::ScaleTo::create(0.25f, 0.1f), ox::MoveBy::create(0.25f, -v_by)),
      ox::CallFunc::create(finish)));
}

// --- buttons

void DialogPaused::onButton(const std::string& name) {
  // Once menu or retry has been chosen, a second button released within the delay can't start
  // another change of scene or resume play.
  if (leaving) return;
  if (name == "btn_close.png" || name == "btn_resume.png") {
    Move_back(bg);
  } else if (name == "btn_menu.png") {
    leaving = true;
    ADUtil::native_hide();
    Flag::playMusic(0);
    LevelNav::toLevelGrid(this);
  } else if (name == "btn_retry.png") {
    leaving = true;
    ADUtil::native_hide();
    GameScene::_pause();
    LevelNav::enterLevel(this);
  }
}

// --- switches

void DialogPaused::SelectedEvent_Music(ox::Ref*, ox::CheckBox::EventType event) {
  // Selected means switched off here, as set up in init. The choice is stored before the music is
  // stopped or started.
  if (event == ox::CheckBox::EventType::SELECTED) {
    DataLevel::setEnMusic(false);
    Flag::stopMusic();
  } else {
    DataLevel::setEnMusic(true);
    Flag::playMusic(1);
  }
  Flag::playSound(kSoundClick);
}

void DialogPaused::SelectedEvent_Sound(ox::Ref*, ox::CheckBox::EventType event) {
  // Turning the sound off makes no click. Turning it on stores the setting first, so the click is
  // played under the new setting and confirms it.
  if (event == ox::CheckBox::EventType::SELECTED) {
    DataLevel::setEnSound(false);
  } else {
    DataLevel::setEnSound(true);
    Flag::playSound(kSoundClick);
  }
}
