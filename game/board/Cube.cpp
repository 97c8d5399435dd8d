// Cube: cell creation, the booming countdown, cell queries, walls, portals and straight falls.
//
// Sections: creation; booming countdown; queries; walls and portals; straight falls; effects.
#include "game/board/Cube.h"

#include <cstdlib>

#include "engine/actions/Action.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/media/TimelineNode.h"
#include "game/board/Candy.h"
#include "game/board/GameScene.h"
#include "game/shell/Flag.h"
#include "game/board/ThenCall.h"

namespace {
constexpr float kStraightHold = 1.0f;  // seconds a reservation waits for its straight fall
constexpr int kTagHoldLookAgain = 41;  // the action that looks at a waiting reservation again
constexpr int kMaxWalk = 9;
constexpr int kMaxLingXing = 9;

// No piece moves, no cell is blasted, no special effect runs.
bool boardAtRest() {
  return !Candy::hasMoving() && !Cube::hasBooming() && !Flag::flag_sp_boomming;
}

void makeBoardEffect(const char* file, ox::Vec2 position, float scale, bool loop) {
  if (!GameScene::layerAnimation) return;
  ox::TimelineNode* fx = ox::loadTimeline(file);
  fx->setPosition(position);
  fx->setScale(scale);
  GameScene::layerAnimation->addChild(fx);
  if (!loop) fx->setLastFrameCallFunc([fx] { fx->removeFromParent(); });
  fx->play(loop, 0);
}
}  // namespace

// --- creation

Cube* Cube::create(bool even) {
  Cube* c = new Cube();
  // The tile's frame on the border sheet when that is loaded: the whole board of tiles (and its
  // frame pieces) is then drawn from one texture in one batch.
  const char* tile = even ? "cube1.png" : "cube2.png";
  if (ox::SpriteFrame* f = ox::SpriteFrameCache::instance().getSpriteFrameByName(tile))
    c->setSpriteFrame(f);
  else
    c->setTexture(tile);
  if (ox::Texture* t = c->getTexture()) t->setSmooth(false);
  c->setAnchorPoint({0.5f, 0.5f});
  float w = c->getContentSize().width;
  if (w > 0) c->setScale(Flag::Len / w);
  return ox::autoreleased(c);
}

Cube* Cube::make(ox::Node* layer, ox::Vec2 position, bool even) {
  Cube* c = create(even);
  c->setPosition(position);
  if (layer) layer->addChild(c);
  return c;
}

// --- booming countdown

void Cube::countDownBooming() {
  if (GameScene::STATE_OF_GAME != 1 || !isBooming) return;
  if (count_booming >= kBoomingTicks) {
    isBooming = false;
    count_booming = 0;
    Flag::Flag_En_Check_Fall = Flag::kFallRunning;
  } else {
    ++count_booming;
  }
}

// --- queries

bool Cube::hasLock() const {
  if (!isExist()) return false;
  Candy* p = GameScene::array_candy[column][row];
  return p && p->isLocked;
}

int Cube::getCubeIndex() const {
  // The table knows every cell by its coordinates; a cell elsewhere is looked for in the list.
  if (GameScene::getCube(column, row) == this) return 9 * (8 - row) + column;
  for (size_t k = 0; k < GameScene::list_Cube.size(); ++k)
    if (GameScene::list_Cube[k] == this) return int(k);
  return -1;
}

bool Cube::hasBooming() {
  if (decltype(isBooming)::holders() == 0) return false;  // no cell anywhere is blasted
  for (Cube* c : GameScene::list_Cube)
    if (isExist(c) && c->isBooming) return true;
  return false;
}

int Cube::getJumpDirection(const Cube* other) const {
  if (!other) return 0;
  if (other->row > row) return 0;
  if (other->row < row) return 1;
  if (other->column < column) return 2;
  if (other->column > column) return 3;
  return 0;
}

Cube* Cube::getDownEndCube_plus(const Cube* start) {
  if (!start) return nullptr;
  Cube* last = nullptr;
  const Cube* above = start;
  for (int r = start->row - 1; r >= 0; --r) {
    Cube* c = GameScene::getCube(start->column, r);
    if (!isExist(c) || c->hasStick(above) || !c->isAvailable()) break;
    last = c;
    above = c;
  }
  return last;
}

std::vector<Cube*> Cube::getLingXingList(const Cube* centre, const std::vector<Cube*>& cells) {
  std::vector<Cube*> out;
  if (!centre) return out;
  for (int d = 1; d <= kMaxLingXing; ++d)
    for (Cube* c : cells)
      if (c && std::abs(c->column - centre->column) + std::abs(c->row - centre->row) == d)
        out.push_back(c);
  return out;
}

// --- walls and portals

bool Cube::hasStick(const Cube* other) const {
  if (!isExist() || !isExist(other)) return false;
  if (list_stick.empty() || other->list_stick.empty()) return false;
  float a = float(getCubeIndex()), b = float(other->getCubeIndex());
  for (const ox::Vec2& p : list_stick)
    if ((p.x == a && p.y == b) || (p.x == b && p.y == a)) return true;
  return false;
}

