// LabelTarget: the goal panel's layout, its per-frame refresh with the check-mark wipe, and the
// flight of a collected piece into it.
//
// Sections: goal kinds; creation; layout; per-frame refresh; flights.
#include "game/goals/LabelTarget.h"

#include <cstdio>

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/media/ClippingNode.h"
#include "engine/media/DrawNode.h"
#include "engine/media/Label.h"
#include "engine/media/Sprite.h"
#include "game/board/Candy.h"
#include "game/board/GameScene.h"
#include "game/board/Tools.h"
#include "game/blockers/Brick.h"
#include "game/blockers/Cream.h"
#include "game/shell/Flag.h"

namespace {
// Shares of the candy0 image's size that set how large the icons are, in the level and in the goal
// dialog.
constexpr float kIconShareLevel = 0.27f;
constexpr float kIconShareDialog = 0.4f;
constexpr const char* kFontLevel = "fnt/fnt_tar.fnt";
constexpr const char* kFontDialog = "fnt/fnt_mt.fnt";
constexpr float kWipeSeconds = 0.3f;
constexpr float kFlightSeconds = 1.0f;
constexpr float kFlightScale = 0.3f;
// A count takes at most this share of its plate's width in the level; in the goal dialog counts
// stand under their icons at this scale.
constexpr float kPlateShare = 0.72f;
constexpr float kDialogCountScale = 0.5f;

// The width of a goal's plate in the level (its image is not scaled across).
float plateWidth() {
  // A sprite is made only to read the image's width. A missing image gives 0, which setText takes
  // as a sign not to narrow the count.
  ox::Sprite* probe = Flag::getSprite("box_game.png");
  return probe ? probe->getContentSize().width : 0;
}

std::string number(int v) {
  // Room for any 32-bit value: -2147483648 takes 11 characters and the closing zero.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", v);
  return buf;
}
}  // namespace

// --- goal kinds

int LabelTarget::countOf(int kind) {
  switch (kind) {
    case kBrick:
      return Flag::num_usr_brick;
    case kCandy0:
      return Flag::num_usr_candy0;
    case kCandy1:
      return Flag::num_usr_candy1;
    case kCandy2:
      return Flag::num_usr_candy2;
    case kCandy3:
      return Flag::num_usr_candy3;
    case kFruit0:
      return Flag::num_usr_fruit0;
    case kFruit1:
      return Flag::num_usr_fruit1;
    case kCream:
      return Flag::num_usr_cream;
    case kKing:
      return Flag::num_usr_king;
    default:
      return 0;
  }
}

// Reads the level-wide targets from Flag. The panel itself works from its own target array, filled
// once in makeBMF.
int LabelTarget::targetOf(int kind) {
  switch (kind) {
    case kBrick:
      return Flag::num_target_brick;
    case kCandy0:
      return Flag::num_target_candy0;
    case kCandy1:
      return Flag::num_target_candy1;
    case kCandy2:
      return Flag::num_target_candy2;
    case kCandy3:
      return Flag::num_target_candy3;
    case kFruit0:
      return Flag::num_target_fruit0;
    case kFruit1:
      return Flag::num_target_fruit1;
    case kCream:
      return Flag::num_target_cream;
    case kKing:
      return Flag::num_target_king;
    default:
      return 0;
  }
}

const char* LabelTarget::iconFrame(int kind) {
  // Indexed by kind, so the order must follow the kind values, just like the targets array in
  // makeBMF.
  static const char* const kFrames[kKinds] = {"brick2.png", "candy0.png", "candy1.png",
                                              "candy2.png", "candy3.png", "fruit0.png",
                                              "fruit1.png", "cream5.png", "candyking.png"};
  return kind >= 0 && kind < kKinds ? kFrames[kind] : "";
}

// Raised when a piece takes off in flyToPanel and lowered after it has landed and been counted.
int LabelTarget::flightsInAir = 0;

// setTarget and completeGoal only ever raise the colour marks, so they have to be cleared between
// levels. Run it before the panel is made, or it wipes the marks the panel has just set.
void LabelTarget::resetForLevel() {
  flightsInAir = 0;
  Candy::isTarget_Candy0 = Candy::isTarget_Candy1 = false;
  Candy::isTarget_Candy2 = Candy::isTarget_Candy3 = false;
  Candy::isBingo_Candy0 = Candy::isBingo_Candy1 = false;
  Candy::isBingo_Candy2 = Candy::isBingo_Candy3 = false;
}

