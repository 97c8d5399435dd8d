// The heaviest moments of real play, drawn by the CPU rasterizer with the real assets: two colour
// clearers swapped on a board of line clearers and bombs, a colour clearer with a bomb, two bombs,
// and an ordinary board with nothing firing. Every frame from the touch until the turn settles
// (at most kMaxFrames) is timed, update and draw apart; the counters are the worst frame and the
// 99th percentile in milliseconds, and the most draw calls of a frame. Each moment is drawn on one
// thread, on two and on four (the rasterizer's row bands, as the window draws on a machine of that
// many cores; the picture is the same). The update is also timed in the thread's own CPU time
// (update_cpu_*): on a shared machine a frame during which the thread waited for a core shows in
// the wall-clock figures only.
//
// ORCH_HEAVY_SHOTS=DIR also writes the frame of each moment with the most triangles (the first of
// them: the same frame in every build) as DIR/heavy-<moment>-<width>x<height>.png.
// ORCH_HEAVY_GL=1 draws through SDL's OpenGL renderer off screen instead, as the window game does
// (its timings are then the GL driver's; shots end in "-gl"): for comparing the window's pictures
// with the CPU's.
// ORCH_HEAVY_BATCHES=1 prints the runs of texture and blending of each moment's frame with the most
// draw calls (to stderr): what the draw calls are spent on.
// ORCH_HEAVY_FULL_SIZE=1 draws every frame at the screen's own size, not at design size scaled up
// once (to compare the two).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/Headless.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/media/Texture.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/sdl/SdlImage.h"
#include "engine/sdl/SdlRenderer.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/shell/Flag.h"
#include "game/turn/BoardSetup.h"
#include "game/turn/PlayDriver.h"

namespace {

constexpr int kMaxFrames = 180;
constexpr int kRestFrames = 60;  // one second of a board at rest
using Clock = std::chrono::steady_clock;

// The CPU time this thread has used, in milliseconds.
double threadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// What the benchmark reads of its renderer: each frame's drawing time, from the clear to the end
// of the frame (the walk of the scene and every triangle), and what the frame drew.
class Probe {
 public:
  virtual ~Probe() = default;
  virtual int calls() const = 0;
  virtual size_t triangleCount() const = 0;
  virtual std::vector<uint8_t> picture() = 0;
  double lastDraw() const { return lastDraw_; }
  double lastDrawCpu() const { return lastDrawCpu_; }

  // Runs of one texture and one blending, in drawing order.
  struct Run {
    ox::Texture* texture;
    ox::BlendMode blend;
    size_t triangles;
  };
  void recordRuns(bool on) { recordRuns_ = on; }
  std::vector<Run> takeRuns() { return std::exchange(runs_, {}); }

 protected:
  void began() {
    start_ = Clock::now();
    startCpu_ = threadMs();
  }
  void ended() {
    lastDraw_ = std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
    lastDrawCpu_ = threadMs() - startCpu_;
  }
  void drew(ox::Texture* texture, ox::BlendMode blend, size_t count) {
    if (!recordRuns_ || count < 3) return;
    if (runs_.empty() || runs_.back().texture != texture || runs_.back().blend != blend)
      runs_.push_back({texture, blend, 0});
    runs_.back().triangles += count / 3;
  }

