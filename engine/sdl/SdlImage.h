// Image files through SDL2_image: the PNG/JPEG decoder of the texture cache, and PNG writing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ox {

// Makes the texture cache decode PNG and JPEG files with SDL2_image.
void installSdlImageDecoder();
// Writes RGBA pixels (rows from the top) as a PNG file; false with `error` on failure.
bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
              std::string& error);

}  // namespace ox
