// DialogGuide: the lessons, the darkened layer with its copies, the finger and the swipe detector.
//
// Sections: lessons; creation; showing; picture and copies; finger and pulse; swipe; backdrop and
// the wrong swap.
#include "game/dialogs/DialogGuide.h"

#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/media/Sprite.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/dialogs/DialogKit.h"
#include "game/dialogs/DialogTarget.h"
#include "game/shell/Flag.h"
#include "game/turn/GameSwap.h"

int DialogGuide::step = 0;
ox::Sprite* DialogGuide::bg = nullptr;
ox::Size DialogGuide::size;
ox::Vec2 DialogGuide::pStart;
ox::Vec2 DialogGuide::pMove;
ox::Vec2 DialogGuide::pEnd;

namespace {
constexpr uint8_t kShade = 150;
constexpr float kCopyWidth = 0.97f;  // of a cell
constexpr float kPictureScale = 0.8f;
constexpr int kFingerZ = 5;

// Where a lesson picture stands: x as a share of the width, y = H * ((1 - s) / 3 + yShare). The
// lesson of 1-5 swaps on the board's top row, so its picture stands over the board's middle,
// clear of the two pieces and of the star meter above the board.
struct Placement {
  float x, y;
};
constexpr Placement kPlacement[5] = {
    {0.55f, 0.7f}, {0.61f, 0.65f}, {0.5f, 0.65f}, {0.35f, 0.61f}, {0.5f, 0.59f}};
}  // namespace

// --- lessons

const DialogGuide::Lesson* DialogGuide::lessonOf(int chapter, int level) {
  static const Lesson kLessons[5] = {
      {"guide1.png", {39, 40, 41, 48, 49}, 50, kTagUp, 41, kTagDown, kTagUp},
      {"guide2.png", {48, 50, 51}, 58, kTagUp, 49, kTagDown, kTagUp},
      {"guide3.png", {56, 57, 67, 76}, 58, kTagUp, 49, kTagDown, kTagUp},
      {"guide4.png", {63, 64, 66, 67}, 65, kTagUp, 56, kTagDown, kTagUp},
      {"guide5.png", {}, 9, kTagRight, 10, kTagLeft, kTagRight},
  };
  if (chapter != 1 || level < 1 || level > 5) return nullptr;
  return &kLessons[level - 1];
}

// --- creation

DialogGuide* DialogGuide::make(ox::Node* parent) {
  if (!lessonOf(GameScene::GAME_CHARPTER, GameScene::GAME_LEVEL)) return nullptr;
  auto* d = new DialogGuide();
  step = 0;
  if (parent) size = parent->getContentSize();
  if (!d->init()) {
    delete d;
    return nullptr;
  }
  ox::autoreleased(d);
  if (parent) parent->addChild(d);
  return d;
}

bool DialogGuide::init() {
  lesson_ = lessonOf(GameScene::GAME_CHARPTER, GameScene::GAME_LEVEL);
  if (!lesson_ || !initWithColor({0, 0, 0, kShade}, Flag::WIN_W, Flag::WIN_H)) return false;
  // From now until the lesson's swipe, no touch reaches the board but through the copies; the
  // pause button stays in reach.
  listenBackdrop();
  makeUi();
  makeCandy();
  // A lesson without its pieces (a changed level file) would lock the board: no guide then.
  if (!first_ && !second_) return false;
  setVisible(false);
  scheduleUpdate();
  return true;
}

void DialogGuide::onExit() {
  ox::LayerColor::onExit();
  if (GameScene::dialogGuide == this) GameScene::dialogGuide = nullptr;
  if (bg && bg->getParent() == this) bg = nullptr;
}

// --- showing

void DialogGuide::update(float) {
  ++step;
  if (step == kShowFrame && DialogTarget::flag_over) {
    setVisible(true);
    DialogTarget::flag_over = false;
  }
}

// --- picture and copies

void DialogGuide::makeUi() {
  bg = Flag::getSprite(lesson_->picture);
  if (!bg) return;
  const int i = GameScene::GAME_LEVEL - 1;
  const float W = Flag::WIN_W, H = Flag::WIN_H, s = Flag::scaleY;
  float y = H * ((1 - s) / 3 + kPlacement[i].y);
  if (Flag::beSmallPhone) y -= 0.1f * H;
  bg->setScale(kPictureScale * dialogkit::panelScale());
  bg->setPosition(ox::Vec2(kPlacement[i].x * W, y));
  addChild(bg);
}

