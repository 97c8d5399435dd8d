// The cannot-open notice: a headline, the reason in small letters, then the chapter list.
#include "game/scenes/LevelNotice.h"

#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/media/Label.h"
#include "game/scenes/ChpScene_Scroll.h"

// Puts up a self-closing screen with a headline and a reason, then moves on to the chapter list.
// createScene wraps the layer from create, which runs initNotice and deletes the layer if that
// fails; the caller then gets an empty scene. initNotice lays out the two labels and arms three
// ways out: a touch release, a key release and a timer. All three end in backToMenu, where the
// leaving flag lets just the first one through.
ox::Scene* LevelNotice::createScene(int chapter, int level, const std::string& why) {
  ox::Scene* scene = ox::Scene::create();
  if (LevelNotice* layer = create(chapter, level, why)) scene->addChild(layer);
  return scene;
}

LevelNotice* LevelNotice::create(int chapter, int level, const std::string& why) {
  auto* n = new LevelNotice();
  if (!n->initNotice(chapter, level, why)) {
    delete n;
    return nullptr;
  }
  return ox::autoreleased(n);
}

std::string LevelNotice::headline(int chapter, int level) {
  return "Level " + std::to_string(chapter) + "-" + std::to_string(level) + " cannot be opened";
}

bool LevelNotice::initNotice(int chapter, int level, const std::string& reason) {
  if (!ox::Layer::init()) return false;
  why = reason;
  ox::Size vis = ox::Director::getInstance()->getVisibleSize();
  addChild(ox::LayerColor::create({250, 236, 208, 255}, vis.width, vis.height));
  auto* title =
      ox::Label::createWithBMFont(kFont, headline(chapter, level), ox::TextHAlignment::CENTER);
  title->setAnchorPoint({0.5f, 0.5f});
  title->setPosition(vis.width / 2, vis.height * 0.55f);
  float w = title->getContentSize().width;
  // Only shrinks, never enlarges: on a view 480 wide the limit is 441.6, so a headline 600 wide
  // gets scale 0.736.
  if (w > vis.width * 0.92f) title->setScale(vis.width * 0.92f / w);
  addChild(title);
  auto* detail = ox::Label::createWithBMFont(kFont, reason, ox::TextHAlignment::CENTER);
  detail->setAnchorPoint({0.5f, 0.5f});
  detail->setPosition(vis.width / 2, vis.height * 0.48f);
  float k = 0.7f;
  w = detail->getContentSize().width * k;
  // w already includes the 0.7, so k is multiplied rather than replaced: a reason 800 wide
  // measures 560, and k drops to 0.552, which brings it to 441.6.
  if (w > vis.width * 0.92f) k *= vis.width * 0.92f / w;
  detail->setScale(k);
  addChild(detail);

  auto* touch = ox::EventListenerTouchOneByOne::create();
  touch->setSwallowTouches(true);
  // Accepts a touch wherever it lands, so a tap need not hit a label.
  touch->onTouchBegan = [](ox::Touch*, ox::Event*) { return true; };
  touch->onTouchEnded = [this](ox::Touch*, ox::Event*) { backToMenu(); };
  ox::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch,
                                                                                            this);
  ox::Director::getInstance()->getEventDispatcher()->addKeyReleased(
      this, [this](ox::KeyCode, ox::Event*) { backToMenu(); });
  scheduleOnce([this](float) { backToMenu(); }, kSeconds, "back-to-menu");
  return true;
}

void LevelNotice::backToMenu() {
  if (leaving) return;
  leaving = true;
  ox::Director::getInstance()->replaceScene(ChpScene_Scroll::createScene());
}
