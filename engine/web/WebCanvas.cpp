// Canvas surface, input queue and animation-frame loop of the browser build.
#include "engine/web/WebCanvas.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/app/FramePacer.h"
#include "engine/base/Log.h"
#include "engine/web/WebAudio.h"
#include "engine/web/WebCpuRenderer.h"
#include "engine/web/WebGlRenderer.h"
#include "engine/web/WebImage.h"

// clang-format off
EM_JS(int, orch_canvas_width, (), { return Module.canvas ? Module.canvas.width : 480; });
EM_JS(int, orch_canvas_height, (), { return Module.canvas ? Module.canvas.height : 800; });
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

uint64_t g_presents = 0;  // frames drawn and shown since start
std::string g_comparison;
bool g_compareArmed = false;
std::vector<uint8_t> g_compared[2];  // the last comparison's pictures: WebGL's, the CPU's
int g_comparedW = 0, g_comparedH = 0;

class WebCanvasView : public View {
 public:
  WebCanvasView(const std::string& title, Size frame) : View(title, frame) {
    canvasW_ = int(frame.width);
    canvasH_ = int(frame.height);
    if (auto gl = WebGlRenderer::create("#canvas")) {
      gl_ = gl.get();
      // Images are decoded while a scene loads (its bar fills), uploaded when first drawn, and
      // then live on the GPU only.
      setRenderer(std::move(gl));
    } else {
      auto cpu = std::make_unique<WebCpuRenderer>();
      cpu_ = cpu.get();
      setRenderer(std::move(cpu));
    }
  }
  bool isHeadless() const override { return false; }
  bool gpu() const { return gl_ != nullptr; }

  void queue(const PageInput& e) { pending_.push_back(e); }

  void resize(int width, int height) {
    if (width <= 0 || height <= 0 || (width == canvasW_ && height == canvasH_)) return;
    canvasW_ = width;
    canvasH_ = height;
    if (gl_) gl_->invalidate();
    if (cpu_) cpu_->invalidate();
    // The game re-fits to its new screen as to a resized desktop window (a level in play stays
    // framed as it was built, with bars, until it is left).
    if (Application* app = Application::getInstance())
      app->applicationScreenSizeChanged(float(width), float(height));
  }

  // The game's frame scaled to fit the canvas, centred.
  float fitScale() const { return std::min(canvasW_ / frame_.width, canvasH_ / frame_.height); }
  Vec2 fitOffset() const {
    const float k = fitScale();
    return {(canvasW_ - frame_.width * k) / 2, (canvasH_ - frame_.height * k) / 2};
  }

  Renderer* getRenderer() override {
    const float k = fitScale();
    const Vec2 o = fitOffset();
    const Affine out{k, 0, 0, k, o.x, o.y};
    const int x = int(std::lround(o.x)), y = int(std::lround(o.y));
    const int w = int(std::lround(frame_.width * k)), h = int(std::lround(frame_.height * k));
    if (gl_) gl_->setOutput(canvasW_, canvasH_, out, x, y, w, h);
    if (cpu_) cpu_->setOutput(canvasW_, canvasH_, out, x, y, w, h);
    return View::getRenderer();
  }

