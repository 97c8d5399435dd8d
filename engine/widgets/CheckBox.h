// A check box: a background with a cross on top when selected; a tap toggles it.
//
//   auto* music = ox::CheckBox::create("_msc_on.png", "_msc_on.png", "_msc_off.png",
//                                      "_msc_off.png", "_msc_off.png");
//   music->setSelected(!musicOn);
//   music->addEventListener([](ox::Ref* box, ox::CheckBox::EventType t) { ... });
#pragma once

#include <functional>
#include <string>

#include "engine/widgets/Widget.h"

namespace ox {

class CheckBox : public Widget {
 public:
  enum class EventType { SELECTED, UNSELECTED };
  using EventCallback = std::function<void(Ref* sender, EventType type)>;

  static CheckBox* create();
  // Background, background while pressed, cross, disabled background, disabled cross; an empty
  // name leaves that image out (the pressed and disabled backgrounds fall back to the normal one).
  static CheckBox* create(const std::string& background, const std::string& backgroundSelected,
                          const std::string& cross, const std::string& backgroundDisabled,
                          const std::string& crossDisabled,
                          TextureResType type = TextureResType::LOCAL);
  void loadTextures(const std::string& background, const std::string& backgroundSelected,
                    const std::string& cross, const std::string& backgroundDisabled,
                    const std::string& crossDisabled, TextureResType type = TextureResType::LOCAL);

  // Changes the state without an event.
  void setSelected(bool on);
  bool isSelected() const { return selected_; }
  // Called when a tap changes the state.
  void addEventListener(EventCallback cb) { eventCallback_ = std::move(cb); }

 protected:
  CheckBox() = default;
  bool init() override;
  void onPressStateChanged() override;
  void onReleasedInside() override;

 private:
  Sprite* images_[5] = {};  // background, pressed, cross, disabled background, disabled cross
  bool selected_ = false;
  EventCallback eventCallback_;
};

}  // namespace ox
