// A vertical list of widgets: items laid out from the top with a margin between them, scrolled
// by drags, with item selection events.
//
//   auto* list = ox::ListView::create();
//   list->setDirection(ox::ScrollView::Direction::VERTICAL);
//   list->setBounceEnabled(true);
//   list->setScrollBarEnabled(false);
//   list->setContentSize({w, h});
//   list->setItemsMargin(12);
//   list->pushBackCustomItem(item);
//   list->addEventListener([](ox::Ref* list, ox::ListView::EventType t) { ... });
#pragma once

#include <functional>
#include <vector>

#include "engine/widgets/ScrollView.h"

namespace ox {

class ListView : public ScrollView {
 public:
  // START when a touch begins on an item; END when it is released there without scrolling.
  enum class EventType { ON_SELECTED_ITEM_START, ON_SELECTED_ITEM_END };
  using EventCallback = std::function<void(Ref* sender, EventType type)>;

  static ListView* create();

  void pushBackCustomItem(Widget* item);
  void insertCustomItem(Widget* item, size_t index);
  void removeItem(size_t index);
  void removeAllItems();
  Widget* getItem(size_t index) const;
  const std::vector<Widget*>& getItems() const { return items_; }
  // The index of an item, or -1.
  long getIndex(const Widget* item) const;
  // Space between items (may be negative: items overlap).
  void setItemsMargin(float m);
  float getItemsMargin() const { return margin_; }

  void addEventListener(EventCallback cb) { eventCallback_ = std::move(cb); }
  // The item of the last selection event, or -1.
  long getCurSelectedIndex() const { return selected_; }

  // Places the items now (otherwise done before drawing, touches and jumps).
  void forceDoLayout();
  void requestDoLayout() { layoutDirty_ = true; }

  void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

 protected:
  ListView() = default;
  bool init() override;
  void layoutIfNeeded() override;

 private:
  long itemOf(const Widget* sender) const;
  void fire(EventType type);

  std::vector<Widget*> items_;  // children of the inner container
  float margin_ = 0;
  long selected_ = -1;
  EventCallback eventCallback_;
};

}  // namespace ox
