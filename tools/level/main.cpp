// orchardale-level: the level kit. cells "LIST" | dump FILE | check FILE...
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#include "engine/base/FileUtils.h"
#include "game/level/LevelChecker.h"
#include "tools/level/LevelKit.h"

int main(int argc, char** argv) {
  CLI::App cli{"Orchardale level kit: parse cell lists, dump and check level files"};
  cli.require_subcommand(1);
  std::string list, dumpFile;
  std::vector<std::string> files;
  CLI::App* cells = cli.add_subcommand("cells", "Print a cell list as a JSON array of indices");
  cells->add_option("LIST", list, "Cell list, e.g. \"3,5,40~42\"")->required();
  CLI::App* dump = cli.add_subcommand("dump", "Print what the reader reads from a level file");
  dump->add_option("FILE", dumpFile, "Level file")->required();
  CLI::App* check = cli.add_subcommand("check", "Check level files: FILE:LINE: problem");
  check->add_option("FILE", files, "Level files")->required();
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e) == 0 ? 0 : 2;
  }
  if (cells->parsed()) {
    std::cout << levelkit::cellsJson(list) << "\n";
    return 0;
  }
  if (dump->parsed()) {
    std::string text, error;
    if (!ox::readWholeFile(dumpFile, text, &error, LevelChecker::kMaxFileBytes)) {
      std::fprintf(stderr, "%s: %s\n", dumpFile.c_str(), error.c_str());
      return 2;
    }
    std::cout << levelkit::dumpJson(text) << "\n";
    return 0;
  }
  return levelkit::checkFiles(files, std::cout) == 0 ? 0 : 1;
}
