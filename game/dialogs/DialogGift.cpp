// DialogGift: the panel with the gift box, the draws, the opening and the way on to the level.
//
// Sections: statics and draws; creation; opening; buttons.
#include "game/dialogs/DialogGift.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/media/Label.h"
#include "engine/media/SkeletonNode.h"
#include "engine/media/Sprite.h"
#include "engine/media/TimelineNode.h"
#include "game/board/Candy.h"
#include "game/board/GameScene.h"
#include "game/board/Tools.h"
#include "game/dialogs/DialogKit.h"
#include "game/goals/LabelCommon.h"
#include "game/scenes/LoadingScene.h"
#include "game/shell/ADUtil.h"
#include "game/shell/Flag.h"

// --- statics and draws

int DialogGift::type_color = 0;
int DialogGift::type_num = 0;
int DialogGift::type_gift = 0;
bool DialogGift::is_gaming = false;
ox::Size DialogGift::sizeX;
ox::Sprite* DialogGift::sp_gift = nullptr;
ox::Sprite* DialogGift::bg = nullptr;

namespace {
constexpr int kSoundOpen = 9;
}  // namespace

// One draw is tested against rising limits, so the order of the tests matters. With draws from 0
// to 99, 0 to 35 gives kind 0 (36 in 100), 36 to 70 kind 1 (35), 71 to 90 kind 2 (20) and the rest
// kind 3 (9). A draw of 80 fails the first two tests and returns 2.
int DialogGift::getGiftType() {
  const int r = Tools::getRandom(100);
  if (r <= 35) return 0;
  if (r <= 70) return 1;
  if (r <= 90) return 2;
  return 3;
}

// The upper limit is 3 for kinds 0 and 1, 2 for kind 2 and 1 for kind 3. A draw of 0 is raised to
// 1, so a gift is never empty and 1 is the likeliest count: with a limit of 3, the draws 0, 1, 2,
// 3 give 1, 1, 2, 3.
int DialogGift::getGiftNum(int type) {
  const int most = type <= 1 ? 3 : type == 2 ? 2 : 1;
  const int n = Tools::getRandom(most + 1);
  return n == 0 ? 1 : n;
}

void DialogGift::makekDj() {
  type_gift = getGiftType();
  // The kind has to be drawn first, because it sets the limit of the count.
  type_num = getGiftNum(type_gift);
  type_color = Tools::getRandom(3);
}

// --- creation

DialogGift* DialogGift::make(bool gaming) {
  is_gaming = gaming;
  return ox::initialised(new DialogGift());
}

bool DialogGift::init() {
  const float W = Flag::WIN_W, H = Flag::WIN_H;
  if (!initWithColor({0, 0, 0, 200}, W, H)) return false;
  sizeX = getContentSize();
  // With the count at 0, leaving the dialog with the box unopened brings no gift into the level;
  // the colour can keep its old value, as it means nothing without a count.
  type_gift = 0;
  type_num = 0;
  dialogkit::swallowAllTouches(this);
  bg = Flag::getSpriteByTex("bg_gift.png");
  if (!bg) return false;
  bg->setPosition(ox::Vec2(0.5f * W, 0.5f * H));
  addChild(bg);

  ox::Sprite* caption = Tools::makeSprite(bg, "txt_level.png", Tools::POS(bg, 0.4f, 0.94f), true);
  // "C-L" right after the caption, a letter's gap between, on its line.
  if (ox::Label* lv =
          LabelCommon::makeBMFLevel(bg, Tools::POS(bg, 0.666f, 0.936f), GameScene::GAME_CHARPTER,
                                    GameScene::GAME_LEVEL, "fnt/fnt_win_lv.fnt")) {
    // The label is anchored at its left edge and starts 3% of the panel's width past the caption's
    // right edge: a caption centred at 200 and 100 wide on a panel of 500 puts it at 200 + 50 + 15
    // = 265. Without the caption it keeps the place it was made at.
    if (caption) {
      lv->setAnchorPoint({0.0f, 0.5f});
      lv->setPosition({caption->getPositionX() + 0.5f * caption->getContentSize().width +
                           0.03f * bg->getContentSize().width,
                       caption->getPositionY() - 0.004f * bg->getContentSize().height});
    }
  }
  // Without an available gift box_ stays null, which is how onReleased knows that the get button
  // should start the level.
  if (ADUtil::beGiftAvailable()) {
    box_ = ox::SkeletonNode::createWithJsonFile("gift/lihe.json", "gift/lihe.atlas", 1);
    box_->setAnimation(0, "animation", true);
    box_->setPosition(Tools::POS(bg, 0.5f, 0.39f));
    bg->addChild(box_);
    if ((sp_gift = Tools::makeSprite(bg, "red.png", Tools::POS(bg, 0.5f, 0.55f), true)))
      sp_gift->setVisible(false);
    // A tap on the box opens it as the get button does.
    auto* l = ox::EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [this](ox::Touch* t, ox::Event*) {
      // sp_gift is static and may belong to another dialog, so its parent is checked before its
      // rectangle is used. The sprite is hidden and serves only as a touch area.
      if (opened_ || !sp_gift || sp_gift->getParent() != bg) return false;
      const ox::Vec2 p = sp_gift->convertToNodeSpace(t->getLocation());
      const ox::Size s = sp_gift->getContentSize();
      return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
    };
    l->onTouchEnded = [this](ox::Touch*, ox::Event*) { getIt(); };
    ox::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l,
                                                                                              bg);
  } else {
    Tools::makeSprite(bg, "gift_no.png", Tools::POS(bg, 0.5f, 0.56f), true);
  }

  // Get and play share one place: play stays hidden until getIt swaps the two.
  const struct {
    const char* name;
    float x, y;
  } buttons[] = {{kClose, 0.92f, 0.93f}, {kGet, 0.5f, 0.12f}, {kPlay, 0.5f, 0.12f}};
  for (const auto& b : buttons)
    dialogkit::makeButton(
        bg, b.name, Tools::POS(bg, b.x, b.y), [](ox::Sprite* s) { Flag::pressedAction(s); },
        [this](ox::Sprite* s) { onReleased(s); });
  if (ox::Sprite* play = button(kPlay)) play->setVisible(false);

  // The panel grows from 0.1 to 5% over its resting size and settles back, in 0.45 s. With a panel
  // scale of 1 that is 0.1, 0.8925, then 0.85.
  const float t = 0.85f * dialogkit::panelScale();
  bg->setScale(0.1f);
  bg->runAction(
      ox::Sequence::create(ox::ScaleTo::create(0.25f, 1.05f * t), ox::ScaleTo::create(0.2f, t)));
  return true;
}