ox::Sprite* DialogGuide::copyOf(int cellIndex) {
  if (cellIndex < 0 || cellIndex >= int(GameScene::list_Cube.size())) return nullptr;
  const Cube* cell = GameScene::list_Cube[size_t(cellIndex)];
  const std::string res = getResFromCube(cell);
  if (res.empty()) return nullptr;
  ox::Sprite* copy = Flag::getSprite(res);
  if (!copy) {
    // Without its picture the copy still takes the lesson's swipe, so the level never locks.
    copy = ox::Sprite::create();
    copy->setAnchorPoint({0.5f, 0.5f});
    copy->setContentSize(ox::Size(Flag::Len, Flag::Len));
  }
  const ox::Vec2 world = cell->getParent()
                             ? cell->getParent()->convertToWorldSpace(cell->getPosition())
                             : cell->getPosition();
  copy->setPosition(convertToNodeSpace(world));
  const float w = copy->getContentSize().width;
  if (w > 0) copy->setScale(kCopyWidth * Flag::Len / w);
  addChild(copy);
  return copy;
}

void DialogGuide::makeCandy() {
  for (int cell : lesson_->others) copyOf(cell);
  auto boardPiece = [](int index) -> Candy* {
    if (index < 0 || index >= int(GameScene::list_Cube.size())) return nullptr;
    return Cube::getCandy(GameScene::list_Cube[size_t(index)]);
  };
  if ((first_ = copyOf(lesson_->first))) {
    makeScaleAction(first_);
    first_->setTag(lesson_->firstTag);
    handleSprite(first_);
    setFinger(first_->getPosition(), lesson_->finger);
  }
  GameScene::candyStart = boardPiece(lesson_->first);
  if ((second_ = copyOf(lesson_->second))) {
    makeScaleAction(second_);
    second_->setTag(lesson_->secondTag);
    handleSprite(second_);
  }
  GameScene::candyEnd = boardPiece(lesson_->second);
}

std::string DialogGuide::getResFromCube(const Cube* cell) {
  const Candy* p = Cube::getCandy(cell);
  return p ? p->res : std::string();
}

// --- finger and pulse

void DialogGuide::setFinger(ox::Vec2 position, int direction) {
  ox::Sprite* finger = Flag::getSpriteByTex("finger.png");
  if (!finger) return;
  finger->setAnchorPoint({0.5f, 1.0f});
  finger->setPosition(position);
  addChild(finger, kFingerZ);
  finger_ = finger;
  const float L = Flag::Len;
  const ox::Vec2 by = direction == kTagUp     ? ox::Vec2(0, L)
                      : direction == kTagDown ? ox::Vec2(0, -L)
                      : direction == kTagLeft ? ox::Vec2(-L, 0)
                                              : ox::Vec2(L, 0);
  finger->runAction(ox::RepeatForever::create(
      ox::Sequence::create(ox::DelayTime::create(1.5f), ox::MoveBy::create(1.0f, by),
                           ox::DelayTime::create(0.3f), ox::Place::create(position))));
}

void DialogGuide::makeScaleAction(ox::Sprite* sprite) {
  if (!sprite) return;
  const float s = sprite->getScale();
  sprite->runAction(ox::RepeatForever::create(
      ox::Sequence::create(ox::ScaleTo::create(0.8f, 1.1f * s), ox::ScaleTo::create(0.8f, s))));
}

// --- swipe

namespace {
// The point in the copy's own coordinates, and whether it lies inside the copy.
bool insideCopy(ox::Node* copy, ox::Touch* touch, ox::Vec2& local) {
  local = copy->convertToNodeSpace(touch->getLocation());
  const ox::Size s = copy->getContentSize();
  return local.x >= 0 && local.y >= 0 && local.x <= s.width && local.y <= s.height;
}

// Whether a move d from the start point is the swipe a copy with this tag accepts: any distance,
// as long as it leads more in the lesson's direction than sideways (a sideways swipe never
// counts, whatever its slight drift up or down).
bool swipeCounts(int tag, ox::Vec2 d) {
  switch (tag) {
    case DialogGuide::kTagUp:
      return d.y > 0 && d.y > std::fabs(d.x);
    case DialogGuide::kTagDown:
      return d.y < 0 && -d.y > std::fabs(d.x);
    case DialogGuide::kTagRight:
      return d.x > 0 && d.x > std::fabs(d.y);
    case DialogGuide::kTagLeft:
      return d.x < 0 && -d.x > std::fabs(d.y);
    default:
      return false;
  }
}
}  // namespace

