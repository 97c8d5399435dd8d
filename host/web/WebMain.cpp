// The browser edition's start-up: the packed assets and levels, the page's data folder, the
// desktop host's answers (the page cannot close itself, so exit only leaves the game where it
// is; the later chapters' art may still be on its way; the page shows the notices), Web Audio,
// then the canvas and its frame loop.
#include <emscripten.h>

#include <memory>
#include <string>

#include "engine/app/Director.h"
#include "engine/audio/Audio.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/web/WebAudio.h"
#include "engine/web/WebCanvas.h"
#include "game/shell/AppDelegate.h"
#include "host/bridge/HostBridge.h"
#include "host/desktop/DesktopHost.h"
#include "host/web/WebEditLevel.h"
#ifdef ORCH_WEB_BENCH
#include "host/web/WebBench.h"
#endif

// clang-format off
EM_JS(int, orch_page_art_pending, (int chapter), {
  return Module.orchArtPending && Module.orchArtPending(chapter) ? 1 : 0;
});
EM_JS(void, orch_page_notice, (const char* text), {
  if (Module.orchNotice) Module.orchNotice(UTF8ToString(text));
});
// clang-format on

namespace {
AppDelegate* g_app = nullptr;  // lives as long as the page
}

// The page has the later package's files in place: music asked for before plays now.
extern "C" EMSCRIPTEN_KEEPALIVE void orch_web_later_arrived() {
  ox::log("page: the later chapters' art and the music arrived");
  ox::WebAudio::filesArrived();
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
  HostBridge::instance().registerStatic(
      HostBridge::kActivity, "art_pending", "(I)Z",
      [](const HostBridge::Args& a) -> long long { return orch_page_art_pending(a.at(0)); });
  // The page's own banner: the browser's text, every character of it.
  ox::Settings::setNotKeptListener(
      [](const std::string& message) { orch_page_notice(message.c_str()); });
  ox::Audio::install(std::make_unique<ox::WebAudio>());
  ox::installWebCanvasFactory();
  AppDelegate::useGameScenes();
#ifdef ORCH_WEB_BENCH
  benchBeforeLaunch();
#endif
  editBeforeLaunch();  // a level from the level editor
  g_app = new AppDelegate();
  g_app->initGLContextAttrs();
  if (!g_app->applicationDidFinishLaunching()) return 1;
  editAfterLaunch();
#ifdef ORCH_WEB_BENCH
  benchAfterLaunch();
#endif
  ox::runWebLoop(*g_app);
  EM_ASM({
    if (Module.orchStarted) Module.orchStarted();
  });
  return 0;
}
