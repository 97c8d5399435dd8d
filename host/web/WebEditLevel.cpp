// A level handed over by the level editor (host/web/editor): written to /edit, which the game
// searches first, and opened at launch as the desktop's --level opens one.
#include "host/web/WebEditLevel.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/media/SpriteFrameCache.h"
#include "game/board/Candy.h"
#include "game/scenes/HelloWorld.h"
#include "game/shell/AppDelegate.h"

// clang-format off
EM_JS(char*, orch_edit_slot, (), {
  var m = /[#&]edit=([0-9]{1,2}-[0-9]{1,3})(&|$)/.exec(location.hash);
  return allocateUTF8(m ? m[1] : "");
});
EM_JS(char*, orch_edit_text, (), {
  try {
    return allocateUTF8(window.sessionStorage.getItem("orchardale-edit") || "");
  } catch (e) {
    return allocateUTF8("");
  }
});
// clang-format on

namespace {
bool g_opened = false;
constexpr size_t kMaxText = size_t(1) << 20;  // as the level checker reads a file at most
}  // namespace

void editBeforeLaunch() {
  char* slot = orch_edit_slot();
  char* text = orch_edit_text();
  int chapter = 0, level = 0;
  const std::string body = text;
  if (std::sscanf(slot, "%d-%d", &chapter, &level) == 2 && chapter > 0 && level > 0 &&
      !body.empty() && body.size() <= kMaxText) {
    const std::string dir = "/edit/data" + std::to_string(chapter);
    std::error_code e;
    std::filesystem::create_directories(dir, e);
    std::ofstream out(dir + "/data" + std::to_string(level) + ".txt", std::ios::binary);
    out << body;
    if (out.flush()) {
      ox::FileUtils::instance().addSearchPath("/edit", true);
      AppDelegate::launchChapter = chapter;
      AppDelegate::launchLevel = level;
      g_opened = true;
      ox::log("page: the editor's level as %d-%d", chapter, level);
    }
  }
  std::free(slot);
  std::free(text);
}

void editAfterLaunch() {
  if (!g_opened) return;
  AppDelegate::launchChapter = 0;
  AppDelegate::launchLevel = 0;
  for (const std::string& sheet : HelloWorld::sheetFiles())
    if (ox::FileUtils::instance().isFileExist(sheet))
      ox::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet);
  Candy::preloadCrushEffects();
}
