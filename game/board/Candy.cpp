// Candy: piece creation, the image rule, queries, the piece animations and the per-frame reveal.
//
// Sections: statics; creation; queries; animations; per-frame update.
#include "game/board/Candy.h"

#include <cstdio>

#include "engine/actions/Action.h"
#include "engine/app/Director.h"
#include "engine/actions/ActionInterval.h"
#include "engine/media/Label.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/goals/LabelTarget.h"
#include "game/board/Tools.h"
#include "game/goals/Label_TimerCandy.h"
#include "game/shell/Flag.h"
#include "game/turn/MoveBonus.h"
#include "game/board/ThenCall.h"

// ===== statics =====
int Candy::count_sound = 0;
// ===== end of statics =====

namespace {
constexpr float kFitToCell = 0.97f;
constexpr int kSoundSpecialMade = 2;

// Scale that makes the sprite's width the given share of a cell; height is not considered. With
// Len 70, share 0.97 and a frame 100 wide the result is 0.679. A frame without width gives 1 and
// avoids the division by zero.
float fitScale(ox::Sprite* s, float share) {
  float w = s->getContentSize().width;
  return w > 0 ? Flag::Len * share / w : 1.0f;
}
}  // namespace

// --- creation

Candy* Candy::create() {
  // The piece is autoreleased, so it needs a parent or another holder to outlive the current
  // frame.
  Candy* c = new Candy();
  if (!c->init()) {
    delete c;
    return nullptr;
  }
  return ox::autoreleased(c);
}

// Kings and fruits have one image whatever their colour; the rest combine colour and suffix, so
// colour 3 as a bomb gives candy3c.png and as a normal piece candy3.png.
std::string Candy::getRes(int color, int spType) {
  if (spType == kKing) return "candyking.png";
  if (spType == kFruit0) return "fruit0.png";
  if (spType == kFruit1) return "fruit1.png";
  const char* suffix = spType == kRowClearer      ? "a"
                       : spType == kColumnClearer ? "b"
                       : spType == kBomb          ? "c"
                       : spType == kTimerBomb     ? "t"
                                                  : "";
  char buf[64];
  std::snprintf(buf, sizeof buf, "candy%d%s%s", color, suffix, ".png");
  return buf;
}

Candy* Candy::make(ox::Node* layer, ox::Vec2 position, int color, int spType, bool keepCell) {
  Candy* c = create();
  if (!c) return nullptr;
  if (spType == kFruit0 || spType == kFruit1) color = kFruitColour;
  if (spType == kKing) color = kNoColour;
  // A timer bomb is made as a normal piece of its colour and turned into one afterwards.
  c->res = getRes(color, spType == kTimerBomb ? kNormal : spType);
  c->setSpriteFrame(c->res);
  c->setAnchorPoint({0.5f, 0.5f});
  c->setPosition(position);
  if (layer) layer->addChild(c);
  // Measured after the frame is set, because the width comes from it. Later animations return to
  // baseScale, so it must be right before any of them runs.
  c->baseScale = fitScale(c, kFitToCell);
  c->setScale(c->baseScale);
  c->spType = spType;
  c->color = color;
  c->isIncluded = false;
  c->isWenxiang = false;
  c->moveState = 0;
  c->scheduleUpdate();
  if (!keepCell) {
    if (Cube* cell = GameScene::getCube(position)) {
      // Only an empty cell becomes a candy cell; one that holds a lock or a creature keeps its
      // kind when a piece is made under it.
      if (cell->hasWhat == Cube::kNothing) cell->hasWhat = Cube::kCandy;
      cell->isEmpty = false;
    }
  }
  return c;
}

Candy* Candy::makeSpecial(ox::Node* layer, int color, ox::Vec2 position, int spType) {
  // A type of -1 means no special is due, and it returns before the sound and the flag are
  // touched.
  if (spType == -1) return nullptr;
  Flag::playSound(kSoundSpecialMade);
  // Stays set until onActionFinishing clears it at the end of the grow sequence, 0.25 + 0.3 = 0.55
  // seconds later.
  Flag::flag_sp_making = true;
  Candy* c = make(layer, position, color, spType, false);
  if (!c) return nullptr;
  c->isNewSpecial = true;
  GameScene::addCandyToList(c);
  ox::Vec2 rc = GameScene::getRowColByPosition(position);
  // x is the column and y the row; a position off the 9 by 9 board would index outside
  // array_candy.
  if (rc.x >= 0 && rc.x <= 8 && rc.y >= 0 && rc.y <= 8)
    GameScene::array_candy[int(rc.x)][int(rc.y)] = c;
  // Starts tiny, replacing the scale make has set; makeGrownAction then grows it back to
  // baseScale.
  c->setScale(0.1f);
  makeGrownAction(c);
  Cube::Animation_hecheng(position);
  if (MoveBonus::flag_movebonus) MoveBonus::addTarget(c);
  return c;
}

