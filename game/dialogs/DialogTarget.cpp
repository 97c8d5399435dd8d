// DialogTarget: the level-start goal dialog: the card of new elements, its panel with the goal
// panel copy, the level's record (stars and best score), the slides and the start of play.
#include "game/dialogs/DialogTarget.h"

#include <cstdio>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/media/Label.h"
#include "engine/media/Sprite.h"
#include "game/board/GameScene.h"
#include "game/board/Tools.h"
#include "game/dialogs/DialogGuide.h"
#include "game/dialogs/DialogKit.h"
#include "game/dialogs/ElementCard.h"
#include "game/goals/LabelTarget.h"
#include "game/level/DataLevel.h"
#include "game/level/LevelElements.h"
#include "game/shell/Flag.h"

// Shows the goals of a level and starts play once they have gone. The steps form a chain of
// actions: init builds the panel off the left edge, then either shows the card, whose hideCard
// leads to Move_out, or calls Move_out at once; Move_out ends in Move_back, which removes the
// dialog and sets the game state to 1. A break in this chain would leave the level waiting. The
// static pointers belong to the latest dialog, and onExit clears them only for their owner.
ox::Sprite* DialogTarget::bg = nullptr;
bool DialogTarget::flag_over = false;
ox::Node* DialogTarget::layer_black = nullptr;

namespace {
constexpr int kSoundBoxMove = 11;
constexpr const char* kRecordFont = "fnt/fnt_mt.fnt";
constexpr float kRecordScale = 0.55f;
}  // namespace

DialogTarget* DialogTarget::make() {
  auto* d = new DialogTarget();
  if (!d->init()) {
    delete d;
    return nullptr;
  }
  return ox::autoreleased(d);
}

bool DialogTarget::init() {
  flag_over = false;
  const float W = Flag::WIN_W, H = Flag::WIN_H;
  if (!initWithColor({0, 0, 0, 100}, W, H)) return false;
  layer_black = this;
  dialogkit::swallowAllTouches(this);

  Flag::flag_isgame = false;
  bg = Flag::getSpriteByTex("pause_panel.png");
  if (!bg) {
    // Without its panel the dialog only holds the board back for its usual time.
    runAction(ox::Sequence::create(ox::DelayTime::create(1.65f),
                                   ox::CallFunc::create([this] { Move_back(nullptr); })));
    return true;
  }
  bg->setScale(dialogkit::panelScale());
  const float ph = bg->getContentSize().height * bg->getScale();
  // The centre starts half a screen left of the edge, so Move_out's shift by W brings it to the
  // middle: with W = 640, from -320 to 320.
  bg->setPosition(ox::Vec2(-0.5f * W, 0.5f * H + 0.2f * ph));
  addChild(bg);

  Tools::makeSprite(bg, "tar_title.png", Tools::POS(bg, 0.5f, 0.85f), false);
  Tools::makeSprite(bg, Flag::flag_mode_move ? "say_target_m.png" : "say_target_t.png",
                    Tools::POS(bg, 0.5f, 0.58f), false);
  Tools::makeSprite(bg, "goal_panel.png", Tools::POS(bg, 0.5f, 0.3f), true);
  // Children are placed in the panel's unscaled coordinates, so the sizes here leave out the scale
  // applied above.
  const ox::Size s = bg->getContentSize();
  LabelTarget::makeBMF(bg, Tools::POS(bg, 0.5f, 0.27f),
                       ox::Size(0.59f * s.width, 0.323f * s.height), Flag::num_target_brick,
                       Flag::num_target_candy0, Flag::num_target_candy1, Flag::num_target_candy2,
                       Flag::num_target_candy3, Flag::num_target_fruit0, Flag::num_target_fruit1,
                       Flag::num_target_cream, Flag::num_target_king);
  makeRecord(bg);
  // The first level to bring a board element tells of it first, until it has been won.
  const int c = GameScene::GAME_CHARPTER, l = GameScene::GAME_LEVEL;
  const int stars = DataLevel::getLevelData(c, l, DataLevel::kLocked);
  // Only 1 to 3 stars count as a win; with any other value the card can still show.
  const bool won = stars >= 1 && stars <= 3;
  const auto fresh = won ? std::vector<levelelements::Element>{} : levelelements::firstIn(c, l);
  if ((card = elementcard::make(this, fresh)))
    showCard();
  else
    Move_out(bg);
  return true;
}

// --- the card of new elements

void DialogTarget::showCard() {
  Flag::playSound(kSoundBoxMove);
  // The scale the card was made with is its rest scale. It opens from a quarter of that,
  // overshoots by 10% and settles.
  const float s = card->getScale();
  card->setScale(0.25f * s);
  card->runAction(ox::Sequence::create(
      ox::ScaleTo::create(0.25f, 1.1f * s), ox::ScaleTo::create(0.15f, s),
      ox::DelayTime::create(kCardSeconds), ox::CallFunc::create([this] { hideCard(); })));
  // A tap goes on to the goals at once.
  auto* l = ox::EventListenerTouchOneByOne::create();
  l->setSwallowTouches(true);
  // The touch position is not tested, so a tap beside the card works as well as one on it.
  l->onTouchBegan = [this](ox::Touch*, ox::Event*) {
    hideCard();
    return true;
  };
  ox::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l,
                                                                                            card);
}

