// Page views: page layout, swipe decisions, turning events and the dot indicator.
#include "engine/widgets/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"

namespace ox {

namespace {
// Lays pages side by side in the scroll view's inner container and shows one by moving that
// container to minus the page index times the view width. Swipes, wheel notches and scrollToPage
// calls share one path: the index is clamped, a turn is marked and the base class animates the
// move, then onSettled reports the event. Adding or removing pages only marks the layout dirty, so
// places are right after the next layoutIfNeeded. current_ names the target page from the start of
// a slide, not from its end.
constexpr float kDotRadius = 6;
constexpr int kDotSegments = 16;
}  // namespace

PageView* PageView::create() {
  auto* p = new PageView();
  p->init();
  return autoreleased(p);
}

bool PageView::init() {
  ScrollView::init();
  setDirection(Direction::HORIZONTAL);
  setInertiaScrollEnabled(false);
  setScrollBarEnabled(false);
  return true;
}

// --- pages

void PageView::addPage(Widget* page) {
  insertPage(page, pages_.size());
}

void PageView::insertPage(Widget* page, size_t index) {
  if (!page || page->getParent()) return;
  index = std::min(index, pages_.size());
  inner_->addChild(page);
  pages_.insert(pages_.begin() + static_cast<long>(index), page);
  layoutDirty_ = true;
}

void PageView::removePage(Widget* page) {
  auto it = std::find(pages_.begin(), pages_.end(), page);
  if (it != pages_.end()) removePageAtIndex(static_cast<size_t>(it - pages_.begin()));
}

void PageView::removePageAtIndex(size_t index) {
  if (index >= pages_.size()) return;
  Widget* page = pages_[index];
  pages_.erase(pages_.begin() + static_cast<long>(index));
  inner_->removeChild(page);
  layoutDirty_ = true;
  // The inner max keeps the upper bound at 0 when no page is left; removing the last of three
  // pages while on index 2 gives 1.
  current_ = std::clamp(current_, 0L, std::max(0L, static_cast<long>(pages_.size()) - 1));
}

void PageView::removeAllPages() {
  while (!pages_.empty()) removePageAtIndex(pages_.size() - 1);
}

Widget* PageView::getItem(size_t index) const {
  return index < pages_.size() ? pages_[index] : nullptr;
}

void PageView::layoutIfNeeded() {
  if (!layoutDirty_) return;
  layoutDirty_ = false;
  setInnerContainerSize({size_.width * static_cast<float>(pages_.size()), size_.height});
  // Each page fills the view, side by side from the left.
  for (size_t i = 0; i < pages_.size(); ++i) {
    Widget* p = pages_[i];
    Vec2 a = p->getAnchorPoint();
    Size s = p->getContentSize();
    // setPosition places the anchor, so its offset is added: page 1 of width 432 with a centred
    // anchor goes to x = 432 + 216 = 648.
    p->setPosition(size_.width * static_cast<float>(i) + a.x * s.width * p->getScaleX(),
                   a.y * s.height * p->getScaleY());
  }
  setInnerContainerPosition({-size_.width * static_cast<float>(current_), 0});
}

void PageView::setCurrentPageIndex(long index) {
  // Pending pages are placed first, since a dirty layout would later move the container by itself.
  // This jump fires no event of its own.
  layoutIfNeeded();
  if (pages_.empty()) return;
  stopAutoScroll();
  current_ = std::clamp(index, 0L, static_cast<long>(pages_.size()) - 1);
  setInnerContainerPosition({-size_.width * static_cast<float>(current_), 0});
}

void PageView::scrollToPage(long index, float seconds) {
  layoutIfNeeded();
  if (pages_.empty()) return;
  current_ = std::clamp(index, 0L, static_cast<long>(pages_.size()) - 1);
  // Set before scrollTo, which calls onSettled at once when the page is already in place or
  // seconds is 0.
  turning_ = true;
  scrollTo({-size_.width * static_cast<float>(current_), 0}, seconds);
}

bool PageView::onMouseScroll(Vec2, float scrollY) {
  if (scrollY == 0 || dragging_ || pages_.empty()) return false;
  // current_ is already the target during a slide, so quick notches each go one page further.
  long target = current_ + (scrollY < 0 ? 1 : -1);
  if (target >= 0 && target < static_cast<long>(pages_.size())) scrollToPage(target);
  return true;
}

// --- swipes

void PageView::onRelease(Vec2 velocity) {
  if (pages_.empty() || size_.width <= 0) return;
  // How far the content was dragged from the page it rested on.
  float shift = getInnerContainerPosition().x + size_.width * static_cast<float>(current_);
  long target = current_;
  // With a width of 432 the limit is 64.8: content dragged from -432 to -500 has a shift of -68
  // and turns to the next page.
  if (shift < -size_.width * kTurnShare || velocity.x < -kFlickSpeed)
    target = current_ + 1;
  else if (shift > size_.width * kTurnShare || velocity.x > kFlickSpeed)
    target = current_ - 1;
  // The target may be -1 or one past the end; scrollToPage clamps it, and the content slides back.
  scrollToPage(target);
}

void PageView::onSettled() {
  if (!turning_) return;
  // Cleared before the event, so a handler can start another turn without losing its mark.
  turning_ = false;
  fire();
}

void PageView::fire() {
  if (!eventCallback_) return;
  RefPtr<Node> keep(this);
  // The copy lets a handler replace the listener while it runs.
  auto cb = eventCallback_;
  cb(this, EventType::TURNING);
}

// --- indicator

void PageView::setIndicatorPosition(Vec2 p) {
  indicatorAt_ = p;
  indicatorMoved_ = true;
}

Vec2 PageView::getIndicatorPosition() const {
  return indicatorMoved_ ? indicatorAt_ : Vec2(size_.width / 2, size_.height * 0.1f);
}

std::vector<Vec2> PageView::getIndicatorDotPositions() const {
  std::vector<Vec2> dots;
  Vec2 c = getIndicatorPosition();
  float n = static_cast<float>(pages_.size());
  // The row is centred on c: three dots 23 apart sit at -23, 0 and 23.
  for (size_t i = 0; i < pages_.size(); ++i)
    dots.emplace_back(c.x + (static_cast<float>(i) - (n - 1) / 2) * dotSpacing_, c.y);
  return dots;
}

void PageView::visit(Renderer& r, const Affine& parentTransform) {
  // The pages are drawn first, so the dots lie over them and outside the base class's clip.
  ScrollView::visit(r, parentTransform);
  if (!visible_ || !indicator_ || pages_.empty()) return;
  Affine w = parentTransform * getNodeToParentTransform();
  std::vector<Vertex> v;
  auto dots = getIndicatorDotPositions();
  const float radius = kDotRadius * dotScale_;
  const uint8_t alpha = getDisplayedOpacity();
  for (size_t i = 0; i < dots.size(); ++i) {
    Color3B c = static_cast<long>(i) == current_ ? dotSelected_ : dotColor_;
    Color4B col{c.r, c.g, c.b, alpha};
    for (int s = 0; s < kDotSegments; ++s) {
      float a0 = 6.2831853f * s / kDotSegments, a1 = 6.2831853f * (s + 1) / kDotSegments;
      v.push_back({w.apply(dots[i]), {0, 0}, col});
      v.push_back({w.apply(dots[i] + Vec2(std::cos(a0), std::sin(a0)) * radius), {0, 0}, col});
      v.push_back({w.apply(dots[i] + Vec2(std::cos(a1), std::sin(a1)) * radius), {0, 0}, col});
    }
  }
  r.drawTriangles(nullptr, BlendMode::Normal, v.data(), v.size());
}

}  // namespace ox
