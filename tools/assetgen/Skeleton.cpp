// The gift box skeleton (gift/lihe.json) with its text atlas and page: a wrapped box whose lid
// hops and wiggles over a turning glow, looping as "animation"; "open" throws the lid off.
#include "Output.h"
#include "UiKit.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace assetgen {

namespace {

using nlohmann::json;

// Paints the parts onto one page, lists their rectangles in a text atlas, and describes bones,
// slots and two animations as JSON. The pieces are tied together by name alone: a slot names a
// bone and an atlas region, and an animation track names a bone or a slot, so a rename must be
// made everywhere it is used. The painters take a region's top-left corner and size, while
// boneKeys() and rotKeys() turn brace lists into keyframe arrays for writeSkeleton().
struct Region {
  std::string name;
  int x, y, w, h;
};

// The outline is inset by 3 and stroked 4 wide, so it reaches 2 beyond its path and stays 1 pixel
// inside the region. Each stroke relies on fillPattern leaving the path in place.
void boxBody(cairo_t* cr, double x, double y, double w, double h) {
  roundedRect(cr, x + 3, y + 3, w - 6, h - 6, 10);
  fillPattern(cr, vgrad(y, y + h, hex(0xff6a7a), hex(0xb0142e)));
  cairo_set_line_width(cr, 4);
  setColor(cr, hex(0x4a0414));
  cairo_stroke(cr);
  cairo_rectangle(cr, x + w / 2 - 14, y + 5, 28, h - 10);
  fillPattern(cr, vgrad(y, y + h, hex(0xfff2a0), hex(0xe0a000)));
  cairo_set_line_width(cr, 2);
  setColor(cr, hex(0x7a4a00));
  cairo_stroke(cr);
  roundedRect(cr, x + 12, y + 10, w * 0.3, h * 0.22, 6);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
  cairo_fill(cr);
}

void lid(cairo_t* cr, double x, double y, double w, double h) {
  roundedRect(cr, x + 3, y + 3, w - 6, h - 6, 9);
  fillPattern(cr, vgrad(y, y + h, hex(0xff8a9a), hex(0xc81a38)));
  cairo_set_line_width(cr, 4);
  setColor(cr, hex(0x4a0414));
  cairo_stroke(cr);
  cairo_rectangle(cr, x + w / 2 - 15, y + 5, 30, h - 10);
  fillPattern(cr, vgrad(y, y + h, hex(0xfff6b0), hex(0xe8a800)));
  // No stroke follows to use up the ribbon's path. Without this, the rectangle would still be in
  // the path when bow() starts and would be filled along with its first loop.
  cairo_new_path(cr);
}

void bow(cairo_t* cr, double x, double y, double w, double h) {
  double cx = x + w / 2, cy = y + h * 0.62;
  // s mirrors the loop: -1 draws the left one, 1 the right. The first control point lies 0.08 h
  // above the region, but the curve itself peaks about 0.16 h below the top edge.
  for (int s = -1; s <= 1; s += 2) {
    cairo_move_to(cr, cx, cy);
    cairo_curve_to(cr, cx + s * w * 0.2, cy - h * 0.7, cx + s * w * 0.5, cy - h * 0.5,
                   cx + s * w * 0.46, cy - h * 0.05);
    cairo_curve_to(cr, cx + s * w * 0.4, cy + h * 0.25, cx + s * w * 0.15, cy + h * 0.1, cx, cy);
    cairo_close_path(cr);
    fillPattern(cr, vgrad(y, y + h, hex(0xfff6b0), hex(0xd89000)));
    cairo_set_line_width(cr, 3);
    setColor(cr, hex(0x6a3c00));
    cairo_stroke(cr);
  }
  // Drawn last so that the knot covers the point where both loops meet.
  cairo_arc(cr, cx, cy, h * 0.16, 0, 2 * M_PI);
  fillPattern(cr, rgrad(cx - 2, cy - 2, 0, h * 0.16, hex(0xfffbe0), hex(0xe0a000)));
  cairo_set_line_width(cr, 2.5);
  setColor(cr, hex(0x6a3c00));
  cairo_stroke(cr);
}

// Twelve 15 degree triangles start every 30 degrees, leaving equal gaps between the rays. The
// radius comes from the width alone, so the region has to be square; the gradient reaches zero
// alpha at that radius, which hides the rays' straight ends.
void glow(cairo_t* cr, double x, double y, double w, double h) {
  double cx = x + w / 2, cy = y + h / 2, r = w / 2;
  for (int i = 0; i < 12; ++i) {
    double a0 = i * M_PI / 6, a1 = a0 + M_PI / 12;
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * std::cos(a0), cy + r * std::sin(a0));
    cairo_line_to(cr, cx + r * std::cos(a1), cy + r * std::sin(a1));
    cairo_close_path(cr);
  }
  fillPattern(cr, rgrad(cx, cy, 0, r, Rgba{1, 0.97, 0.7, 0.9}, Rgba{1, 0.9, 0.5, 0}));
  cairo_new_path(cr);
}