void DialogTarget::hideCard() {
  // Both the timer and a tap end up here, and a tap can be repeated while the card shrinks.
  // Without this guard Move_out would run more than once on the same panel.
  if (!card || cardGoing) return;
  cardGoing = true;
  // Stops the opening and the pending timer, which would otherwise work against the shrinking
  // below.
  card->stopAllActions();
  // The callback compares this copy with card, so it clears the member only if it still points at
  // the sprite being removed.
  ox::Sprite* going = card;
  card->runAction(ox::Sequence::create(ox::ScaleTo::create(0.15f, 0.1f * going->getScale()),
                                       ox::CallFunc::create([this, going] {
                                         going->removeFromParent();
                                         if (card == going) card = nullptr;
                                         if (bg) Move_out(bg);
                                       })));
}

void DialogTarget::makeRecord(ox::Sprite* panel) {
  const int c = GameScene::GAME_CHARPTER, l = GameScene::GAME_LEVEL;
  const int stars = DataLevel::getLevelData(c, l, DataLevel::kLocked);
  const int best = DataLevel::getBestScore(c, l);
  const bool won = stars >= 1 && stars <= 3;
  char text[48];
  // A level that was lost with a score shows that score without stars; only one with neither a win
  // nor a score reads "Not won yet".
  if (won || best > 0)
    std::snprintf(text, sizeof text, "Best %d", best);
  else
    std::snprintf(text, sizeof text, "Not won yet");
  const ox::Size s = panel->getContentSize();
  record = ox::Label::createWithBMFont(kRecordFont, text, ox::TextHAlignment::CENTER);
  record->setName(kRecordName);
  record->setAnchorPoint({0.5f, 0.5f});
  record->setScale(kRecordScale);
  panel->addChild(record, 3);
  // The content size ignores the node's own scale, so it is multiplied in to get the width the
  // text takes up on the panel.
  const float textW = record->getContentSize().width * kRecordScale;
  ox::Sprite* starIcon = nullptr;
  if (won) {
    static const char* const kStars[3] = {"ic_star1.png", "ic_star2.png", "ic_star3.png"};
    starIcon = Flag::getSpriteByTex(kStars[stars - 1]);
  }
  float starW = 0;
  if (starIcon) {
    const float h = starIcon->getContentSize().height;
    // Makes the icon 8.5% of the panel's height whatever its image size: on a panel 400 high, an
    // image 50 high gets 34 / 50 = 0.68. An image without height keeps scale 1, which avoids
    // dividing by zero.
    starIcon->setScale(h > 0 ? 0.085f * s.height / h : 1.0f);
    starW = starIcon->getContentSize().width * starIcon->getScale();
    starIcon->setName(kRecordStarsName);
    panel->addChild(starIcon, 3);
  }
  // The stars, a gap, then the best score, centred together under the goals.
  const float gap = starIcon ? 0.02f * s.width : 0;
  // With a panel 500 wide, stars 60, gap 10 and text 130, left is 250 - 100 = 150, the stars
  // centre at 180 and the text at 285, leaving 150 free on both sides. Without an icon, starW and
  // gap are 0 and the text alone is centred.
  const float left = 0.5f * s.width - 0.5f * (starW + gap + textW);
  const float y = 0.115f * s.height;
  if (starIcon) starIcon->setPosition({left + 0.5f * starW, y});
  record->setPosition({left + starW + gap + 0.5f * textW, y});
}

void DialogTarget::Move_out(ox::Node* panel) {
  Flag::playSound(kSoundBoxMove);
  const float W = Flag::WIN_W;
  // The panel runs 10 past its rest place and back, then stands for a second before it leaves.
  panel->runAction(ox::Sequence::create(
      ox::MoveBy::create(0.3f, ox::Vec2(W, 0)), ox::MoveBy::create(0.1f, ox::Vec2(10, 0)),
      ox::MoveBy::create(0.1f, ox::Vec2(-10, 0)), ox::DelayTime::create(1.0f),
      ox::CallFunc::create([this, panel] { Move_back(panel); })));
}

void DialogTarget::Move_back(ox::Node* panel) {
  // Shared by the slide and the case without a panel. Removing the dialog may free it, so its
  // members are not touched after removeFromParent; the state set last is a static of GameScene.
  auto finish = [this] {
    flag_over = true;
    DialogGuide::step = 0;  // a lesson guide shows a few frames after the goals have gone
    if (GameScene::dialogTarget == this) GameScene::dialogTarget = nullptr;
    removeFromParent();
    GameScene::STATE_OF_GAME = 1;
  };
  if (!panel) {
    finish();
    return;
  }
  panel->runAction(ox::Sequence::create(ox::MoveBy::create(0.15f, ox::Vec2(-Flag::WIN_W, 0)),
                                        ox::CallFunc::create(finish)));
}

void DialogTarget::onExit() {
  ox::LayerColor::onExit();
  // A newer dialog's init will have pointed layer_black at itself, and then both pointers are left
  // alone.
  if (layer_black == this) {
    layer_black = nullptr;
    bg = nullptr;
  }
  if (GameScene::dialogTarget == this) GameScene::dialogTarget = nullptr;
}
