// The asset folder being written: every generated file goes through here so it is counted.
#pragma once

#include "Canvas.h"
#include "Catalog.h"
#include "SheetPacker.h"

#include <map>
#include <string>
#include <vector>

namespace assetgen {

class Output {
 public:
  explicit Output(std::string root) : root_(std::move(root)) {}
  bool bytes(const std::string& rel, const std::string& data);
  bool png(const std::string& rel, const Image& img);
  bool jpeg(const std::string& rel, const Image& img, int quality);
  const std::vector<std::string>& written() const { return written_; }
  long long totalBytes() const { return total_; }
  std::string path(const std::string& rel) const { return root_ + "/" + rel; }

 private:
  bool record(const std::string& rel, bool ok);
  std::string root_;
  std::vector<std::string> written_;
  long long total_ = 0;
};

// Frames for the sheets besides the catalogue's pictures (font pages), by sheet.
using SheetFrames = std::map<Sheet, std::vector<PackedFrame>>;

// Families of non-picture assets, each writing its files into the output. The fonts come first:
// some of their pages are frames of the sheets too.
bool writeSheetsAndImages(Output& out, const SheetFrames& extra);
bool writeFonts(Output& out, SheetFrames& sheetFrames);
bool writeParticles(Output& out);
bool writeTimelines(Output& out);
bool writeSkeleton(Output& out);
bool writeSounds(Output& out);
bool writeMusic(Output& out);

// The two music loops as samples at 44.1 kHz (0 menu, 1 level), before encoding.
std::vector<float> musicLoopSamples(int which);

}  // namespace assetgen
