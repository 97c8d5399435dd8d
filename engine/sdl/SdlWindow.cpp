// SDL2 window, event pump and frame pacing.
#include "engine/sdl/SdlWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(ORCH_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/app/FramePacer.h"
#include "engine/base/Log.h"
#include "engine/media/TextureCache.h"
#include "engine/render/RowBands.h"
#include "engine/sdl/SdlImage.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlSurfaceRenderer.h"

namespace ox {

namespace {

KeyCode mapKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::BACK;
    case SDLK_LEFT:
      return KeyCode::LEFT_ARROW;
    case SDLK_RIGHT:
      return KeyCode::RIGHT_ARROW;
    case SDLK_UP:
      return KeyCode::UP_ARROW;
    case SDLK_DOWN:
      return KeyCode::DOWN_ARROW;
    case SDLK_RETURN:
      return KeyCode::ENTER;
    case SDLK_SPACE:
      return KeyCode::SPACE;
    case SDLK_BACKSPACE:
      return KeyCode::BACKSPACE;
    case SDLK_TAB:
      return KeyCode::TAB;
    case SDLK_F11:
      return KeyCode::F11;
    default:
      return KeyCode::OTHER;
  }
}

WindowOptions g_options;
constexpr int kBackgroundWaitMs = 250;
GlProbe g_probe;
WindowDrawing g_drawing = WindowDrawing::Auto;

// Whether a window manager runs on the window's display. Only X11 is asked (the
// _NET_SUPPORTING_WM_CHECK window every current manager sets on the root); elsewhere one is taken
// to run.
bool hasWindowManager(SDL_Window* window) {
#if defined(ORCH_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* d = info.info.x11.display;
  if (!d) return true;
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int rc = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type,
                                    &format, &count, &after, &data);
  const bool found = rc == Success && type == XA_WINDOW && count == 1;
  if (data) XFree(data);
  return found;
#else
  (void)window;
  return true;
#endif
}

