// SmallLevelScene: the level grid of the chosen chapter — 48 levels on three swipeable pages of
// 16, each with its state and stars; an open level is entered through the gateway.
#pragma once

#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/PageView.h"

namespace ox {
class Event;
class Label;
class Ref;
class Scene;
class Sprite;
class Touch;
}  // namespace ox

class SmallLevelScene : public ox::Layer {
 public:
  static constexpr int kPages = 3;
  static constexpr int kPerPage = 16;
  static constexpr float kTapTravel = 0.25f;  // of an icon's height: more is a swipe

  // The page shown on entry; saved whenever the scene is left.
  static int CURRENT_PAGE;

  static ox::Scene* createScene();
  static SmallLevelScene* create();

  // Remembers the chapter and starts on page 0 when the chapter list chose a different one.
  SmallLevelScene();
  bool init() override;
  void onEnter() override;
  void update(float dt) override;
  void onKeyReleased(ox::KeyCode key, ox::Event* event);
  void pageViewEvent(ox::Ref* sender, ox::PageView::EventType type);
  // The chapter list's position on the way home: always the bottom.
  static float getScrollPercent() { return 100; }

  ox::PageView* getPageView() const { return pageView; }
  ox::Label* getCoinLabel() const { return coinLabel; }
  // The 48 level icons, level n at n - 1; each carries its level number as its tag.
  const std::vector<ox::Sprite*>& getLevelIcons() const { return listLevel; }

 private:
  void build();
  void makeIcon(ox::Node* container, ox::Vec2 at, int level);
  void openLevel(int chapter, int level);
  long currentPage() const;

  ox::PageView* pageView = nullptr;
  ox::Label* coinLabel = nullptr;
  std::vector<ox::Sprite*> listLevel;
  bool built = false;
  bool leaving = false;
};
