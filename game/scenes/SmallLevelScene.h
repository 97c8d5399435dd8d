// SmallLevelScene: the level grid of the chosen chapter — 48 levels on three swipeable pages of
// 16, each with its state and stars, the next level to play marked; an open level is entered
// through the gateway.
#pragma once

#include <vector>

#include "engine/widgets/PageView.h"
#include "game/scenes/AmbientMotion.h"
#include "game/scenes/MenuLayer.h"

namespace ox {
class Ref;
class Scene;
class Sprite;
}  // namespace ox

class SmallLevelScene : public MenuLayer {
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
  void pageViewEvent(ox::Ref* sender, ox::PageView::EventType type);
  // The chapter list's position on the way home: always the bottom.
  static float getScrollPercent() { return 100; }

  ox::PageView* getPageView() const { return pageView; }
  // The 48 level icons, level n at n - 1; each carries its level number as its tag.
  const std::vector<ox::Sprite*>& getLevelIcons() const { return listLevel; }

  // The next level to play: the first open level of the chapter not yet won (0 when every open
  // level is won). Its icon glows (a child named kNextName) and breathes.
  static int nextToPlay(int chapter);
  static constexpr const char* kNextName = "next_level";
  int getNextLevel() const { return nextLevel; }
  const AmbientMotion& getAmbientMotion() const { return ambient_; }
  void update(float dt) override;

 protected:
  void build() override;
  // Home, with the page kept and the chapter list at its bottom for the next visit.
  void goHome() override;

 private:
  void makeIcon(ox::Node* container, ox::Vec2 at, int level);
  void openLevel(int chapter, int level);
  void markNext(ox::Sprite* icon);
  long currentPage() const;

  ox::PageView* pageView = nullptr;
  std::vector<ox::Sprite*> listLevel;
  int nextLevel = 0;
  AmbientMotion ambient_;
};