void DialogGift::onExit() {
  ox::LayerColor::onExit();
  // The statics are cleared only while they still belong to this dialog, so a late exit can't wipe
  // those of a newer one.
  if (bg && bg->getParent() == this) {
    bg = nullptr;
    sp_gift = nullptr;
  }
}

ox::Sprite* DialogGift::button(const char* name) const {
  return bg && bg->getParent() == this ? static_cast<ox::Sprite*>(bg->getChildByName(name))
                                       : nullptr;
}

// --- opening

void DialogGift::getIt() {
  // The box and the get button both lead here; the guard keeps a second tap from drawing again and
  // replacing the gift already shown.
  if (opened_ || leaving_) return;
  opened_ = true;
  // The draw comes before showGift, which takes the colour from type_color and not from an
  // argument.
  makekDj();
  showGift(bg, type_gift, type_num);
  // The effect plays where the box stands, so the position is read before the box is removed
  // below.
  const ox::Vec2 at = box_ ? box_->getPosition() : Tools::POS(bg, 0.5f, 0.39f);
  ox::TimelineNode* fx = ox::loadTimeline("csb_effect1/play_effect_lihe.csb");
  fx->setPosition(at);
  bg->addChild(fx);
  fx->setLastFrameCallFunc([fx] { fx->removeFromParent(); });
  fx->play(false);
  Flag::playSound(kSoundOpen);
  if (box_) box_->removeFromParent();
  if (sp_gift) sp_gift->removeFromParent();
  // The pointers are cleared with their nodes, since box() and the touch listener still read them
  // after the opening.
  box_ = nullptr;
  sp_gift = nullptr;
  ADUtil::Show_Full();
  if (ox::Sprite* get = button(kGet)) get->setVisible(false);
  if (ox::Sprite* play = button(kPlay)) play->setVisible(true);
}

void DialogGift::showGift(ox::Node* panel, int type, int num) {
  if (!panel) return;
  if (ox::Sprite* glow =
          Tools::makeSprite(panel, "sp_bright.png", Tools::POS(panel, 0.5f, 0.53f), true))
    glow->runAction(ox::RepeatForever::create(ox::RotateBy::create(10, 360)));
  const int kind = type + 1;
  // The kKing special has no colour of its own, so its picture is looked up with kNoColour; the
  // other kinds use the drawn colour.
  const int colour = kind == Candy::kKing ? Candy::kNoColour : type_color;
  if (ox::Sprite* special = Tools::makeSprite(panel, Candy::getRes(colour, kind),
                                              Tools::POS(panel, 0.5f, 0.53f), false))
    special->setScale(1.2f);
  if (ox::Label* count =
          LabelCommon::makeBMF_X(panel, Tools::POS(panel, 0.74f, 0.33f), num, "fnt/fnt_score.fnt"))
    count->setScale(0.8f * count->getScale());
}

// --- buttons

void DialogGift::onReleased(ox::Sprite* b) {
  if (leaving_) return;
  const std::string& name = b->getName();
  if (name == kGet) {
    // Without a box there is nothing to open: the level starts without a gift.
    if (!opened_ && !box_) {
      toLevel();
      return;
    }
    // After the opening box_ is null as well, but opened_ is then set, so a late release of the
    // get button ends at getIt's guard and doesn't start the level.
    getIt();
  } else if (name == kClose || name == kPlay) {
    toLevel();
  }
}

void DialogGift::toLevel() {
  // Set first, so that another release or tap during the change of scene does nothing. Removing
  // the dialog may free it, so no member is used after that.
  leaving_ = true;
  removeFromParent();
  ox::Director::getInstance()->replaceScene(LoadingScene::createScene());
}
