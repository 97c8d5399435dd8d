// ChpScene_Scroll: the chapter list — four chapters with their pictures, star bars and locks,
// a fifth coming soon, the coin label and the way back home.
#pragma once

#include "engine/widgets/ListView.h"
#include "game/scenes/MenuLayer.h"

namespace ox {
class Button;
class Ref;
class Scene;
}  // namespace ox

class ChpScene_Scroll : public MenuLayer {
 public:
  static constexpr int kChapters = 4;          // playable chapters in the list
  static constexpr int kStarsOfChapter = 144;  // 48 levels of three stars
  static constexpr int kTagComingSoon = 5;

  // A different chapter than last time was chosen: the level grid starts on its first page.
  static bool flag_fresh_smalllevel;

  static ox::Scene* createScene();
  static ChpScene_Scroll* create();

  void selectedItemEvent(ox::Ref* sender, ox::ListView::EventType type);
  // The list's scroll position: 0 the top, 100 the bottom.
  float getScrollPercent() const;

  ox::ListView* getListView() const { return listView; }

  // Marks lit by a chapter's star total: 0 to 3 (at 30, 60 and 90 percent of the 144 stars).
  static int marksReached(int stars);

 protected:
  ChpScene_Scroll() = default;
  void build() override;
  // Home, with the list's position kept for the next visit.
  void goHome() override;

 private:
  void lockItem(ox::Button* item, int chapter);

  ox::ListView* listView = nullptr;
};
