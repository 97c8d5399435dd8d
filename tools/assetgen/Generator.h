// Runs every asset family into an output folder and draws the review contact sheet.
#pragma once

#include <string>

namespace assetgen {

struct GenReport {
  int files = 0;
  long long bytes = 0;
  double seconds = 0;
};

// Writes every asset under outDir; false when any file failed (messages on stderr).
bool generateAll(const std::string& outDir, GenReport& report);
// One PNG with every picture and its name.
bool writeContactSheet(const std::string& path);

}  // namespace assetgen