  void pollEvents() override {
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    const float k = fitScale();
    const Vec2 o = fitOffset();
    while (!pending_.empty()) {
      PageInput e = pending_.front();
      pending_.pop_front();
      Vec2 p = pixelToDesign((e.at.x - o.x) / k, (e.at.y - o.y) / k);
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

  // WebGL's picture goes to the screen when the animation frame ends; only the CPU's needs a copy.
  void present() override {
    // Counted only when the canvas got a new picture (an unchanged frame is not drawn).
    if (gl_ && gl_->lastFrameDrawn()) ++g_presents;
    if (cpu_ && cpu_->present()) ++g_presents;
    if (g_compareArmed && gl_ && gl_->lastFrameDrawn()) compare();
  }

  void invalidate() {
    if (gl_) gl_->invalidate();
    if (cpu_) cpu_->invalidate();
  }

 private:
  void compare() {
    g_compareArmed = false;
    std::vector<uint8_t> a, b;
    int w = 0, h = 0, w2 = 0, h2 = 0;
    if (!gl_->readPixels(a, w, h) || !gl_->drawWithCpu(b, w2, h2) || w != w2 || h != h2) {
      g_comparison = "{\"error\":\"no frame to compare\"}";
      return;
    }
    int sx, sy, sw, sh;
    gl_->shadedArea(sx, sy, sw, sh);
    double sum = 0, sq = 0;
    int most = 0;
    size_t over = 0, n = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
      int worst = 0;
      for (int c = 0; c < 3; ++c) {
        const int d = std::abs(int(a[i + c]) - int(b[i + c]));
        sum += d;
        sq += double(d) * d;
        worst = std::max(worst, d);
        ++n;
      }
      most = std::max(most, worst);
      over += worst > 16 ? 1 : 0;
    }
    const double mse = n ? sq / double(n) : 0;
    const double psnr = mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : 99;
    char buf[300];
    std::snprintf(buf, sizeof buf,
                  "{\"width\":%d,\"height\":%d,\"meanDiff\":%.3f,\"maxDiff\":%d,\"psnr\":%.2f,"
                  "\"over16\":%.5f,\"shaded\":[%d,%d,%d,%d]}",
                  w, h, n ? sum / double(n) : 0, most, psnr,
                  a.empty() ? 0 : double(over) / double(a.size() / 4), sx, sy, sw, sh);
    g_comparison = buf;
    g_compared[0] = std::move(a);
    g_compared[1] = std::move(b);
    g_comparedW = w;
    g_comparedH = h;
  }

  WebGlRenderer* gl_ = nullptr;    // owned by the view as its renderer (WebGL 2)
  WebCpuRenderer* cpu_ = nullptr;  // or this one (the CPU rasterizer)
  int canvasW_ = 1, canvasH_ = 1;  // the canvas's backing store
  std::deque<PageInput> pending_;
};

WebCanvasView* g_view = nullptr;
bool g_hidden = false;
std::unique_ptr<FramePacer> g_pacer;

WebCanvasView* activeView() {
  View* v = Director::getInstance()->getOpenGLView();
  return v && v == g_view ? g_view : nullptr;
}

double seconds() {
  return emscripten_get_now() / 1000.0;
}

// One animation frame of the browser: the ticks due, paced as the desktop window paces them (at
// most one of them drawn); none while the page is hidden, when input still drains.
void animationFrame() {
  Director* d = Director::getInstance();
  if (d->isEnded()) {
    emscripten_cancel_main_loop();
    return;
  }
  const double now = seconds();
  if (!g_pacer) g_pacer = std::make_unique<FramePacer>(d->getAnimationInterval(), now);
  if (!d->isAnimating() || g_hidden) {
    if (WebCanvasView* v = activeView()) v->pollEvents();
    g_pacer->restart(now);
    return;
  }
  g_pacer->displayFrame(
      now, [d](bool draw) { d->mainLoop(draw); }, seconds);
}

}  // namespace

uint64_t webPresents() {
  return g_presents;
}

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
  if (!g_hidden)
    if (WebCanvasView* v = activeView()) v->invalidate();  // the browser may have dropped it
  Application* app = Application::getInstance();
  if (!app) return;
  if (g_hidden)
    app->applicationDidEnterBackground();
  else
    app->applicationWillEnterForeground();
  if (g_pacer) g_pacer->restart(seconds());
}

EMSCRIPTEN_KEEPALIVE void orch_web_canvas_size(int width, int height) {
  if (WebCanvasView* v = activeView()) v->resize(width, height);
}

EMSCRIPTEN_KEEPALIVE double orch_web_frames() {
  return double(Director::getInstance()->getTotalFrames());
}

EMSCRIPTEN_KEEPALIVE int orch_web_gpu() {
  WebCanvasView* v = activeView();
  return v && v->gpu() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* orch_web_compare(int arm) {
  if (arm) {
    g_comparison.clear();
    g_compareArmed = true;
    if (arm == 2)
      if (WebCanvasView* v = activeView()) v->invalidate();
  }
  return g_comparison.c_str();
}

EMSCRIPTEN_KEEPALIVE const uint8_t* orch_web_compared(int which) {
  return which == 0 || which == 1 ? g_compared[which].data() : nullptr;
}

}  // extern "C"

}  // namespace ox
