// How the window draws: the choice between the graphics driver and the CPU rasterizer, its
// fallbacks on a display without OpenGL (SDL's dummy video driver), and the CPU rasterizer's
// window surface: letterbox, unchanged frames, and images decoded only while a scene draws them;
// the window's focus and a replay.
//
// Sections: choice; window surface; window factory; focus.
#include "engine/sdl/WindowDrawing.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/media/Sprite.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/media/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/sdl/SdlImage.h"
#include "engine/sdl/SdlSurfaceRenderer.h"
#include "engine/sdl/SdlWindow.h"

namespace {

using ox::WindowDrawing;
using State = ox::GlProbeResult::State;

// --- choice

TEST(WindowDrawingChoice, FollowsWhatIsAskedAndWhatOpenGLThereIs) {
  struct Case {
    WindowDrawing asked;
    State state;
    const char* renderer;
    WindowDrawing want;
  } cases[] = {
      {WindowDrawing::Auto, State::Found, "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)",
       WindowDrawing::Gpu},
      {WindowDrawing::Auto, State::Found, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)",
       WindowDrawing::Gpu},
      {WindowDrawing::Auto, State::Found, "llvmpipe (LLVM 15.0.6, 256 bits)", WindowDrawing::Cpu},
      {WindowDrawing::Auto, State::Found, "softpipe", WindowDrawing::Cpu},
      {WindowDrawing::Auto, State::Found, "Software Rasterizer", WindowDrawing::Cpu},
      {WindowDrawing::Auto, State::NoGl, "", WindowDrawing::Cpu},
      {WindowDrawing::Auto, State::Unknown, "", WindowDrawing::Gpu},
      {WindowDrawing::Gpu, State::Found, "llvmpipe (LLVM 15.0.6, 256 bits)", WindowDrawing::Gpu},
      {WindowDrawing::Gpu, State::NoGl, "", WindowDrawing::Gpu},
      {WindowDrawing::Cpu, State::Found, "NVIDIA GeForce GTX 1060/PCIe/SSE2", WindowDrawing::Cpu},
  };
  for (const Case& c : cases) {
    ox::GlProbeResult probe;
    probe.state = c.state;
    probe.renderer = c.renderer;
    EXPECT_EQ(ox::chooseWindowDrawing(c.asked, probe), c.want)
        << ox::windowDrawingName(c.asked) << " with '" << c.renderer << "'";
  }
  for (const char* name : {"auto", "gpu", "cpu"}) {
    WindowDrawing d = WindowDrawing::Auto;
    ASSERT_TRUE(ox::parseWindowDrawing(name, d)) << name;
    EXPECT_STREQ(ox::windowDrawingName(d), name);
  }
  WindowDrawing d = WindowDrawing::Cpu;
  EXPECT_FALSE(ox::parseWindowDrawing("opengl", d));
  EXPECT_FALSE(ox::parseWindowDrawing("", d));
  EXPECT_EQ(d, WindowDrawing::Cpu) << "left as it was";
}

// --- window surface

// SDL's dummy video driver: windows with a surface in memory, and no OpenGL.
class DummyDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ox::installSdlImageDecoder();
    ox::FileUtils::instance().addSearchPath(ORCH_FIXTURE_DIR "/engine", true);
    ox::setLogToStderr(false);
  }
  void TearDown() override {
    ox::AutoreleasePool::instance().drain();
    ox::TextureCache::instance().removeAllTextures();
    ox::TextureCache::instance().setDecodeOnFirstUse(false);
    ox::TextureCache::setDecoder(nullptr);
    ox::setLogToStderr(true);
    SDL_Quit();
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  }
};

