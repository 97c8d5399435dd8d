// Shared dialog pieces: backdrop, buttons, pop-in, panel scale, resumed play.
#include "game/dialogs/DialogKit.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/media/Sprite.h"
#include "game/board/GameScene.h"
#include "game/shell/Flag.h"

namespace dialogkit {

// Both listeners are bound to the layer's place in the scene graph, so buttons added to the dialog
// with their own listeners still get a touch before the backdrop claims it.
void swallowAllTouches(ox::Node* layer) {
  auto* l = ox::EventListenerTouchOneByOne::create();
  l->setSwallowTouches(true);
  l->onTouchBegan = [](ox::Touch*, ox::Event*) { return true; };
  ox::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l,
                                                                                            layer);
  // The mouse wheel stops here too: a list beneath a dialog stays where it is.
  auto* wheel = ox::EventListenerMouse::create();
  wheel->onMouseScroll = [](ox::Vec2, float, ox::Event*) { return true; };
  ox::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(wheel,
                                                                                            layer);
}

// The touch is converted into the node's own space and compared with its unscaled content size, so
// position and scale of the panel need no extra arithmetic. With a button 100 wide at scale 0.5, a
// touch 20 screen units right of its left edge lands at local x 40, which is inside. The edges
// count as inside; a null node or touch gives false.
bool touchInside(ox::Node* node, ox::Touch* touch) {
  if (!node || !touch) return false;
  for (const ox::Node* n = node; n; n = n->getParent())
    if (!n->isVisible()) return false;
  const ox::Vec2 p = node->convertToNodeSpace(touch->getLocation());
  const ox::Size s = node->getContentSize();
  return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

ox::Sprite* makeButton(ox::Node* parent, const std::string& file, ox::Vec2 position,
                       std::function<void(ox::Sprite*)> began,
                       std::function<void(ox::Sprite*)> ended) {
  ox::Sprite* b = ox::Sprite::create(file);
  if (!b) return nullptr;
  // The dialogs tell their buttons apart by this name: DialogPaused::onButton compares it, and
  // DialogStar::button looks the child up with it.
  b->setName(file);
  b->setAnchorPoint({0.5f, 0.5f});
  b->setPosition(position);
  if (parent) parent->addChild(b);
  auto* l = ox::EventListenerTouchOneByOne::create();
  l->setSwallowTouches(true);
  l->onTouchBegan = [b, began](ox::Touch* t, ox::Event*) {
    // The check includes visibility, so a control still waiting for its pop-in can't be pressed.
    // Returning false leaves the touch to the listeners behind, such as the backdrop.
    if (!touchInside(b, t)) return false;
    if (began) began(b);
    return true;
  };
  l->onTouchEnded = [b, ended](ox::Touch*, ox::Event*) {
    if (ended) ended(b);
  };
  ox::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, b);
  return b;
}

// The node is expected to be hidden and small beforehand, since only Show makes it visible. With k
// = 0.8 the scale goes to 0.88, 0.72 and then 0.8, ending 0.5 s after the delay. A null node is
// ignored, and `after` is then not called.
void popIn(ox::Node* node, float delay, float k, std::function<void()> after) {
  if (!node) return;
  node->runAction(ox::Sequence::create(
      ox::DelayTime::create(delay), ox::Show::create(), ox::ScaleTo::create(0.25f, 1.1f * k),
      ox::ScaleTo::create(0.125f, 0.9f * k), ox::ScaleTo::create(0.125f, k),
      ox::CallFunc::create([after = std::move(after)] {
        if (after) after();
      })));
}

float panelScale() {
  return Flag::beSmallPhone ? Flag::scaleY : 1.0f;
}

void resumePlay() {
  // State 1 is the playing state; DialogRate::close sets 2 for the lost one.
  GameScene::STATE_OF_GAME = 1;
  Flag::FLAG_TOUCH_SWAP_EN = true;
  Flag::flag_touch_start = false;
  if (Flag::flag_en_music) Flag::playMusic(1);
}

}  // namespace dialogkit