class SdlWindowView : public View {
 public:
  SdlWindowView(const std::string& title, Size frame, bool fullscreen) : View(title, frame) {
#ifdef __GLIBC__
    // Decoded images are let go after their upload; a fixed threshold keeps such big buffers in
    // their own mappings, so freeing them gives the memory back instead of growing the heap.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      log("window: cannot start video: %s", SDL_GetError());
      return;
    }
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // touches are handled as touches
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // and do not also arrive as clicks
    // Full screen is asked for once the window stands: only then can it tell whether a window
    // manager will answer.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         static_cast<int>(frame.width), static_cast<int>(frame.height), flags);
    if (!window_) {
      log("window: cannot open: %s", SDL_GetError());
      return;
    }
    managed_ = !g_options.coverDisplayItself && hasWindowManager(window_);
    if (!managed_)
      log(g_options.coverDisplayItself
              ? "window: full screen covers the display by itself"
              : "window: no window manager; full screen covers the display by itself");
    if (fullscreen) setFullscreen(true);
    // Images are decoded when first drawn, not when a scene loads its sheets.
    TextureCache::instance().setDecodeOnFirstUse(true);
    const GlProbeResult probe = g_probe.result(3.0);
    const WindowDrawing chosen = chooseWindowDrawing(g_options.drawing, probe);
    if (chosen == WindowDrawing::Cpu) {
      if (!useCpu()) useGpu();
    } else if (!useGpu()) {
      useCpu();
    }
    log("window: drawn by the %s (asked: %s; OpenGL: %s)",
        drawing_   ? "graphics driver"
        : surface_ ? "CPU rasterizer"
                   : "nothing",
        windowDrawingName(g_options.drawing),
        probe.state == GlProbeResult::State::Found  ? probe.renderer.c_str()
        : probe.state == GlProbeResult::State::NoGl ? "none"
                                                    : "not looked at");
    if (!drawing_ && !surface_) {
      log("window: cannot draw: %s", SDL_GetError());
      setRenderer(std::make_unique<NullRenderer>());
    }
  }

  // SDL's accelerated renderer (its software one where there is none); false when neither works.
  bool useGpu() {
    // Presenting waits for the display's refresh where the renderer offers it.
    sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!sdl_) {
      // Its window surface must not be a texture of a hidden OpenGL renderer.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdl_) return false;
    auto r = std::make_unique<SdlRenderer>(sdl_);
    r->setSkipUnchangedFrames(true);    // a still screen costs no drawing
    r->setReleaseUploadedPixels(true);  // the image lives on the graphics side only
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdl_, &info) == 0)
      log("window: SDL's %s renderer, %s", info.name,
          r->mergesBlendModes() ? "normal and additive blending in one batch"
                                : "a batch for each blending");
    drawing_ = r.get();
    setRenderer(std::move(r));
    g_drawing = WindowDrawing::Gpu;
    return true;
  }

  // The CPU rasterizer onto the window's surface; false when the window has none.
  bool useCpu() {
    // SDL would otherwise back the surface with a texture of an OpenGL renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    auto r = std::make_unique<SdlSurfaceRenderer>(window_);
    if (!r->ok()) return false;
    r->setDrawThreads(g_options.drawThreads > 0 ? g_options.drawThreads
                                                : RowBands::forThisMachine());
    surface_ = r.get();
    setRenderer(std::move(r));
    g_drawing = WindowDrawing::Cpu;
    return true;
  }
  ~SdlWindowView() override {
    setRenderer(nullptr);  // its texture copies go before the SDL renderer
    TextureCache::instance().setDecodeOnFirstUse(false);
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
  }
  bool isHeadless() const override {
    return false;
  }
  bool ok() const {
    return window_ != nullptr;
  }

  // Full screen on the window's display, or back to the window it was. A window manager takes
  // SDL's request; without one nothing would answer it (SDL would draw for the display's size
  // into a window that keeps its old one), so the window, borderless, covers the display itself.
  void setFullscreen(bool on) {
    if (!window_ || on == fullscreen_) return;
    fullscreen_ = on;
    if (managed_) {
      SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
      return;
    }
    if (on) {
      SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
      SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
      SDL_Rect display{0, 0, windowed_.w, windowed_.h};
      const int index = SDL_GetWindowDisplayIndex(window_);
      if (index >= 0) SDL_GetDisplayBounds(index, &display);
      SDL_SetWindowBordered(window_, SDL_FALSE);
      SDL_SetWindowPosition(window_, display.x, display.y);
      SDL_SetWindowSize(window_, display.w, display.h);
      SDL_RaiseWindow(window_);
    } else {
      SDL_SetWindowBordered(window_, SDL_TRUE);
      SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
      SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
  }

  // Before each frame: the picture keeps its aspect inside the window, with bars at the sides,
  // and is drawn at the drawable's pixel size (sharp on high-DPI screens).
  Renderer* getRenderer() override {
    int ow = 0, oh = 0;
    if (drawing_) {
      SDL_GetRendererOutputSize(sdl_, &ow, &oh);
    } else if (SDL_Surface* s = surface_ ? SDL_GetWindowSurface(window_) : nullptr) {
      ow = s->w;
      oh = s->h;
    }
    if (drawing_ || surface_) {
      float k = std::min(ow / frame_.width, oh / frame_.height);
      float ox = (ow - frame_.width * k) / 2, oy = (oh - frame_.height * k) / 2;
      const Affine out{k, 0, 0, k, ox, oy};
      const int x = int(ox + 0.5f), y = int(oy + 0.5f);
      const int w = int(frame_.width * k + 0.5f), h = int(frame_.height * k + 0.5f);
      if (drawing_) drawing_->setOutput(out, x, y, w, h);
      if (surface_) surface_->setOutput(out, x, y, w, h);
    }
    return View::getRenderer();
  }

  void present() override {
    if (surface_) surface_->present();
    if (sdl_ && (!drawing_ || drawing_->lastFrameDrawn())) SDL_RenderPresent(sdl_);
  }

  void keepLastFrame() {
    if (drawing_) drawing_->setKeepLastFrame(true);
  }
  bool saveScreenshot(const std::string& path) override {
    std::string error;
    if (drawing_ && drawing_->savePng(path, error)) return true;
    if (surface_ && surface_->savePng(path, error)) return true;
    log("%s: %s", path.c_str(), drawing_ || surface_ ? error.c_str() : "the window draws nothing");
    return false;
  }

  // Window pixels (top-left origin) to design units, through the letterboxed picture.
  Vec2 toDesign(float wx, float wy) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    float sx = ww / frame_.width, sy = wh / frame_.height;
    float s = std::min(sx, sy);
    float ox = (ww - frame_.width * s) / 2, oy = (wh - frame_.height * s) / 2;
    return pixelToDesign((wx - ox) / s, (wy - oy) / s);
  }

  void pollEvents() override {
    if (g_options.inputHook) g_options.inputHook();
    SDL_Event e;
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    Application* app = Application::getInstance();
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          Director::getInstance()->end();
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
            mouseDown_ = true;
            d->touchBegan(0, toDesign(e.button.x, e.button.y));
          }
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which == SDL_TOUCH_MOUSEID) break;
          if (mouseDown_)
            d->touchMoved(0, toDesign(e.motion.x, e.motion.y));
          else
            d->pointerHovered(toDesign(e.motion.x, e.motion.y));  // wakes a resting menu
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
            mouseDown_ = false;
            d->touchEnded(0, toDesign(e.button.x, e.button.y));
          }
          break;
        case SDL_MOUSEWHEEL: {
          if (e.wheel.which == SDL_TOUCH_MOUSEID || e.wheel.y == 0) break;
          int mx = 0, my = 0;
          SDL_GetMouseState(&mx, &my);
          float notches = static_cast<float>(e.wheel.y);
          if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
          d->mouseScrolled(toDesign(float(mx), float(my)), notches);
          break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          int ww = 0, wh = 0;
          SDL_GetWindowSize(window_, &ww, &wh);
          Vec2 p = toDesign(e.tfinger.x * ww, e.tfinger.y * wh);
          int id = 1 + static_cast<int>(e.tfinger.fingerId & 0xffff);
          if (e.type == SDL_FINGERDOWN) d->touchBegan(id, p);
          if (e.type == SDL_FINGERMOTION) d->touchMoved(id, p);
          if (e.type == SDL_FINGERUP) d->touchEnded(id, p);
          break;
        }
        case SDL_KEYDOWN:
          if (e.key.repeat) break;
          if (e.key.keysym.sym == SDLK_F11) {
            setFullscreen(!fullscreen_);
            break;
          }
          d->keyPressed(mapKey(e.key.keysym.sym));
          break;
        case SDL_KEYUP:
          if (e.key.keysym.sym != SDLK_F11) d->keyReleased(mapKey(e.key.keysym.sym));
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
              e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
              e.window.event == SDL_WINDOWEVENT_RESTORED) {
            if (drawing_) drawing_->invalidate();  // what the window shows may be gone
            if (surface_) surface_->invalidate();
          }
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && app && e.window.data1 > 0 &&
              e.window.data2 > 0)
            app->applicationScreenSizeChanged(float(e.window.data1), float(e.window.data2));
          if (!app || g_options.ignoreBackground) break;
          if (e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
              e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            if (!background_) {
              background_ = true;
              app->applicationDidEnterBackground();
            }
          } else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                     e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            if (background_) {
              background_ = false;
              app->applicationWillEnterForeground();
            }
          }
          break;
        default:
          break;
      }
    }
  }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  SdlRenderer* drawing_ = nullptr;         // owned by the view as its renderer (graphics driver)
  SdlSurfaceRenderer* surface_ = nullptr;  // or this one (CPU rasterizer)
  bool mouseDown_ = false;
  bool fullscreen_ = false;
  bool managed_ = true;  // a window manager answers full-screen requests
  SDL_Rect windowed_{};  // where the window stood before full screen by itself
  bool background_ = false;
};

