// assetgen: writes every art and sound file the game names into OUT_DIR, a contact sheet, or the
// application icons.
#include "AppIcon.h"
#include "Generator.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--contact-sheet") == 0) {
    return assetgen::writeContactSheet(argv[2]) ? 0 : 1;
  }
  if (argc == 3 && std::strcmp(argv[1], "--icons") == 0) {
    return assetgen::writeAppIcons(argv[2], "orchardale") ? 0 : 1;
  }
  if (argc != 2 || argv[1][0] == '-') {
    std::fprintf(stderr,
                 "usage: assetgen OUT_DIR\n"
                 "       assetgen --contact-sheet PATH.png\n"
                 "       assetgen --icons DIR   (DIR/hicolor/NxN/apps/orchardale.png)\n");
    return 2;
  }
  assetgen::GenReport report;
  bool ok = assetgen::generateAll(argv[1], report);
  std::printf("assetgen: %d files, %.2f MB in %.1f s into %s\n", report.files, report.bytes / 1e6,
              report.seconds, argv[1]);
  return ok ? 0 : 1;
}
