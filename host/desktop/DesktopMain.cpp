// Desktop start-up: options, search paths, the data folder, then the window loop or a headless run.
#include "host/desktop/DesktopMain.h"

#include <cstdio>
#include <memory>

#include "engine/app/Director.h"
#include "engine/app/Headless.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/audio/Audio.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "game/board/GameScene.h"
#include "game/shell/AppDelegate.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/Options.h"

namespace {

// Search paths, data folder, log and host; returns the assets folder.
std::string setUpFiles(const DesktopOptions& o) {
  auto& fu = ox::FileUtils::instance();
  // An installed game reads <prefix>/share/orchardale; one in its build tree reads the build's.
  const std::string installed = ox::installedDataDir("orchardale");
  const std::string assets = !o.assetsDir.empty() ? o.assetsDir
                             : !installed.empty() ? installed + "/assets"
                                                  : ORCH_DEFAULT_ASSET_DIR;
  const std::string levels = !o.levelsDir.empty() ? o.levelsDir
                             : !installed.empty() ? installed + "/levels"
                                                  : ORCH_DEFAULT_LEVEL_DIR;
  fu.addSearchPath(assets);
  fu.addSearchPath(levels, !o.levelsDir.empty());
  if (!o.dataDir.empty()) fu.setWritablePath(o.dataDir);
  ox::setLogFile(fu.writablePath() + "/orchardale.log");
  ox::log("assets from %s, levels from %s", assets.c_str(), levels.c_str());
  DesktopHost::install(fu.writablePath());
  // --level C-L (already checked by the option parser) opens that level at launch.
  int chapter = 0, level = 0;
  if (!o.level.empty() && std::sscanf(o.level.c_str(), "%d-%d", &chapter, &level) == 2) {
    AppDelegate::launchChapter = chapter;
    AppDelegate::launchLevel = level;
  }
  return assets;
}

// False after a message when the assets folder lacks files the game starts with.
bool assetsComplete(const std::string& assets) {
  std::vector<std::string> missing = AppDelegate::missingAssets();
  if (missing.empty()) return true;
  std::fprintf(stderr,
               "orchardale: the assets folder %s lacks %zu of the files the game starts with "
               "(first %s); generate them with tools/assetgen or give --assets DIR\n",
               assets.c_str(), missing.size(), missing[0].c_str());
  return false;
}

// A level asked for with --level that the game refused: the reason, and true.
bool launchLevelRefused(const DesktopOptions& o) {
  if (o.level.empty() || GameScene::refusedWhy.empty()) return false;
  std::fprintf(stderr, "orchardale: level %s is not played: %s\n", o.level.c_str(),
               GameScene::refusedWhy.c_str());
  return true;
}

int runHeadless(const DesktopOptions& o) {
  std::vector<ox::ScriptEvent> events;
  if (!o.script.empty()) {
    std::string text, error;
    if (!ox::readWholeFile(o.script, text, &error, ox::kMaxScriptBytes)) {
      std::fprintf(stderr, "%s: %s\n", o.script.c_str(), error.c_str());
      return 2;
    }
    if (!ox::parseScript(text, o.script, events, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
  }
  AppDelegate app;
  ox::HeadlessOptions ho;
  ho.startSecond = o.seed >= 0 ? double(o.seed) : ox::RealClock().seconds();
  ho.frameSize = {float(o.width), float(o.height)};
  ox::installSdlHeadlessDrawing();  // off-screen software drawing: screenshots need no display
  ox::Headless h(app, ho);
  if (!h.launched() || launchLevelRefused(o)) return 1;
  size_t next = 0;
  for (long f = 1; f <= o.frames; ++f) {
    while (next < events.size() && events[next].frame <= f) h.view()->queue(events[next++].event);
    h.step(1);
    // The level's board is built on the first frame.
    if (f == 1 && launchLevelRefused(o)) return 1;
    if (ox::Director::getInstance()->isEnded()) break;
  }
  if (!o.screenshot.empty() && !h.view()->saveScreenshot(o.screenshot)) {
    std::fprintf(stderr, "%s: cannot write the screenshot\n", o.screenshot.c_str());
    return 1;
  }
  return 0;
}

int runWindow(const DesktopOptions& o) {
  ox::WindowOptions wo;
  wo.width = o.width;
  wo.height = o.height;
  wo.fullscreen = o.fullscreen;
  wo.screenshot = o.screenshot;
  wo.title = "Orchardale";  // the game's name, not the surface's version-stamped one
  ox::installSdlWindowFactory(wo);
  ox::Audio::install(std::make_unique<ox::SdlAudio>());
  AppDelegate app;
  app.initGLContextAttrs();
  if (!app.applicationDidFinishLaunching()) return 1;
  int rc = ox::runSdlLoop(app);
  ox::Audio::install(std::make_unique<ox::RecordingAudio>());  // closes the sound device
  return rc;
}

}  // namespace

int runDesktop(int argc, char** argv) {
  DesktopOptions o;
  int rc = parseDesktopOptions(argc, argv, o);
  if (rc >= 0) return rc;
  const std::string assets = setUpFiles(o);
  AppDelegate::useGameScenes();
  if (!assetsComplete(assets)) return 1;
  return o.headless ? runHeadless(o) : runWindow(o);
}
