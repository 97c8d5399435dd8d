// The application icon in the sizes of the desktop icon theme.
#include "AppIcon.h"

#include <cstdio>
#include <filesystem>

#include "Fruit.h"
#include "ImageFiles.h"

namespace assetgen {

// Every measure is a fraction of the side, so the icon keeps its proportions: at 256 the margin is
// 10.24 and the apple is asked for at int(189.44) = 189.
Image appIcon(int size) {
  Image img(size, size);
  Pen cr(img);
  const double s = size;
  const double m = s * 0.04;  // margin around the tile
  roundedRect(cr, m, m, s - 2 * m, s - 2 * m, s * 0.2);
  fillPattern(cr, vgrad(m, s - m, hex(0x8fd16a), hex(0x3f8f3a)));
  cairo_new_path(cr);
  roundedRect(cr, m, m, s - 2 * m, s - 2 * m, s * 0.2);
  setColor(cr, hex(0x2d6b2a, 0.9));
  // The border keeps at least one pixel: 2% of 48 would be 0.96.
  cairo_set_line_width(cr, std::max(1.0, s * 0.02));
  cairo_stroke(cr);
  Image apple = pieceImage(0, "", int(s * 0.74));
  paintCentered(cr, apple, s / 2, s * 0.52);
  return img;
}

bool writeAppIcons(const std::string& dir, const std::string& name) {
  bool ok = true;
  for (int size : kIconSizes) {
    std::string sub =
        dir + "/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    std::error_code ec;
    std::filesystem::create_directories(sub, ec);
    std::string path = sub + "/" + name + ".png";
    // A folder that failed skips the drawing, and the loop still goes on to the other sizes.
    if (ec || !writePng(appIcon(size), path)) {
      std::fprintf(stderr, "assetgen: %s: cannot write the icon\n", path.c_str());
      ok = false;
    }
  }
  return ok;
}

}  // namespace assetgen