class WindowSurface : public DummyDisplay {
 protected:
  void SetUp() override {
    DummyDisplay::SetUp();
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window = SDL_CreateWindow("test", 0, 0, 120, 100, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    r = std::make_unique<ox::SdlSurfaceRenderer>(window);
    ASSERT_TRUE(r->ok());
    // A 100 × 100 picture in the middle of the 120 × 100 window, bars of 10 at the sides.
    r->setOutput({1, 0, 0, 1, 10, 0}, 10, 0, 100, 100);
    r->setViewTransform(ox::viewTransformFor({100, 100}, {100, 100}));
    root = ox::Node::create();
    root->retain();
  }
  void TearDown() override {
    if (root) root->release();
    r.reset();
    if (window) SDL_DestroyWindow(window);
    DummyDisplay::TearDown();
  }
  void render() {
    r->beginFrame({0, 0, 40, 255});
    root->visit(*r, ox::Affine::identity());
    r->endFrame();
    r->present();
  }
  ox::Sprite* add(const char* file, ox::Vec2 pos) {
    ox::Sprite* s = ox::Sprite::create(file);
    EXPECT_NE(s, nullptr) << file;
    if (!s) s = ox::Sprite::create();
    s->setPosition(pos);
    s->setScale(4);
    root->addChild(s);
    return s;
  }
  // The window's pixel at (x, y) from its top-left corner.
  ox::Color4B shown(int x, int y) const {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    uint32_t p = 0;
    std::memcpy(&p, static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
    ox::Color4B c{0, 0, 0, 255};
    SDL_GetRGB(p, s->format, &c.r, &c.g, &c.b);
    return c;
  }
  static std::string str(ox::Color4B c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
  }

  SDL_Window* window = nullptr;
  std::unique_ptr<ox::SdlSurfaceRenderer> r;
  ox::Node* root = nullptr;
};

TEST_F(WindowSurface, ShowsThePictureBetweenItsBarsAndDrawsOnlyFramesThatDiffer) {
  ox::Sprite* s = add("white4.png", {30, 50});
  s->setColor({255, 0, 0});
  struct Step {
    const char* what;
    std::function<void()> change;
    bool drawn;
  } steps[] = {
      {"first frame", [] {}, true},
      {"nothing changed", [] {}, false},
      {"moved",
       [s] {
         s->setPosition({60, 50});
       },
       true},
      {"still", [] {}, false},
      {"uncovered", [this] { r->invalidate(); }, true},
  };
  for (const Step& st : steps) {
    st.change();
    render();
    EXPECT_EQ(r->lastFrameDrawn(), st.drawn) << st.what;
  }
  EXPECT_EQ(str(shown(70, 50)), "255,0,0") << "the sprite, 10 pixels in from the left bar";
  EXPECT_EQ(str(shown(40, 50)), "0,0,40") << "where it was is cleared";
  EXPECT_EQ(str(shown(5, 50)), "0,0,0") << "left bar";
  EXPECT_EQ(str(shown(115, 50)), "0,0,0") << "right bar";
  ASSERT_NE(r->picture(), nullptr);
  EXPECT_EQ(r->picture()->width(), 100);
  EXPECT_EQ(str(r->picture()->pixelAt(60, 50)), "255,0,0") << "the picture leaves the bars out";
}

// Images are decoded when a frame first draws them; once a new scene has settled the pixels
// of those only the scenes before drew are let go, and read from the file again when drawn.
TEST_F(WindowSurface, ImagesAreDecodedOnlyWhileASceneDrawsThem) {
  ox::TextureCache::instance().setDecodeOnFirstUse(true);
  ASSERT_TRUE(ox::SpriteFrameCache::instance().addSpriteFramesWithFile("sheet.plist"));
  ox::Sprite* old = ox::Sprite::createWithSpriteFrameName("red.png");  // on sheet.png
  old->setPosition({30, 50});
  old->setScale(4);
  root->addChild(old);
  add("white4.png", {70, 50})->setColor({0, 0, 255});
  ox::Texture* sheet = old->getTexture();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->getContentSize(), ox::Size(16, 8)) << "the size is known before decoding";
  EXPECT_FALSE(sheet->hasPixels()) << "not decoded before it is drawn";
  ox::Texture* unused = ox::TextureCache::instance().addImage("font.png");
  ASSERT_NE(unused, nullptr);
  render();
  EXPECT_TRUE(sheet->hasPixels());
  EXPECT_EQ(str(shown(40, 50)), "255,0,0");
  r->sceneChanged();
  old->setVisible(false);
  for (uint64_t f = 0; f < ox::SdlSurfaceRenderer::kSceneSettleFrames; ++f) render();
  EXPECT_TRUE(sheet->hasPixels()) << "kept while the new scene starts";
  render();
  EXPECT_FALSE(sheet->hasPixels()) << "let go once the new scene has settled";
  EXPECT_TRUE(sheet->pixelsReleased());
  EXPECT_FALSE(unused->hasPixels()) << "never drawn, never decoded";
  EXPECT_EQ(str(shown(80, 50)), "0,0,255") << "the new scene's image stays";
  old->setVisible(true);
  render();
  EXPECT_EQ(str(shown(40, 50)), "255,0,0") << "read from the file again";
  ox::SpriteFrameCache::instance().removeSpriteFrames();
}

// A page asked to be kept decoded is decoded at once and outlasts every scene that does not draw
// it; one drawn and then no longer is let go.
TEST_F(WindowSurface, APageKeptDecodedOutlastsTheScenes) {
  ox::TextureCache::instance().setDecodeOnFirstUse(true);
  ox::Texture* kept = ox::TextureCache::instance().addImage("font.png");
  ASSERT_TRUE(ox::TextureCache::keepDecoded(kept));
  EXPECT_TRUE(kept->hasPixels()) << "decoded when asked to be kept";
  ox::Sprite* s = add("white4.png", {50, 50});
  render();
  ox::Texture* drawn = s->getTexture();
  EXPECT_TRUE(drawn->hasPixels());
  s->setVisible(false);
  for (int scene = 0; scene < 3; ++scene) {
    r->sceneChanged();
    for (uint64_t f = 0; f <= ox::SdlSurfaceRenderer::kSceneSettleFrames; ++f) render();
  }
  EXPECT_TRUE(kept->hasPixels());
  EXPECT_FALSE(drawn->hasPixels());
}

// An image whose file can no longer be read is logged, not tried again, and drawn as its tint.
TEST_F(WindowSurface, AnImageThatCannotBeReadAgainIsDrawnAsItsTint) {
  ox::Texture* gone = ox::Texture::create(4, 4, {}, "/nonexistent/gone.png");
  gone->releasePixels();
  ASSERT_TRUE(gone->pixelsReleased());
  ox::Sprite* s = ox::Sprite::createWithTexture(gone);
  s->setPosition({50, 50});
  s->setScale(4);
  s->setColor({0, 255, 0});
  root->addChild(s);
  render();
  EXPECT_FALSE(gone->pixelsReleased()) << "not tried again";
  EXPECT_NE(ox::logCapture().find("gone.png"), std::string::npos) << ox::logCapture();
  EXPECT_EQ(str(shown(60, 50)), "0,255,0");
}

// --- window factory

// What the window draws with on a display without OpenGL: the graphics path falls back to SDL's
// software renderer, the CPU path draws on the window's surface, and the automatic choice finds
// no OpenGL and takes the CPU path.
TEST_F(DummyDisplay, TheWindowDrawsWithWhatTheDisplayOffers) {
  struct Case {
    WindowDrawing asked, want;
  } cases[] = {
      {WindowDrawing::Gpu, WindowDrawing::Gpu},
      {WindowDrawing::Cpu, WindowDrawing::Cpu},
      {WindowDrawing::Auto, WindowDrawing::Cpu},
  };
  for (const Case& c : cases) {
    ox::WindowOptions o;
    o.width = 60;
    o.height = 100;
    o.drawing = c.asked;
    ox::installSdlWindowFactory(o);
    ox::View* v = ox::View::createWithRect("test", ox::Rect(0, 0, 60, 100));
    v->retain();
    EXPECT_EQ(ox::sdlWindowDrawing(), c.want) << ox::windowDrawingName(c.asked);
    EXPECT_FALSE(v->isHeadless());
    ox::Renderer* r = v->getRenderer();
    ASSERT_NE(r, nullptr);
    r->beginFrame({0, 0, 0, 255});
    r->endFrame();
    v->present();
    v->release();
    ox::AutoreleasePool::instance().drain();
    ox::View::setFactory(nullptr);
  }
}

// --- focus

// Counts what the window tells the application.
struct CountingApp : ox::Application {
  bool applicationDidFinishLaunching() override { return true; }
  void applicationDidEnterBackground() override { ++background; }
  void applicationWillEnterForeground() override { ++foreground; }
  int background = 0, foreground = 0;
};

// A window that loses its focus (another window on top, a click elsewhere) tells the game, which
// pauses; a replay's window never does, or its recorded touches would land on the pause dialog.
TEST_F(DummyDisplay, OnlyAWindowThatIsNotAReplayTellsTheGameItLostItsFocus) {
  struct Case {
    bool ignoreBackground;
    int background, foreground;
  } cases[] = {{false, 1, 1}, {true, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ignoreBackground ? "replay" : "play");
    CountingApp app;
    ox::WindowOptions o;
    o.width = 60;
    o.height = 100;
    o.drawing = WindowDrawing::Cpu;
    o.ignoreBackground = c.ignoreBackground;
    ox::installSdlWindowFactory(o);
    ox::View* v = ox::View::createWithRect("test", ox::Rect(0, 0, 60, 100));
    v->retain();
    for (Uint8 what : {Uint8(SDL_WINDOWEVENT_FOCUS_LOST), Uint8(SDL_WINDOWEVENT_MINIMIZED),
                       Uint8(SDL_WINDOWEVENT_RESTORED), Uint8(SDL_WINDOWEVENT_FOCUS_GAINED)}) {
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.event = what;
      ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    v->pollEvents();
    EXPECT_EQ(app.background, c.background);
    EXPECT_EQ(app.foreground, c.foreground);
    v->release();
    ox::AutoreleasePool::instance().drain();
    ox::View::setFactory(nullptr);
  }
}

}  // namespace

// --- full screen and new sizes

// Counts the sizes the window tells the application it took.
struct SizeApp : ox::Application {
  bool applicationDidFinishLaunching() override { return true; }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
  void applicationScreenSizeChanged(float w, float h) override { sizes.push_back({w, h}); }
  std::vector<ox::Size> sizes;
};

// F11 where the window covers the display itself (as without a window manager): over the whole
// display, and back to the window it was, at its place and size; the application hears of each
// new size. (The dummy display has no borders to take away.)
TEST_F(DummyDisplay, FullScreenByItselfCoversTheDisplayAndComesBack) {
  SizeApp app;
  ox::WindowOptions o;
  o.width = 200;
  o.height = 300;
  o.drawing = WindowDrawing::Cpu;
  o.title = "full-screen";
  o.coverDisplayItself = true;
  ox::installSdlWindowFactory(o);
  ox::View* v = ox::View::createWithRect("test", ox::Rect(0, 0, 200, 300));
  v->retain();
  SDL_Window* w = nullptr;
  for (Uint32 id = 1; id < 64 && !w; ++id)
    if (SDL_Window* c = SDL_GetWindowFromID(id);
        c && std::strcmp(SDL_GetWindowTitle(c), "full-screen") == 0)
      w = c;
  ASSERT_NE(w, nullptr);
  SDL_Rect display{};
  ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(w), &display), 0);
  SDL_SetWindowPosition(w, 30, 40);
  auto f11 = [v] {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&e);
    v->pollEvents();
    v->pollEvents();  // the window's own events about it
  };
  int ww = 0, wh = 0, x = 0, y = 0;
  f11();
  SDL_GetWindowSize(w, &ww, &wh);
  SDL_GetWindowPosition(w, &x, &y);
  EXPECT_EQ(ww, display.w);
  EXPECT_EQ(wh, display.h);
  EXPECT_EQ(x, display.x);
  EXPECT_EQ(y, display.y);
  ASSERT_FALSE(app.sizes.empty()) << "the application hears of the new size";
  EXPECT_EQ(app.sizes.back().width, float(display.w));
  EXPECT_EQ(app.sizes.back().height, float(display.h));
  f11();
  SDL_GetWindowSize(w, &ww, &wh);
  SDL_GetWindowPosition(w, &x, &y);
  EXPECT_EQ(ww, 200);
  EXPECT_EQ(wh, 300);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
  EXPECT_EQ(app.sizes.back().width, 200.0f);
  v->release();
  ox::AutoreleasePool::instance().drain();
  ox::View::setFactory(nullptr);
}
