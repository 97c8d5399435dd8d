// The six sprite sheets: the generator writes the ones the game loads, one page each within 2048 ×
// 2048, frames inside their page without overlaps, every listed picture present as a frame of its
// own size, their edges repeated into the gaps, the piece names the game builds by its rule, and
// the board frame pieces with their 42 × 42 corners and 4-unit line.
#include "AssetTestUtil.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdint>
#include <cstdio>

#include "Catalog.h"
#include "SheetPacker.h"
#include "game/scenes/HelloWorld.h"

using namespace assettest;

TEST(Sheets, TheGeneratorWritesTheSheetsTheGameLoads) {
  std::vector<std::string> written, pages;
  for (assetgen::Sheet s : assetgen::kAllSheets) {
    written.push_back(assetgen::sheetPlistName(s));
    pages.push_back(assetgen::sheetPageName(s));
  }
  EXPECT_EQ(written, HelloWorld::sheetFiles());
  for (size_t i = 0; i < pages.size() && i < written.size(); ++i)
    EXPECT_EQ(pages[i], written[i].substr(0, written[i].rfind('.')) + ".png")
        << "the page the game looks for beside " << written[i];
}

TEST(Sheets, EachSheetIsOnePageWithFramesInsideAndApart) {
  std::vector<std::string> errors;
  auto frames = sheetFrames(errors);
  EXPECT_TRUE(errors.empty()) << errors.front();
  for (const std::string& sheet : HelloWorld::sheetFiles()) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((assetDir() + "/" + sheet).c_str())) << sheet;
    std::string page, size;
    pugi::xpath_node meta =
        doc.select_node("/plist/dict/key[.='metadata']/following-sibling::dict[1]");
    ASSERT_TRUE(meta) << sheet;
    for (pugi::xml_node k = meta.node().child("key"); k; k = k.next_sibling("key")) {
      std::string key = k.text().get();
      if (key == "textureFileName") page = k.next_sibling().text().get();
      if (key == "size") size = k.next_sibling().text().get();
    }
    std::string dir =
        sheet.find('/') == std::string::npos ? "" : sheet.substr(0, sheet.rfind('/') + 1);
    int pw = 0, ph = 0, mw = 0, mh = 0;
    ASSERT_TRUE(pngSize(assetDir() + "/" + dir + page, pw, ph)) << sheet << ": page " << page;
    ASSERT_EQ(std::sscanf(size.c_str(), "{%d,%d}", &mw, &mh), 2) << sheet;
    EXPECT_EQ(pw, mw) << sheet;
    EXPECT_EQ(ph, mh) << sheet;
    EXPECT_LE(pw, 2048) << sheet;
    EXPECT_LE(ph, 2048) << sheet;
    std::vector<SheetFrame> mine;
    for (auto& [name, f] : frames)
      if (f.sheet == sheet) {
        EXPECT_TRUE(f.x >= 0 && f.y >= 0 && f.x + f.w <= pw && f.y + f.h <= ph) << name;
        mine.push_back(f);
      }
    for (size_t i = 0; i < mine.size(); ++i)
      for (size_t j = i + 1; j < mine.size(); ++j) {
        const SheetFrame &a = mine[i], &b = mine[j];
        bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
        EXPECT_TRUE(apart) << sheet << ": frames overlap at " << a.x << "," << a.y;
      }
  }
}

// A frame's edge rows and columns are repeated once into the gap around it (a GPU smoothing a
// scaled frame reads there), and no further: the neighbour's repeated edge is its own.
TEST(Sheets, FrameEdgesAreRepeatedOnceIntoTheGap) {
  auto solid = [](int w, int h, double r, double g, double b) {
    assetgen::Image img(w, h);
    assetgen::Pen cr(img);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_paint(cr);
    return img;
  };
  std::vector<assetgen::PackedFrame> frames = {{"red.png", solid(3, 4, 1, 0, 0), 0, 0},
                                               {"blue.png", solid(2, 4, 0, 0, 1), 0, 0}};
  assetgen::PackedPage page;
  std::string error;
  ASSERT_TRUE(assetgen::packSheet(frames, 128, page, error)) << error;
  cairo_surface_t* s = page.page.surface();
  cairo_surface_flush(s);
  const auto* px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
  const int stride = cairo_image_surface_get_stride(s) / 4;
  auto at = [&](int x, int y) { return px[y * stride + x]; };
  constexpr uint32_t kRedPx = 0xFFFF0000u, kBluePx = 0xFF0000FFu;
  for (const assetgen::PackedFrame& f : page.frames) {
    SCOPED_TRACE(f.name);
    const uint32_t c = f.name == "red.png" ? kRedPx : kBluePx;
    const int x0 = f.x, y0 = f.y, x1 = f.x + f.image.width() - 1, y1 = f.y + f.image.height() - 1;
    for (int y = y0 - 1; y <= y1 + 1; ++y) {
      EXPECT_EQ(at(x0 - 1, y), c) << "left of row " << y;
      EXPECT_EQ(at(x1 + 1, y), c) << "right of row " << y;
    }
    for (int x = x0; x <= x1; ++x) {
      EXPECT_EQ(at(x, y0 - 1), c) << "above column " << x;
      EXPECT_EQ(at(x, y1 + 1), c) << "below column " << x;
    }
    EXPECT_NE(at(x0 - 2, y0), c) << "two to the left";  // frames start 2 in at least
  }
}

