// Blocker: frame, name and cell-sized scale of an obstacle, and the cell it stands on.
#include "game/blockers/Blocker.h"

#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/shell/Flag.h"

Cube* Blocker::getCell() const {
  return GameScene::getCube(getPosition());
}

void Blocker::setUp(ox::Node* layer, ox::Vec2 position, const std::string& frame,
                    const std::string& name) {
  setSpriteFrame(frame);
  setAnchorPoint({0.5f, 0.5f});
  setPosition(position);
  setName(name);
  const float w = getContentSize().width;
  baseScale = w > 0 ? Flag::Len / w : 1.0f;
  setScale(baseScale);
  if (layer) layer->addChild(this);
}
