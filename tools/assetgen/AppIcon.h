// The application icon: a red apple on a rounded orchard-green tile, drawn at any size.
#pragma once

#include <string>
#include <vector>

#include "Canvas.h"

namespace assetgen {

// The sizes the desktop icon theme and the browser edition's web app manifest get, in pixels.
inline const std::vector<int> kIconSizes = {48, 64, 128, 192, 256, 512};

Image appIcon(int size);
// Writes DIR/hicolor/NxN/apps/NAME.png for every size; false when a file failed.
bool writeAppIcons(const std::string& dir, const std::string& name);

}  // namespace assetgen
