// The level scene's pause plumbing: the pause button, freezing and resuming the board's actions,
// the keys (back pauses or closes the pause dialog, the arrows step from the pause dialog to the
// previous or next open level) and the goal dialog of the level's start.
//
// Sections: pause button; freeze and resume; keys; goal dialog.
#include "engine/actions/ActionManager.h"
#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/media/Sprite.h"
#include "game/board/GameScene.h"
#include "game/dialogs/DialogKit.h"
#include "game/dialogs/DialogPaused.h"
#include "game/dialogs/DialogTarget.h"
#include "game/dialogs/LevelNav.h"
#include "game/shell/ADUtil.h"
#include "game/shell/Flag.h"
#include "game/turn/MoveBonus.h"

namespace {
constexpr int kSoundClick = 0;

// The level scene a node belongs to, if any.
GameScene* sceneOf(ox::Node* n) {
  for (; n; n = n->getParent())
    if (auto* g = dynamic_cast<GameScene*>(n)) return g;
  return nullptr;
}

bool boosterActive(const GameScene* g) {
  return g && (g->magicType != 0 || g->isMagicRunning);
}

// Gives up the nodes the last pause froze when the level's scene goes: a level left from a
// dialog (retry, next, menu) never resumes them.
void releaseFrozen() {
  std::vector<ox::Node*> nodes;
  nodes.swap(GameScene::listOfRunningNodes);
  for (ox::Node* n : nodes) n->release();
}

class FrozenKeeper : public ox::Node {
 public:
  static FrozenKeeper* create() { return ox::initialised(new FrozenKeeper()); }
  void onExit() override {
    ox::Node::onExit();
    releaseFrozen();
  }
};
}  // namespace

// --- pause button

void GameScene::makePauseButton(ox::Vec2 position) {
  makePauseButton(layerBackground, position);
}

ox::Sprite* GameScene::makePauseButton(ox::Node* parent, ox::Vec2 position) {
  p_paused = position;
  ox::Sprite* b = Flag::getSpriteByTex("btn_pause.png");
  btn_paused = b;
  if (parent) parent->addChild(FrozenKeeper::create());
  if (!b) return nullptr;
  b->setPosition(position);
  b->setScale(dialogkit::panelScale());
  if (parent) parent->addChild(b);
  const float s = b->getScale();
  auto* l = ox::EventListenerTouchOneByOne::create();
  l->setSwallowTouches(true);
  l->onTouchBegan = [b, s](ox::Touch* t, ox::Event*) {
    if (!dialogkit::touchInside(b, t) || boosterActive(sceneOf(b))) return false;
    Flag::playSound(kSoundClick);
    b->setScale(0.9f * s);
    return true;
  };
  l->onTouchEnded = [b, s](ox::Touch*, ox::Event*) {
    b->setScale(s);
    if (MoveBonus::flag_movebonus) return;
    // The button looks pressed in while the game is paused.
    b->setPosition(p_paused + ox::Vec2(2, 2));
    if (STATE_OF_GAME == 1) STATE_OF_GAME = 4;
  };
  ox::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, b);
  return b;
}

// --- freeze and resume

void GameScene::_pause() {
  ox::ActionManager* am = ox::Director::getInstance()->getActionManager();
  std::vector<ox::RefPtr<ox::Node>> paused = am->pauseAllRunningActions();
  releaseFrozen();
  for (const auto& n : paused) {
    // The pause dialog keeps moving while the board stands still.
    if (dialogPaused && DialogPaused::bg && n.get() == DialogPaused::bg) {
      am->resumeTarget(n.get());
      continue;
    }
    n->retain();
    listOfRunningNodes.push_back(n.get());
  }
}

void GameScene::_resume() {
  ADUtil::native_hide();
  ox::ActionManager* am = ox::Director::getInstance()->getActionManager();
  std::vector<ox::Node*> nodes;
  nodes.swap(listOfRunningNodes);
  for (ox::Node* n : nodes) {
    am->resumeTarget(n);
    n->release();
  }
}

// --- keys

void GameScene::onKeyReleased(ox::KeyCode key, ox::Event*) {
  Flag::playSound(kSoundClick);
  if (key == ox::KeyCode::LEFT_ARROW || key == ox::KeyCode::RIGHT_ARROW) {
    // Stepping through the levels is a choice made from the pause dialog, once it stands still,
    // and only into a level the player has opened.
    if (!dialogPaused || DialogPaused::flag_moving) return;
    int chapter = GAME_CHARPTER, level = GAME_LEVEL;
    if (key == ox::KeyCode::LEFT_ARROW)
      LevelNav::previous(chapter, level);
    else
      LevelNav::next(chapter, level);
    if ((chapter == GAME_CHARPTER && level == GAME_LEVEL) || !LevelNav::isOpen(chapter, level))
      return;
    _pause();
    GAME_CHARPTER = chapter;
    GAME_LEVEL = level;
    ox::Director::getInstance()->replaceScene(createScene());
    return;
  }
  if (boosterActive(this) || MoveBonus::flag_movebonus) return;
  if (STATE_OF_GAME == 1) {
    STATE_OF_GAME = 4;
    return;
  }
  if (dialogPaused && !DialogPaused::flag_moving) dialogPaused->Move_back(DialogPaused::bg);
}

// --- goal dialog

void GameScene::makeGoalDialog() {
  if (dialogTarget) return;
  dialogTarget = DialogTarget::make();
  if (dialogTarget && layerPaused) {
    layerPaused->addChild(dialogTarget);
  } else {
    dialogTarget = nullptr;
    STATE_OF_GAME = 1;  // nothing to wait for
  }
}
