// Developer log sinks.
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>

#include "engine/base/FileUtils.h"

namespace ox {

namespace {
struct LogState {
  FILE* file = nullptr;
  bool toStderr = true;
  std::string capture;
  ~LogState() {
    if (file) fclose(file);
  }
};
LogState& state() {
  static LogState s;
  return s;
}
}  // namespace

void log(const char* fmt, ...) {
  char buf[4096];
  va_list ap;
  va_start(ap, fmt);
  // A message longer than 4095 bytes is cut here, for every sink.
  vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  auto& s = state();
  if (s.toStderr) fprintf(stderr, "%s\n", buf);
  if (s.file) {
    fprintf(s.file, "%s\n", buf);
    // Flushed at each line, so a crash loses none already logged.
    fflush(s.file);
  }
  // Tested before appending, so the capture may pass 1 MiB by one line, then takes nothing until
  // cleared.
  if (s.capture.size() < (1u << 20)) {
    s.capture += buf;
    s.capture += '\n';
  }
}

void setLogFile(const std::string& path) {
  auto& s = state();
  if (s.file) fclose(s.file);
  // An empty path, or a failed open, leaves null: log() then skips the file.
  s.file = path.empty() ? nullptr : openFileToWrite(path, "a");
}

void setLogToStderr(bool on) {
  state().toStderr = on;
}
const std::string& logCapture() {
  return state().capture;
}
void clearLogCapture() {
  state().capture.clear();
}

}  // namespace ox