// --- creation

LabelTarget* LabelTarget::makeBMF(ox::Node* parent, ox::Vec2 position, ox::Size size, int brick,
                                  int candy0, int candy1, int candy2, int candy3, int fruit0,
                                  int fruit1, int cream, int king) {
  auto* p = new LabelTarget();
  if (!p->initWithColor({0, 0, 0, 0}, size.width, size.height)) {
    // Not yet handed to the autorelease pool at this point, so a failed node is deleted by hand.
    delete p;
    return nullptr;
  }
  ox::autoreleased(p);
  // The mode is fixed here for the panel's whole life; font, icon size, slots and score text all
  // follow it.
  p->inLevel = Flag::flag_isgame;
  p->font = p->inLevel ? kFontLevel : kFontDialog;
  const float share = p->inLevel ? kIconShareLevel : kIconShareDialog;
  // One colour's image serves as the yardstick for all icons.
  if (ox::Sprite* probe = Flag::getSprite("candy0.png")) {
    ox::Size s = probe->getContentSize();
    p->iconSize = ox::Size(s.width * share, s.height * share);
  }
  // Parent, anchor and position must be in place before the goals are set, because setTarget turns
  // slot positions into world coordinates through them.
  if (parent) parent->addChild(p);
  p->setIgnoreAnchorPointForPosition(false);
  p->setAnchorPoint({0.5f, 0.5f});
  p->setPosition(position);
  p->panelWidth = size.width;
  p->panelHeight = size.height;
  p->scheduleUpdate();
  const int targets[kKinds] = {brick, candy0, candy1, candy2, candy3, fruit0, fruit1, cream, king};
  // All targets are stored before the first slot is asked for: the number of goals picks the
  // spacing, and getIndex counts the goals that stand before a kind.
  for (int k = 0; k < kKinds; ++k) p->target[k] = targets[k];
  p->points = getPoints(p->getNumTarget(), size, p->inLevel);
  for (int k = 0; k < kKinds; ++k) p->setTarget(k);
  // The score is shown only when the level has no other goal.
  if (p->getNumTarget() == 0 && Flag::num_target_score > 0) p->setScoreTarget();
  return p;
}

// --- layout

int LabelTarget::getNumTarget() const {
  int n = 0;
  for (int t : target)
    if (t != 0) ++n;
  return n;
}

// Slot of a kind among the goals in use, from 0. With brick 0, candy0 20, candy1 0 and candy2 15,
// candy2 gets slot 1. A kind without a target would get the slot of the goal before it, or -1, so
// setTarget rules such kinds out first.
int LabelTarget::getIndex(int kind) const {
  int n = 0;
  for (int k = 0; k <= kind && k < kKinds; ++k)
    if (target[k] != 0) ++n;
  return n - 1;
}

// Centres of the icon slots, spread evenly around the middle: three goals in the level stand at
// 0.2, 0.5 and 0.8 of the width, four at 0.1175, 0.3725, 0.6275 and 0.8825. Zero goals or more
// than four give no points, and setTarget then places nothing.
std::vector<ox::Vec2> LabelTarget::getPoints(int count, ox::Size size, bool inLevel) {
  // In the goal dialog the icons stand higher: their counts go under them.
  const float W = size.width, y = (inLevel ? 0.6f : 0.7f) * size.height;
  std::vector<float> xs;
  switch (count) {
    case 1:
      xs = {0.5f};
      break;
    case 2: {
      const float s = inLevel ? 0.3f : 0.27f;
      xs = {0.5f - s / 2, 0.5f + s / 2};
      break;
    }
    case 3: {
      const float s = inLevel ? 0.3f : 0.27f;
      xs = {0.5f - s, 0.5f, 0.5f + s};
      break;
    }
    case 4: {
      const float s = inLevel ? 0.255f : 0.24f;
      xs = {0.5f - 1.5f * s, 0.5f - 0.5f * s, 0.5f + 0.5f * s, 0.5f + 1.5f * s};
      break;
    }
    default:
      break;
  }
  std::vector<ox::Vec2> out;
  for (float x : xs) out.emplace_back(x * W, y);
  return out;
}

