// Writing generated files: folders, text and byte files, PNG (cairo) and JPEG (libjpeg).
#pragma once

#include "Canvas.h"

#include <string>
#include <vector>

namespace assetgen {

// Creates the parent folders of path; false with a message on stderr when that fails.
bool makeParentDirs(const std::string& path);
bool writeBytes(const std::string& path, const std::string& bytes);
bool writePng(const Image& img, const std::string& path);
// Opaque JPEG (alpha is composited over black); quality 0-100.
bool writeJpeg(const Image& img, const std::string& path, int quality);

}  // namespace assetgen