SdlWindowView* g_window = nullptr;

}  // namespace

void installSdlWindowFactory(const WindowOptions& options) {
  g_options = options;
  g_drawing = WindowDrawing::Auto;
  if (options.drawing == WindowDrawing::Auto) g_probe.start();
  installSdlImageDecoder();
  View::setFactory([](const std::string& title, Rect, float) -> View* {
    auto* v = new SdlWindowView(g_options.title.empty() ? title : g_options.title,
                                Size(g_options.width, g_options.height), g_options.fullscreen);
    if (!g_options.screenshot.empty()) v->keepLastFrame();
    g_window = v;
    return v;
  });
}

WindowDrawing sdlWindowDrawing() {
  return g_drawing;
}

int runSdlLoop(Application& app) {
  Director* d = Director::getInstance();
  const Uint64 freq = SDL_GetPerformanceFrequency();
  auto seconds = [freq] { return double(SDL_GetPerformanceCounter()) / double(freq); };
  FramePacer pacer(d->getAnimationInterval(), seconds());
  while (!d->isEnded()) {
    if (!d->isAnimating()) {
      // In the background: sleep until the window hears something (at most a quarter second, so
      // that the end of the program is seen), then only look for the way back.
      SDL_WaitEventTimeout(nullptr, kBackgroundWaitMs);
      if (View* v = d->getOpenGLView()) v->pollEvents();
      pacer.restart(seconds());
      continue;
    }
    d->mainLoop(pacer.drawNext());
    // Ticks at the director's interval whatever the monitor's refresh rate: sleep until the next
    // one (a frame the window skipped as unchanged costs only its update); behind the clock (a
    // display slower than the ticks waits in its vsync, a frame slow to draw), the next ticks only
    // update until the loop has caught up.
    const double wait = pacer.afterTick(seconds());
    if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000 + 0.5));
  }
  (void)app;
  if (!g_options.screenshot.empty() && g_window && d->getOpenGLView() == g_window)
    g_window->saveScreenshot(g_options.screenshot);
  g_window = nullptr;
  d->reset();
  SDL_Quit();
  return 0;
}

}  // namespace ox
