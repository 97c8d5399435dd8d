// BlockerStandIn: the blocker codes of the level file and the stand-in sprites that take cells.
#include "game/board/BlockerStandIn.h"

#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/shell/Flag.h"

namespace {
// By code: bricks, locks, ice, creams, viruses and shooter, creatures.
const BlockerStandIn::Kind kKinds[15] = {
    {"brick1.png", "b_brick1", true, -1, false, false, false},
    {"brick2.png", "b_brick2", true, -1, false, false, false},
    {"lock.png", "b_lock", false, Cube::kLock, false, false, true},
    {"lockX.png", "b_lockX", false, Cube::kLock, false, false, true},
    {"ice_shang.png", "b_ice_shang", false, Cube::kIce, true, false, false},
    {"ice_xia.png", "b_ice_xia", false, Cube::kIce, true, false, false},
    {"cream1.png", "b_cream1", false, Cube::kCream, true, true, false},
    {"cream2.png", "b_cream2", false, Cube::kCream, true, true, false},
    {"cream3.png", "b_cream3", false, Cube::kCream, true, true, false},
    {"cream4.png", "b_cream4", false, Cube::kCream, true, true, false},
    {"cream5.png", "b_cream5", false, Cube::kCream, true, true, false},
    {"virus.png", "b_virus", false, Cube::kVirus, true, true, false},
    {"virus_shooter.png", "b_virus_shooter", false, Cube::kVirusShooter, true, true, false},
    {"moveable2.png", "b_moveable2", false, Cube::kMoveable, true, false, false},
    {"moveable1.png", "b_moveable1", false, Cube::kMoveable, true, false, false},
};
}  // namespace

// The code is the index into kKinds, so the order of the rows is fixed by the level codes, and the
// bound 15 must change together with the table. Code 14 gives the last row; -1 and 15 give null.
const BlockerStandIn::Kind* BlockerStandIn::kind(int code) {
  return code >= 0 && code < 15 ? &kKinds[code] : nullptr;
}

BlockerStandIn* BlockerStandIn::make(int code, ox::Node* layer, Cube* cell) {
  const Kind* k = kind(code);
  if (!k || !cell) return nullptr;
  auto* b = new BlockerStandIn();
  ox::autoreleased(b);
  b->code = code;
  b->setSpriteFrame(k->frame);
  b->setAnchorPoint({0.5f, 0.5f});
  b->setPosition(cell->getPosition());
  b->setName(k->name);
  float w = b->getContentSize().width;
  // Scales the frame to one cell's width: with Len 72 and a frame 90 wide the scale is 0.8. A
  // frame without width keeps scale 1.
  b->baseScale = w > 0 ? Flag::Len / w : 1.0f;
  b->setScale(b->baseScale);
  if (layer) layer->addChild(b);

  // Bricks lie under the content, so they leave before hasWhat, isEmpty and the piece are touched.
  if (k->bottom) {
    cell->hasBrick = true;
    return b;
  }
  if (k->locks) {
    // The piece must already be in its slot at this point, or nothing gets locked.
    if (Candy* p = GameScene::array_candy[cell->column][cell->row]) p->isLocked = true;
  }
  if (k->hasWhat >= 0) cell->hasWhat = k->hasWhat;
  cell->isEmpty = false;
  // Code 2 (lock) ends with hasWhat kLock, a locked piece and this flag unchanged; code 5 (ice)
  // ends with kIce, the flag set and the piece's lock mark unchanged.
  if (k->covers) cell->beCoveredByStatic = true;
  return b;
}
