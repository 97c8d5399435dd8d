// Shelf packing of sprite-sheet pages and their XML property lists.
#include "SheetPacker.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

namespace assetgen {

namespace {

constexpr int kGap = 2;  // room for a frame's repeated edge on either side (extrudeEdges)
static_assert(kGap >= 2);

// Places frames on shelves in a page of the given width; returns the height used.
int shelfPack(std::vector<PackedFrame>& frames, int width) {
  int x = kGap, y = kGap, shelf = 0;
  for (PackedFrame& f : frames) {
    int w = f.image.width(), h = f.image.height();
    if (w + 2 * kGap > width) return -1;
    if (x + w + kGap > width) {
      x = kGap;
      y += shelf + kGap;
      shelf = 0;
    }
    f.x = x;
    f.y = y;
    x += w + kGap;
    shelf = std::max(shelf, h);
  }
  return y + shelf + kGap;
}

std::string xmlEscape(const std::string& s) {
  std::string o;
  for (char c : s) {
    if (c == '&')
      o += "&amp;";
    else if (c == '<')
      o += "&lt;";
    else if (c == '>')
      o += "&gt;";
    else
      o += c;
  }
  return o;
}

// Each frame's outermost rows and columns are repeated once into the gap around it: a GPU that
// smooths a scaled frame reads half a texel beyond its edge, which then finds the edge's own
// colour, as with a picture of its own, instead of the gap's transparent black.
void extrudeEdges(PackedPage& page) {
  cairo_surface_t* s = page.page.surface();
  cairo_surface_flush(s);
  auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
  const int stride = cairo_image_surface_get_stride(s) / 4;
  auto at = [&](int x, int y) -> uint32_t& { return px[size_t(y) * size_t(stride) + size_t(x)]; };
  for (const PackedFrame& f : page.frames) {
    const int x0 = f.x, y0 = f.y, x1 = f.x + f.image.width() - 1, y1 = f.y + f.image.height() - 1;
    for (int x = x0; x <= x1; ++x) {
      at(x, y0 - 1) = at(x, y0);
      at(x, y1 + 1) = at(x, y1);
    }
    for (int y = y0 - 1; y <= y1 + 1; ++y) {
      at(x0 - 1, y) = at(x0, y);
      at(x1 + 1, y) = at(x1, y);
    }
  }
  cairo_surface_mark_dirty(s);
}

}  // namespace

bool packSheet(std::vector<PackedFrame> frames, int maxSide, PackedPage& out, std::string& error) {
  std::stable_sort(frames.begin(), frames.end(), [](const PackedFrame& a, const PackedFrame& b) {
    return a.image.height() > b.image.height();
  });
  // The squarest page wins (then the smallest): easier on texture limits than a tall strip.
  long bestArea = -1;
  int bestSide = 0;
  for (int width = 128; width <= maxSide; width *= 2) {
    std::vector<PackedFrame> trial = frames;
    int h = shelfPack(trial, width);
    if (h < 0 || h > maxSide) continue;
    h = (h + 3) / 4 * 4;
    long area = long(width) * h;
    int side = std::max(width, h);
    if (bestArea < 0 || side < bestSide || (side == bestSide && area < bestArea)) {
      bestArea = area;
      bestSide = side;
      out.width = width;
      out.height = h;
      out.frames = std::move(trial);
    }
  }
  if (bestArea < 0) {
    error = "frames do not fit on one " + std::to_string(maxSide) + " x " +
            std::to_string(maxSide) + " page";
    return false;
  }
  out.page = Image(out.width, out.height);
  {
    Pen cr(out.page);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (const PackedFrame& f : out.frames) {
      cairo_set_source_surface(cr, f.image.surface(), f.x, f.y);
      cairo_rectangle(cr, f.x, f.y, f.image.width(), f.image.height());
      cairo_fill(cr);
    }
  }
  extrudeEdges(out);
  std::stable_sort(out.frames.begin(), out.frames.end(),
                   [](const PackedFrame& a, const PackedFrame& b) { return a.name < b.name; });
  return true;
}

std::string sheetPlist(const PackedPage& page, const std::string& textureFileName) {
  std::ostringstream o;
  o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    << "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
  for (const PackedFrame& f : page.frames) {
    int w = f.image.width(), h = f.image.height();
    o << "    <key>" << xmlEscape(f.name) << "</key>\n    <dict>\n"
      << "      <key>frame</key><string>{{" << f.x << "," << f.y << "},{" << w << "," << h
      << "}}</string>\n"
      << "      <key>offset</key><string>{0,0}</string>\n"
      << "      <key>rotated</key><false/>\n"
      << "      <key>sourceColorRect</key><string>{{0,0},{" << w << "," << h << "}}</string>\n"
      << "      <key>sourceSize</key><string>{" << w << "," << h << "}</string>\n"
      << "    </dict>\n";
  }
  o << "  </dict>\n  <key>metadata</key>\n  <dict>\n"
    << "    <key>format</key><integer>2</integer>\n"
    << "    <key>textureFileName</key><string>" << xmlEscape(textureFileName) << "</string>\n"
    << "    <key>size</key><string>{" << page.width << "," << page.height << "}</string>\n"
    << "  </dict>\n</dict>\n</plist>\n";
  return o.str();
}

}  // namespace assetgen
