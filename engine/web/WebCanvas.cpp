// Canvas surface, input queue and animation-frame loop of the browser build.
#include "engine/web/WebCanvas.h"

#include <emscripten.h>

#include <deque>
#include <memory>

#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/web/WebAudio.h"
#include "engine/web/WebImage.h"

// clang-format off
EM_JS(int, orch_canvas_width, (), { return Module.canvas ? Module.canvas.width : 480; });
EM_JS(int, orch_canvas_height, (), { return Module.canvas ? Module.canvas.height : 800; });
EM_JS(void, orch_canvas_present, (const unsigned char* rgba, int w, int h), {
  var c = Module.canvas; if (!c) return;
  var s = Module.orchScreen;
  if (!s || s.w !== w || s.h !== h) {
    var ctx = c.getContext("2d", { alpha: false });
    s = Module.orchScreen = { w: w, h: h, ctx: ctx, img: ctx.createImageData(w, h) };
  }
  s.img.data.set(HEAPU8.subarray(rgba, rgba + w * h * 4));
  s.ctx.putImageData(s.img, 0, 0);
});
// clang-format on

namespace ox {

namespace {

struct PageInput {
  enum Kind { Pointer, Wheel, Key } kind;
  int phase = 0;  // pointer phase, or key down (1) / up (0)
  Vec2 at;        // canvas pixels
  float notches = 0;
  KeyCode key = KeyCode::NONE;
};

class WebCanvasView : public View {
 public:
  WebCanvasView(const std::string& title, Size frame) : View(title, frame) {
    auto r = std::make_unique<SoftwareRenderer>(int(frame.width), int(frame.height));
    drawing_ = r.get();
    setRenderer(std::move(r));
  }
  bool isHeadless() const override { return false; }

  void queue(const PageInput& e) { pending_.push_back(e); }

  void pollEvents() override {
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    while (!pending_.empty()) {
      PageInput e = pending_.front();
      pending_.pop_front();
      Vec2 p = pixelToDesign(e.at.x, e.at.y);
      switch (e.kind) {
        case PageInput::Pointer:
          if (e.phase == 0) d->touchBegan(0, p);
          if (e.phase == 1) d->touchMoved(0, p);
          if (e.phase == 2) d->touchEnded(0, p);
          if (e.phase == 3) d->touchCancelled(0, p);
          break;
        case PageInput::Wheel:
          d->mouseScrolled(p, e.notches);
          break;
        case PageInput::Key:
          if (e.phase)
            d->keyPressed(e.key);
          else
            d->keyReleased(e.key);
          break;
      }
    }
  }

  void present() override {
    orch_canvas_present(drawing_->pixels().data(), drawing_->width(), drawing_->height());
  }

 private:
  SoftwareRenderer* drawing_;  // owned by the view as its renderer
  std::deque<PageInput> pending_;
};

constexpr int kMostFramesAtOnce = 15;

WebCanvasView* g_view = nullptr;
bool g_hidden = false;
double g_next = 0;

WebCanvasView* activeView() {
  View* v = Director::getInstance()->getOpenGLView();
  return v && v == g_view ? g_view : nullptr;
}

// One animation frame of the browser: as many fixed frames as are due, as the desktop loop
// catches up after a slow frame (loading a sprite sheet), but never more than a quarter of a
// second of them; none while the page is hidden.
void animationFrame() {
  Director* d = Director::getInstance();
  if (d->isEnded()) {
    emscripten_cancel_main_loop();
    return;
  }
  double now = emscripten_get_now() / 1000.0;
  double interval = d->getAnimationInterval();
  if (g_next == 0 || now - g_next > 0.25) g_next = now;
  // A little slack: a 60 Hz display's frames arrive a hair early or late.
  for (int i = 0; i < kMostFramesAtOnce && now + 0.004 >= g_next; ++i) {
    if (d->isAnimating() && !g_hidden)
      d->mainLoop();
    else if (WebCanvasView* v = activeView())
      v->pollEvents();  // in the background: input still drains
    g_next += interval;
  }
}

}  // namespace

void installWebCanvasFactory() {
  installWebImageDecoder();
  View::setFactory([](const std::string& title, Rect, float) -> View* {
    auto* v =
        new WebCanvasView(title, Size(float(orch_canvas_width()), float(orch_canvas_height())));
    g_view = v;
    return v;
  });
}

void runWebLoop(Application&) {
  emscripten_set_main_loop(animationFrame, 0, 0);
}

extern "C" {

EMSCRIPTEN_KEEPALIVE void orch_web_pointer(int phase, float x, float y) {
  if (WebCanvasView* v = activeView()) v->queue({PageInput::Pointer, phase, {x, y}});
}

EMSCRIPTEN_KEEPALIVE void orch_web_wheel(float x, float y, float notches) {
  if (WebCanvasView* v = activeView()) v->queue({PageInput::Wheel, 0, {x, y}, notches});
}

EMSCRIPTEN_KEEPALIVE void orch_web_key(int keyCode, int down) {
  if (WebCanvasView* v = activeView())
    v->queue({PageInput::Key, down ? 1 : 0, {}, 0, static_cast<KeyCode>(keyCode)});
}

EMSCRIPTEN_KEEPALIVE void orch_web_visibility(int hidden) {
  if (bool(hidden) == g_hidden) return;
  g_hidden = hidden != 0;
  WebAudio::suspend(g_hidden);
  Application* app = Application::getInstance();
  if (!app) return;
  if (g_hidden)
    app->applicationDidEnterBackground();
  else
    app->applicationWillEnterForeground();
  g_next = 0;
}

EMSCRIPTEN_KEEPALIVE double orch_web_frames() {
  return double(Director::getInstance()->getTotalFrames());
}

}  // extern "C"

}  // namespace ox