namespace {
Candy* makeCoil(ox::Node* layer, ox::Vec2 position, const char* frame, const char* name) {
  Candy* c = Candy::create();
  if (!c) return nullptr;
  c->res = frame;
  c->setSpriteFrame(c->res);
  c->setAnchorPoint({0.5f, 0.5f});
  c->setPosition(position);
  c->setName(name);
  c->baseScale = fitScale(c, 1.0f);
  c->setScale(c->baseScale);
  c->spType = Candy::kWenxiang;
  c->color = Candy::kWenxiangColour;
  c->isWenxiang = true;
  if (layer) layer->addChild(c);
  c->scheduleUpdate();
  if (Cube* cell = GameScene::getCube(position)) {
    cell->hasWhat = Cube::kCandy;
    cell->isEmpty = false;
    // Jumping creatures skip cells with this mark, both when they jump and when a big one splits.
    cell->beCoveredByStatic_Not = true;
  }
  return c;
}
}  // namespace

Candy* Candy::makeWX(ox::Node* layer, ox::Vec2 position) {
  return makeCoil(layer, position, "wenxiang.png", "b_wenxiang");
}

Candy* Candy::makeWX_X(ox::Node* layer, ox::Vec2 position) {
  return makeCoil(layer, position, "wenxiangX.png", "b_wenxiangX");
}

void Candy::setToTimerBomb(int count) {
  // The label doubles as the mark of a finished conversion: a second call changes nothing and the
  // first countdown stays.
  if (timerLabel) return;
  spType = kTimerBomb;
  // The countdown: a bitmap-font number at the piece's centre, kept at 0.65 of the piece's size.
  ox::Label* label = Label_TimerCandy::makeBMF(this, Tools::CETNER(this), count)->getLabel();
  label->setName("timer");
  timerLabel = label;
}

// --- queries

Cube* Candy::getCube() const {
  return GameScene::getCube(getPosition());
}

Candy* Candy::getDemoCandy(int color) {
  for (Candy* c : GameScene::list_Candy)
    if (isNormal(c) && c->color == color) return c;
  return nullptr;
}

bool Candy::hasMoving() {
  // Cheap way out before the walk. A count above zero is not taken as the answer: a listed piece
  // must itself be in state 1.
  if (decltype(moveState)::holders() == 0) return false;  // no piece anywhere moves
  for (Candy* c : GameScene::list_Candy)
    if (c && c->moveState == 1) return true;
  return false;
}

bool Candy::hasNewSpecial() {
  for (Candy* c : GameScene::list_Candy)
    if (c && c->isNewSpecial) return true;
  return false;
}

// --- animations

void Candy::touchScaleAction() {
  runAction(ox::Sequence::create(ox::ScaleTo::create(0.1f, 1.1f * baseScale),
                                 ox::ScaleTo::create(0.1f, baseScale)));
}

void Candy::touchScaleAction2(bool up) {
  // Skipped while any action runs, so that two scale sequences never pull against each other. With
  // up the piece ends at baseScale, otherwise at 1.2 times it.
  if (getNumberOfRunningActions() > 0) return;
  float a = up ? 1.2f : 1.0f, b = up ? 1.0f : 1.2f;
  runAction(ox::Sequence::create(ox::ScaleTo::create(0.1f, a * baseScale),
                                 ox::ScaleTo::create(0.1f, b * baseScale)));
}

void Candy::doStickAction(const Cube* cell) {
  if (!cell) return;
  // Leans a third of the way towards the cell and back: for a cell 72 away that is 24 out and 24
  // back. Both moves are relative, so the piece ends where it began.
  ox::Vec2 d = (cell->getPosition() - getPosition()) / 3.0f;
  runAction(ox::Sequence::create(ox::MoveBy::create(0.1f, d), ox::MoveBy::create(0.1f, -d)));
}

