// Packs pictures into one sprite-sheet page and writes its property-list description.
#pragma once

#include "Canvas.h"

#include <string>
#include <vector>

namespace assetgen {

struct PackedFrame {
  std::string name;
  Image image;
  int x = 0, y = 0;
};

struct PackedPage {
  int width = 0, height = 0;
  std::vector<PackedFrame> frames;
  Image page;
};

// Shelf-packs the frames (2-pixel gaps) into the smallest page no larger than maxSide × maxSide.
// False with a message when they do not fit.
bool packSheet(std::vector<PackedFrame> frames, int maxSide, PackedPage& out, std::string& error);
// The "format 2" plist of a packed page whose image is textureFileName.
std::string sheetPlist(const PackedPage& page, const std::string& textureFileName);

}  // namespace assetgen
