// ResultDialog: the shared backdrop, buttons, pop-ins and slide of the win and fail dialogs.
//
// Sections: creation; buttons; entrance.
#include "game/dialogs/ResultDialog.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/media/Label.h"
#include "engine/media/Sprite.h"
#include "game/board/GameScene.h"
#include "game/board/Tools.h"
#include "game/dialogs/DialogKit.h"
#include "game/dialogs/LevelNav.h"
#include "game/goals/LabelCommon.h"
#include "game/shell/ADUtil.h"
#include "game/shell/Flag.h"

namespace {
constexpr int kSoundClick = 0;
// Scale at which the bottom pair's pop-in ends in the native layout; in the full layout it ends at
// 1.
constexpr float kNativeButtonScale = 0.8f;
}  // namespace

// --- creation

bool ResultDialog::init() {
  const float W = Flag::WIN_W, H = Flag::WIN_H;
  if (!initWithColor({0, 0, 0, 200}, W, H)) return false;
  sizeX = getContentSize();
  dialogkit::swallowAllTouches(this);
  // Copied once, before the layout is built, because the press handling and the pop-in scale read
  // it later. They then keep to the layout that was really built, even if the host's flag changes
  // meanwhile.
  native = Flag::flag_has_native;
  if (native)
    makeUi_native();
  else
    makeUi();
  return true;
}

ox::Sprite* ResultDialog::makeFullLayout(const char* left, int leftTag, const char* right,
                                         int rightTag) {
  // The background has to come first: it sets panel_, which AddSpriteButton uses as the parent of
  // each button.
  ox::Sprite* bg = makeBackground();
  if (!bg) return nullptr;
  LabelCommon::makeBMF(bg, Tools::POS(bg, 0.5f, 0.33f), Flag::num_usr_score, "fnt/fnt_score.fnt");
  // "C-L" follows the panel's "Level" caption (drawn centred at 0.42 of its width, ending near
  // 0.52) after a letter's gap, on the caption's line.
  if (ox::Label* lv =
          LabelCommon::makeBMFLevel(bg, Tools::POS(bg, 0.545f, 0.934f), GameScene::GAME_CHARPTER,
                                    GameScene::GAME_LEVEL, "fnt/fnt_win_lv.fnt"))
    lv->setAnchorPoint({0.0f, 0.5f});
  if (ox::Sprite* close = AddSpriteButton(kClose)) close->setPosition(Tools::POS(bg, 0.92f, 0.92f));
  const char* bottom[2] = {left, right};
  const int tags[2] = {leftTag, rightTag};
  const float xs[2] = {0.27f, 0.73f};
  for (int i = 0; i < 2; ++i)
    if (ox::Sprite* b = AddSpriteButton(bottom[i])) {
      b->setPosition(Tools::POS(bg, xs[i], 0.13f));
      // Move_out finds the pair again by these tags, so they must match what firstTag and
      // secondTag return.
      b->setTag(tags[i]);
      b->setVisible(false);
      b->setScale(0.1f);
    }
  return bg;
}

void ResultDialog::layOutNativePair(ox::Sprite* left, int leftTag, ox::Sprite* right,
                                    int rightTag) {
  // Needs makeNativePanel to have run, since without a panel nothing is laid out. Either button
  // may be null and is then skipped.
  ox::Sprite* bg = panel_;
  if (!bg) return;
  ox::Sprite* pair[2] = {left, right};
  const int tags[2] = {leftTag, rightTag};
  const float xs[2] = {0.3f, 0.7f};
  for (int i = 0; i < 2; ++i)
    if (pair[i]) {
      pair[i]->setPosition(Tools::POS(bg, xs[i], 0.2f));
      pair[i]->setTag(tags[i]);
      pair[i]->setVisible(false);
      pair[i]->setScale(0.1f);
    }
  if (ox::Sprite* score = Tools::makeSprite(bg, "panel_score_wf.png", {}, true, ox::Vec2(0, 0))) {
    // Measured from the left button's position set just above: a button 100 high standing at y 80
    // puts the score panel at 80 + 0.8 * 100 = 160. The content size ignores the 0.1 scale given
    // for the pop-in.
    const float y = left ? left->getPositionY() + 0.8f * left->getContentSize().height
                         : 0.4f * bg->getContentSize().height;
    score->setPosition(ox::Vec2(0.2f * bg->getContentSize().width, y));
    LabelCommon::makeBMF(score, Tools::POS(score, 2.25f, 0.55f), Flag::num_usr_score,
                         "fnt/fnt_score.fnt");
  }
}

