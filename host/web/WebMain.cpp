// The browser edition's start-up: the packed assets and levels, the page's data folder, the
// desktop host's answers (the page cannot close itself, so exit only leaves the game where it
// is), Web Audio, then the canvas and its frame loop.
#include <emscripten.h>

#include <memory>

#include "engine/app/Director.h"
#include "engine/audio/Audio.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/web/WebAudio.h"
#include "engine/web/WebCanvas.h"
#include "game/shell/AppDelegate.h"
#include "host/bridge/HostBridge.h"
#include "host/desktop/DesktopHost.h"
#ifdef ORCH_WEB_BENCH
#include "host/web/WebBench.h"
#endif

namespace {
AppDelegate* g_app = nullptr;  // lives as long as the page
}

int main() {
  auto& fu = ox::FileUtils::instance();
  fu.addSearchPath("/assets");
  fu.addSearchPath("/levels");
  fu.setWritablePath("/data");
  DesktopHost::install(fu.writablePath());
  HostBridge::instance().registerStatic(HostBridge::kActivity, "MyExit", "()V",
                                        [](const HostBridge::Args&) -> long long {
                                          ox::log("host: exit (a page stays open)");
                                          return 0;
                                        });
  ox::Audio::install(std::make_unique<ox::WebAudio>());
  ox::installWebCanvasFactory();
  AppDelegate::useGameScenes();
#ifdef ORCH_WEB_BENCH
  benchBeforeLaunch();
#endif
  g_app = new AppDelegate();
  g_app->initGLContextAttrs();
  if (!g_app->applicationDidFinishLaunching()) return 1;
  ox::runWebLoop(*g_app);
  EM_ASM({
    if (Module.orchStarted) Module.orchStarted();
  });
  return 0;
}
