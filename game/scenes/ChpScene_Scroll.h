// ChpScene_Scroll: the chapter list — four chapters with their pictures, star bars and locks,
// a fifth coming soon, the coin label and the way back home.
#pragma once

#include <string>

#include "engine/input/KeyCode.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/ListView.h"

namespace ox {
class Button;
class Event;
class Label;
class Node;
class Ref;
class Scene;
class Sprite;
}  // namespace ox

class ChpScene_Scroll : public ox::Layer {
 public:
  static constexpr int kChapters = 4;          // playable chapters in the list
  static constexpr int kStarsOfChapter = 144;  // 48 levels of three stars
  static constexpr int kTagComingSoon = 5;

  // A different chapter than last time was chosen: the level grid starts on its first page.
  static bool flag_fresh_smalllevel;

  static ox::Scene* createScene();
  static ChpScene_Scroll* create();

  bool init() override;
  void onEnter() override;
  void update(float dt) override;
  void onKeyReleased(ox::KeyCode key, ox::Event* event);
  void selectedItemEvent(ox::Ref* sender, ox::ListView::EventType type);
  // The list's scroll position: 0 the top, 100 the bottom.
  float getScrollPercent() const;

  ox::ListView* getListView() const { return listView; }
  ox::Label* getCoinLabel() const { return coinLabel; }

  // Marks lit by a chapter's star total: 0 to 3 (at 30, 60 and 90 percent of the 144 stars).
  static int marksReached(int stars);

  // --- pieces the level grid shares
  // Background, panel, corner flowers, leaf and title panel with `titleText` on it; returns the
  // panel.
  static ox::Sprite* makeBackdrop(ox::Node* layer, const std::string& titleText);
  // The coin label at the top right (press feedback, the host's offer on release).
  static ox::Label* makeCoinLabel(ox::Node* layer, int z);
  // A new home scene (the back key's target).
  static ox::Scene* homeScene();

 protected:
  ChpScene_Scroll() = default;

 private:
  void build();
  void lockItem(ox::Button* item, int chapter);
  void leave();

  ox::ListView* listView = nullptr;
  ox::Label* coinLabel = nullptr;
  bool built = false;
  bool leaving = false;
};