// Keys keep the order given, so list them by rising time. With "x" and "y", {0.15, {1.08, 0.9}}
// becomes {"t": 0.15, "x": 1.08, "y": 0.9}.
json boneKeys(std::initializer_list<std::pair<double, std::pair<double, double>>> k, const char* a,
              const char* b) {
  // Starting from an explicit array makes an empty list come out as [] rather than null.
  json arr = json::array();
  for (auto& [t, v] : k) arr.push_back({{"t", t}, {a, v.first}, {b, v.second}});
  return arr;
}

json rotKeys(std::initializer_list<std::pair<double, double>> k) {
  json arr = json::array();
  for (auto& [t, a] : k) arr.push_back({{"t", t}, {"a", a}});
  return arr;
}

}  // namespace

bool writeSkeleton(Output& out) {
  // The painter calls below repeat these rectangles as literals, so a change here has to be made
  // there too. Neighbouring regions are at least 4 pixels apart: glow ends at x = 192 and box
  // starts at 196.
  const std::vector<Region> regions = {{"glow", 2, 2, 190, 190},
                                       {"box", 196, 2, 150, 112},
                                       {"lid", 196, 118, 166, 46},
                                       {"bow", 350, 2, 104, 70},
                                       {"star", 366, 78, 40, 40}};
  Image page(512, 256);
  {
    Pen cr(page);
    glow(cr, 2, 2, 190, 190);
    boxBody(cr, 196, 2, 150, 112);
    lid(cr, 196, 118, 166, 46);
    bow(cr, 350, 2, 104, 70);
    // Unlike the painters above, this is given the centre of its region: 366 + 20 and 78 + 20.
    star(cr, 386, 98, 19, 7, 4, 0);
    fillPattern(cr, rgrad(386, 98, 0, 19, hex(0xffffff), hex(0xfff0a0, 0.6)));
  }
  std::ostringstream atlas;
  // The first line names the page and must match the PNG written below. Each region line is split
  // by spaces, such as "box 196 2 150 112", so a region name cannot contain one.
  atlas << "lihe.png\n";
  for (const Region& r : regions)
    atlas << r.name << " " << r.x << " " << r.y << " " << r.w << " " << r.h << "\n";

  // Parents come before their children. Offsets add up along the chain: the body sits at 56, half
  // the box's height of 112, the lid at 56 + 62 = 118 and the bow at 118 + 42 = 160.
  json bones = json::array({
      {{"name", "root"},
       {"parent", nullptr},
       {"x", 0},
       {"y", 0},
       {"rotation", 0},
       {"scaleX", 1},
       {"scaleY", 1}},
      {{"name", "glow"},
       {"parent", "root"},
       {"x", 0},
       {"y", 70},
       {"rotation", 0},
       {"scaleX", 1},
       {"scaleY", 1}},
      {{"name", "body"},
       {"parent", "root"},
       {"x", 0},
       {"y", 56},
       {"rotation", 0},
       {"scaleX", 1},
       {"scaleY", 1}},
      {{"name", "lid"},
       {"parent", "body"},
       {"x", 0},
       {"y", 62},
       {"rotation", 0},
       {"scaleX", 1},
       {"scaleY", 1}},
      {{"name", "bow"},
       {"parent", "lid"},
       {"x", 0},
       {"y", 42},
       {"rotation", 0},
       {"scaleX", 1},
       {"scaleY", 1}},
      {{"name", "star"},
       {"parent", "root"},
       {"x", 62},
       {"y", 150},
       {"rotation", 0},
       {"scaleX", 1},
       {"scaleY", 1}},
  });
  // The box picture hangs on the bone called body, so bone tracks must say "body" where a slot
  // track would say "box".
  json slots = json::array({{{"name", "glow"}, {"bone", "glow"}, {"region", "glow"}},
                            {{"name", "box"}, {"bone", "body"}, {"region", "box"}},
                            {{"name", "lid"}, {"bone", "lid"}, {"region", "lid"}},
                            {{"name", "bow"}, {"bone", "bow"}, {"region", "bow"}},
                            {{"name", "star"}, {"bone", "star"}, {"region", "star"}}});
  // Every track ends at 1.2, the duration, on its starting value, so the repeat does not jump. The
  // one exception is the glow's turn to -60 degrees: that is two of its 30 degree ray steps, so
  // the picture is the same as at 0. The star's opacity is 0 from 0.6 on, which leaves it dark for
  // the second half.
  json loop = {
      {"duration", 1.2},
      {"bones",
       {{"body",
         {{"scale", boneKeys({{0, {1, 1}},
                              {0.15, {1.08, 0.9}},
                              {0.35, {0.95, 1.06}},
                              {0.5, {1, 1}},
                              {1.2, {1, 1}}},
                             "x", "y")}}},
        {"lid",
         {{"translate",
           boneKeys({{0, {0, 0}}, {0.2, {0, 16}}, {0.38, {0, 0}}, {1.2, {0, 0}}}, "x", "y")},
          {"rotate", rotKeys({{0, 0}, {0.2, -7}, {0.3, 5}, {0.4, 0}, {1.2, 0}})}}},
        {"bow", {{"rotate", rotKeys({{0, 0}, {0.25, 8}, {0.45, -4}, {0.6, 0}, {1.2, 0}})}}},
        {"glow",
         {{"rotate", rotKeys({{0, 0}, {1.2, -60}})},
          {"scale",
           boneKeys({{0, {0.9, 0.9}}, {0.6, {1.08, 1.08}}, {1.2, {0.9, 0.9}}}, "x", "y")}}},
        {"star",
         {{"scale",
           boneKeys({{0, {0.3, 0.3}}, {0.3, {1.1, 1.1}}, {0.6, {0.3, 0.3}}, {1.2, {0.3, 0.3}}}, "x",
                    "y")}}}}},
      {"slots",
       {{"star",
         {{"opacity", json::array({{{"t", 0}, {"v", 0}},
                                   {{"t", 0.3}, {"v", 255}},
                                   {{"t", 0.6}, {"v", 0}},
                                   {{"t", 1.2}, {"v", 0}}})}}}}}};
  // Ends away from its starting pose, so it does not join up if repeated. The bow has no bone
  // track because it rides on the lid's bone, but opacity belongs to slots, so it needs its own
  // fade alongside the lid's, from 0.3 to 0.6.
  json open = {
      {"duration", 0.6},
      {"bones",
       {{"lid",
         {{"translate", boneKeys({{0, {0, 0}}, {0.25, {40, 140}}, {0.6, {90, 60}}}, "x", "y")},
          {"rotate", rotKeys({{0, 0}, {0.6, -150}})}}},
        {"glow", {{"scale", boneKeys({{0, {1, 1}}, {0.6, {2, 2}}}, "x", "y")}}}}},
      {"slots",
       {{"lid", {{"opacity", json::array({{{"t", 0.3}, {"v", 255}}, {{"t", 0.6}, {"v", 0}}})}}},
        {"bow", {{"opacity", json::array({{{"t", 0.3}, {"v", 255}}, {{"t", 0.6}, {"v", 0}}})}}}}}};
  // nlohmann::json sorts object keys by name, so the file's order differs from the order here but
  // is the same on each run; the bone and slot arrays keep theirs.
  json skel = {{"format", "orchardale-skeleton"},
               {"version", 1},
               {"bones", bones},
               {"slots", slots},
               {"animations", {{"animation", loop}, {"open", open}}}};
  bool ok = out.png("gift/lihe.png", page);
  // Called before ok is tested, so the atlas and JSON are still attempted after a failed page.
  ok = out.bytes("gift/lihe.atlas", atlas.str()) && ok;
  ok = out.bytes("gift/lihe.json", skel.dump(1) + "\n") && ok;
  return ok;
}

}  // namespace assetgen
