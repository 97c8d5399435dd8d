// Many bot games: the seeds, the in-process loop, the forked workers and the progress bar.
//
// Sections: seeds; workers; playing many; progress bar.
#include "tools/bot/Runner.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/bot/Summary.h"

namespace bot {

// --- seeds

long gameSeed(long s, int i) {
  // Distinct seeds stay apart as long as i is within 0 to 99999: seed 1, game 37 gives 100037, and
  // seed 2 begins at 200000.
  return s * 100000L + long(i);
}

// --- workers

namespace {

PlayOptions options(const RunRequest& r) {
  PlayOptions o;
  o.fixedThink = r.fixedThink;
  return o;
}

// The parent's end of one child: fd is the read end of its pipe, and turns -1 once that pipe has
// ended.
struct Worker {
  pid_t pid = -1;
  int fd = -1;
  std::string pending;  // a line not yet ended
};

// The worker's whole life: games j, j + jobs, j + 2 jobs, ... one line each on fd, then exit.
[[noreturn]] void workerMain(const RunRequest& r, int j, int fd) {
  // With 10 runs and 4 jobs, worker 1 plays games 1, 5 and 9. The index sent back is i without
  // r.first, because the parent uses it as a place in its results; only the seed counts from
  // r.first.
  for (int i = j; i < r.runs; i += r.jobs) {
    GameResult g = playGame(r.target, gameSeed(r.seed, r.first + i), r.policy, options(r));
    std::string line =
        g.started ? encodeResult(i, g) : "error " + std::to_string(i) + " " + g.error;
    line += "\n";
    const char* p = line.data();
    size_t left = line.size();
    // A write may take only part of the line, so the rest is sent from where it stopped.
    while (left > 0) {
      ssize_t n = write(fd, p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) _exit(3);
      p += n, left -= size_t(n);
    }
    // The error line is already in the pipe, so the parent has the reason; the rest of this
    // worker's share is not played.
    if (!g.started) _exit(2);
  }
  close(fd);
  _exit(0);
}

}  // namespace

// --- playing many

bool playMany(const RunRequest& r, std::vector<GameResult>& out, std::string& error,
              const Progress& progress) {
  out.assign(size_t(std::max(0, r.runs)), GameResult{});
  const int jobs = std::max(1, std::min(r.jobs, r.runs));
  if (r.runs <= 0) return true;
  if (jobs == 1) {
    for (int i = 0; i < r.runs; ++i) {
      out[size_t(i)] = playGame(r.target, gameSeed(r.seed, r.first + i), r.policy, options(r));
      if (!out[size_t(i)].started) {
        error = out[size_t(i)].error;
        return false;
      }
      if (progress) progress(i + 1, r.runs);
    }
    return true;
  }

  std::fflush(nullptr);
  // The stride in workerMain must equal the number of workers started, hence the clamped count.
  RunRequest shared = r;
  shared.jobs = jobs;
  std::vector<Worker> workers(static_cast<size_t>(jobs));
  for (int j = 0; j < jobs; ++j) {
    int fds[2];
    if (pipe(fds) != 0) {
      error = std::string("cannot make a pipe: ") + std::strerror(errno);
      return false;
    }
    pid_t pid = fork();
    if (pid < 0) {
      error = std::string("cannot start a worker: ") + std::strerror(errno);
      return false;
    }
    if (pid == 0) {
      close(fds[0]);
      // A fork also copies the read ends of the workers started earlier, which this child has no
      // use for.
      for (int k = 0; k < j; ++k) close(workers[size_t(k)].fd);
      workerMain(shared, j, fds[1]);
    }
    // While the parent held a write end, read would never report the end of the pipe and the loop
    // below would not finish.
    close(fds[1]);
    workers[size_t(j)].pid = pid;
    workers[size_t(j)].fd = fds[0];
  }

  int done = 0, open = jobs;
  std::vector<bool> have(size_t(r.runs), false);
  while (open > 0) {
    std::vector<pollfd> polls;
    std::vector<size_t> which;
    for (size_t k = 0; k < workers.size(); ++k)
      if (workers[k].fd >= 0) polls.push_back({workers[k].fd, POLLIN, 0}), which.push_back(k);
    if (poll(polls.data(), polls.size(), -1) < 0) {
      if (errno == EINTR) continue;
      error = std::string("poll: ") + std::strerror(errno);
      break;
    }
    for (size_t p = 0; p < polls.size(); ++p) {
      if (!(polls[p].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Worker& w = workers[which[p]];
      char buf[4096];
      ssize_t n = read(w.fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        close(w.fd);
        w.fd = -1;
        --open;
        continue;
      }
      w.pending.append(buf, size_t(n));
      // One read can hold several lines or end in the middle of one; an unfinished tail waits in
      // pending for the next read.
      for (size_t nl; (nl = w.pending.find('\n')) != std::string::npos;) {
        std::string line = w.pending.substr(0, nl);
        w.pending.erase(0, nl + 1);
        int index = -1;
        GameResult g;
        if (line.rfind("error ", 0) == 0) {
          // For "error 4 no level" the search from 6 finds the space after the 4, leaving "no
          // level". The first error is the one kept.
          const size_t sp = line.find(' ', 6);
          if (error.empty()) error = sp == std::string::npos ? line : line.substr(sp + 1);
          continue;
        }
        if (!decodeResult(line, index, g) || index < 0 || index >= r.runs) {
          if (error.empty()) error = "a worker sent a line that is not a game: " + line;
          continue;
        }
        out[size_t(index)] = g;
        if (!have[size_t(index)]) have[size_t(index)] = true, ++done;
        if (progress) progress(done, r.runs);
      }
    }
  }
  for (Worker& w : workers) {
    int status = 0;
    // waitpid stands before the test of error, so children are reaped even when a message is
    // already set.
    if (w.pid > 0 && waitpid(w.pid, &status, 0) == w.pid && error.empty() &&
        !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
      error = WIFSIGNALED(status) ? "a worker died of signal " + std::to_string(WTERMSIG(status))
                                  : "a worker failed";
    }
  }
  if (error.empty() && done != r.runs)
    error = std::to_string(r.runs - done) + " games were not played";
  return error.empty();
}

// --- progress bar

Progress stderrBar(const std::string& label) {
  return [label](int done, int total) {
    constexpr int kWidth = 30;
    // 37 of 100 gives 37 * 30 / 100 = 11 signs, then the arrow head, then blanks up to 30.
    const int fill = total > 0 ? done * kWidth / total : kWidth;
    std::string bar(size_t(fill), '=');
    if (fill < kWidth) bar += '>';
    bar.resize(size_t(kWidth), ' ');
    std::fprintf(stderr, "\r%5d/%-5d [%s] %s", done, total, bar.c_str(), label.c_str());
    if (done >= total) std::fputc('\n', stderr);
    std::fflush(stderr);
  };
}

}  // namespace bot
