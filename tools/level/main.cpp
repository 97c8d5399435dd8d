// orchardale-level: the level kit. cells "LIST" | dump FILE | check [--design] FILE... | format
// FILE | render FILE [-o PNG] [--size WxH] [--seed S] | sheet DIR -o PNG
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Numbers.h"
#include "engine/base/Settings.h"
#include "game/level/LevelChecker.h"
#include "tools/level/LevelKit.h"
#include "tools/level/Render.h"

// Exit codes: 0 when all went well, 1 when a level has problems, 2 when the command line or a file
// cannot be used. The check command differs in one point: an unreadable file is counted among its
// problems and gives 1.
int main(int argc, char** argv) {
  CLI::App cli{"Orchardale level kit: parse cell lists, dump, check and draw level files"};
  // Exactly one subcommand must be given, which is why the last return can assume check once the
  // others are ruled out.
  cli.require_subcommand(1);
  // The options are bound to these variables by reference and filled during parse, so they must
  // stay alive until then.
  std::string list, dumpFile;
  std::vector<std::string> files;
  CLI::App* cells = cli.add_subcommand("cells", "Print a cell list as a JSON array of indices");
  cells->add_option("LIST", list, "Cell list, e.g. \"3,5,40~42\"")->required();
  CLI::App* dump = cli.add_subcommand("dump", "Print what the reader reads from a level file");
  dump->add_option("FILE", dumpFile, "Level file")->required();
  CLI::App* check = cli.add_subcommand("check", "Check level files: FILE:LINE: problem");
  check->add_option("FILE", files, "Level files")->required();
  bool design = false;
  check->add_flag(
      "--design", design,
      "Also the design checks (budgets, goals a player can count, exits, bombs, columns)");
  std::string formatFile;
  CLI::App* format =
      cli.add_subcommand("format", "Print a level file as the kit writes it (the editor's saves)");
  format->add_option("FILE", formatFile, "Level file")->required();
  levelkit::RenderRequest render;
  const std::string installed = ox::installedDataDir("orchardale");  // an installed kit
  const std::string assets = installed.empty() ? ORCH_ASSET_DIR : installed + "/assets";
  render.assetsDir = assets;
  std::string size = "480x800";
  CLI::App* draw = cli.add_subcommand("render", "Draw a level's board as the game builds it");
  draw->add_option("FILE", render.file, "Level file")->required();
  draw->add_option("-o", render.out, "PNG to write (default: the file's name with .png)");
  draw->add_option("--size", size, "Screen in pixels, WxH (default 480x800)");
  draw->add_option("--seed", render.seed, "Seed of the first fill, 0 to 2147483647 (default 0)")
      ->check(CLI::Range(0L, long(ox::kMaxSeed)));
  std::string sheetDir, sheetOut;
  CLI::App* sheet = cli.add_subcommand("sheet", "Contact sheet of a chapter's boards");
  sheet->add_option("DIR", sheetDir, "Folder of the chapter's level files")->required();
  sheet->add_option("-o", sheetOut, "PNG to write")->required();
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Asking for help also arrives here as an exception, with exit value 0. Other parse errors are
    // folded into 2, which keeps 1 free for level problems.
    return cli.exit(e) == 0 ? 0 : 2;
  }
  if (cells->parsed()) {
    std::cout << levelkit::cellsJson(list) << "\n";
    return 0;
  }
  if (dump->parsed() || format->parsed()) {
    const std::string& file = dump->parsed() ? dumpFile : formatFile;
    std::string text, error;
    if (!ox::readWholeFile(file, text, &error, LevelChecker::kMaxFileBytes)) {
      std::fprintf(stderr, "%s: %s\n", file.c_str(), error.c_str());
      return 2;
    }
    if (format->parsed()) {
      // Only a file the game would read as it is: a broken one is named, never rewritten.
      const auto problems = LevelChecker::check(text);
      // The dump command skips this check, so it also prints what the reader makes of a broken
      // file.
      for (const LevelProblem& p : problems)
        std::fprintf(stderr, "%s\n", LevelChecker::format(file, p).c_str());
      if (!problems.empty()) return 1;
      // No line feed is added, because the written text already ends each of its lines with one.
      std::cout << levelkit::formatText(text);
      return 0;
    }
    std::cout << levelkit::dumpJson(text) << "\n";
    return 0;
  }
  // These three commands can build a game, so the log and the settings are switched before any of
  // them runs. The others only read text.
  if (draw->parsed() || sheet->parsed() || check->parsed()) {
    ox::setLogToStderr(false);
    ox::Settings::reopen(":memory:");  // building a level touches no player's progress
  }
  if (draw->parsed()) {
    unsigned w = 0, h = 0;
    char x = 0, extra = 0;
    // Exactly three conversions must succeed: "480x800" gives 3, "480x" gives 2, and "480x800px"
    // gives 4 because the last %c catches the extra letter. A negative number wraps to a huge
    // unsigned value and fails the upper limit, so the range is tested before the cast to int.
    if (std::sscanf(size.c_str(), "%u%c%u%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 160 ||
        h < 240 || w > 4096 || h > 4096) {
      std::fprintf(stderr, "--size: \"%s\" is not WxH between 160x240 and 4096x4096\n",
                   size.c_str());
      return 2;
    }
    render.width = int(w);
    render.height = int(h);
    if (render.out.empty()) {
      // Without a slash the search gives npos, and npos + 1 is 0, so the whole name is kept. The
      // folder is removed first so that a dot in it is not taken for the extension.
      // "levels/data2/data7.txt" becomes "data7.png", written to the current folder rather than
      // beside the level; a name without a dot just gains ".png".
      std::string base = render.file.substr(render.file.find_last_of('/') + 1);
      render.out = base.substr(0, base.rfind('.')) + ".png";
    }
    return levelkit::renderLevel(render, std::cerr);
  }
  if (sheet->parsed()) return levelkit::renderSheet(sheetDir, sheetOut, assets, std::cerr);
  // The count is reduced to 0 or 1 because an exit status keeps only its low eight bits on Unix:
  // 256 problems would otherwise look like success.
  return levelkit::checkFiles(files, std::cout, design) == 0 ? 0 : 1;
}
