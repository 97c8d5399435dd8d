// LevelNotice: the short scene that says a level cannot be opened, and why, before the chapter
// list comes back (after kSeconds, or at once on a tap).
#pragma once

#include <string>

#include "engine/scene/Scene.h"

class LevelNotice : public ox::Layer {
 public:
  static constexpr float kSeconds = 2.5f;
  static constexpr const char* kFont = "fnt/fnt_tar.fnt";

  static ox::Scene* createScene(int chapter, int level, const std::string& why);
  static LevelNotice* create(int chapter, int level, const std::string& why);

  // "Level C-L cannot be opened".
  static std::string headline(int chapter, int level);
  const std::string& reason() const { return why; }

 private:
  bool initNotice(int chapter, int level, const std::string& why);
  void backToMenu();

  std::string why;
  bool leaving = false;
};
