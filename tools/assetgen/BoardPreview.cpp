// A mock level screen for review: background, title bar, goal panel, booster shelf and a board
// with a notch and a hole, framed by the border pieces placed as the game places them
// (corner anchors, edge stretch), with pieces and blockers on it.
#include "BoardPreview.h"

#include <cmath>

namespace assetgen {

namespace {

// Pastes named pictures from a map onto one 480 by 800 cairo image, back to front: backdrop and
// panels, cell tiles, border corners, border edges, pieces, then a wall. Scene::put turns y-up
// positions into cairo's y-down pixels. The lambdas hidden and exists fix the board's shape, while
// cx and cy give cell centres, so tiles, border and pieces stay aligned. Cell (0, 0) is at the
// bottom left.
constexpr double kW = 480, kH = 800;
// Nine cells of (480 - 22.08) / 8.6 = 53.25 units span 479.2, so the board just fits the width.
constexpr double kLen = (480 - 0.046 * 480) / 8.6;  // cell side in design units

struct Scene {
  cairo_t* cr;
  const std::map<std::string, Image>& img;
  // Draws a picture like an engine sprite: position in design units (y up), anchor, scale.
  void put(const std::string& name, double x, double y, double ax, double ay, double sx, double sy,
           bool smooth = true) {
    // A name missing from the map is skipped silently, unlike the img.at calls below, which throw
    // std::out_of_range.
    auto it = img.find(name);
    if (it == img.end()) return;
    const Image& im = it->second;
    cairo_save(cr);
    // Finds the top-left corner from the anchor while flipping y. The title bar, at y = 800 with
    // ay = 1, gets a top of 0.
    cairo_translate(cr, x - ax * im.width() * sx, (kH - y) - (1 - ay) * im.height() * sy);
    cairo_scale(cr, sx, sy);
    cairo_set_source_surface(cr, im.surface(), 0, 0);
    // Nearest sampling keeps the rims of touching tiles from blending with transparency, which
    // would show as faint seams.
    cairo_pattern_set_filter(cairo_get_source(cr),
                             smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
  }
};

}  // namespace

Image boardPreview(const std::map<std::string, Image>& img) {
  Image out{int(kW), int(kH)};
  Pen cr(out);
  Scene s{cr, img};
  s.put("scene0.jpg", kW / 2, kH / 2, 0.5, 0.5, 1, 1);
  double T = img.at("title_game.png").height();
  s.put("title_game.png", kW / 2, kH, 0.5, 1, 1, 1);
  s.put("title_moves.png", 0.129 * kW, kH - 0.12 * T, 0.5, 0.5, 1, 1);
  s.put("panel_target.png", kW / 2, kH - 0.45 * T, 0.5, 0.5, 1, 1);
  s.put("btn_pause.png", 425, kH - 0.3 * T, 0.5, 0.5, 1, 1);
  s.put("prog_move.png", 0.231 * kW, kH - 0.875 * T, 0, 0.5, 0.6, 1);
  for (double f : {0.3, 0.6, 0.9})
    s.put(f < 0.5 ? "prog_star_up.png" : "prog_star.png", 0.231 * kW + 200 * f, kH - 0.875 * T, 0.5,
          0.5, 1, 1);
  double panelBottom = 0.12 * kW;
  s.put("magic_panel.png", kW / 2, panelBottom, 0.5, 0, 1, 1);
  const char* boosters[] = {"magic01_hammer.png", "magic02_bomb.png", "magic03_same.png"};
  for (int i = 0; i < 3; ++i)
    s.put(boosters[i], kW * (0.25 + i * 0.25), panelBottom + 43, 0.5, 0.5, 0.95, 0.95);

  // The board: hidden cells make a notch at the top-left and a hole in the middle.
  auto hidden = [](int x, int y) {
    return (x == 0 && y == 8) || (x == 1 && y == 8) || (x == 0 && y == 7) || (x == 4 && y == 4);
  };
  auto exists = [&](int x, int y) { return x >= 0 && x < 9 && y >= 0 && y < 9 && !hidden(x, y); };
  auto inside = [](int x, int y) { return x >= 0 && x < 9 && y >= 0 && y < 9; };
  // The board is centred between the title bar's bottom and the booster panel's top.
  double h = ((kH - T) + (img.at("magic_panel.png").height() + panelBottom)) / 2 / kH;
  double bx = kW / 2, by = h * kH;
  auto cx = [&](int x) { return bx + (x - 4) * kLen; };
  auto cy = [&](int y) { return by + (y - 4) * kLen; };
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y) {
      if (!exists(x, y)) continue;
      // Counts cells row by row from the top left. A row has an odd number of cells, so parity
      // gives a checkerboard: (0, 8) is 0, (0, 7) is 9.
      int idx = 9 * (8 - y) + x;
      const Image& tile = img.at("cube1.png");
      double k = kLen / tile.width();
      s.put(idx % 2 ? "cube2.png" : "cube1.png", cx(x), cy(y), 0.5, 0.5, k, k, false);
    }
  // e stretches a 42 pixel length to 54.3 units, 2% more than a cell, so neighbouring edges
  // overlap.
  const double L = kLen / 2, e = kLen / 42 * 1.02;
  const double a4 = 4.0 / 42, a38 = 38.0 / 42;
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y) {
      double X = cx(x), Y = cy(y);
      if (exists(x, y)) {  // outer corners
        // All three neighbours around the corner must be absent. Cell (1, 7) qualifies because (1,
        // 8), (0, 8) and (0, 7) are hidden.
        if (!exists(x, y + 1) && !exists(x - 1, y + 1) && !exists(x - 1, y))
          s.put("border_left_up.png", X - L, Y + L, a4, a38, 1, 1, false);
        if (!exists(x, y + 1) && !exists(x + 1, y + 1) && !exists(x + 1, y))
          s.put("border_right_up.png", X + L, Y + L, a38, a38, 1, 1, false);
        if (!exists(x, y - 1) && !exists(x - 1, y - 1) && !exists(x - 1, y))
          s.put("border_left_down.png", X - L, Y - L, a4, a4, 1, 1, false);
        if (!exists(x, y - 1) && !exists(x + 1, y - 1) && !exists(x + 1, y))
          s.put("border_right_down.png", X + L, Y - L, a38, a4, 1, 1, false);
      } else if (inside(x, y)) {  // inner corners around a hidden cell
        // The anchor puts the picture inside the hidden cell, in the corner between two existing
        // neighbours. The hole at (4, 4) passes all four tests.
        if (exists(x, y + 1) && exists(x - 1, y) && inside(x - 1, y + 1))
          s.put("border_left_up_x.png", X - L, Y + L, 0, 1, 1, 1, false);
        if (exists(x, y + 1) && exists(x + 1, y) && inside(x + 1, y + 1))
          s.put("border_right_up_x.png", X + L, Y + L, 1, 1, 1, 1, false);
        if (exists(x, y - 1) && exists(x - 1, y) && inside(x - 1, y - 1))
          s.put("border_left_down_x.png", X - L, Y - L, 0, 0, 1, 1, false);
        if (exists(x, y - 1) && exists(x + 1, y) && inside(x + 1, y - 1))
          s.put("border_right_down_x.png", X + L, Y - L, 1, 0, 1, 1, false);
      }
    }
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y) {
      if (!exists(x, y)) continue;
      double X = cx(x), Y = cy(y);
      // An edge is centred on the joint of two existing cells that are both open on that side. It
      // is stretched only along its length, so its thickness is kept.
      if (exists(x + 1, y) && !exists(x, y + 1) && !exists(x + 1, y + 1))
        s.put("border_heng_shang.png", X + L, Y + L, 0.5, 0, e, 1, false);
      if (exists(x + 1, y) && !exists(x, y - 1) && !exists(x + 1, y - 1))
        s.put("border_heng_xia.png", X + L, Y - L, 0.5, 1, e, 1, false);
      if (exists(x, y + 1) && !exists(x - 1, y) && !exists(x - 1, y + 1))
        s.put("border_shu_zuo.png", X - L, Y + L, 1, 0.5, 1, e, false);
      if (exists(x, y + 1) && !exists(x + 1, y) && !exists(x + 1, y + 1))
        s.put("border_shu_you.png", X + L, Y + L, 0, 0.5, 1, e, false);
    }
  // Pieces and a few blockers.
  const char* suffix[] = {"", "", "", "", "", "", "a", "b", "c", "", "", ""};
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y) {
      if (!exists(x, y)) continue;
      // A fixed mix of x and y gives 0 to 36 and picks the cell's content, the same on every run.
      // Cell (1, 0) gives 7, hence candy3b.png: 3 % 5 = 3 and suffix[7] is b.
      int k = (x * 7 + y * 11 + x * y) % 37;
      double X = cx(x), Y = cy(y);
      // There is no continue here, so a piece is drawn over the brick; cream and virus cells get
      // no piece.
      if (k == 3) s.put("brick1.png", X, Y, 0.5, 0.5, kLen / 96, kLen / 96);
      if (k == 5 || k == 17) {
        s.put("cream" + std::to_string(1 + k % 5) + ".png", X, Y, 0.5, 0.5, kLen / 96, kLen / 96);
        continue;
      }
      if (k == 9) {
        s.put("virus.png", X, Y, 0.5, 0.5, kLen / 96, kLen / 96);
        continue;
      }
      std::string name;
      if (k == 30)
        name = "candyking.png";
      else if (k == 31)
        name = "fruit0.png";
      else if (k == 32)
        name = "wenxiangX.png";
      else
        name =
            "candy" + std::to_string((x * 3 + y * 2 + (x * y) % 3) % 5) + suffix[k % 12] + ".png";
      double ps = kLen * 0.97 / 120;
      s.put(name, X, Y, 0.5, 0.5, ps, ps);
      if (k == 12) s.put("ice_shang.png", X, Y, 0.5, 0.5, kLen / 96, kLen / 96);
      if (k == 20) s.put("lockX.png", X, Y, 0.5, 0.5, kLen / 96, kLen / 96);
      if (k == 25) s.put("moveable1.png", X, Y, 0.5, 0.5, kLen / 96, kLen / 96);
    }
  // A wall between two cells, right of (6, 2).
  const Image& stick = img.at("stick.png");
  // Scaling by height makes the wall one cell tall, on the line between columns 6 and 7.
  s.put("stick.png", cx(6) + L, cy(2), 0.5, 0.5, kLen / stick.height(), kLen / stick.height());
  return out;
}

}  // namespace assetgen
