// A mock level screen built from the generated pictures, for the review contact sheet.
#pragma once

#include "Canvas.h"

#include <map>
#include <string>

namespace assetgen {

// A 480 × 800 level screen; `images` holds every catalogue picture by name.
Image boardPreview(const std::map<std::string, Image>& images);

}  // namespace assetgen
