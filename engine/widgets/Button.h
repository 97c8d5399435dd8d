// A push button: normal, pressed and disabled images, an optional zoom while pressed.
//
//   auto* play = ox::Button::create("btn_play.png", "btn_play.png");
//   play->setName("name_button_play");
//   play->setPressedActionEnabled(true);
//   play->addTouchEventListener([](ox::Ref* sender, ox::Widget::TouchEventType type) { ... });
#pragma once

#include <string>

#include "engine/widgets/Widget.h"

namespace ox {

class Button : public Widget {
 public:
  static Button* create();
  // Empty names leave a state without its own image (it shows the normal one).
  static Button* create(const std::string& normal, const std::string& pressed = "",
                        const std::string& disabled = "",
                        TextureResType type = TextureResType::LOCAL);

  void loadTextures(const std::string& normal, const std::string& pressed,
                    const std::string& disabled, TextureResType type = TextureResType::LOCAL);
  void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
  void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
  void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);

  // Zoom while pressed: the images grow by the zoom scale (0.1 by default) in 0.05 s.
  void setPressedActionEnabled(bool on);
  bool isPressedActionEnabled() const { return pressedAction_; }
  void setZoomScale(float s) { zoomScale_ = s; }
  float getZoomScale() const { return zoomScale_; }

  // The image nodes (null for a state without an image).
  Sprite* getRendererNormal() const { return normal_; }
  Sprite* getRendererClicked() const { return pressed_; }
  Sprite* getRendererDisabled() const { return disabled_; }

 protected:
  Button() = default;
  bool init() override;
  void onPressStateChanged() override;

 private:
  void place(Sprite*& slot, Sprite* image);
  void zoom(float to);

  Sprite* normal_ = nullptr;  // children of the button
  Sprite* pressed_ = nullptr;
  Sprite* disabled_ = nullptr;
  bool pressedAction_ = false;
  float zoomScale_ = 0.1f;
};

}  // namespace ox
