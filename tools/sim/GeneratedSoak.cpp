// The generated-level soak: workers, the games of each level, and the sums.
//
// Sections: one level; workers; the sums.
#include "tools/sim/GeneratedSoak.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Settings.h"
#include "tools/sim/LevelGenerator.h"
#include "tools/sim/Soak.h"

namespace sim {

namespace {

namespace fs = std::filesystem;

// Plays generated levels in forked worker processes and adds up what they report. Parent and
// workers share no memory after the fork, so results travel as JSON lines through one file per
// worker: a start line before each level, a result line after it. The parent waits for every
// worker before it reads those files, then sums figures, reports findings and decides which
// folders stay. Keys written on the worker's side must match those the parent reads.
constexpr Player kPlayers[3] = {Player::Random, Player::Greedy, Player::Booster};

std::string levelFolder(const std::string& dir, long seed) {
  return dir + "/level-" + std::to_string(seed);
}

// --- one level

// Draws level `seed`, plays every player's games on it and returns its result line.
nlohmann::ordered_json playLevel(const GeneratedRequest& r, const std::string& dir, long seed) {
  nlohmann::ordered_json j;
  j["seed"] = seed;
  const std::string folder = levelFolder(dir, seed);
  GeneratedLevel level;
  std::string error;
  // A refused level gets a line without players or findings, so the reader has to test for
  // "refused" before it looks at the rest.
  if (!LevelGenerator::playable(seed, folder, kGeneratedChapter, kGeneratedLevel, level, error)) {
    j["refused"] = error;
    std::error_code ec;
    fs::remove_all(folder, ec);
    return j;
  }
  j["attempt"] = level.attempt;
  j["features"] = level.features;
  Request req;
  req.chapter = kGeneratedChapter;
  req.level = kGeneratedLevel;
  req.levelsDir = folder;
  req.assetsDir = r.assetsDir;
  nlohmann::ordered_json players, findings = nlohmann::ordered_json::array();
  int notStarted = 0;
  for (Player p : kPlayers) {
    SoakFigures f;
    for (int g = 0; g < r.games; ++g) {
      std::vector<Finding> found;
      // Game g uses seed + g for each player alike: with level seed 50 and 3 games, all three
      // players play seeds 50, 51 and 52.
      if (!playGame(req, p, seed + g, r.maxSwaps, f, found, error)) {
        ++notStarted;
        j["not_started_why"] = error;
      }
      for (const Finding& x : found)
        findings.push_back({{"what", x.what}, {"command", x.command}, {"stalled", x.stalled}});
    }
    players[playerName(p)] = figuresJson(f);
  }
  j["players"] = players;
  j["not_started"] = notStarted;
  j["findings"] = findings;
  // The folder outlives the level only with a finding, because the parent's report then names the
  // file inside it. Games that did not start don't keep it.
  if (findings.empty()) {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  return j;
}

// --- workers

// Worker w of the run: levels w, w + jobs, ... Each level's start is written before it is played,
// so that a worker that dies leaves the level it died on.
[[noreturn]] void work(const GeneratedRequest& r, const std::string& dir, int w,
                       const std::string& resultFile) {
  ox::Settings::reopen(":memory:");
  std::ofstream res(resultFile, std::ios::trunc);
  // With 10 levels and 4 jobs, worker 1 plays levels 1, 5 and 9, so no level is played by two
  // workers.
  for (int i = w; i < r.levels; i += r.jobs) {
    const long seed = r.seed + i;
    // The flush hands the line to the system at once; text still in the stream's buffer would be
    // lost if the level crashed the process.
    res << nlohmann::json({{"start", seed}}).dump() << "\n" << std::flush;
    res << playLevel(r, dir, seed).dump() << "\n" << std::flush;
  }
  // std::exit does not destroy local objects, so the stream is closed by hand. Leaving here also
  // keeps the child out of the parent's fork loop.
  res.close();
  std::exit(0);
}

// A missing key counts as 0. The default's type sets the type read, hence 0L for frames.
SoakFigures figuresFrom(const nlohmann::json& j) {
  SoakFigures f;
  f.games = j.value("games", 0);
  f.swaps = j.value("swaps", 0);
  f.accepted = j.value("accepted", 0);
  f.boosters = j.value("boosters", 0);
  f.won = j.value("won", 0);
  f.lost = j.value("lost", 0);
  f.unfinished = j.value("unfinished", 0);
  f.stalled = j.value("stalled", 0);
  f.broken = j.value("broken", 0);
  f.longTurns = j.value("long_turns", 0);
  f.longestTurn = j.value("longest_turn", 0);
  f.frames = j.value("frames", 0L);
  return f;
}

// User plus system time, counted only for children already waited for, so it must be called after
// the waitpid loop.
double cpuSecondsOfChildren() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

// --- the sums

int generatedSoak(const GeneratedRequest& r, std::ostream& out, std::ostream& err) {
  const auto started = std::chrono::steady_clock::now();
  std::string dir = r.outDir;
  if (dir.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp replaces the six X's in place, so the pattern is a writable string and holds the
    // real folder name afterwards.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/orchardale-generated-XXXXXX";
    if (!mkdtemp(pattern.data())) {
      err << pattern << ": the folder cannot be made\n";
      return 2;
    }
    dir = pattern;
  } else {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // create_directories also returns false for a folder that already exists, so the error code
    // and the folder itself are tested instead.
    if (ec || !fs::is_directory(dir)) {
      err << "--out: " << dir << " cannot be made: " << ec.message() << "\n";
      return 2;
    }
  }
  // Eight jobs for 3 levels start 3 workers, each with one level.
  const int jobs = std::max(1, std::min(r.jobs, r.levels));
  std::vector<pid_t> workers;
  std::vector<std::string> results;
  // Text still buffered at the fork would be copied into each child and written again when that
  // child exits.
  out.flush();
  err.flush();
  std::cout.flush();
  std::cerr.flush();
  for (int w = 0; w < jobs; ++w) {
    results.push_back(dir + "/.worker-" + std::to_string(w) + ".jsonl");
    const pid_t pid = fork();
    if (pid < 0) {
      err << "a worker cannot be started\n";
      return 2;
    }
    if (pid == 0) work(GeneratedRequest(r), dir, w, results.back());
    workers.push_back(pid);
  }
  std::vector<int> status(workers.size(), 0);
  // Statuses keep the order of the workers, so status[w] belongs to results[w].
  for (size_t w = 0; w < workers.size(); ++w) waitpid(workers[w], &status[w], 0);

  SoakFigures total;
  std::map<std::string, SoakFigures> byPlayer;
  std::map<std::string, int> features;
  int played = 0, refused = 0, thrownAway = 0, notStarted = 0, findings = 0, died = 0;
  for (size_t w = 0; w < results.size(); ++w) {
    std::ifstream in(results[w]);
    std::string line;
    long open = -1;  // a level started and not finished
    while (std::getline(in, line)) {
      // A line cut short by a dying worker is discarded without an exception, and the level stays
      // marked as open.
      const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_discarded()) continue;
      if (j.contains("start")) {
        open = j["start"].get<long>();
        continue;
      }
      open = -1;
      if (j.contains("refused")) {
        ++refused;
        err << "generated level " << j["seed"] << ": " << j["refused"].get<std::string>() << "\n";
        continue;
      }
      ++played;
      // Attempts count from 0, so a level that played on attempt 2 threw two draws away.
      thrownAway += j.value("attempt", 0);
      notStarted += j.value("not_started", 0);
      for (const auto& f : j["features"]) ++features[f.get<std::string>()];
      for (const auto& [name, figures] : j["players"].items()) {
        addFigures(byPlayer[name], figuresFrom(figures));
        addFigures(total, figuresFrom(figures));
      }
      // Must match the path LevelGenerator::playable writes, such as level-7/data2/data1.txt for
      // seed 7.
      const std::string file = levelFolder(dir, j["seed"].get<long>()) + "/data" +
                               std::to_string(kGeneratedChapter) + "/data" +
                               std::to_string(kGeneratedLevel) + ".txt";
      for (const auto& x : j["findings"]) {
        ++findings;
        err << "generated level " << j["seed"] << " (" << file
            << "): " << x["what"].get<std::string>() << ": " << x["command"].get<std::string>()
            << "\n";
      }
    }
    std::error_code ec;
    fs::remove(results[w], ec);
    const bool clean = WIFEXITED(status[w]) && WEXITSTATUS(status[w]) == 0;
    if (!clean) {
      ++died;
      err << "worker " << w << " died ("
          << (WIFSIGNALED(status[w]) ? "signal " + std::to_string(WTERMSIG(status[w]))
                                     : "exit " + std::to_string(WEXITSTATUS(status[w])))
          << ")";
      // Level 0 of a run is drawn from the run's seed itself, so a run of one level with this seed
      // draws the same level again.
      if (open >= 0)
        err << " on generated level " << open << " (" << levelFolder(dir, open)
            << "): orchardale-sim --generated 1 --seed " << open << " --games " << r.games
            << " --max-swaps " << r.maxSwaps;
      err << "\n";
    }
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  nlohmann::ordered_json j;
  j["levels"] = r.levels;
  j["seed"] = r.seed;
  j["played"] = played;
  j["refused"] = refused;
  j["draws_thrown_away"] = thrownAway;
  j["not_started"] = notStarted;
  j.update(figuresJson(total));
  j["findings"] = findings;
  j["workers_died"] = died;
  nlohmann::ordered_json players;
  for (const auto& [name, f] : byPlayer) players[name] = figuresJson(f);
  j["players"] = players;
  j["features"] = features;
  // Rounded to tenths: 12.34 becomes 123.4, then 123, then 12.3.
  j["wall_seconds"] = std::round(wall * 10) / 10;
  j["cpu_seconds"] = std::round(cpuSecondsOfChildren() * 10) / 10;
  // Refused levels and games that did not start are reported but leave the return value at 0.
  const bool bad = findings > 0 || died > 0;
  // A folder of its own is removed again when it keeps nothing.
  const bool keep = bad || !r.outDir.empty();
  j["dir"] = keep ? nlohmann::ordered_json(dir) : nlohmann::ordered_json(nullptr);
  out << j.dump() << "\n";
  if (!keep) {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  return bad ? 1 : 0;
}

}  // namespace sim
