// DialogStar: the panel with the reward, the claim and the "got it" word.
//
// Sections: creation; reward; claim.
#include "game/dialogs/DialogStar.h"

#include <string>

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/media/Label.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Sprite.h"
#include "engine/media/TimelineNode.h"
#include "game/board/Tools.h"
#include "game/dialogs/DialogKit.h"
#include "game/goals/LabelCommon.h"
#include "game/level/DataLevel.h"
#include "game/shell/Flag.h"

// Builds the reward panel and pays its reward out once. init lays the panel on a layer that
// swallows touches, adds two buttons that share one release handler, and draws the reward, which
// for reward 1 also settles the booster. The handler starts an effect, stores the claim with that
// same booster, puts the word on the parent node and removes the dialog after a delay. The static
// bg is shared between dialogs, so button and onExit check that the panel belongs to this one
// before they use it.
ox::Size DialogStar::sizeX;
ox::Sprite* DialogStar::bg = nullptr;

namespace {
constexpr int kSoundOpen = 9;
constexpr int kSoundGotIt = 24;
constexpr int kZGotIt = 10;
const char* const kBoosterImages[3] = {"_magic01_hammer.png", "_magic02_bomb.png",
                                       "_magic03_same.png"};

// An "X n" label in the reward font at 0.8 of its scale.
void countLabel(ox::Node* parent, ox::Vec2 at, int n) {
  if (ox::Label* l = LabelCommon::makeBMF_X(parent, at, n, "fnt/fnt_score.fnt"))
    l->setScale(0.8f * l->getScale());
}
}  // namespace

// --- creation

DialogStar* DialogStar::make(int chapter, int index) {
  // The range check lets showClaim treat an index that is neither 1 nor 2 as reward 3.
  if (index < 1 || index > 3) return nullptr;
  return ox::initialised(new DialogStar(chapter, index));
}

bool DialogStar::init() {
  const float W = Flag::WIN_W, H = Flag::WIN_H;
  if (!initWithColor({0, 0, 0, 200}, W, H)) return false;
  sizeX = getContentSize();
  dialogkit::swallowAllTouches(this);
  schedule([this](float dt) { ambient_.update(dt); }, "ambient_motion");
  bg = Flag::getSpriteByTex("bg_gift.png");
  if (!bg) return false;
  bg->setPosition(ox::Vec2(0.5f * W, 0.5f * H));
  addChild(bg);
  Tools::makeSprite(bg, "txt_starmsg.png", Tools::POS(bg, 0.5f, 0.8f), true, ox::Vec2(0.5f, 1));
  Tools::makeSprite(bg, "txt_stargift.png", Tools::POS(bg, 0.5f, 0.94f), true);
  const struct {
    const char* name;
    float x, y;
  } buttons[] = {{kClose, 0.92f, 0.93f}, {kClaim, 0.5f, 0.12f}};
  for (const auto& b : buttons)
    dialogkit::makeButton(
        bg, b.name, Tools::POS(bg, b.x, b.y), [](ox::Sprite* s) { Flag::pressedAction(s); },
        [this](ox::Sprite* s) { onReleased(s); });
  // Has to come after bg is set, because the reward is added to the panel, and before a release
  // can happen, because it settles the booster_ that getClaim hands over.
  showClaim(index_);

  // The panel overshoots its rest scale by 5% and settles back: with a panelScale of 1 it grows
  // from 0.1 to about 0.89, then rests at 0.85.
  const float t = 0.85f * dialogkit::panelScale();
  bg->setScale(0.1f);
  bg->runAction(
      ox::Sequence::create(ox::ScaleTo::create(0.25f, 1.05f * t), ox::ScaleTo::create(0.2f, t)));
  return true;
}

void DialogStar::onExit() {
  ox::LayerColor::onExit();
  // Forgets the panel only while it is this dialog's own, so a newer dialog that has already set
  // bg keeps its pointer.
  if (bg && bg->getParent() == this) bg = nullptr;
}

ox::Sprite* DialogStar::button(const char* name) const {
  return bg && bg->getParent() == this ? static_cast<ox::Sprite*>(bg->getChildByName(name))
                                       : nullptr;
}