void LabelTarget::setTarget(int kind) {
  if (kind < 0 || kind >= kKinds || target[kind] <= 0) return;
  const int slot = getIndex(kind);
  if (slot < 0 || slot >= int(points.size())) return;
  const ox::Vec2 at = points[size_t(slot)];
  ox::Sprite* icon = Flag::getSprite(iconFrame(kind));
  if (icon) {
    addChild(icon, 2);
    icon->setPosition(at);
    const float h = icon->getContentSize().height;
    // Scaled by height alone, so icons of different shapes stand equally tall and keep their
    // proportions.
    if (h > 0 && iconSize.height > 0) icon->setScale(iconSize.height / h);
    labels[kind] = setText(icon, kind);
  }

  if (inLevel) {
    // Kept in world coordinates because pieces fly in another layer; flyToPanel converts them to
    // that layer's own.
    const ox::Vec2 world = convertToWorldSpace(at);
    switch (kind) {
      case kBrick:
        Flag::p_Target_brick = world;
        break;
      case kCandy0:
        Flag::p_Target_candy0 = world;
        break;
      case kCandy1:
        Flag::p_Target_candy1 = world;
        break;
      case kCandy2:
        Flag::p_Target_candy2 = world;
        break;
      case kCandy3:
        Flag::p_Target_candy3 = world;
        break;
      case kFruit0:
        Flag::p_Target_f0 = world;
        break;
      case kFruit1:
        Flag::p_Target_f1 = world;
        break;
      case kCream:
        Flag::p_Target_cream = world;
        break;
      default:
        break;
    }
  }
  switch (kind) {
    case kBrick:
      Brick2::isTarget_Brick = true;
      break;
    case kCandy0:
      Candy::isTarget_Candy0 = true;
      break;
    case kCandy1:
      Candy::isTarget_Candy1 = true;
      break;
    case kCandy2:
      Candy::isTarget_Candy2 = true;
      break;
    case kCandy3:
      Candy::isTarget_Candy3 = true;
      break;
    case kCream:
      Cream5::isTarget_Cream = true;
      break;
    default:
      break;
  }
  if (inLevel) {
    if (ox::Sprite* box =
            Tools::makeSprite(this, "box_game.png", ox::Vec2(at.x, -4), true, ox::Vec2(0.5f, 0))) {
      box->setScaleY(0.9f);
    }
  }
}

// The count is a child of the icon, so it is placed in the icon's unscaled coordinates and its
// scale is divided by the icon's. On an icon scaled to 0.25 a label scale of 4 shows the text at
// its natural size.
ox::Label* LabelTarget::setText(ox::Sprite* icon, int kind) {
  if (!icon) return nullptr;
  ox::Label* l =
      ox::Label::createWithBMFont(font, number(target[kind]), ox::TextHAlignment::CENTER);
  l->setAnchorPoint({0.5f, 0.5f});
  const ox::Size s = icon->getContentSize();
  const float iconScale = icon->getScale() > 0 ? icon->getScale() : 1.0f;
  if (inLevel) {
    l->setPosition(ox::Vec2(0.5f * s.width, -0.495f * s.height));
    // On its plate under the icon, narrowed to the plate's width: three digits stay on it.
    float k = 1.0f;
    const float plate = plateWidth(), w = l->getContentSize().width;
    // Only a wide count is narrowed: on a plate 100 wide, text 90 wide gets 72 / 90 = 0.8, while
    // text of 72 or less keeps its size.
    if (plate > 0 && w > kPlateShare * plate) k = kPlateShare * plate / w;
    l->setScale(k / iconScale);
  } else {
    // Under the icon, clear of it and of its neighbours.
    l->setAnchorPoint({0.5f, 1.0f});
    l->setPosition(ox::Vec2(0.5f * s.width, -0.02f * s.height));
    l->setScale(kDialogCountScale / iconScale);
  }
  icon->addChild(l);
  return l;
}

// Remembers the count last shown, so that update pulses only the goals whose count has moved.
void LabelTarget::setRecord(int kind) {
  if (kind >= 0 && kind < kKinds) record[kind] = countOf(kind);
}

ox::Label* LabelTarget::countLabel(int kind) const {
  return kind >= 0 && kind < kKinds ? labels[kind] : nullptr;
}

