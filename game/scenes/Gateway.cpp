// The gateway into a level: the gift dialog or the pre-level scene, then the game scene.
#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "game/board/GameScene.h"
#include "game/dialogs/DialogGift.h"
#include "game/scenes/LoadingScene.h"
#include "game/shell/ADUtil.h"

namespace {
// The levels of chapter 1 that never show the gift.
constexpr int kGiftFreeLevels = 5;
constexpr int kZGift = 5;
}  // namespace

void GameScene::gotoGameScene(ox::Node* parent) {
  const bool giftFree = GAME_CHARPTER == 1 && GAME_LEVEL <= kGiftFreeLevels;
  if (!giftFree && ADUtil::beGiftAvailable()) {
    if (!parent) parent = ox::Director::getInstance()->getRunningScene();
    if (DialogGift* gift = parent ? DialogGift::make(false) : nullptr) {
      // Over a dialog (the result or pause dialog's retry and next) the gift takes its place: the
      // dialog's panel and buttons go, so no title of it shows beside the gift.
      if (parent != ox::Director::getInstance()->getRunningScene() &&
          !dynamic_cast<ox::Scene*>(parent->getParent()))
        for (ox::Node* child : parent->getChildren()) child->setVisible(false);
      parent->addChild(gift, kZGift);
      return;  // its buttons lead on to the level
    }
  }
  ox::Director::getInstance()->replaceScene(LoadingScene::createScene());
}
