// List views: item layout from the top and item selection events.
#include "engine/widgets/ListView.h"

#include <algorithm>
#include <cmath>

namespace ox {

// Stacks widgets from top to bottom inside a scroll view's inner container and reports which item
// a touch starts and ends on. Adding, removing or changing the margin only marks the layout dirty,
// so several changes cost one pass when the layout is next done. The item list and the container's
// children must stay in step, which is why both change together here.
ListView* ListView::create() {
  auto* l = new ListView();
  l->init();
  return autoreleased(l);
}

bool ListView::init() {
  ScrollView::init();
  setDirection(Direction::VERTICAL);
  return true;
}

void ListView::pushBackCustomItem(Widget* item) {
  insertCustomItem(item, items_.size());
}

void ListView::insertCustomItem(Widget* item, size_t index) {
  // An item that already has a parent is ignored and must be removed from there first.
  if (!item || item->getParent()) return;
  // An index past the end appends.
  index = std::min(index, items_.size());
  inner_->addChild(item);
  items_.insert(items_.begin() + static_cast<long>(index), item);
  layoutDirty_ = true;
}

void ListView::removeItem(size_t index) {
  if (index >= items_.size()) return;
  Widget* item = items_[index];
  // Taken off the list first, because the container may drop the last reference to the item.
  items_.erase(items_.begin() + static_cast<long>(index));
  inner_->removeChild(item);
  layoutDirty_ = true;
}

void ListView::removeAllItems() {
  while (!items_.empty()) removeItem(items_.size() - 1);
}

Widget* ListView::getItem(size_t index) const {
  return index < items_.size() ? items_[index] : nullptr;
}

long ListView::getIndex(const Widget* item) const {
  auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : static_cast<long>(it - items_.begin());
}

void ListView::setItemsMargin(float m) {
  margin_ = m;
  layoutDirty_ = true;
}

// Lays out even if nothing was marked, for instance after an item changed its own size or scale,
// which the list does not notice.
void ListView::forceDoLayout() {
  layoutDirty_ = true;
  layoutIfNeeded();
}

void ListView::layoutIfNeeded() {
  if (!layoutDirty_) return;
  layoutDirty_ = false;
  // Item boxes as drawn (scale included), stacked from the top, centred across.
  float total = 0;
  // Margins go between items only: two items 100 high at scale 0.5 with margin 10 need 50 + 10 +
  // 50 = 110.
  for (size_t i = 0; i < items_.size(); ++i) {
    total += items_[i]->getContentSize().height * std::fabs(items_[i]->getScaleY());
    if (i > 0) total += margin_;
  }
  setInnerContainerSize({size_.width, total});
  // Read back so that the positions follow the size the container really has.
  const Size in = getInnerContainerSize();
  float top = in.height;
  for (Widget* item : items_) {
    float w = item->getContentSize().width * std::fabs(item->getScaleX());
    float h = item->getContentSize().height * std::fabs(item->getScaleY());
    Vec2 a = item->getAnchorPoint();
    // Converts the box's place to the item's anchor point, with y growing upwards. In the example
    // above, with centred anchors, the first item sits at 110 - 25 = 85, and the second, its top
    // at 50, at 25.
    item->setPosition(in.width / 2 + (a.x - 0.5f) * w, top - (1 - a.y) * h);
    top -= h + margin_;
  }
}

// Climbs from the touched widget to the direct child of the container, so a touch on a button
// within an item counts for that item. Gives -1 for a sender outside the items.
long ListView::itemOf(const Widget* sender) const {
  for (const Node* n = sender; n && n != inner_; n = n->getParent())
    if (n->getParent() == inner_) return getIndex(dynamic_cast<const Widget*>(n));
  return -1;
}

void ListView::fire(EventType type) {
  if (!eventCallback_) return;
  // The callback may remove the list or replace the listener, hence the reference and the copy.
  RefPtr<Node> keep(this);
  auto cb = eventCallback_;
  cb(this, type);
}

void ListView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
  // Scrolling is handled first, so the highlight test below sees whether it took the touch over.
  ScrollView::interceptTouchEvent(type, sender, touch);
  long item = itemOf(sender);
  if (item < 0) return;
  if (type == TouchEventType::BEGAN) {
    selected_ = item;
    fire(EventType::ON_SELECTED_ITEM_START);
  } else if (type == TouchEventType::ENDED && sender->isHighlighted()) {
    // Still highlighted: released on the item and not taken over by a scroll.
    selected_ = item;
    fire(EventType::ON_SELECTED_ITEM_END);
  }
}

}  // namespace ox
