// The headless harness: boots an application on the virtual clock with no window, steps frames of
// exactly 1/60 s and injects touches and keys at design coordinates.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/View.h"
#include "engine/input/KeyCode.h"

namespace ox {

class Scene;

// An input event for one frame, as a script line gives it.
struct InputEvent {
  enum Kind { Down, Move, Up, Key, Scroll, Cancel } kind;
  Vec2 pos;
  KeyCode key = KeyCode::NONE;
  float scrollY = 0;  // Scroll: wheel notches, positive up
};

// Hands one event to the director's event dispatcher, as a platform reports it (a key is pressed
// and released).
void deliverInput(const InputEvent& e);

// A surface without a window: input comes from a queue, drawing goes to the installed renderer.
class HeadlessView : public View {
 public:
  HeadlessView(const std::string& title, Size frame);
  void queue(const InputEvent& e) { pending_.push_back(e); }
  void pollEvents() override;
  bool saveScreenshot(const std::string& path) override;
  // Turns a renderer for screenshots on (installed by the drawing back end, if any).
  using RendererFactory = std::function<std::unique_ptr<Renderer>(Size frame)>;
  static void setRendererFactory(RendererFactory f);
  using ScreenshotFn = std::function<bool(Renderer&, const std::string&)>;
  static void setScreenshotWriter(ScreenshotFn f);

 private:
  std::deque<InputEvent> pending_;
};

struct HeadlessOptions {
  double startSecond = 0;    // the virtual clock's start (what --seed sets)
  Size frameSize{480, 800};  // the screen in pixels
  std::string dataDir;       // writable folder; empty keeps the default
};

class Headless {
 public:
  // Installs the virtual clock, the headless surface and the silent audio, then launches.
  Headless(Application& app, const HeadlessOptions& options = {});
  ~Headless();
  Headless(const Headless&) = delete;
  Headless& operator=(const Headless&) = delete;

  bool launched() const { return launched_; }
  // Runs n frames; events queued before go into the first of them.
  void step(int frames = 1);
  // Runs frames until pred() is true or `limit` frames have passed; returns whether it came true.
  bool stepUntil(const std::function<bool()>& pred, int limit);
  void touchDown(Vec2 p, int id = 0);
  void touchMove(Vec2 p, int id = 0);
  void touchUp(Vec2 p, int id = 0);
  // The system took the touch away (a phone's call, a gesture of its own): no lift, a cancel.
  void touchCancel(Vec2 p, int id = 0);
  // Down, then up a frame later.
  void tap(Vec2 p);
  void key(KeyCode k);
  // The mouse wheel at a point: `notches` positive up (away from the player).
  void scroll(Vec2 p, float notches);
  void background();
  void foreground();
  // The screen takes a new size in pixels, as a window the player resizes: the application is
  // told (the frame stays until it takes the new size).
  void resizeScreen(Size pixels);

  uint64_t frame() const;
  Scene* scene() const;
  HeadlessView* view() const { return view_; }
  Application& app() { return app_; }

 private:
  Application& app_;
  HeadlessView* view_ = nullptr;
  bool launched_ = false;
};

// A script of input events: one event a line, "FRAME down X Y", "FRAME move X Y", "FRAME up X Y",
// "FRAME key CODE"; blank lines and '#' comments are allowed.
struct ScriptEvent {
  long frame;
  InputEvent event;
};
// The largest script read: hours of play, far more than one level takes.
constexpr size_t kMaxScriptBytes = size_t(16) << 20;
// Parses a script; on a malformed line returns false with error "FILE:LINE: message".
bool parseScript(const std::string& text, const std::string& file, std::vector<ScriptEvent>& out,
                 std::string& error);

}  // namespace ox
