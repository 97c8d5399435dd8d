// HelloWorld: the start-up preload scene; six sprite sheets and eleven effects a few frames apart,
// a progress bar, then the home scene.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace ox {
class ProgressTimer;
}

class HelloWorld : public ox::Layer {
 public:
  // A new scene holding a new preload layer (empty when the layer's init fails).
  static ox::Scene* createScene();
  static HelloWorld* create();

  bool init() override;
  void onEnter() override;
  void update(float dt) override;

  // The files loaded, in load order.
  static const std::vector<std::string>& sheetFiles();
  static const std::vector<std::string>& soundFiles();

  int getItemsDone() const { return itemsDone; }
  ox::ProgressTimer* getBar() const { return prog_timer; }

 private:
  std::vector<std::string> listSheets;
  std::vector<std::string> listSounds;
  int frameCount = 0;
  int step = 5;
  int sheetsLoaded = 0;
  int soundsLoaded = 0;
  int itemsDone = 0;
  bool leaving = false;
  // Whether sheet `index` is not there yet and the host is still fetching it.
  bool sheetOnItsWay(int index) const;
  ox::ProgressTimer* prog_timer = nullptr;
};
