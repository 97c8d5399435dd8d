// orchardale-bot: plays seeded games of one level headless as one of its players (greedy,
// random, or a model of a new, regular or skilled player) and prints one JSON summary.
//   orchardale-bot --level C-L [--levels DIR] --runs N [--seed S]
//                  [--player greedy|random|new|regular|skilled] [--think S] [--jobs J] [--quiet]
//                  [--first K] [--games]
//   orchardale-bot --level C-L [--seed S] [--player P] --summarize < GAME-LINES
// --games prints one line a game instead of the summary; --summarize reads such lines (games
// 0 .. n - 1, in any order, from runs of any ranges) and prints the summary of those games, the
// same summary one run of all of them prints.
#include <unistd.h>

#include <CLI/CLI.hpp>

#include <iostream>
#include <map>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "game/level/LevelChecker.h"
#include "tools/bot/Runner.h"
#include "tools/bot/Summary.h"
#include "tools/sim/Sim.h"

namespace {

// The summary of game lines on standard input: every game from 0 to the last one exactly once.
int summarizeInput(const bot::SummaryHeader& h) {
  std::map<int, bot::GameResult> byIndex;
  std::string line;
  for (int n = 1; std::getline(std::cin, line); ++n) {
    if (line.empty()) continue;
    int index = -1;
    bot::GameResult g;
    if (!bot::decodeResult(line, index, g) || index < 0 || index > 99999) {
      std::cerr << "standard input:" << n << ": not a game line\n";
      return 2;
    }
    if (!byIndex.emplace(index, g).second) {
      std::cerr << "standard input:" << n << ": game " << index << " given twice\n";
      return 2;
    }
  }
  if (byIndex.empty()) {
    std::cerr << "standard input: no game lines\n";
    return 2;
  }
  std::vector<bot::GameResult> games;
  for (const auto& [index, g] : byIndex) {
    if (index != int(games.size())) {
      std::cerr << "standard input: game " << games.size() << " is missing\n";
      return 2;
    }
    games.push_back(g);
  }
  std::cout << bot::summarize(h, games).dump() << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Orchardale bot: play seeded games of a level headless, print a JSON summary"};
  std::string level, policy = "greedy";
  bot::RunRequest r;
  const std::string installed = ox::installedDataDir("orchardale");  // an installed bot
  r.target.levelsDir = installed.empty() ? ORCH_LEVEL_DIR : installed + "/levels";
  r.target.assetsDir = installed.empty() ? ORCH_ASSET_DIR : installed + "/assets";
  bool quiet = false;
  cli.add_option("--level", level, "Chapter and level, C-L")->required();
  cli.add_option("--levels", r.target.levelsDir, "Folder of the level files (dataC/dataL.txt)");
  auto* runs = cli.add_option("--runs", r.runs, "Games to play")->check(CLI::Range(1, 100000));
  cli.add_option("--first", r.first,
                 "Number of the first game to play (game i plays seed S*100000+i)")
      ->check(CLI::Range(0, 99999));
  bool eachGame = false, summarizeLines = false;
  cli.add_flag("--games", eachGame, "Print one line a game instead of the summary");
  cli.add_flag("--summarize", summarizeLines,
               "Read the lines of --games runs on standard input, print their summary")
      ->excludes(runs);
  cli.add_option("--seed", r.seed, "Seed of the first game (game i plays seed S*100000+i)")
      ->check(CLI::Range(0L, 1000000L));
  auto* player = cli.add_option("--player", policy,
                                "greedy: weigh every swap; random: any accepted swap; new, "
                                "regular, skilled: players with habits (docs/bot.md)")
                     ->check(CLI::IsMember({"greedy", "random", "new", "regular", "skilled"}));
  cli.add_option("--policy", policy, "The same as --player")
      ->check(CLI::IsMember({"greedy", "random", "new", "regular", "skilled"}))
      ->excludes(player);
  cli.add_option("--think", r.fixedThink,
                 "Seconds of thought before every swap, instead of the player's own")
      ->check(CLI::Range(0.0, 60.0));
  cli.add_option("--jobs", r.jobs, "Worker processes")->check(CLI::Range(1, 256));
  cli.add_flag("--quiet", quiet, "No progress bar");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e) == 0 ? 0 : 2;
  }
  std::string error;
  if (!sim::parseLevel(level, r.target.chapter, r.target.level, error)) {
    std::cerr << error << "\n";
    return 2;
  }
  bot::parsePolicy(policy, r.policy);
  if (summarizeLines)
    return summarizeInput(bot::SummaryHeader{level, r.policy, r.seed, r.fixedThink});
  if (!runs->count()) {
    std::cerr << "--runs is required\n";
    return 2;
  }
  if (r.first + r.runs > 100000) {
    std::cerr << "--first " << r.first << " --runs " << r.runs << ": games beyond 99999\n";
    return 2;
  }
  // A level file that is missing or broken is named with its problems before any game.
  const std::string file = r.target.levelsDir + "/data" + std::to_string(r.target.chapter) +
                           "/data" + std::to_string(r.target.level) + ".txt";
  std::string text;
  if (!ox::readWholeFile(file, text, &error, LevelChecker::kMaxFileBytes)) {
    std::cerr << file << ": " << (error.empty() ? "cannot read the level file" : error) << "\n";
    return 2;
  }
  const auto problems = LevelChecker::check(text, r.target.chapter, r.target.level);
  for (const LevelProblem& p : problems) std::cerr << LevelChecker::format(file, p) << "\n";
  if (!problems.empty()) return 2;
  ox::setLogToStderr(false);
  // The bot's games touch no player's progress.
  ox::Settings::reopen(":memory:");
  bot::Progress progress;
  if (!quiet && isatty(STDERR_FILENO)) progress = bot::stderrBar(level + " " + policy);
  std::vector<bot::GameResult> games;
  if (!bot::playMany(r, games, error, progress)) {
    std::cerr << "level " << level << " in " << r.target.levelsDir << ": " << error << "\n";
    return 2;
  }
  if (eachGame) {
    for (size_t i = 0; i < games.size(); ++i)
      std::cout << bot::encodeResult(r.first + int(i), games[i]) << "\n";
    return 0;
  }
  bot::SummaryHeader h{level, r.policy, r.seed, r.fixedThink};
  std::cout << bot::summarize(h, games).dump() << "\n";
  return 0;
}
