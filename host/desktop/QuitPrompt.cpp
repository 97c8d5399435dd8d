// The quit prompt: a translucent backdrop that takes every touch, the game's dialog panel with
// the question and two pill buttons, in the font of the game's dialogs.
#include "host/desktop/QuitPrompt.h"

#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/media/Label.h"
#include "engine/media/Sprite.h"
#include "engine/scene/Scene.h"

namespace {

constexpr const char* kFont = "fnt/fnt_mt.fnt";
constexpr float kTextScale = 0.6f;

// A node of the prompt: the game's image where it is there, else a flat box of that size and
// colour (a data folder without the generated images).
ox::Node* picture(const char* file, ox::Size size, ox::Color4B flat) {
  if (ox::Sprite* s = ox::Sprite::create(file)) {
    s->setAnchorPoint({0, 0});
    return s;
  }
  return ox::LayerColor::create(flat, size.width, size.height);
}

// A button on the game's pill of a colour with a centred word; `act` runs on release inside it.
ox::Node* makeButton(ox::Node* panel, const char* text, const char* pill, ox::Color4B flat,
                     ox::Vec2 centre, void (*act)()) {
  ox::Node* b = picture(pill, {150, 56}, flat);
  const ox::Size size = b->getContentSize();
  b->setPosition(centre.x - size.width / 2, centre.y - size.height / 2);
  panel->addChild(b);
  auto* label = ox::Label::createWithBMFont(kFont, text, ox::TextHAlignment::CENTER);
  label->setAnchorPoint({0.5f, 0.5f});
  label->setPosition(size.width / 2, size.height * 0.55f);
  float textW = label->getContentSize().width * kTextScale;
  label->setScale(textW > size.width - 28 ? kTextScale * (size.width - 28) / textW : kTextScale);
  b->addChild(label);
  auto* touch = ox::EventListenerTouchOneByOne::create();
  touch->setSwallowTouches(true);
  auto inside = [b, size](ox::Touch* t) {
    ox::Vec2 p = b->convertToNodeSpace(t->getLocation());
    return p.x >= 0 && p.y >= 0 && p.x <= size.width && p.y <= size.height;
  };
  touch->onTouchBegan = [inside](ox::Touch* t, ox::Event*) { return inside(t); };
  touch->onTouchEnded = [inside, act](ox::Touch* t, ox::Event*) {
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

void QuitPrompt::show() {
  ox::Director* d = ox::Director::getInstance();
  ox::Scene* scene = d->getRunningScene();
  if (!scene) {
    quit();
    return;
  }
  if (current()) return;
  ox::Size vis = d->getVisibleSize();
  auto* layer = ox::LayerColor::create({0, 0, 0, 150}, vis.width, vis.height);
  layer->setName(kName);
  scene->addChild(layer, kZOrder);

  // Nothing beneath the prompt can be touched or scrolled.
  auto* swallow = ox::EventListenerTouchOneByOne::create();
  swallow->setSwallowTouches(true);
  swallow->onTouchBegan = [](ox::Touch*, ox::Event*) { return true; };
  d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, layer);
  auto* wheel = ox::EventListenerMouse::create();
  wheel->onMouseScroll = [](ox::Vec2, float, ox::Event*) { return true; };
  d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(wheel, layer);
  // Keys stop here: back keeps playing, Enter quits.
  d->getEventDispatcher()->addKeyReleased(layer, [](ox::KeyCode k, ox::Event* e) {
    e->stopPropagation();
    if (k == ox::KeyCode::BACK) keepPlaying();
    if (k == ox::KeyCode::ENTER) quit();
  });

  // The panel and pills every dialog of the game is drawn with.
  ox::Node* panel = picture("pause_panel.png", {400, 220}, {255, 246, 226, 255});
  const float pw = panel->getContentSize().width, ph = panel->getContentSize().height;
  panel->setPosition((vis.width - pw) / 2, (vis.height - ph) / 2);
  layer->addChild(panel);
  auto* question =
      ox::Label::createWithBMFont(kFont, "Quit Orchardale?", ox::TextHAlignment::CENTER);
  question->setAnchorPoint({0.5f, 0.5f});
  question->setScale(0.8f);
  question->setPosition(pw / 2, ph * 0.66f);
  panel->addChild(question);
  makeButton(panel, "Quit", "btn_pill_orange.png", {205, 72, 58, 255}, {pw * 0.27f, ph * 0.3f},
             &QuitPrompt::quit);
  makeButton(panel, "Keep playing", "btn_pill_green.png", {76, 150, 68, 255},
             {pw * 0.73f, ph * 0.3f}, &QuitPrompt::keepPlaying);
}

void QuitPrompt::quit() {
  // Only tells the director to end; the run loop leaves once it sees that.
  ox::Director::getInstance()->end();
}

void QuitPrompt::keepPlaying() {
  // Does nothing when no prompt is up, so it may be called at any time.
  if (ox::Node* layer = current()) layer->removeFromParent();
}
