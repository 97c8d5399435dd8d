// The quit prompt: a translucent backdrop that takes every touch, a panel with the question and
// two buttons drawn in the game's letter font.
#include "host/desktop/QuitPrompt.h"

#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/media/Label.h"
#include "engine/scene/Scene.h"

namespace {

constexpr const char* kFont = "fnt/fnt_tar.fnt";

// A coloured button of the given size with a centred label; `act` runs on release inside it.
ox::LayerColor* makeButton(ox::Node* panel, const char* text, ox::Color4B colour, ox::Vec2 centre,
                           void (*act)()) {
  constexpr float w = 150, h = 56;
  auto* b = ox::LayerColor::create(colour, w, h);
  // Moves from the centre to the corner the layer is placed by. A centre at x = 108 puts the left
  // edge at 33 and the right at 183.
  b->setPosition(centre.x - w / 2, centre.y - h / 2);
  panel->addChild(b);
  auto* label = ox::Label::createWithBMFont(kFont, text, ox::TextHAlignment::CENTER);
  label->setAnchorPoint({0.5f, 0.5f});
  label->setPosition(w / 2, h / 2);
  float textW = label->getContentSize().width;
  // Only ever shrinks, leaving at least 8 units free on each side of the text.
  if (textW > w - 16) label->setScale((w - 16) / textW);
  b->addChild(label);
  auto* touch = ox::EventListenerTouchOneByOne::create();
  touch->setSwallowTouches(true);
  auto inside = [b](ox::Touch* t) {
    // Touches come in screen coordinates; node space takes in the positions of the panel and the
    // button. The edges count as inside.
    ox::Vec2 p = b->convertToNodeSpace(t->getLocation());
    return p.x >= 0 && p.y >= 0 && p.x <= w && p.y <= h;
  };
  // Refusing a touch that starts outside leaves it to the other button or to the backdrop's
  // listener.
  touch->onTouchBegan = [inside](ox::Touch* t, ox::Event*) { return inside(t); };
  touch->onTouchEnded = [inside, act](ox::Touch* t, ox::Event*) {
    // A press that slides off before release does nothing, so the player can still change their
    // mind.
    if (inside(t)) act();
  };
  ox::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch,
                                                                                            b);
  return b;
}

}  // namespace

ox::Node* QuitPrompt::current() {
  // The prompt is looked up by name each time rather than remembered, so no pointer is left over
  // when the scene changes.
  ox::Scene* scene = ox::Director::getInstance()->getRunningScene();
  return scene ? scene->getChildByName(kName) : nullptr;
}

// Builds a backdrop with its input listeners, then the panel, the question and the two buttons,
// all under one layer. Removing that layer is therefore all keepPlaying() has to do.
void QuitPrompt::show() {
  ox::Director* d = ox::Director::getInstance();
  ox::Scene* scene = d->getRunningScene();
  if (!scene) {
    quit();
    return;
  }
  // A repeated request leaves the open prompt as it is instead of stacking a second one.
  if (current()) return;
  ox::Size vis = d->getVisibleSize();
  auto* layer = ox::LayerColor::create({0, 0, 0, 150}, vis.width, vis.height);
  layer->setName(kName);
  scene->addChild(layer, kZOrder);

  // Nothing beneath the prompt can be touched or scrolled.
  auto* swallow = ox::EventListenerTouchOneByOne::create();
  swallow->setSwallowTouches(true);
  // Claiming every touch, together with swallowing, is what keeps it from the scene below. The
  // buttons are descendants of this layer and get theirs first.
  swallow->onTouchBegan = [](ox::Touch*, ox::Event*) { return true; };
  d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, layer);
  auto* wheel = ox::EventListenerMouse::create();
  wheel->onMouseScroll = [](ox::Vec2, float, ox::Event*) { return true; };
  d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(wheel, layer);
  // Keys stop here: back keeps playing, Enter quits.
  d->getEventDispatcher()->addKeyReleased(layer, [](ox::KeyCode k, ox::Event* e) {
    // Stops every key, not just the two handled here, so the scene below does not react while the
    // question is open.
    e->stopPropagation();
    if (k == ox::KeyCode::BACK) keepPlaying();
    if (k == ox::KeyCode::ENTER) quit();
  });

  const float pw = 400, ph = 220;
  auto* panel = ox::LayerColor::create({255, 246, 226, 255}, pw, ph);
  // Centres the panel: on a 480x800 view its corner is at (40, 290).
  panel->setPosition((vis.width - pw) / 2, (vis.height - ph) / 2);
  layer->addChild(panel);
  auto* question =
      ox::Label::createWithBMFont(kFont, "Quit Orchardale?", ox::TextHAlignment::CENTER);
  question->setAnchorPoint({0.5f, 0.5f});
  question->setPosition(pw / 2, ph * 0.7f);
  panel->addChild(question);
  // The centres are 108 and 292 across the 400 wide panel; with buttons 150 wide that leaves a gap
  // of 34 between them.
  makeButton(panel, "Quit", {205, 72, 58, 255}, {pw * 0.27f, ph * 0.27f}, &QuitPrompt::quit);
  makeButton(panel, "Keep playing", {76, 150, 68, 255}, {pw * 0.73f, ph * 0.27f},
             &QuitPrompt::keepPlaying);
}

void QuitPrompt::quit() {
  // Only tells the director to end; the run loop leaves once it sees that.
  ox::Director::getInstance()->end();
}

void QuitPrompt::keepPlaying() {
  // Does nothing when no prompt is up, so it may be called at any time.
  if (ox::Node* layer = current()) layer->removeFromParent();
}
