// orchardale-screens: draws the documentation's screenshots headless with the generated assets
// and writes them as PNG files (`cmake --build build --target screenshots` writes docs/screens).
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tools/screens/Shots.h"
#include "tools/screens/Studio.h"

int main(int argc, char** argv) {
  CLI::App cli{"orchardale-screens: the documentation's screenshots, drawn headless"};
  screens::Folders f;
  // The built-in folders are stored before the options are bound, so they stand unless the command
  // line replaces them.
  f.assets = ORCH_ASSET_DIR;
  f.levels = ORCH_LEVEL_DIR;
  f.fixtures = ORCH_FIXTURE_DIR;
  std::vector<std::string> only;
  bool list = false;
  cli.add_option("--out", f.out, "Folder the PNG files go to")->required();
  cli.add_option("--only", only, "Take only these groups (see --list); repeatable");
  cli.add_option("--assets", f.assets, "Folder with the generated assets");
  cli.add_option("--levels", f.levels, "Folder with the game's levels");
  cli.add_option("--fixtures", f.fixtures, "The tests' fixtures folder (fixture levels)");
  cli.add_flag("--list", list, "List the groups and the files each writes, then exit");
  // --out is not needed for --list.
  cli.preparse_callback([&](size_t) {
    // This callback runs before the required options are checked, when the flag's own variable is
    // not yet set, so the raw arguments are searched.
    for (int i = 1; i < argc; ++i)
      if (std::string(argv[i]) == "--list") cli.get_option("--out")->required(false);
  });
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Asking for help also arrives as a ParseError, with exit code 0; real argument errors all
    // become 2.
    return cli.exit(e) == 0 ? 0 : 2;
  }
  const auto& groups = screens::shotGroups();
  if (list) {
    for (const auto& g : groups) std::printf("%-9s %s\n", g.name, g.what);
    return 0;
  }
  std::set<std::string> wanted(only.begin(), only.end());
  // Every name is checked before the folder is made or a shot is taken, so a typing error leaves
  // nothing behind.
  for (const std::string& name : wanted) {
    bool known = false;
    for (const auto& g : groups) known = known || name == g.name;
    if (!known) {
      std::fprintf(stderr, "--only: no group named '%s' (see --list)\n", name.c_str());
      return 2;
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(f.out, ec);
  // The error code keeps the call above from throwing; what counts is whether the folder is there
  // now.
  if (!std::filesystem::is_directory(f.out)) {
    std::fprintf(stderr, "%s: cannot make the folder\n", f.out.c_str());
    return 1;
  }
  screens::Studio studio(f);
  for (const auto& g : groups) {
    if (!wanted.empty() && !wanted.count(g.name)) continue;
    studio.fresh();
    // The studio's counts run across all groups, so a group's own failures are the difference: 2
    // before and 3 after means 1.
    const int failedBefore = studio.failed;
    g.take(studio);
    if (studio.failed > failedBefore)
      std::fprintf(stderr, "orchardale-screens: %s: %d shots failed\n", g.name,
                   studio.failed - failedBefore);
  }
  std::printf("%d screenshots written to %s\n", studio.written, f.out.c_str());
  // A failed shot does not stop the run, but it does turn the exit code to 1.
  return studio.failed ? 1 : 0;
}