// The named mark under the icon is itself the record of a met goal, so this turns true as soon as
// the wipe starts.
bool LabelTarget::isCompleted(int kind) const {
  ox::Label* l = countLabel(kind);
  return l && l->getParent() && l->getParent()->getChildByName(kBingoName);
}

void LabelTarget::setScoreTarget() {
  const ox::Vec2 at(0.5f * panelWidth, 0.5f * panelHeight);
  const float h = panelHeight;
  // Scales a label to a wanted height; an empty height falls back to scale 1 and avoids a division
  // by zero.
  auto fit = [](ox::Label* l, float height) {
    const float lh = l->getContentSize().height;
    l->setScale(lh > 0 ? height / lh : 1.0f);
  };
  // In the level the points still to make, in the goal dialog the score to reach.
  ox::Label* caption = ox::Label::createWithBMFont(font, inLevel ? "Points left" : "Score",
                                                   ox::TextHAlignment::CENTER);
  scoreCaption = caption;
  caption->setAnchorPoint({0.5f, 0.5f});
  fit(caption, inLevel ? 0.4f * h : 0.3f * h);
  caption->setPosition(at + ox::Vec2(0, inLevel ? 0.17f * h : 0.22f * h));
  addChild(caption, 2);
  scoreCount =
      ox::Label::createWithBMFont(font, number(Flag::num_target_score), ox::TextHAlignment::CENTER);
  scoreCount->setAnchorPoint({0.5f, 0.5f});
  fit(scoreCount, inLevel ? 0.62f * h : 0.45f * h);
  scoreCount->setPosition(at - ox::Vec2(0, inLevel ? 0.13f * h : 0.14f * h));
  addChild(scoreCount, 2);
  scoreShown = Flag::num_target_score;
  if (inLevel) refreshScore();
}

void LabelTarget::refreshScore() {
  // Called each frame from update, so it leaves early when there is no score goal or its mark is
  // already showing.
  if (!scoreCount || !inLevel || scoreDone) return;
  const int left = Flag::num_target_score - Flag::num_usr_score;
  if (left <= 0) {
    // Only the mark: the turn's own settle already checks the score.
    scoreDone = true;
    scoreCount->setVisible(false);
    ox::Sprite* probe = Flag::getSpriteByTex("bingo.png");
    const float mh = probe ? probe->getContentSize().height : panelHeight;
    wipeInMark(this, scoreCount->getPosition(), mh > 0 ? 0.45f * panelHeight / mh : 1.0f);
    return;
  }
  // Redraws only when the number changes: with a target of 5000 and a score of 1200 it writes 3800
  // once and then rests.
  if (left == scoreShown) return;
  scoreShown = left;
  scoreCount->setString(number(left));
}

// Puts every count at its present state at once, without waiting for the refresh flag. Met goals
// get a smaller mark than in play, and neither the finished marks of the colours nor a new check
// of the board is touched.
void LabelTarget::showLeft() {
  for (int k = 0; k < kKinds; ++k) {
    ox::Label* l = labels[k];
    if (!l) continue;
    const int left = target[k] - countOf(k);
    if (left > 0) {
      l->setString(number(left));
      continue;
    }
    l->setVisible(false);
    ox::Node* icon = l->getParent();
    const float iconScale = icon->getScale() > 0 ? icon->getScale() : 1.0f;
    // A goal completed during play already carries its mark and must not get a second one.
    if (!icon->getChildByName(kBingoName))
      wipeInMark(icon, l->getPosition() + ox::Vec2(0, 0.3f * panelHeight), 0.6f / iconScale);
  }
  if (scoreCount) {
    const int left = Flag::num_target_score - Flag::num_usr_score;
    scoreCount->setString(number(left > 0 ? left : 0));
    if (scoreCaption) scoreCaption->setString("Points short");
  }
}

// --- per-frame refresh

void LabelTarget::update(float) {
  // Stands before the flag test because the score goal watches the score itself and does not
  // depend on flag_update_target.
  refreshScore();
  // Raised when a piece lands, for example by Candy::flyToTargetLabel, and lowered at the end once
  // all goals have been redrawn.
  if (!Flag::flag_update_target) return;
  for (int k = 0; k < kKinds; ++k) {
    ox::Label* l = labels[k];
    if (!l) continue;
    const int count = countOf(k);
    const int remaining = target[k] - count;
    if (remaining > 0) {
      l->setString(number(remaining));
      if (count != record[k]) {
        Flag::pressedAction(l, false, 1.1f);
        setRecord(k);
      }
    } else {
      l->setVisible(false);
      // The mark that completeGoal adds keeps it from running again on later refreshes, so each
      // goal is completed once.
      if (l->getParent() && !l->getParent()->getChildByName(kBingoName)) completeGoal(k, l);
    }
  }
  Flag::flag_update_target = false;
}