void DialogGuide::handleSprite(ox::Sprite* sprite) {
  pStart = pMove = pEnd = ox::Vec2();
  auto* l = ox::EventListenerTouchOneByOne::create();
  l->setSwallowTouches(true);
  l->onTouchBegan = [this, sprite](ox::Touch* t, ox::Event*) {
    ox::Vec2 p;
    if (!insideCopy(sprite, t, p)) return false;
    pStart = p;
    signedTouch_ = false;
    return true;
  };
  l->onTouchMoved = [this, sprite](ox::Touch* t, ox::Event*) {
    ox::Vec2 p;
    if (accepted_) return;
    if (!insideCopy(sprite, t, p)) {
      // Dragged off the copy another way than the lesson's: a swap the lesson does not take.
      if (!swipeCounts(sprite->getTag(), p - pStart) && isDrag(t)) signWrong(t);
      return;
    }
    pMove = p;
    if (swipeCounts(sprite->getTag(), pMove - pStart)) accept();
  };
  ox::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l,
                                                                                            sprite);
}

// --- backdrop and the wrong swap

void DialogGuide::listenBackdrop() {
  auto* l = ox::EventListenerTouchOneByOne::create();
  l->setSwallowTouches(true);
  l->onTouchBegan = [this](ox::Touch* t, ox::Event*) {
    // The pause button takes its own touches (a phone has no other way out of a lesson).
    if (dialogkit::touchInside(GameScene::btn_paused, t)) return false;
    signedTouch_ = false;
    return true;
  };
  l->onTouchMoved = [this](ox::Touch* t, ox::Event*) {
    if (isVisible() && !accepted_ && isDrag(t)) signWrong(t);
  };
  ox::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l,
                                                                                            this);
  auto* wheel = ox::EventListenerMouse::create();
  wheel->onMouseScroll = [](ox::Vec2, float, ox::Event*) { return true; };
  ox::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(wheel,
                                                                                            this);
}

bool DialogGuide::isDrag(ox::Touch* t) {
  return t->getLocation().distance(t->getStartLocation()) >= kWrongDrag * Flag::Len;
}

void DialogGuide::signWrong(ox::Touch*) {
  // Once a touch: the finger taps twice and the two pieces shake.
  if (signedTouch_) return;
  signedTouch_ = true;
  ++wrongSwaps_;
  if (finger_) {
    finger_->stopActionByTag(kSignTag);
    finger_->setScale(1);
    auto* tap =
        ox::Sequence::create(ox::ScaleTo::create(0.1f, 1.25f), ox::ScaleTo::create(0.1f, 1),
                             ox::ScaleTo::create(0.1f, 1.25f), ox::ScaleTo::create(0.1f, 1));
    tap->setTag(kSignTag);
    finger_->runAction(tap);
  }
  for (ox::Sprite* copy : {first_, second_}) {
    if (!copy) continue;
    auto home = homes_.find(copy);
    if (home == homes_.end()) home = homes_.emplace(copy, copy->getPosition()).first;
    copy->stopActionByTag(kSignTag);
    copy->setPosition(home->second);
    const float d = 0.08f * Flag::Len;
    auto* shake = ox::Sequence::create(
        ox::MoveBy::create(0.05f, {d, 0}), ox::MoveBy::create(0.1f, {-2 * d, 0}),
        ox::MoveBy::create(0.1f, {2 * d, 0}), ox::MoveBy::create(0.05f, {-d, 0}),
        ox::Place::create(home->second));
    shake->setTag(kSignTag);
    copy->runAction(shake);
  }
}

void DialogGuide::accept() {
  accepted_ = true;
  Flag::flag_touch_start = true;
  GameSwap::flag_swap = true;
  if (GameScene::dialogGuide == this) GameScene::dialogGuide = nullptr;
  removeFromParent();
}
