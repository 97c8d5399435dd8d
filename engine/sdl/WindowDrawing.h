// How the window draws, and the choice: through the graphics driver (SDL's accelerated renderer)
// or with the CPU rasterizer onto the window's surface. Where the system's only OpenGL is a
// software rasterizer, the CPU path draws the same picture without loading that driver (and the
// compiler it brings) into the game.
#pragma once

#include <string>
#include <sys/types.h>

namespace ox {

enum class WindowDrawing {
  Auto,  // the graphics driver on a real GPU, else the CPU rasterizer
  Gpu,   // SDL's accelerated renderer (OpenGL)
  Cpu,   // the CPU rasterizer onto the window's surface
};

// "auto", "gpu" or "cpu"; false for anything else.
bool parseWindowDrawing(const std::string& text, WindowDrawing& out);
const char* windowDrawingName(WindowDrawing d);

// What a look at the system's OpenGL found.
struct GlProbeResult {
  enum class State {
    Unknown,  // the look failed or took too long
    NoGl,     // no OpenGL context can be made
    Found,    // a context was made; `renderer` is its renderer string
  };
  State state = State::Unknown;
  std::string renderer;
};

// Whether an OpenGL renderer string names a software rasterizer (llvmpipe, softpipe, swrast).
bool isSoftwareGl(const std::string& renderer);

// The drawing to use: Gpu and Cpu as asked; Auto the CPU where there is no OpenGL or only a
// software one, the graphics driver where a real one was found or the look could not tell.
WindowDrawing chooseWindowDrawing(WindowDrawing asked, const GlProbeResult& probe);

// Looks at the system's OpenGL in a child process, so that the driver is never loaded into the
// game's own: start() before the game starts threads of its own, result() when the window is
// made (waits at most `timeoutSeconds`, then gives Unknown).
class GlProbe {
 public:
  GlProbe() = default;
  GlProbe(const GlProbe&) = delete;
  GlProbe& operator=(const GlProbe&) = delete;
  ~GlProbe();
  void start();
  bool started() const { return child_ > 0 || done_; }
  GlProbeResult result(double timeoutSeconds);

 private:
  void finish();
  pid_t child_ = -1;
  int fd_ = -1;
  bool done_ = false;
  GlProbeResult result_;
};

}  // namespace ox
