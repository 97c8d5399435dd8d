// ChpScene_Scroll: the chapter list — four chapters with their pictures, star bars (with the
// stars in figures) and locks, each chapter's waiting reward offered and its claimed ones marked,
// a fifth coming soon, the coin label and the way back home.
#pragma once

#include <string>

#include "engine/widgets/ListView.h"
#include "game/scenes/AmbientMotion.h"
#include "game/scenes/MenuLayer.h"

namespace ox {
class Button;
class Ref;
class Scene;
}  // namespace ox

class ChpScene_Scroll : public MenuLayer {
 public:
  // The title of each item (chapters and "Coming Soon"), all with their left edges in line.
  static constexpr const char* kTitleName = "item_title";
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

  // On a chapter item: its reward marks (index 1 to 3), the check mark a claimed one carries,
  // the claim button shown while a reward waits, and the "44 / 144" under the bar.
  static std::string markName(int index);
  static constexpr const char* kClaimedName = "reward_claimed";
  static constexpr const char* kBadgeName = "reward_waiting";
  static constexpr const char* kStarCountName = "star_count";
  // The waiting claim button's breathing, which rests while nobody plays.
  const AmbientMotion& getAmbientMotion() const { return ambient_; }
  void update(float dt) override;

 protected:
  ChpScene_Scroll() = default;
  void build() override;
  // Home, with the list's position kept for the next visit.
  void goHome() override;

 private:
  void lockItem(ox::Button* item, int chapter);
  // The item's reward looks from the stored states: waiting (claim button) or claimed (check).
  void showRewards(ox::Widget* item, int chapter);

  ox::ListView* listView = nullptr;
  AmbientMotion ambient_;
};
