// The review contact sheet: a mock level screen, then every picture of the catalogue on a grid
// with its name and size.
#include "BoardPreview.h"
#include "Catalog.h"
#include "Generator.h"
#include "ImageFiles.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace assetgen {

// Paints every catalogue picture once into a map, then uses that map for both the top band of mock
// screens and the grid below. The grid follows catalogue order, 14 to a row, with each picture
// shrunk to its cell over a checkerboard and captioned. The return value is writePng's, and a
// fixed picture absent from the map throws from at().
bool writeContactSheet(const std::string& path) {
  Catalog cat = fullCatalog();
  const int cell = 150, label = 26, cols = 14;
  int n = int(cat.images().size());
  // Rounds up so a part-filled last row gets space: 15 pictures take (15 + 13) / 14 = 2 rows.
  int rows = (n + cols - 1) / cols;
  std::map<std::string, Image> painted;
  for (const ImageAsset& a : cat.images()) painted[a.name] = a.paint();
  // Leaves room for the 800 high screens, which start at y = 40; the grid starts at 870.
  const int band = 830;
  Image sheet(cols * cell, rows * (cell + label) + 40 + band);
  Pen cr(sheet);
  cairo_rectangle(cr, 0, 0, sheet.width(), sheet.height());
  setColor(cr, hex(0x3a3f46));
  cairo_fill(cr);
  TextStyle head;
  head.size = 22;
  head.outlineWidth = 0;
  head.shadow = 0;
  head.top = head.bottom = hex(0xffffff);
  drawText(cr, "Orchardale assets: " + std::to_string(n) + " pictures", sheet.width() / 2.0, 20,
           head);
  paintImage(cr, boardPreview(painted), 10, 40);
  paintImage(cr, painted.at("loading.jpg"), 510, 40);
  paintCentered(cr, painted.at("home_logo.png"), 750, 200, 1.0);
  paintCentered(cr, painted.at("btn_play.png"), 750, 40 + 800 - 440, 1.0);
  paintCentered(cr, painted.at("btn_more.png"), 750, 40 + 800 - 320, 1.0);
  paintCentered(cr, painted.at("loading_back.png"), 750, 40 + 800 - 150, 1.0);
  paintCentered(cr, painted.at("loading_bar.png"), 750, 40 + 800 - 150, 1.0);
  paintCentered(cr, painted.at("loading_text.png"), 750, 40 + 800 - 150, 1.0);
  for (int i = 0; i < n; ++i) {
    const ImageAsset& a = cat.images()[i];
    const Image& img = painted.at(a.name);
    double x = (i % cols) * cell, y = 40 + band + (i / cols) * (cell + label);
    // checkerboard shows transparency
    for (int cy = 0; cy < cell - 8; cy += 10)
      for (int cx = 0; cx < cell - 8; cx += 10) {
        cairo_rectangle(cr, x + 4 + cx, y + 4 + cy, 10, 10);
        setColor(cr, ((cx + cy) / 10) % 2 ? hex(0x8a9098) : hex(0x9aa0a8));
        cairo_fill(cr);
      }
    // Fits the picture into 138 pixels and never enlarges it: one 276 wide is drawn at 0.5 or
    // less.
    double s = std::min({1.0, (cell - 12.0) / img.width(), (cell - 12.0) / img.height()});
    paintCentered(cr, img, x + cell / 2.0, y + cell / 2.0, s);
    TextStyle st;
    st.size = 10.5;
    st.outlineWidth = 0;
    st.shadow = 0;
    st.top = st.bottom = hex(0xf0f0f0);
    std::string shown = a.name;
    auto slash = shown.rfind('/');
    if (slash != std::string::npos) shown = shown.substr(slash + 1);
    // Shows the picture's real size, not the scaled one, and shrinks long captions to the cell.
    drawTextFit(cr, shown + " " + std::to_string(img.width()) + "x" + std::to_string(img.height()),
                x + cell / 2.0, y + cell + label / 2.0 - 4, cell - 6, st);
  }
  return writePng(sheet, path);
}

}  // namespace assetgen