// One round is six turns of 0.35 seconds and a rest of 5, so 7.1 seconds. It never ends by itself;
// the tag is there to find and stop it.
void Candy::doTipAction() {
  auto* wiggle = ox::Sequence::create(
      ox::RotateTo::create(0.35f, -20), ox::RotateTo::create(0.35f, 20),
      ox::RotateTo::create(0.35f, -20), ox::RotateTo::create(0.35f, 20),
      ox::RotateTo::create(0.35f, -20), ox::RotateTo::create(0.35f, 0), ox::DelayTime::create(5));
  ox::Action* a = ox::RepeatForever::create(wiggle);
  a->setTag(kTipTag);
  runAction(a);
}

void Candy::addGrownAction() {
  Flag::playSound(kSoundSpecialMade);
  runAction(ox::ScaleTo::create(0.25f, baseScale));
}

void Candy::makeGrownAction(Candy* piece) {
  if (!piece) return;
  piece->runAction(ox::Sequence::create(
      ox::ScaleTo::create(0.25f, piece->baseScale), ox::DelayTime::create(0.3f),
      ox::CallFunc::create([piece] { onActionFinishing(piece); })));
}

void Candy::onActionFinishing(Candy* piece) {
  // Cleared before the null check, so the flag falls even when there is no piece.
  Flag::flag_sp_making = false;
  if (!piece) return;
  piece->isNewSpecial = false;
  // A piece that is already blowing up or part of a match is not tried for another one.
  if (!piece->isBombing && !piece->isIncluded) piece->makeGroupCrush();
}

void Candy::doSringAction() {
  // A second hop during the first would restart the motion from a raised position, so it is
  // ignored until the callback ends this one. With Len 75 the hop is 5 high and takes 0.3 seconds.
  if (isSpringing) return;
  isSpringing = true;
  ox::Vec2 up(0, Flag::Len / 15);
  runAction(ox::Sequence::create(ox::MoveBy::create(0.15f, up), ox::MoveBy::create(0.15f, -up),
                                 ox::CallFunc::create([this] {
                                   // The end of the hop also puts the piece at rest and drops any
                                   // match marks it still carried.
                                   moveState = 0;
                                   isIncluded = false;
                                   isReadyCrush = false;
                                   isSpringing = false;
                                 })));
}

void Candy::resetswapped() {
  runAction(then::afterDelay(0.5f, [this] { isSwapped = false; }));
}

void Candy::moveToSpecial(ox::Vec2 position) {
  ++LabelTarget::flightsInAir;
  runAction(then::afterMoveTo(0.3f, position, [this] {
    // Counted while the piece is still in the scene; the removal comes last because it may release
    // the piece.
    candyPlus();
    if (LabelTarget::flightsInAir > 0) --LabelTarget::flightsInAir;
    removeFromParent();
  }));
}

// --- per-frame update

void Candy::watchReveal() {
  // Must be called whenever isAboveBoard or hideAtPortal is set on a piece whose update has paused
  // itself, or the piece would not be shown or hidden in time.
  ox::Director::getInstance()->getScheduler()->resumeTarget(this);
}

void Candy::update(float) {
  if (!isAboveBoard && !hideAtPortal) {
    // Nothing to show or hide: the update keeps its place in the frame's order, but is not
    // called until watchReveal(). A piece has no timers, so only this update is paused.
    ox::Director::getInstance()->getScheduler()->pauseTarget(this);
    return;
  }
  if (GameScene::STATE_OF_GAME != 1) return;
  if (isAboveBoard && !isVisible() && Flag::Len > 0) {
    // Whole cells from P_Zero give the column: with P_Zero.x 40, Len 70 and x 215 the quotient is
    // 2.5, so column 2. The test for Len above zero guards this division.
    int col = int((getPositionX() - GameScene::P_Zero.x) / Flag::Len);
    if (col >= 0 && col <= 8) {
      Cube* top = GameScene::list_TopCube[col];
      // The piece appears once it is no more than a third of a cell above the column's top cube,
      // 25 with Len 75, so pieces waiting higher up stay unseen.
      if (top && getPositionY() <= top->getPositionY() + Flag::Len / 3) setVisible(true);
    }
  }
  if (hideAtPortal && portalFrom) {
    // Hidden once it has sunk a quarter of a cell below the portal's cell. Clearing hideAtPortal
    // makes this happen once and lets the update pause again if the piece is not above the board.
    if (getPositionY() <= portalFrom->getPositionY() - Flag::Len / 4) {
      setVisible(false);
      hideAtPortal = false;
    }
  }
}