void Cube::setBorder(int kind) {
  if (kind != kWallRight && kind != kWallBelow) return;
  Cube* other = kind == kWallRight ? GameScene::getCube(column + 1, row)
                                   : GameScene::getCube(column, row - 1);
  if (!other) return;  // a wall needs a neighbour inside the grid
  ox::Sprite* stick = ox::Sprite::createWithSpriteFrameName("stick.png");
  if (stick && GameScene::layerStick) {
    float h = stick->getContentSize().height;
    if (h > 0) stick->setScale(Flag::Len / h);
    if (kind == kWallRight) {
      stick->setPosition(getPosition() + ox::Vec2(Flag::Len / 2, 0));
    } else {
      stick->setRotation(90);
      stick->setPosition(getPosition() - ox::Vec2(0, Flag::Len / 2));
    }
    GameScene::layerStick->addChild(stick);
  }
  ox::Vec2 pair(float(getCubeIndex()), float(other->getCubeIndex()));
  list_stick.push_back(pair);
  other->list_stick.push_back(pair);
}

void Cube::setDoor(int kind) {
  float dy = 0.45f * Flag::Len;
  if (kind == 0) {
    isDoorIn = true;
    makeBoardEffect("csb_effect1/play_effect_chuansongmen.csb", getPosition() - ox::Vec2(0, dy),
                    0.45f, true);
  } else if (kind == 1) {
    isDoorOut = true;
    makeBoardEffect("csb_effect1/play_effect_chuansongmen.csb", getPosition() + ox::Vec2(0, dy),
                    0.45f, true);
  }
}

void Cube::checkGoodDoorOut() {
  if (!isDoorIn) return;
  Cube* exit = GameScene::getCube(int(doorTo));
  if (exit) exit->is_good_doorout = hasCandy();
}

// --- straight falls

void Cube::setStraightOnly() {
  if (!isEmpty) return;
  Cube* above = GameScene::getCube(column, row + 1);
  if (isExist(above) && !above->hasBarrier()) {
    Candy* p = getCandy(above);
    if ((Candy::isNormal(p) && !p->isIncluded) ||
        (above->isTopCube && above->isSpawning && above->is_good_doorout) ||
        above->beForStraightOnly)
      beForStraightOnly = true;
  }
  resetStraightOnly();
  if (!beForStraightOnly) return;
  for (int i = 0, r = row - 1; i < kMaxWalk && r >= 0; ++i, --r) {
    Cube* c = GameScene::getCube(column, r);
    if (!isExist(c) || !c->isEmpty) break;
    c->beForStraightOnly = true;
    c->resetStraightOnly();
  }
}

void Cube::resetStraightOnly() {
  if (hasStick(GameScene::getCube(column, row + 1))) {
    beForStraightOnly = false;
    return;
  }
  runAction(then::afterDelay(kStraightHold, [this] {
    if (!isEmpty || !beForStraightOnly) return;
    if (isStraightCube())
      watchStraightOnly(false);
    else
      beForStraightOnly = false;
  }));
}

// A hold kept at its first look is looked at again every kStraightHold while the cell waits, one
// look at a time (tagged; `again` is that look going on). A creature's half that lands in the
// column above in the middle of the turn cuts the fall off for good: once the board has come to
// rest with a blocker there, the hold is let go so that a piece may slide in, or it would keep
// the cell empty and the turn running for ever. While anything still moves or blasts, the pieces
// above may yet come down, and the hold stays as it was.
void Cube::watchStraightOnly(bool again) {
  if (!again && getActionByTag(kTagHoldLookAgain)) return;
  ox::Action* look = then::afterDelay(kStraightHold, [this] {
    if (!isEmpty || !beForStraightOnly) return;
    if (isBlockedAbove() && boardAtRest())
      beForStraightOnly = false;
    else
      watchStraightOnly(true);
  });
  look->setTag(kTagHoldLookAgain);
  runAction(look);
}

namespace {
// The entry cell whose portal comes out at `exit`, or null.
const Cube* entryOf(const Cube* exit) {
  const int k = exit->getCubeIndex();
  for (const Cube* c : GameScene::list_Cube)
    if (c && c->isDoorIn && int(c->doorTo) == k) return c;
  return nullptr;
}
}  // namespace

// A blocker, a wall, a hidden cell or a top cell that makes no pieces cuts the column above off,
// below where the cell's straight fall comes from. Above a portal exit the fall comes from the
// entry's column: an empty entry cut off so brings nothing either.
bool Cube::isBlockedAbove() const {
  const Cube* below = this;
  int col = column, r = row + 1;
  for (int steps = 0; steps < 2 * 9 && r <= 8; ++steps, ++r) {
    Cube* c = GameScene::getCube(col, r);
    if (!isExist(c) || c->hasStick(below)) return true;
    if (c->isDoorIn) return false;
    if (c->hasBarrier()) return true;
    // The column's top: new pieces come only from a top cell that makes them.
    if (c->isTopCube && !c->isSpawning && !c->hasCandy()) return true;
    if (c->_isStraightCube) return false;
    if (c->isDoorOut) {
      const Cube* entry = entryOf(c);
      if (!entry || !isExist(entry) || entry->hasCandy() || entry->row <= c->row) return false;
      if (entry->hasBarrier()) return true;
      // The entry is empty: what could fill it comes from its column above.
      col = entry->column;
      r = entry->row;
      below = entry;
      continue;
    }
    below = c;
  }
  return false;
}

bool Cube::isStraightCube() const {
  const Cube* below = this;
  for (int r = row + 1; r <= 8 + 1; ++r) {
    Cube* c = GameScene::getCube(column, r);
    if (!isExist(c) || c->hasBarrier() || c->isDoorIn) return false;
    if (c->hasStick(below)) return false;
    if ((c->isDoorOut && c->is_good_doorout) || c->_isStraightCube) return true;
    below = c;
  }
  return false;
}

// --- effects

void Cube::Animation_hecheng(ox::Vec2 position) {
  makeBoardEffect("csb_effect1/play_effect_hecheng.csb", position, 0.35f, false);
}