void LabelTarget::completeGoal(int kind, ox::Label* label) {
  ox::Node* icon = label->getParent();
  const float iconScale = icon->getScale() > 0 ? icon->getScale() : 1.0f;
  // Position and scale are in the icon's coordinates; dividing by the icon's scale shows the mark
  // at its image's own size.
  wipeInMark(icon, label->getPosition() + ox::Vec2(0, 0.6f * panelHeight), 1.0f / iconScale);
  // Only the colours keep a finished mark here, which Candy::isFinished reads back.
  switch (kind) {
    case kCandy0:
      Candy::isBingo_Candy0 = true;
      break;
    case kCandy1:
      Candy::isBingo_Candy1 = true;
      break;
    case kCandy2:
      Candy::isBingo_Candy2 = true;
      break;
    case kCandy3:
      Candy::isBingo_Candy3 = true;
      break;
    default:
      break;
  }
  // A met goal may end the level: the settled board decides.
  Flag::requestCrushCheck();
}

void LabelTarget::wipeInMark(ox::Node* on, ox::Vec2 at, float scale) {
  auto* clip = ox::ClippingNode::create();
  // Named and attached even if the mark's image is missing, since update and isCompleted look for
  // this node and not for the picture.
  clip->setName(kBingoName);
  clip->setPosition(at);
  on->addChild(clip, 2);
  if (ox::Sprite* mark = Flag::getSpriteByTex("bingo.png")) {
    mark->setScale(scale);
    clip->addChild(mark);
    // The stencil covers the mark once it has moved right by its width: the mark wipes in.
    const float w = mark->getContentSize().width * scale;
    const float h = mark->getContentSize().height * scale;
    auto* stencil = ox::DrawNode::create();
    stencil->drawSolidRect(ox::Vec2(-w / 2, -h / 2), ox::Vec2(w / 2, h / 2), {255, 255, 255, 255});
    // With w 40 the mark spans -20 to 20 and the stencil starts at -60 to -20, so nothing shows.
    // Moving right by 40 uncovers the mark from left to right.
    stencil->setPosition(ox::Vec2(-w, 0));
    clip->setStencil(stencil);
    stencil->runAction(ox::MoveBy::create(kWipeSeconds, ox::Vec2(w, 0)));
  }
}

// --- flights

void LabelTarget::flyToPanel(ox::Node* object, ox::Vec2 target, std::function<void()> arrive) {
  if (!object) return;
  // Holds the object while it changes parents: removal drops the old parent's reference, which may
  // be the last one.
  ox::RefPtr<ox::Node> keep(object);
  ox::Node* layer = GameScene::layerAnimation_2;
  if (layer && object->getParent() != layer) {
    // The position goes through world coordinates so that the piece does not jump when it changes
    // layers.
    const ox::Vec2 world = object->getParent()
                               ? object->getParent()->convertToWorldSpace(object->getPosition())
                               : object->getPosition();
    object->removeFromParentAndCleanup(false);
    layer->addChild(object);
    object->setPosition(layer->convertToNodeSpace(world));
  }
  const ox::Vec2 start = object->getPosition();
  const ox::Vec2 end = layer ? layer->convertToNodeSpace(target) : target;
  // Shrinking and flying are two separate actions of equal length, so the piece reaches its
  // smallest size just as it lands.
  object->runAction(ox::ScaleTo::create(kFlightSeconds, kFlightScale));
  ++flightsInAir;
  object->runAction(ox::Sequence::create(Tools::getBezier(start, end, false, kFlightSeconds),
                                         ox::CallFunc::create([object, arrive = std::move(arrive)] {
                                           object->removeFromParent();
                                           if (arrive) arrive();
                                           // Lowered after arrive, so whoever sees no flights left
                                           // also sees the landed piece counted. The test keeps
                                           // the number from going below 0 when resetForLevel has
                                           // cleared it with a piece still on its way.
                                           if (flightsInAir > 0) --flightsInAir;
                                         })));
}
