// Desktop command line, with CLI11.
#include "host/desktop/Options.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "engine/base/Numbers.h"

namespace {
// "AxB" with a given separator and two positive whole numbers.
bool parsePair(const std::string& s, char sep, int& a, int& b) {
  // Only the first separator counts: in "480x800" it sits at 3, leaving 3 digits on each side. A
  // second one, as in "4x8x2", then fails the digit loop below, and so does a sign or a space.
  size_t at = s.find(sep);
  if (at == std::string::npos || at == 0 || at + 1 >= s.size()) return false;
  for (size_t i = 0; i < s.size(); ++i)
    if (i != at && (s[i] < '0' || s[i] > '9')) return false;
  // At most six digits a side, so the largest value is 999999 and std::stoi can neither overflow
  // nor throw.
  if (at > 6 || s.size() - at - 1 > 6) return false;
  a = std::stoi(s.substr(0, at));
  b = std::stoi(s.substr(at + 1));
  return true;
}
}  // namespace

// Works in two stages: CLI11 fills the fields and refuses unknown options, then the checks below
// cover ranges and combinations. Each failure prints one line to stderr and returns 2.
int parseDesktopOptions(int argc, char** argv, DesktopOptions& o) {
  CLI::App cli{"Orchardale: a match-3 puzzle game in the orchard"};
  cli.set_version_flag("--version", std::string("orchardale ") + ORCH_VERSION);
  // These three are taken as text and converted after the parse; an empty string then means the
  // option was not given and the field keeps its default.
  std::string size, frames, seed;
  cli.add_flag("--headless", o.headless, "Run without a window on the virtual clock");
  cli.add_option("--frames", frames, "Frames to run (1/60 s each), then exit");
  cli.add_option("--seed", seed, "Start second of the virtual clock (same seed, same boards)");
  cli.add_option("--size", size, "Screen size in pixels, WxH (default 480x800)");
  cli.add_option("--data-dir", o.dataDir, "Writable folder for settings and logs");
  cli.add_option("--script", o.script, "Input script: FRAME down|move|up X Y, FRAME key CODE");
  cli.add_option(
      "--replay", o.replay,
      "Play back a level attempt from the data folder's replays (headless: with --frames "
      "or until its last input and 10 s more)");
  cli.add_option("--screenshot", o.screenshot, "Write the last frame as PNG to this path");
  cli.add_option("--level", o.level, "Open this level straight away, as CHAPTER-LEVEL");
  cli.add_option("--levels", o.levelsDir, "Folder with the level files (dataC/dataL.txt)");
  cli.add_option("--assets", o.assetsDir, "Folder with the generated assets");
  cli.add_flag("--fullscreen", o.fullscreen, "Start in full screen (F11 toggles)");
  cli.add_flag("--report", o.report,
               "After a headless run, print the scene it ended on and, in a level, its state, "
               "score, moves left, dialog, cells and board");
  // The environment variable stands in when the option is not on the command line; the same holds
  // for --draw-threads below.
  cli.add_option("--renderer", o.renderer,
                 "How the window draws: gpu (the graphics driver), cpu (the game's own "
                 "rasterizer) or auto (gpu unless the only OpenGL is a software one)")
      ->check(CLI::IsMember({"auto", "gpu", "cpu"}))
      ->envname("ORCH_RENDERER");
  cli.add_option("--draw-threads", o.drawThreads,
                 "Threads the game's own rasterizer draws the window with (0: one a core, up "
                 "to 4; the picture is the same with any number)")
      ->check(CLI::Range(0, 16))
      ->envname("ORCH_DRAW_THREADS");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 raises help and version as exceptions too. exit() prints the text and gives 0 for
    // those two; its various error codes are all folded into 2.
    return cli.exit(e) == 0 ? 0 : 2;
  }
  std::string error;
  // The empty test comes first, so an option left out keeps -1, which the --headless check below
  // and the real-time seed rely on.
  if ((!frames.empty() &&
       !ox::readWholeNumber("--frames", frames, 0, ox::kMaxFrames, o.frames, error)) ||
      (!seed.empty() && !ox::readWholeNumber("--seed", seed, 0, ox::kMaxSeed, o.seed, error))) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  if (!size.empty()) {
    o.sizeGiven = true;
    // The numbers go straight into o.width and o.height, so they may already be changed when this
    // fails; the caller must not go on after a 2. "768x1024" passes, "8x800" is too narrow.
    if (!parsePair(size, 'x', o.width, o.height) || o.width < 16 || o.height < 16 ||
        o.width > kMaxScreenSide || o.height > kMaxScreenSide) {
      std::fprintf(stderr,
                   "--size: expected WxH in pixels from 16x16 to %dx%d, e.g. 768x1024, got '%s'\n",
                   kMaxScreenSide, kMaxScreenSide, size.c_str());
      return 2;
    }
  }
  int chapter = 0, level = 0;
  // The two numbers serve only this check; o.level stays text. "2-5" passes, "0-3" does not, as
  // both count from 1.
  if (!o.level.empty() && (!parsePair(o.level, '-', chapter, level) || chapter < 1 || level < 1)) {
    std::fprintf(stderr, "--level: expected CHAPTER-LEVEL, e.g. 1-5, got '%s'\n", o.level.c_str());
    return 2;
  }
  if (!o.replay.empty() && (!o.script.empty() || !o.level.empty())) {
    std::fprintf(stderr, "--replay holds its level and input: no --script or --level with it\n");
    return 2;
  }
  if (o.report && !o.headless) {
    std::fprintf(stderr, "--report needs --headless\n");
    return 2;
  }
  // A negative count means --frames was not given. A replay brings its own length, so it may go
  // without; --frames 0 is accepted.
  if (o.headless && o.frames < 0 && o.replay.empty()) {
    std::fprintf(stderr, "--headless needs --frames N\n");
    return 2;
  }
  return -1;
}