TEST(Sheets, EveryListedPictureIsAFrameOfItsFileSize) {
  std::vector<std::string> errors;
  auto frames = sheetFrames(errors);
  for (const ListedAsset& a : listedAssets()) {
    if (a.kind != "image" || a.name.rfind(".png") != a.name.size() - 4) continue;
    auto it = frames.find(a.name);
    ASSERT_NE(it, frames.end()) << a.name << " is in no sheet";
    int w = 0, h = 0;
    ASSERT_TRUE(pngSize(assetDir() + "/" + a.name, w, h)) << a.name;
    EXPECT_EQ(it->second.w, w) << a.name;
    EXPECT_EQ(it->second.h, h) << a.name;
  }
}

// The piece image rule: "candy%d%s%s" by colour and kind suffix, the colour clearer, the goal
// fruits and the coil pieces.
TEST(Sheets, EveryPieceNameTheGameBuildsIsAnElementFrame) {
  std::vector<std::string> errors;
  auto frames = sheetFrames(errors);
  std::vector<std::string> names = {"candyking.png", "fruit0.png", "fruit1.png", "wenxiang.png",
                                    "wenxiangX.png"};
  for (int colour = 0; colour < 5; ++colour)
    for (const char* suffix : {"", "a", "b", "c", "t"}) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "candy%d%s%s", colour, suffix, ".png");
      names.push_back(buf);
    }
  for (const std::string& n : names) {
    auto it = frames.find(n);
    ASSERT_NE(it, frames.end()) << n;
    EXPECT_EQ(it->second.sheet, "Orchardale-tilex-elements.plist") << n;
  }
}

namespace {

struct Pixels {
  cairo_surface_t* s = nullptr;
  explicit Pixels(const std::string& name)
      : s(cairo_image_surface_create_from_png((assetDir() + "/" + name).c_str())) {}
  ~Pixels() { cairo_surface_destroy(s); }
  int w() const { return cairo_image_surface_get_width(s); }
  int h() const { return cairo_image_surface_get_height(s); }
  int alpha(int x, int y) const {
    auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    return int(reinterpret_cast<const uint32_t*>(row)[x] >> 24);
  }
};

}  // namespace

// Corner images are 42 × 42 with the inside corner of the 4-unit line at the anchor point; the
// edge strips are the line itself.
TEST(Sheets, BoardFramePiecesHaveTheFixedGeometry) {
  struct Corner {
    const char* name;
    int cx, cy;  // inside corner of the line
    int sx, sy;  // direction away from the board
  };
  const Corner outer[] = {{"border_left_up.png", 4, 4, -1, -1},
                          {"border_right_up.png", 38, 4, 1, -1},
                          {"border_left_down.png", 4, 38, -1, 1},
                          {"border_right_down.png", 38, 38, 1, 1}};
  for (const Corner& c : outer) {
    Pixels p(c.name);
    ASSERT_EQ(p.w(), 42) << c.name;
    ASSERT_EQ(p.h(), 42) << c.name;
    int inX = c.cx - c.sx * 10, inY = c.cy - c.sy * 10;  // inside the cell: empty
    EXPECT_EQ(p.alpha(inX, inY), 0) << c.name;
    int lineY = c.sy < 0 ? 1 : 40, lineX = c.sx < 0 ? 1 : 40;  // on the two arms: solid
    EXPECT_EQ(p.alpha(21, lineY), 255) << c.name;
    EXPECT_EQ(p.alpha(lineX, 21), 255) << c.name;
    EXPECT_EQ(p.alpha(21, lineY - c.sy * 4), 0) << c.name << ": line thicker than 4";
  }
  for (const char* n : {"border_left_up_x.png", "border_right_up_x.png", "border_left_down_x.png",
                        "border_right_down_x.png"}) {
    Pixels p(n);
    EXPECT_EQ(p.w(), 42) << n;
    EXPECT_EQ(p.h(), 42) << n;
    EXPECT_EQ(p.alpha(21, 21), 0) << n;
  }
  for (const char* n : {"border_heng_shang.png", "border_heng_xia.png"}) {
    Pixels p(n);
    EXPECT_EQ(p.h(), 4) << n;
    EXPECT_EQ(p.alpha(p.w() / 2, 0), 255) << n;
    EXPECT_EQ(p.alpha(p.w() / 2, 3), 255) << n;
  }
  for (const char* n : {"border_shu_zuo.png", "border_shu_you.png"}) {
    Pixels p(n);
    EXPECT_EQ(p.w(), 4) << n;
  }
}
