// Headless harness, headless surface and input scripts.
#include "engine/app/Headless.h"

#include <cerrno>
#include <memory>
#include <sstream>

#include "engine/app/Director.h"
#include "engine/audio/Audio.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Numbers.h"
#include "engine/scene/Scene.h"

namespace ox {

namespace {
// Runs an application without a window and turns queued or scripted input into dispatcher calls.
// The constructor of the harness installs the clock, audio and view factory, makes the surface and
// then launches the application. Touch, key and scroll methods only append to the view's queue;
// nothing reaches the game until a frame is stepped and pollEvents drains that queue through
// deliverInput. The renderer factory and screenshot writer are process-wide, shared by all
// headless views. parseScript stands apart: it fills a list of events and leaves queuing them to
// the caller.
HeadlessView::RendererFactory& rendererFactory() {
  static HeadlessView::RendererFactory f;
  return f;
}
HeadlessView::ScreenshotFn& screenshotWriter() {
  static HeadlessView::ScreenshotFn f;
  return f;
}
}  // namespace

HeadlessView::HeadlessView(const std::string& title, Size frame) : View(title, frame) {
  // The factory is asked once, here, so it must be installed before the view is made; setting it
  // later leaves existing views with the renderer they have.
  if (rendererFactory())
    setRenderer(rendererFactory()(frame));
  else
    setRenderer(std::make_unique<NullRenderer>());
}

void HeadlessView::setRendererFactory(RendererFactory f) {
  rendererFactory() = std::move(f);
}
void HeadlessView::setScreenshotWriter(ScreenshotFn f) {
  screenshotWriter() = std::move(f);
}

bool HeadlessView::saveScreenshot(const std::string& path) {
  // Calling an empty std::function throws, so the writer is tested first, and the renderer before
  // it is dereferenced.
  return screenshotWriter() && renderer_ && screenshotWriter()(*renderer_, path);
}

void deliverInput(const InputEvent& e) {
  EventDispatcher* d = Director::getInstance()->getEventDispatcher();
  switch (e.kind) {
    case InputEvent::Down:
      d->touchBegan(0, e.pos);
      break;
    case InputEvent::Move:
      d->touchMoved(0, e.pos);
      break;
    case InputEvent::Up:
      d->touchEnded(0, e.pos);
      break;
    case InputEvent::Cancel:
      d->touchCancelled(0, e.pos);
      break;
    case InputEvent::Key:
      d->keyPressed(e.key);
      d->keyReleased(e.key);
      break;
    case InputEvent::Scroll:
      d->mouseScrolled(e.pos, e.scrollY);
      break;
  }
}

void HeadlessView::pollEvents() {
  while (!pending_.empty()) {
    // Copied and removed before delivery, so a handler may queue further events; those are
    // delivered in this same call.
    InputEvent e = pending_.front();
    pending_.pop_front();
    deliverInput(e);
  }
}

Headless::Headless(Application& app, const HeadlessOptions& o) : app_(app) {
  setClock(std::make_unique<VirtualClock>(o.startSecond));
  Audio::install(std::make_unique<RecordingAudio>());
  if (!o.dataDir.empty()) FileUtils::instance().setWritablePath(o.dataDir);
  Size frame = o.frameSize;
  // The lambda captures this harness, which is why the destructor must clear the factory. If the
  // application makes another view, view_ follows the newest one.
  View::setFactory([this, frame](const std::string& title, Rect, float) -> View* {
    auto* v = new HeadlessView(title, frame);
    view_ = v;
    return v;
  });
  Director* d = Director::getInstance();
  d->reset();
  app_.initGLContextAttrs();
  // The platform normally makes the surface; headless, we make it with the chosen pixel size.
  View* v = View::createWithRect("Orchardale", Rect(0, 0, frame.width, frame.height), 1.0f);
  // Set before launching, so the application finds a surface already in place.
  d->setOpenGLView(v);
  launched_ = app_.applicationDidFinishLaunching();
}

Headless::~Headless() {
  Director::getInstance()->reset();
  View::setFactory(nullptr);
  setClock(std::make_unique<RealClock>());
}

void Headless::step(int frames) {
  Director* d = Director::getInstance();
  for (int i = 0; i < frames && !d->isEnded(); ++i) d->mainLoop();
}

bool Headless::stepUntil(const std::function<bool()>& pred, int limit) {
  for (int i = 0; i < limit; ++i) {
    // Tested before each frame, so a condition that already holds runs no frames. With limit 3,
    // pred is called up to four times, the last after the third frame.
    if (pred()) return true;
    step(1);
  }
  return pred();
}

void Headless::touchDown(Vec2 p, int) {
  view_->queue({InputEvent::Down, p});
}
void Headless::touchMove(Vec2 p, int) {
  view_->queue({InputEvent::Move, p});
}
void Headless::touchUp(Vec2 p, int) {
  view_->queue({InputEvent::Up, p});
}
void Headless::touchCancel(Vec2 p, int) {
  view_->queue({InputEvent::Cancel, p});
}

void Headless::tap(Vec2 p) {
  // The step between the two events puts them in separate frames, so a tap advances the game by
  // two frames.
  touchDown(p);
  step(1);
  touchUp(p);
  step(1);
}

void Headless::key(KeyCode k) {
  view_->queue({InputEvent::Key, {}, k});
}

void Headless::scroll(Vec2 p, float notches) {
  view_->queue({InputEvent::Scroll, p, KeyCode::NONE, notches});
}

void Headless::background() {
  app_.applicationDidEnterBackground();
}
void Headless::foreground() {
  app_.applicationWillEnterForeground();
}
void Headless::resizeScreen(Size pixels) {
  app_.applicationScreenSizeChanged(pixels.width, pixels.height);
}

uint64_t Headless::frame() const {
  return Director::getInstance()->getTotalFrames();
}
Scene* Headless::scene() const {
  return Director::getInstance()->getRunningScene();
}

// Appends to out without clearing it, in file order; frame numbers are not compared between lines.
// On failure, events from earlier lines remain in out.
bool parseScript(const std::string& text, const std::string& file, std::vector<ScriptEvent>& out,
                 std::string& error) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& msg) {
    error = file + ":" + std::to_string(lineNo) + ": " + msg;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Cuts at the first '#' anywhere, so "12 down 5 6 # start" reads as "12 down 5 6".
    auto hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream ls(line);
    std::string frameTok, verb;
    if (!(ls >> frameTok)) continue;  // blank
    char* end = nullptr;
    // strtol sets errno only on failure, so an old ERANGE must be cleared first. "12x" fails the
    // next check because end stops at 'x'; a huge positive number consumes all its digits and is
    // caught by the range check instead.
    errno = 0;
    long frame = std::strtol(frameTok.c_str(), &end, 10);
    if (*end || frame < 0)
      return fail("frame number expected, got '" + shownInMessage(frameTok) + "'");
    if (errno == ERANGE || frame > kMaxFrames)
      return fail("frame " + shownInMessage(frameTok) + " is past the last frame a run can have (" +
                  std::to_string(kMaxFrames) + ", a day)");
    if (!(ls >> verb)) return fail("event expected after the frame number");
    ScriptEvent ev{frame, {InputEvent::Down, {}}};
    if (verb == "down" || verb == "move" || verb == "up") {
      ev.event.kind = verb == "down"   ? InputEvent::Down
                      : verb == "move" ? InputEvent::Move
                                       : InputEvent::Up;
      float x, y;
      if (!(ls >> x >> y)) return fail("'" + verb + "' needs X and Y in design units");
      ev.event.pos = {x, y};
    } else if (verb == "key") {
      int code;
      if (!(ls >> code)) return fail("'key' needs a key code");
      ev.event.kind = InputEvent::Key;
      ev.event.key = static_cast<KeyCode>(code);
    } else {
      return fail("unknown event '" + verb + "' (down, move, up or key)");
    }
    std::string extra;
    // Rejects leftovers: "5 down 10 20 30" fails on '30'.
    if (ls >> extra) return fail("unexpected '" + extra + "' at the end of the line");
    out.push_back(ev);
  }
  return true;
}

}  // namespace ox