// --- reward

void DialogStar::showClaim(int index) {
  const ox::Vec2 middle = Tools::POS(bg, 0.5f, 0.45f);
  if (ox::Sprite* glow = Tools::makeSprite(bg, "sp_bright.png", middle, true)) {
    ambient_.addLoop(glow, [] { return ox::RotateBy::create(20, 360); });
    // Reward 3 spreads three pictures over the panel, so the glow for a single picture in the
    // middle is hidden.
    glow->setVisible(index != 3);
  }
  const ox::Vec2 countAt = Tools::POS(bg, 0.7f, 0.38f);
  if (index == 1) {
    // The draw indexes kBoosterImages, so it must lie in 0 to 2. Keeping it in booster_ makes the
    // picture shown and the booster claimed the same one.
    booster_ = Tools::getRandom(3);
    Tools::makeSprite(bg, kBoosterImages[booster_], middle, false);
    countLabel(bg, countAt, 1);
  } else if (index == 2) {
    Tools::makeSprite(bg, "star_coin.png", middle, false);
    // getClaim computes its amount with the same function, so the number shown is the number
    // claimed; chapter 3 gives 200 + 300 = 500.
    countLabel(bg, countAt, coinsOf(chapter_));
  } else {
    const float xs[3] = {0.25f, 0.5f, 0.75f};
    for (int i = 0; i < 3; ++i)
      if (ox::Sprite* b =
              Tools::makeSprite(bg, kBoosterImages[i], Tools::POS(bg, xs[i], 0.45f), false)) {
        // The count label is a child of this sprite and shrinks with it, to 0.65 * 0.8 = 0.52 of
        // its font scale.
        b->setScale(0.65f);
        countLabel(b, Tools::POS(b, 0.9f, 0), 2);
      }
  }
}

// --- claim

void DialogStar::onReleased(ox::Sprite*) {
  // The dialog stays up for kLeaveDelay after the first release; without this flag a second
  // release in that time would claim again.
  if (claimed_) return;
  claimed_ = true;
  ox::TimelineNode* fx = ox::loadTimeline("csb_effect1/play_effect_lihe.csb");
  fx->setPosition(Tools::CETNER(bg));
  bg->addChild(fx);
  fx->setLastFrameCallFunc([fx] { fx->removeFromParent(); });
  fx->play(false);
  Flag::playSound(kSoundOpen);
  getClaim(index_);
  youGetIt();
  runAction(ox::Sequence::create(ox::DelayTime::create(kLeaveDelay), ox::RemoveSelf::create()));
}

void DialogStar::getClaim(int index) {
  Flag::flag_update_coin = true;
  DataLevel::claimChest(chapter_, index, booster_, coinsOf(chapter_));
}

void DialogStar::youGetIt() {
  Flag::playSound(kSoundGotIt);
  // The word hangs on the parent because its actions last 0.3 + 0.8 + 0.3 + 0.4 = 1.8 s, while the
  // dialog is gone after 0.5 s. The reward is already stored here, so a missing parent costs only
  // the word.
  ox::Node* parent = getParent();
  if (!parent) return;
  const ox::Vec2 centre(0.5f * Flag::WIN_W, 0.5f * Flag::WIN_H);
  ox::Sprite* word = Tools::makeSprite(parent, "txt_getit.png", centre, true, kZGotIt);
  if (!word) return;
  const float s = dialogkit::panelScale();
  word->setScale(0.1f);
  if (ox::ParticleSystem* stars =
          Tools::playParticalEffect(parent, centre, "particle_praise_star.plist")) {
    stars->setLocalZOrder(kZGotIt);
    stars->setAutoRemoveOnFinish(true);
  }
  word->runAction(ox::Sequence::create(
      ox::ScaleTo::create(0.3f, s), ox::MoveBy::create(0.8f, ox::Vec2(0, 100)),
      ox::DelayTime::create(0.3f), ox::FadeOut::create(0.4f), ox::RemoveSelf::create()));
}