 private:
  bool recordRuns_ = false;
  std::vector<Run> runs_;
  Clock::time_point start_;
  double startCpu_ = 0;
  double lastDraw_ = 0, lastDrawCpu_ = 0;
};

template <class Base>
class Timed : public Base, public Probe {
 public:
  using Base::Base;
  void beginFrame(ox::Color4B clear) override {
    began();
    Base::beginFrame(clear);
  }
  void endFrame() override {
    Base::endFrame();
    ended();
  }
  void drawTriangles(ox::Texture* texture, ox::BlendMode blend, const ox::Vertex* vertices,
                     size_t count) override {
    Base::drawTriangles(texture, blend, vertices, count);
    drew(texture, blend, count);
  }
  int calls() const override { return Base::drawCalls(); }
  size_t triangleCount() const override { return Base::triangles(); }
};

// The CPU rasterizer.
class TimedCpu : public Timed<ox::SoftwareRenderer> {
 public:
  using Timed::Timed;
  std::vector<uint8_t> picture() override { return pixels(); }
};

// ORCH_HEAVY_GL=1: SDL's OpenGL renderer on a hidden window of SDL's off-screen video driver, as
// the window game draws (its batches, premultiplied blending and smoothing), to compare pictures.
class TimedGl : public Timed<ox::SdlRenderer> {
 public:
  using Timed::Timed;
  std::vector<uint8_t> picture() override {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    readPixels(rgba, w, h);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return rgba;
  }
};

struct GlWindow {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool open(int width, int height) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    window = SDL_CreateWindow("heavy", 0, 0, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    return renderer != nullptr;
  }
  void close() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    renderer = nullptr;
    window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

Probe* g_renderer = nullptr;
GlWindow g_gl;

struct Moment {
  const char* name;
  const char* board;  // in tests/fixtures/sim/heavy; null: the level's own fill
  int chapter, level;
  int from, to;  // the swap; -1: none, only frames of the board at rest
};

const Moment kMoments[] = {
    {"two-colour-clearers", "colour-clearers-on-specials.txt", 2, 1, 40, 41},
    {"colour-clearer-bomb", "colour-clearer-bomb-on-specials.txt", 2, 1, 40, 41},
    {"two-bombs", "bombs-on-specials.txt", 2, 1, 40, 41},
    {"ordinary-board", nullptr, 1, 1, -1, -1},
};

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t k = size_t(std::ceil(p * double(v.size()))) - 1;
  return v[std::min(k, v.size() - 1)];
}

std::vector<std::string> describe(const std::vector<Probe::Run>& runs) {
  std::vector<std::string> out;
  for (const Probe::Run& r : runs) {
    std::string what = !r.texture ? "(flat colour)"
                       : r.texture->path().empty()
                           ? "(made in code " + std::to_string(r.texture->width()) + "x" +
                                 std::to_string(r.texture->height()) + ")"
                           : r.texture->path();
    out.push_back(what + (r.blend == ox::BlendMode::Additive ? " additive " : " normal ") +
                  std::to_string(r.triangles));
  }
  return out;
}

void BM_HeavyMoment(benchmark::State& state) {
  const Moment& m = kMoments[state.range(0)];
  const int width = int(state.range(1)), height = int(state.range(2));
  const int threads = int(state.range(3));
  const char* fullSize = std::getenv("ORCH_HEAVY_FULL_SIZE");
  const bool scaleOnce = !(fullSize && std::string(fullSize) == "1");
  ox::setLogToStderr(false);
  ox::installSdlImageDecoder();
  const bool gl = std::getenv("ORCH_HEAVY_GL") != nullptr;
  if (gl && !g_gl.open(width, height)) {
    state.SkipWithError((std::string("no OpenGL renderer: ") + SDL_GetError()).c_str());
    g_gl.close();
    return;
  }
  ox::HeadlessView::setRendererFactory([=](ox::Size frame) -> std::unique_ptr<ox::Renderer> {
    if (gl) {
      auto r = std::make_unique<TimedGl>(g_gl.renderer);
      r->setKeepLastFrame(true);
      g_renderer = r.get();
      return r;
    }
    auto r = std::make_unique<TimedCpu>(int(frame.width), int(frame.height));
    r->setScaleOnce(scaleOnce);
    r->setThreads(threads);
    g_renderer = r.get();
    return r;
  });
  BoardLayout layout;
  if (m.board) {
    const std::string path = std::string(ORCH_FIXTURE_DIR) + "/sim/heavy/" + m.board;
    std::string text, error;
    if (!ox::readWholeFile(path, text) || !BoardSetup::parse(text, path, layout, error)) {
      state.SkipWithError(("cannot read " + path).c_str());
      return;
    }
  }
  const char* shots = std::getenv("ORCH_HEAVY_SHOTS");
  const bool batches = std::getenv("ORCH_HEAVY_BATCHES") != nullptr;
  std::vector<std::string> mostCallsRuns;
  std::vector<double> draw, update, updateCpu;
  std::vector<uint8_t> worstPicture;
  size_t mostTriangles = 0;
  int maxCalls = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string levels =
        m.board ? std::string(ORCH_FIXTURE_DIR) + "/levels/turn" : ORCH_LEVEL_DIR;
    const auto o = PlayDriver::Options::forLevel(m.chapter, m.level, levels, 1)
                       .withAssets(ORCH_ASSET_DIR)
                       .withBoard(m.board ? &layout : nullptr)
                       .drawn()
                       .onScreen(width, height);
    auto game = std::make_unique<PlayDriver>(o);
    if (!game->started()) {
      state.SkipWithError(game->error().c_str());
      break;
    }
    game->runUntilSettled();
    if (m.from >= 0) {
      // The finger goes down on one cell and drags half a cell and more toward the other.
      Cube* a = GameScene::getCube(m.from);
      Cube* b = GameScene::getCube(m.to);
      const ox::Vec2 p = a->getPosition();
      const ox::Vec2 q = p + (b->getPosition() - p) * 0.6f;
      game->headless().touchDown(p);
      game->headless().touchMove(q);
      game->headless().touchUp(q);
    }
    state.ResumeTiming();
    for (int f = 0; f < kMaxFrames; ++f) {
      g_renderer->recordRuns(batches);
      const auto t0 = Clock::now();
      const double cpu0 = threadMs();
      game->headless().step(1);
      const double total = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      draw.push_back(g_renderer->lastDraw());
      update.push_back(total - g_renderer->lastDraw());
      updateCpu.push_back(threadMs() - cpu0 - g_renderer->lastDrawCpu());
      if (batches && (mostCallsRuns.empty() || g_renderer->calls() > maxCalls))
        mostCallsRuns = describe(g_renderer->takeRuns());
      g_renderer->takeRuns();
      maxCalls = std::max(maxCalls, g_renderer->calls());
      if (g_renderer->triangleCount() > mostTriangles) {
        mostTriangles = g_renderer->triangleCount();
        if (shots) worstPicture = g_renderer->picture();
      }
      if (m.from >= 0 && f > 3 && game->settled()) break;
      if (m.from < 0 && f + 1 >= kRestFrames) break;
    }
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
  ox::HeadlessView::setRendererFactory(nullptr);
  g_renderer = nullptr;
  if (gl) g_gl.close();
  if (shots && !worstPicture.empty()) {
    std::string error;
    const std::string path = std::string(shots) + "/heavy-" + m.name + "-" + std::to_string(width) +
                             "x" + std::to_string(height) + (gl ? "-gl" : "") + ".png";
    if (!ox::writePng(path, worstPicture, width, height, error)) state.SkipWithError(error.c_str());
  }
  if (batches) {
    std::fprintf(stderr, "%s %dx%d: %d draw calls, %zu runs of texture and blending\n", m.name,
                 width, height, maxCalls, mostCallsRuns.size());
    for (const std::string& line : mostCallsRuns) std::fprintf(stderr, "  %s\n", line.c_str());
  }
  if (draw.empty()) return;
  state.SetLabel(std::string(m.name) + " " + std::to_string(width) + "x" + std::to_string(height) +
                 (threads > 1 ? " " + std::to_string(threads) + " threads" : ""));
  state.counters["draw_worst_ms"] = *std::max_element(draw.begin(), draw.end());
  state.counters["draw_p99_ms"] = percentile(draw, 0.99);
  state.counters["update_worst_ms"] = *std::max_element(update.begin(), update.end());
  state.counters["update_p99_ms"] = percentile(update, 0.99);
  state.counters["update_cpu_worst_ms"] = *std::max_element(updateCpu.begin(), updateCpu.end());
  state.counters["update_cpu_p99_ms"] = percentile(updateCpu, 0.99);
  state.counters["draw_calls_max"] = maxCalls;
  state.counters["frames"] = double(draw.size()) / double(state.iterations());
  state.counters["triangles_max"] = double(mostTriangles);
}

void sizes(benchmark::internal::Benchmark* b) {
  for (int m = 0; m < int(std::size(kMoments)); ++m) {
    for (int threads : {1, 2, 4}) {
      b->Args({m, 480, 800, threads});
      b->Args({m, 1080, 1920, threads});
    }
  }
}
BENCHMARK(BM_HeavyMoment)->Apply(sizes)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
