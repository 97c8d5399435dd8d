// Desktop command line, with CLI11.
#include "host/desktop/Options.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <regex>

int parseDesktopOptions(int argc, char** argv, DesktopOptions& o) {
  CLI::App cli{"Orchardale: a match-3 puzzle game in the orchard"};
  cli.set_version_flag("--version", std::string("orchardale ") + ORCH_VERSION);
  std::string size;
  cli.add_flag("--headless", o.headless, "Run without a window on the virtual clock");
  cli.add_option("--frames", o.frames, "Frames to run (1/60 s each), then exit")->check(CLI::NonNegativeNumber);
  cli.add_option("--seed", o.seed, "Start second of the virtual clock (same seed, same boards)")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--size", size, "Screen size in pixels, WxH (default 480x800)");
  cli.add_option("--data-dir", o.dataDir, "Writable folder for settings and logs");
  cli.add_option("--script", o.script, "Input script: FRAME down|move|up X Y, FRAME key CODE");
  cli.add_option("--screenshot", o.screenshot, "Write the last frame as PNG to this path");
  cli.add_option("--level", o.level, "Open this level straight away, as CHAPTER-LEVEL");
  cli.add_option("--levels", o.levelsDir, "Folder with the level files (dataC/dataL.txt)");
  cli.add_option("--assets", o.assetsDir, "Folder with the generated assets");
  cli.add_flag("--fullscreen", o.fullscreen, "Start in full screen (F11 toggles)");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e) == 0 ? 0 : 2;
  }
  if (!size.empty()) {
    std::smatch m;
    if (!std::regex_match(size, m, std::regex(R"((\d{2,5})x(\d{2,5}))"))) {
      std::fprintf(stderr, "--size: expected WxH in pixels, e.g. 768x1024, got '%s'\n", size.c_str());
      return 2;
    }
    o.width = std::stoi(m[1]);
    o.height = std::stoi(m[2]);
  }
  if (!o.level.empty() && !std::regex_match(o.level, std::regex(R"([1-9]\d*-[1-9]\d*)"))) {
    std::fprintf(stderr, "--level: expected CHAPTER-LEVEL, e.g. 1-5, got '%s'\n", o.level.c_str());
    return 2;
  }
  if (o.headless && o.frames < 0) {
    std::fprintf(stderr, "--headless needs --frames N\n");
    return 2;
  }
  return -1;
}
