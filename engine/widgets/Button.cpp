// Push buttons: images per state and the press zoom.
#include "engine/widgets/Button.h"

#include "engine/actions/ActionInterval.h"
#include "engine/media/Sprite.h"

namespace ox {

namespace {
// Shows one of up to three child images according to the button's state and can scale them while
// it is pressed. Loading an image or a change of state leads to the same refresh, which centres
// the images, picks the visible one and starts the zoom. The tag marks the zoom action so that a
// new zoom replaces only the previous one.
constexpr int kZoomTag = 0x0b7;
constexpr float kZoomTime = 0.05f;
}  // namespace

Button* Button::create() {
  auto* b = new Button();
  b->init();
  return autoreleased(b);
}

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled, TextureResType type) {
  Button* b = create();
  b->loadTextures(normal, pressed, disabled, type);
  return b;
}

bool Button::init() {
  Widget::init();
  setTouchEnabled(true);
  return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled, TextureResType type) {
  loadTextureNormal(normal, type);
  loadTexturePressed(pressed, type);
  loadTextureDisabled(disabled, type);
}

// Passing null just empties the slot.
void Button::place(Sprite*& slot, Sprite* image) {
  if (slot) removeChild(slot);
  slot = image;
  if (image) addChild(image, -1);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
  place(normal_, makeImage(name, type));
  // Only the normal image sets the button's size; the other two are centred within it.
  if (normal_) setContentSize(normal_->getContentSize());
  onPressStateChanged();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
  place(pressed_, makeImage(name, type));
  onPressStateChanged();
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
  place(disabled_, makeImage(name, type));
  onPressStateChanged();
}

void Button::setPressedActionEnabled(bool on) {
  pressedAction_ = on;
  // Brings the images back to full size if the zoom is switched off during a press.
  if (!on) zoom(1);
}

void Button::zoom(float to) {
  for (Sprite* s : {normal_, pressed_, disabled_}) {
    if (!s) continue;
    // Stop before comparing: a running zoom could be passing the target scale at this moment and
    // would carry on beyond it.
    s->stopActionByTag(kZoomTag);
    if (s->getScaleX() == to && s->getScaleY() == to) continue;
    Action* a = ScaleTo::create(kZoomTime, to);
    a->setTag(kZoomTag);
    s->runAction(a);
  }
}

void Button::onPressStateChanged() {
  // Images sit at the button's centre, whatever their own size.
  Vec2 centre(size_.width / 2, size_.height / 2);
  for (Sprite* s : {normal_, pressed_, disabled_})
    if (s) s->setPosition(centre);
  // A disabled or dimmed button ignores the highlight. Without a disabled image it goes on showing
  // the normal one.
  const bool off = !enabled_ || !bright_;
  Sprite* shown = normal_;
  if (off && disabled_)
    shown = disabled_;
  else if (!off && highlighted_ && pressed_)
    shown = pressed_;
  for (Sprite* s : {normal_, pressed_, disabled_})
    if (s) s->setVisible(s == shown);
  // With the default zoom scale of 0.1 a pressed button grows to 1.1, and release brings it back
  // to 1.
  if (pressedAction_) zoom(!off && highlighted_ ? 1 + zoomScale_ : 1);
}

}  // namespace ox
