// orchardale-sim: plays a level headless through the real touch handlers and prints one JSON line
// per swap.
//   orchardale-sim --level C-L [--levels DIR] [--seed S] [--board FILE] [--fails N] [--video]
//                  [--answer close|video|coins|rate] [--coins N] [--gift KIND:NUM:COLOR]
//                  [--boosters H,B,S] [--settle-frames F] (--swap A-B | --use KIND:CELL)...
//   orchardale-sim --level C-L [--levels DIR] [--seed S] --random N [--max-swaps M]
//                  [--player random|greedy|booster]
//   orchardale-sim --generated N [--seed S] [--jobs J] [--games G] [--max-swaps M] [--out DIR]
#include <CLI/CLI.hpp>

#include <iostream>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Numbers.h"
#include "engine/base/Settings.h"
#include "tools/sim/GeneratedSoak.h"
#include "tools/sim/Sim.h"
#include "tools/sim/Soak.h"

// Turns the command line into one request and hands it to one of three runners: generated levels,
// a soak of seeded games, or the given steps on one level. The options write straight into the
// request or into local strings, and the strings are checked after parsing, so a bad value ends
// the run with a message on stderr and exit code 2 before any play. The generated mode branches
// off first because it needs no level; the other two share the level, answer, gift and booster
// checks and start from a fresh settings store. Otherwise the exit code is the runner's own.
int main(int argc, char** argv) {
  CLI::App cli{"Orchardale simulator: play swaps on a level headless, one JSON line per swap"};
  std::string level, board, seed;
  std::vector<std::string> swaps;
  sim::Request r;
  // With no installed data folder, the paths built into the program are used. --levels can still
  // replace the level folder, but no option replaces the asset folder.
  const std::string installed = ox::installedDataDir("orchardale");
  r.levelsDir = installed.empty() ? ORCH_LEVEL_DIR : installed + "/levels";
  r.assetsDir = installed.empty() ? ORCH_ASSET_DIR : installed + "/assets";
  cli.add_option("--level", level, "Chapter and level, C-L");
  cli.add_option("--levels", r.levelsDir, "Folder of the level files (dataC/dataL.txt)");
  cli.add_option("--seed", seed, "Seed of the virtual clock and of the random draws");
  cli.add_option("--board", r.boardFile, "First fill to play instead of the level's own");
  // One value for each --swap, with repeats collected: a vector option would otherwise go on
  // taking the words that follow it.
  cli.add_option("--swap", swaps, "A-B: touch cell A and drag toward its neighbour B")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  std::vector<std::string> uses;
  std::string boosters;
  cli.add_option("--use", uses, "KIND:CELL: tap booster KIND (hammer, bomb, same), then CELL")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  cli.add_option("--boosters", boosters, "H,B,S: boosters owned before the level starts");
  std::string answer = "close", gift;
  cli.add_option("--fails", r.fails, "Levels lost before this one since the program started")
      ->check(CLI::Range(0, 999999));
  cli.add_flag("--video", r.video, "The host has a video to offer");
  cli.add_option("--answer", answer, "close|video|coins|rate: the answer to a second-chance offer");
  cli.add_option("--coins", r.coins, "Coin balance before the level")->check(CLI::Range(0, 999999));
  cli.add_option("--gift", gift, "KIND:NUM:COLOR: a gift set before the level");
  // The range ends at the default, so this option can only lower the limit.
  cli.add_option("--settle-frames", r.settleFrames,
                 "A turn that takes more frames than this to settle counts as one that did not "
                 "(default: the play driver's limit, 7200)")
      ->check(CLI::Range(1, 7200));
  // Zero means --random was not given, since the range check refuses 0 from the command line; the
  // tests of games > 0 below rely on it.
  int games = 0;
  cli.add_option("--random", games,
                 "Play N seeded games of random possible swaps to their ends (seeds S, S+1, ...), "
                 "check every settled turn and print a summary line")
      ->check(CLI::Range(1, 100000));
  int maxSwaps = sim::kMaxSwapsPerGame;
  cli.add_option("--max-swaps", maxSwaps, "With --random: swaps a game may take (default 400)")
      ->check(CLI::Range(1, 100000));
  std::string player = "random";
  cli.add_option("--player", player, "With --random: random, greedy or booster");
  sim::GeneratedRequest gen;
  cli.add_option("--generated", gen.levels,
                 "Draw N random levels (seeds S, S+1, ...) and soak each with the random, greedy "
                 "and booster players")
      ->check(CLI::Range(1, 1000000));
  cli.add_option("--jobs", gen.jobs, "With --generated: worker processes (default 1)")
      ->check(CLI::Range(1, 64));
  cli.add_option("--games", gen.games, "With --generated: games of each player a level (default 1)")
      ->check(CLI::Range(1, 1000));
  cli.add_option("--out", gen.outDir, "With --generated: folder for the level files kept");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // A request for help also arrives as a ParseError, but exits with 0. The library's various
    // error codes all become 2, as for the other bad arguments.
    return cli.exit(e) == 0 ? 0 : 2;
  }
  std::string error;
  // The seed is read as text so that its range is checked here; without --seed, r.seed keeps the
  // request's default.
  if (!seed.empty() && !ox::readWholeNumber("--seed", seed, 0, ox::kMaxSeed, r.seed, error)) {
    std::cerr << error << "\n";
    return 2;
  }
  if (cli.count("--generated")) {
    if (!level.empty() || !swaps.empty() || !uses.empty() || !r.boardFile.empty() || games > 0) {
      std::cerr << "--generated draws and plays levels of its own: it takes no --level, --swap, "
                   "--use, --board or --random\n";
      return 2;
    }
    gen.seed = r.seed;
    gen.assetsDir = r.assetsDir;
    // The cap is 200 here instead of 400. The test is on the option's presence, not its value, so
    // an explicit --max-swaps 400 still gives 400.
    gen.maxSwaps = cli.count("--max-swaps") ? maxSwaps : 200;
    ox::setLogToStderr(false);
    return sim::generatedSoak(gen, std::cout, std::cerr);
  }
  sim::Player soakPlayer = sim::Player::Random;
  if (player == "greedy")
    soakPlayer = sim::Player::Greedy;
  else if (player == "booster")
    soakPlayer = sim::Player::Booster;
  else if (player != "random") {
    std::cerr << "--player: \"" << player << "\" is not one of random, greedy, booster\n";
    return 2;
  }
  if (level.empty()) {
    std::cerr << "--level is required\n";
    return 2;
  }
  if (!sim::parseLevel(level, r.chapter, r.level, error)) {
    std::cerr << error << "\n";
    return 2;
  }
  // An empty gift means none was asked for and is not parsed.
  if (!sim::parseAnswer(answer, r.answer, error) ||
      (!gift.empty() && !sim::parseGift(gift, r.gift, error))) {
    std::cerr << error << "\n";
    return 2;
  }
  // Swaps and boosters are played in the order given.
  const auto steps = sim::orderedSteps(argc, argv);
  if (steps.size() != swaps.size() + uses.size()) {
    std::cerr << "--swap and --use take one value each (write --swap A-B --swap C-D)\n";
    return 2;
  }
  for (const auto& [name, value] : steps) {
    sim::Swap sw;
    // Both parsers fill the same Swap type, so boosters and swaps end up in one list in playing
    // order.
    if (!(name == "--use" ? sim::parseUse(value, sw, error) : sim::parseSwap(value, sw, error))) {
      std::cerr << error << "\n";
      return 2;
    }
    r.swaps.push_back(sw);
  }
  if (!boosters.empty() && !sim::parseBoosters(boosters, r.boosters, error)) {
    std::cerr << error << "\n";
    return 2;
  }
  ox::setLogToStderr(false);
  // A fresh store for every run: coins, boosters and the rating mark start as on a new install,
  // and nothing the run does is kept.
  ox::Settings::reopen(":memory:");
  if (games > 0) {
    // r.swaps holds the --use steps too, so those are refused here as well.
    if (!r.swaps.empty() || !r.boardFile.empty()) {
      std::cerr << "--random plays swaps of its own: it takes no --swap or --board\n";
      return 2;
    }
    return sim::soak(r, games, maxSwaps, std::cout, std::cerr, nullptr, soakPlayer);
  }
  return sim::run(r, std::cout, std::cerr);
}
