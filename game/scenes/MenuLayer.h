// MenuLayer: what the chapter list and the level grid share — the back key, a scene built once on
// its first entry, the backdrop with its title, the coin label kept up to date, the back button,
// and leaving only once.
#pragma once

#include <functional>
#include <string>

#include "engine/input/KeyCode.h"
#include "engine/scene/Scene.h"

namespace ox {
class Event;
class Label;
class Node;
class Scene;
class Sprite;
}  // namespace ox

class MenuLayer : public ox::Layer {
 public:
  bool init() override;            // the layer, and the back key
  void onEnter() override;         // builds the scene on the first entry
  void update(float dt) override;  // the coin label, on Flag::flag_update_coin
  // The back key: the click, then goHome(); nothing once the scene is leaving.
  void onKeyReleased(ox::KeyCode key, ox::Event* event);

  ox::Label* getCoinLabel() const { return coinLabel; }

 protected:
  MenuLayer() = default;

  // Lays the scene out (once; update runs from then on).
  virtual void build() = 0;
  // Where the back key leads: the subclass keeps its place and calls leaveFor.
  virtual void goHome() = 0;

  // Background, panel, corner flowers, leaf and title panel with `titleText` on it; returns the
  // panel.
  ox::Sprite* makeBackdrop(const std::string& titleText);
  // The coin label at the top right (press feedback, the host's offer on release), at depth z.
  void makeCoinLabel(int z);
  // The back button at the top left: press feedback, and `then` a moment after the release.
  void makeBackButton(std::function<void()> then);
  // Replaces the running scene with a new one from `make`, once: later calls do nothing.
  void leaveFor(ox::Scene* (*make)());

  ox::Label* coinLabel = nullptr;
  bool leaving = false;

 private:
  bool built = false;
};
