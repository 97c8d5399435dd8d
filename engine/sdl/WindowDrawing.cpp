// The window's drawing choice and the OpenGL look in a child process.
#include "engine/sdl/WindowDrawing.h"

#include <SDL.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace ox {

// Matches the exact lowercase words; on false, out keeps the value it had.
bool parseWindowDrawing(const std::string& text, WindowDrawing& out) {
  if (text == "auto")
    out = WindowDrawing::Auto;
  else if (text == "gpu")
    out = WindowDrawing::Gpu;
  else if (text == "cpu")
    out = WindowDrawing::Cpu;
  else
    return false;
  return true;
}

const char* windowDrawingName(WindowDrawing d) {
  switch (d) {
    case WindowDrawing::Gpu:
      return "gpu";
    case WindowDrawing::Cpu:
      return "cpu";
    default:
      return "auto";
  }
}

bool isSoftwareGl(const std::string& renderer) {
  std::string r = renderer;
  // Lowercasing makes the match ignore case, so the names below must stay lowercase. The unsigned
  // char parameter keeps bytes above 127 from reaching tolower as negative values, which is
  // undefined.
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
    if (r.find(name) != std::string::npos) return true;
  return false;
}

WindowDrawing chooseWindowDrawing(WindowDrawing asked, const GlProbeResult& probe) {
  if (asked != WindowDrawing::Auto) return asked;
  switch (probe.state) {
    case GlProbeResult::State::NoGl:
      return WindowDrawing::Cpu;
    case GlProbeResult::State::Found:
      return isSoftwareGl(probe.renderer) ? WindowDrawing::Cpu : WindowDrawing::Gpu;
    default:
      // An Unknown look lands here, so a failed or slow look still gives Gpu.
      return WindowDrawing::Gpu;
  }
}

namespace {

// The child: one hidden OpenGL window, its renderer string on `fd` ("G name", or "N" when no
// context can be made), then out without running the parent's exit handlers.
[[noreturn]] void probeChild(int fd) {
  std::string answer = "N";
  if (SDL_Init(SDL_INIT_VIDEO) == 0) {
    SDL_Window* w = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext c = w ? SDL_GL_CreateContext(w) : nullptr;
    using GetString = const unsigned char* (*)(unsigned);
    auto get = c ? reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")) : nullptr;
    const unsigned char* name = get ? get(0x1F01) : nullptr;  // GL_RENDERER
    if (name) answer = "G " + std::string(reinterpret_cast<const char*>(name));
  }
  ssize_t n = write(fd, answer.data(), answer.size());
  (void)n;
  _exit(0);
}

}  // namespace

GlProbe::~GlProbe() {
  if (child_ > 0) {
    kill(child_, SIGKILL);
    finish();
  }
}

void GlProbe::start() {
  if (started()) return;
  int fds[2];
  if (pipe(fds) != 0) {
    // Counts as started, so no second attempt is made and result() returns Unknown at once.
    done_ = true;
    return;
  }
  // fork copies only the calling thread; a lock held by another thread would stay locked forever
  // in the child.
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    probeChild(fds[1]);
  }
  // The parent must drop its write end, or read() would never report end of file and result()
  // would wait out its whole timeout.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    done_ = true;
    return;
  }
  child_ = pid;
  fd_ = fds[0];
}

// waitpid blocks until the child is gone, so callers kill it first or have seen its end of the
// pipe close.
void GlProbe::finish() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (child_ > 0) waitpid(child_, nullptr, 0);
  child_ = -1;
  done_ = true;
}

GlProbeResult GlProbe::result(double timeoutSeconds) {
  if (done_ || child_ <= 0) return result_;
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
  std::string answer;
  bool closed = false;
  while (!closed) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) break;
    pollfd p{fd_, POLLIN, 0};
    // A timeout or an interrupted poll goes back to the deadline check. The cap of 1000 ms also
    // keeps the wait within int.
    if (poll(&p, 1, int(std::min<long long>(left, 1000))) <= 0) continue;
    char buf[256];
    ssize_t n = read(fd_, buf, sizeof buf);
    if (n <= 0)
      closed = n == 0 || errno != EINTR;
    else
      answer.append(buf, size_t(n));
  }
  if (!closed) kill(child_, SIGKILL);
  finish();
  // Only an answer ended by the pipe closing counts. A child that crashed in the driver before
  // writing leaves it empty, and the state stays Unknown.
  if (closed && answer == "N") {
    result_.state = GlProbeResult::State::NoGl;
  } else if (closed && answer.rfind("G ", 0) == 0) {
    result_.state = GlProbeResult::State::Found;
    // Drops the two-character prefix: "G llvmpipe" gives "llvmpipe".
    result_.renderer = answer.substr(2);
  }
  return result_;
}

}  // namespace ox
