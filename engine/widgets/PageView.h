// A horizontal page view: pages side by side, a swipe turns one page, a row of dots shows where
// the player is.
//
//   auto* pages = ox::PageView::create();
//   pages->setContentSize({432, 800});
//   pages->setBounceEnabled(true);
//   pages->setIndicatorEnabled(true);
//   pages->addPage(page);              // a Layout of the view's size
//   pages->setCurrentPageIndex(2);
//   pages->addEventListener([](ox::Ref* view, ox::PageView::EventType t) { ... });
#pragma once

#include <functional>
#include <vector>

#include "engine/widgets/ScrollView.h"

namespace ox {

class PageView : public ScrollView {
 public:
  // TURNING: a swipe or a scroll to a page came to rest (the page may be the same one).
  enum class EventType { TURNING };
  using EventCallback = std::function<void(Ref* sender, EventType type)>;
  // Share of the view's width a swipe must travel to turn the page (a quick flick also does).
  static constexpr float kTurnShare = 0.15f;
  static constexpr float kFlickSpeed = 400;  // units per second
  static constexpr float kTurnSeconds = 0.3f;

  static PageView* create();

  void addPage(Widget* page);
  void insertPage(Widget* page, size_t index);
  void removePage(Widget* page);
  void removePageAtIndex(size_t index);
  void removeAllPages();
  const std::vector<Widget*>& getPages() const { return pages_; }
  const std::vector<Widget*>& getItems() const { return pages_; }
  Widget* getItem(size_t index) const;

  long getCurrentPageIndex() const { return current_; }
  // Shows a page at once.
  void setCurrentPageIndex(long index);
  // Slides to a page.
  void scrollToPage(long index, float seconds = kTurnSeconds);
  void scrollToItem(long index) { scrollToPage(index); }

  void addEventListener(EventCallback cb) { eventCallback_ = std::move(cb); }

  // --- the page indicator: one dot a page, the current one in its own colour
  void setIndicatorEnabled(bool on) { indicator_ = on; }
  bool getIndicatorEnabled() const { return indicator_; }
  // The row's centre in the view's space (by default a tenth of the height above the bottom).
  void setIndicatorPosition(Vec2 p);
  Vec2 getIndicatorPosition() const;
  void setIndicatorSpaceBetweenIndexNodes(float s) { dotSpacing_ = s; }
  void setIndicatorSelectedIndexColor(Color3B c) { dotSelected_ = c; }
  void setIndicatorIndexNodesColor(Color3B c) { dotColor_ = c; }
  void setIndicatorIndexNodesScale(float s) { dotScale_ = s; }
  // The dot centres in the view's space (for tests and layout checks).
  std::vector<Vec2> getIndicatorDotPositions() const;

  void visit(Renderer& r, const Affine& parentTransform) override;

 protected:
  PageView() = default;
  bool init() override;
  void layoutIfNeeded() override;
  void onRelease(Vec2 velocity) override;
  void onSettled() override;
  // One notch turns one page: down (toward the player) to the next, up to the previous.
  bool onMouseScroll(Vec2 at, float scrollY) override;

 private:
  void fire();

  std::vector<Widget*> pages_;  // children of the inner container
  long current_ = 0;
  bool turning_ = false;
  bool indicator_ = false, indicatorMoved_ = false;
  Vec2 indicatorAt_;
  float dotSpacing_ = 23, dotScale_ = 1;
  Color3B dotSelected_{255, 255, 255}, dotColor_{140, 140, 140};
  EventCallback eventCallback_;
};

}  // namespace ox
