// Check boxes: images per state and the toggle on release.
#include "engine/widgets/CheckBox.h"

#include "engine/media/Sprite.h"

namespace ox {

namespace {
// Keeps five optional images as children and makes visible the background and cross that fit the
// current state. The enumerators index the image array, so their order must match the list of
// names built on loading. Loading, selecting and releasing all end in the same refresh, which
// hides everything and then shows at most two images. Only a release inside the box reports an
// event.
enum { kBack, kBackPressed, kCross, kBackDisabled, kCrossDisabled };
}

CheckBox* CheckBox::create() {
  auto* c = new CheckBox();
  c->init();
  return autoreleased(c);
}

CheckBox* CheckBox::create(const std::string& background, const std::string& backgroundSelected,
                           const std::string& cross, const std::string& backgroundDisabled,
                           const std::string& crossDisabled, TextureResType type) {
  CheckBox* c = create();
  c->loadTextures(background, backgroundSelected, cross, backgroundDisabled, crossDisabled, type);
  return c;
}

bool CheckBox::init() {
  Widget::init();
  setTouchEnabled(true);
  return true;
}

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, TextureResType type) {
  const std::string* names[5] = {&background, &backgroundSelected, &cross, &backgroundDisabled,
                                 &crossDisabled};
  for (int i = 0; i < 5; ++i) {
    // Loading again replaces the earlier image; an empty slot is skipped.
    if (images_[i]) removeChild(images_[i]);
    images_[i] = makeImage(*names[i], type);
    // Crosses above backgrounds.
    if (images_[i]) addChild(images_[i], i == kCross || i == kCrossDisabled ? -1 : -2);
  }
  if (images_[kBack]) setContentSize(images_[kBack]->getContentSize());
  onPressStateChanged();
}

void CheckBox::setSelected(bool on) {
  selected_ = on;
  onPressStateChanged();
}

void CheckBox::onReleasedInside() {
  // State and images change before the listener runs, so isSelected() already gives the new value
  // there.
  selected_ = !selected_;
  onPressStateChanged();
  if (eventCallback_) {
    // The listener may remove the box or set another listener, so the box is kept alive and a copy
    // of the callback is called.
    RefPtr<Node> keep(this);
    auto cb = eventCallback_;
    cb(this, selected_ ? EventType::SELECTED : EventType::UNSELECTED);
  }
}

void CheckBox::onPressStateChanged() {
  Vec2 centre(size_.width / 2, size_.height / 2);
  for (Sprite* s : images_)
    if (s) {
      s->setPosition(centre);
      s->setVisible(false);
    }
  const bool off = !enabled_ || !bright_;
  // Uses the image for the state if it was loaded, else the normal one, which may itself be null.
  auto pick = [this](int preferred, int fallback) {
    return images_[preferred] ? images_[preferred] : images_[fallback];
  };
  // Being off wins over being pressed.
  Sprite* back = off            ? pick(kBackDisabled, kBack)
                 : highlighted_ ? pick(kBackPressed, kBack)
                                : images_[kBack];
  if (back) back->setVisible(true);
  if (selected_) {
    // A press does not change the cross; only the off state has its own.
    Sprite* cross = off ? pick(kCrossDisabled, kCross) : images_[kCross];
    if (cross) cross->setVisible(true);
  }
}

}  // namespace ox
