// Playing ahead in a forked copy of the process: the child plays and judges, writes the judgement
// down a pipe and leaves at once (no exit handlers, no flushing of the parent's buffers).
#include "tools/bot/Lookahead.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "engine/base/Settings.h"
#include "game/turn/PlayDriver.h"

namespace bot {

bool playAhead(const std::function<void()>& act, const std::function<double()>& judge,
               double& value) {
  // A copy must not write the store the parent's game is using: only a store in memory (the
  // bot's) is the copy's own.
  if (ox::Settings::instance().path() != ":memory:") return false;
  int fds[2];
  if (pipe(fds) != 0) return false;
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid == 0) {
    close(fds[0]);
    PlayDriver::onBoardFault = nullptr;  // the parent checks the board when it plays the move
    act();
    const double v = judge();
    const char* p = reinterpret_cast<const char*>(&v);
    size_t left = sizeof v;
    while (left > 0) {
      const ssize_t n = write(fds[1], p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) _exit(3);
      p += n, left -= size_t(n);
    }
    _exit(0);
  }
  close(fds[1]);
  double v = 0;
  char* p = reinterpret_cast<char*>(&v);
  size_t got = 0;
  while (got < sizeof v) {
    const ssize_t n = read(fds[0], p + got, sizeof v - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += size_t(n);
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (got != sizeof v || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  value = v;
  return true;
}

}  // namespace bot
