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
#include "host/desktop/Replay.h"
#include "host/desktop/RunReport.h"
#include "host/desktop/ScratchProfile.h"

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

// The input of a headless run: the replay's, or the --script file's. False after a message.
bool readInput(const DesktopOptions& o, const ReplayFile* replay,
               std::vector<ox::ScriptEvent>& events) {
  if (replay) {
    events = replay->events;
    return true;
  }
  if (o.script.empty()) return true;
  std::string text, error;
  if (!ox::readWholeFile(o.script, text, &error, ox::kMaxScriptBytes)) {
    std::fprintf(stderr, "%s: %s\n", o.script.c_str(), error.c_str());
    return false;
  }
  if (!ox::parseScript(text, o.script, events, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  return true;
}

// The virtual clock's first second: the replay's, --seed, or now.
double startSecond(const DesktopOptions& o, const ReplayFile* replay) {
  if (replay) return replay->seed;
  return o.seed >= 0 ? double(o.seed) : double(ox::RealClock().seconds());
}

int runHeadless(const DesktopOptions& o, const ReplayFile* replay) {
  std::vector<ox::ScriptEvent> events;
  if (!readInput(o, replay, events)) return 2;
  const long frames = o.frames >= 0 ? o.frames : replay ? replayFrames(*replay) : 0;
  AppDelegate app;
  ox::HeadlessOptions ho;
  ho.startSecond = startSecond(o, replay);
  ho.frameSize = {float(o.width), float(o.height)};
  ox::installSdlHeadlessDrawing();  // off-screen software drawing: screenshots need no display
  ox::Headless h(app, ho);
  if (!h.launched() || launchLevelRefused(o)) return 1;
  size_t next = 0;
  // Frames are counted as the director runs them: a wait the player skipped (a tap in bonus
  // time) runs many in one step, and the input after it keeps to its recorded frames.
  ox::Director* d = ox::Director::getInstance();
  const long first = long(d->getTotalFrames());
  for (long f = 1; f <= frames; f = long(d->getTotalFrames()) - first + 1) {
    while (next < events.size() && events[next].frame <= f) h.view()->queue(events[next++].event);
    h.step(1);
    // The level's board is built on the first frame.
    if (f == 1 && launchLevelRefused(o)) return 1;
    if (d->isEnded()) break;
  }
  if (!o.screenshot.empty() && !h.view()->saveScreenshot(o.screenshot)) {
    std::fprintf(stderr, "%s: cannot write the screenshot\n", o.screenshot.c_str());
    return 1;
  }
  if (o.report) std::fputs(headlessRunReport().c_str(), stdout);
  return 0;
}

int runWindow(const DesktopOptions& o, const ReplayFile* replay) {
  // Fixed ticks on a virtual clock that starts now: every attempt can be played back exactly.
  ox::setClock(std::make_unique<ox::VirtualClock>(startSecond(o, replay)));
  ox::WindowOptions wo;
  wo.width = o.width;
  wo.height = o.height;
  wo.fullscreen = o.fullscreen;
  wo.screenshot = o.screenshot;
  ox::parseWindowDrawing(o.renderer, wo.drawing);  // checked by the option parser
  wo.drawThreads = o.drawThreads;
  wo.title = "Orchardale";  // the game's name, not the surface's version-stamped one
  size_t next = 0;
  if (replay) {
    wo.ignoreBackground = true;  // the recorded touches would land on the pause dialog
    wo.inputHook = [replay, &next] {
      const auto frame = long(ox::Director::getInstance()->getTotalFrames());
      while (next < replay->events.size() && replay->events[next].frame <= frame)
        ox::deliverInput(replay->events[next++].event);
    };
  } else {
    ReplayRecorder::install(
        ox::FileUtils::instance().writablePath() + "/" + ReplayRecorder::kFolder, o.width,
        o.height);
  }
  ox::installSdlWindowFactory(wo);
  ox::Audio::install(std::make_unique<ox::SdlAudio>());
  AppDelegate app;
  app.initGLContextAttrs();
  if (!app.applicationDidFinishLaunching()) return 1;
  int rc = ox::runSdlLoop(app);
  ReplayRecorder::uninstall();
  ox::Audio::install(std::make_unique<ox::RecordingAudio>());  // closes the sound device
  ox::setClock(std::make_unique<ox::RealClock>());
  return rc;
}

// Reads --replay FILE into `r` and takes its level and size. False after a message.
bool readReplay(DesktopOptions& o, ReplayFile& r) {
  std::string text, error;
  if (!ox::readWholeFile(o.replay, text, &error, ox::kMaxScriptBytes)) {
    std::fprintf(stderr, "%s: %s\n", o.replay.c_str(), error.c_str());
    return false;
  }
  if (!parseReplay(text, o.replay, r, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  o.level = std::to_string(r.chapter) + "-" + std::to_string(r.level);
  if (!o.sizeGiven) {
    o.width = r.width;
    o.height = r.height;
  }
  return true;
}

}  // namespace

int runDesktop(int argc, char** argv) {
  DesktopOptions o;
  int rc = parseDesktopOptions(argc, argv, o);
  if (rc >= 0) return rc;
  ReplayFile replay;
  if (!o.replay.empty() && !readReplay(o, replay)) return 2;
  const ReplayFile* r = o.replay.empty() ? nullptr : &replay;
  const std::string assets = setUpFiles(o);
  // A replay plays on a copy of the player's progress and keeps nothing of what it plays.
  std::unique_ptr<ScratchProfile> scratch;
  if (r) {
    const std::string data = ox::FileUtils::instance().writablePath();
    scratch = std::make_unique<ScratchProfile>(data + "/settings.sqlite");
    if (!scratch->folder().empty()) DesktopHost::install(scratch->folder());
    prepareReplay(*r);
  }
  AppDelegate::useGameScenes();
  if (!assetsComplete(assets)) return 1;
  return o.headless ? runHeadless(o, r) : runWindow(o, r);
}