ox::Sprite* ResultDialog::makeBackground() {
  panel_ = Flag::getSpriteByTex("bg_completed.png");
  if (!panel_) return nullptr;
  // Starts off screen, centred half a screen left of the left edge. Move_out shifts it by a whole
  // screen width, so -0.5 W + W brings it to the middle.
  panel_->setPosition(ox::Vec2(-0.5f * Flag::WIN_W, 0.52f * Flag::WIN_H));
  panel_->setScale(0.8f * dialogkit::panelScale());
  addChild(panel_);
  return panel_;
}

ox::Sprite* ResultDialog::makeNativePanel() {
  panel_ = Flag::getSpriteByTex("pause_panel.png");
  if (!panel_) return nullptr;
  panel_->setName("pause_panel.png");
  // Half the panel's own height is added so that its lower edge rests on Y_button once the scale
  // has settled at 1.
  panel_->setPosition(
      ox::Vec2(0.5f * Flag::WIN_W, float(Flag::Y_button) + 0.5f * panel_->getContentSize().height));
  panel_->setScale(0.25f);
  addChild(panel_);
  panel_->runAction(
      ox::Sequence::create(ox::ScaleTo::create(0.25f, 1.1f), ox::ScaleTo::create(0.15f, 1.0f)));
  return panel_;
}

// --- buttons

ox::Sprite* ResultDialog::AddSpriteButton(const std::string& name) {
  // What a button does is not stored in it: both callbacks come back to this dialog, which tells
  // buttons apart by name. A new button therefore needs its own branch in onReleased.
  return dialogkit::makeButton(
      panel_, name, {}, [this](ox::Sprite* b) { onPressed(b); },
      [this](ox::Sprite* b) { onReleased(b); });
}

ox::Sprite* ResultDialog::AddSpriteButton_native(const std::string& name) {
  return AddSpriteButton(name);
}

void ResultDialog::onPressed(ox::Sprite* b) {
  if (!native && b->getName() == kClose) {
    Flag::playSound(kSoundClick);
    b->setRotation(45);
  } else {
    Flag::pressedAction(b);
  }
}

void ResultDialog::onReleased(ox::Sprite* b) {
  const std::string& name = b->getName();
  // Turned back before the check on leaving, so the close button does not stay tilted when its
  // release is ignored.
  if (name == kClose && !native) b->setRotation(0);
  if (leaving) return;  // the first release already leaves the level
  if (name == kClose || name == kMenu) {
    leaving = true;
    Flag::playMusic(0);
    ADUtil::native_hide();
    LevelNav::toLevelGrid(this);
  } else if (name == kRetry) {
    // Set before anything else in each leaving branch. Without it a second finger lifted from the
    // next button would step the level twice.
    leaving = true;
    ADUtil::native_hide();
    // Freezes the running actions while the level is being replaced; the nodes held for it are
    // released when the old scene exits.
    GameScene::_pause();
    LevelNav::enterLevel(this);
  } else if (name == kNext) {
    leaving = true;
    ADUtil::native_hide();
    GameScene::_pause();
    // The scene's own chapter and level are passed by reference and stepped in place, so this must
    // come before enterLevel, which starts whatever they name. After (4, 48) the same level starts
    // again.
    LevelNav::next(GameScene::GAME_CHARPTER, GameScene::GAME_LEVEL);
    LevelNav::enterLevel(this);
  }
}

// --- entrance

void ResultDialog::makeScale_0(ox::Node* node) {
  dialogkit::popIn(node, 0, native ? kNativeButtonScale : 1.0f);
}

void ResultDialog::makeScale_1(ox::Node* node) {
  // Starts a tenth of a second after the first button and carries the callback, so onOpened
  // follows the later of the two pop-ins.
  dialogkit::popIn(node, 0.1f, native ? kNativeButtonScale : 1.0f, [this] { onOpened(); });
}

void ResultDialog::Move_out(ox::Node* background) {
  if (!background) return;
  if (isWin()) Flag::playSound(13);
  // The slide takes 0.8 s, then both pop-ins are started while the background overshoots by 10 and
  // comes back. The last two moves cancel out, so it rests exactly one screen width from its
  // start.
  background->runAction(ox::Sequence::create(
      ox::MoveBy::create(0.8f, ox::Vec2(Flag::WIN_W, 0)), ox::CallFunc::create([this, background] {
        makeScale_0(background->getChildByTag(firstTag()));
        makeScale_1(background->getChildByTag(secondTag()));
      }),
      ox::MoveBy::create(0.1f, ox::Vec2(10, 0)), ox::MoveBy::create(0.1f, ox::Vec2(-10, 0))));
}
