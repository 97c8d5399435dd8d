// Timelines, particles, bitmap fonts and the gift box skeleton: well formed, every frame a
// timeline names is in a sheet, and lengths fit the moments the game waits for.
#include "AssetTestUtil.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

using namespace assettest;
using nlohmann::json;

namespace {

// The false argument turns off parse exceptions, so malformed text comes back as a discarded value
// that a caller can test with is_discarded().
json loadJson(const std::string& name) {
  return json::parse(readFile(assetDir() + "/" + name), nullptr, false);
}

// Kinds are compared whole and names keep the order of the asset list. An unknown kind gives an
// empty vector, over which a loop checks nothing.
std::vector<std::string> listedOfKind(const std::string& kind) {
  std::vector<std::string> out;
  for (const ListedAsset& a : listedAssets())
    if (a.kind == kind) out.push_back(a.name);
  return out;
}

// The duration counts frames. Both values are read as double so that the division keeps its
// fraction: 24 frames at 60 fps give 0.4 s.
double seconds(const json& t) {
  return t["duration"].get<double>() / t["fps"].get<double>();
}

}  // namespace

TEST(Timelines, EveryFrameTheyNameIsInASheet) {
  std::vector<std::string> errors;
  auto frames = sheetFrames(errors);
  auto csbs = listedOfKind("timeline animation");
  // A floor on the count keeps the test from passing on an empty or badly cut list, where the loop
  // below would have nothing to check.
  ASSERT_GE(csbs.size(), 20u);
  for (const std::string& name : csbs) {
    json t = loadJson(name);
    ASSERT_FALSE(t.is_discarded()) << name;
    for (const json& n : t["nodes"])
      if (n.contains("frame")) {
        // This is the picture a node shows by itself; pictures that it changes to later come from
        // the frame tracks checked below.
        EXPECT_TRUE(frames.count(n["frame"].get<std::string>())) << name << ": " << n["frame"];
      }
    for (const json& tr : t["tracks"])
      if (tr["property"] == "frame") {
        // Only in a frame track are the key values picture names.
        for (const json& k : tr["keys"])
          EXPECT_TRUE(frames.count(k["v"].get<std::string>())) << name << ": " << k["v"];
      }
  }
}

TEST(Timelines, NodesTracksAndKeysAreConsistent) {
  for (const std::string& name : listedOfKind("timeline animation")) {
    json t = loadJson(name);
    int duration = t["duration"];
    int nodes = int(t["nodes"].size());
    ASSERT_GT(nodes, 0) << name;
    for (int i = 0; i < nodes; ++i) {
      int parent = t["nodes"][i]["parent"];
      // A parent must stand earlier in the list than its child, with -1 for a node without one.
      // That rules out cycles and lets a reader build the tree in one pass: node 3 may hang from
      // 0, 1 or 2, but not from 3 or 4.
      EXPECT_TRUE(parent == -1 || (parent >= 0 && parent < i)) << name << " node " << i;
    }
    for (const json& tr : t["tracks"]) {
      EXPECT_LT(tr["node"].get<int>(), nodes) << name;
      // Starting at -1 lets the first key sit on frame 0. Because the comparison below is strict,
      // two keys of one track on the same frame fail as well.
      int last = -1;
      for (const json& k : tr["keys"]) {
        int f = k["f"];
        EXPECT_GT(f, last) << name << ": keys out of order in " << tr["property"];
        // A key exactly on the duration is allowed, so a track can end on its final value.
        EXPECT_LE(f, duration) << name << ": key after the last frame";
        last = f;
      }
    }
  }
}

TEST(Timelines, LengthsFitTheMomentsTheGameWaitsFor) {
  struct Want {
    const char* name;
    double seconds;
  };
  const Want wants[] = {
      {"csb_effect1/effect_magic/csbeffect_magic_hammer_do.csb", 0.84},
      {"csb_effect1/effect_magic/csbeffect_magic_bomb_do.csb", 1.475},
      {"csb_effect1/effect_magic/csbeffect_magic_same_do.csb", 1.584},
      {"monster1.csb", 0.4},  // 0.16 s delay + 0.24 s jump
      {"monster2.csb", 0.4},
  };
  // The tolerance is one frame at 60 fps, about 0.017 s: a wanted 0.84 s accepts roughly 0.823 to
  // 0.857 s.
  for (const Want& w : wants) EXPECT_NEAR(seconds(loadJson(w.name)), w.seconds, 1.0 / 60) << w.name;
  for (const std::string& name : listedOfKind("timeline animation")) {
    double s = seconds(loadJson(name));
    EXPECT_GT(s, 0.15) << name;
    EXPECT_LT(s, 2.5) << name;
  }
}

TEST(Particles, EmittersHaveTheirKeysAndTextures) {
  const char* keys[] = {"emitterType",
                        "duration",
                        "maxParticles",
                        "particleLifespan",
                        "speed",
                        "startParticleSize",
                        "finishParticleSize",
                        "startColorAlpha",
                        "finishColorAlpha",
                        "blendFuncSource",
                        "blendFuncDestination"};
  int emitters = 0;
  for (const ListedAsset& a : listedAssets()) {
    // Sheets are plists too, so the kind alone does not pick out emitters. Names containing tilex,
    // such as Orchardale-tilex-gamescene.plist, and the effect plist are passed over by name.
    if (a.kind.rfind("plist", 0) != 0 || a.name.find("tilex") != std::string::npos ||
        a.name == "csb_effect1/effect.plist")
      continue;
    ++emitters;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((assetDir() + "/" + a.name).c_str())) << a.name;
    std::set<std::string> have;
    std::string texture;
    for (pugi::xml_node k = doc.child("plist").child("dict").child("key"); k;
         k = k.next_sibling("key")) {
      // A plist dict lists each key followed by its value as siblings, so the loop steps from key
      // to key and the value is the node right after. Only the presence of the required keys is
      // checked, not their values.
      have.insert(k.text().get());
      if (std::string(k.text().get()) == "textureFileName") texture = k.next_sibling().text().get();
    }
    for (const char* k : keys) EXPECT_TRUE(have.count(k)) << a.name << ": no " << k;
    // The texture may lie beside the plist or be named from the asset root; either place will do.
    std::string sibling = std::filesystem::path(a.name).parent_path() / texture;
    EXPECT_TRUE(fileExists(assetDir() + "/" + sibling) || fileExists(assetDir() + "/" + texture))
        << a.name << ": texture " << texture;
  }
  // The exact count shows that the name filter above neither drops an emitter nor lets a sheet in.
  // Adding or removing an emitter means changing it.
  EXPECT_EQ(emitters, 9);
}

TEST(Fonts, EveryFontHasTheCharactersTheLabelsUse) {
  // Letters, figures and the punctuation of the game's messages ("the browser's storage").
  const std::string needed =
      "0123456789-/X+ ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz:.,!?'";
  for (const std::string& name : listedOfKind("bitmap font")) {
    std::istringstream in(readFile(assetDir() + "/" + name));
    std::set<int> ids;
    int scaleW = 0, scaleH = 0, pw = 0, ph = 0;
    std::string page;
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("common ", 0) == 0)
        std::sscanf(line.c_str() + line.find("scaleW="), "scaleW=%d scaleH=%d", &scaleW, &scaleH);
      if (line.rfind("page ", 0) == 0)
        page = line.substr(line.find('"') + 1, line.rfind('"') - line.find('"') - 1);
      // The space after the word matters: it keeps a "chars count=" line from being read as a
      // glyph.
      if (line.rfind("char ", 0) == 0) {
        int id, x, y, w, h;
        ASSERT_EQ(std::sscanf(line.c_str(), "char id=%d x=%d y=%d width=%d height=%d", &id, &x, &y,
                              &w, &h),
                  5)
            << name << ": " << line;
        // The page size comes from the common line, which therefore has to precede the glyphs;
        // with the sizes still 0, any glyph with an area would fail here.
        EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= scaleW && y + h <= scaleH) << name << ": " << line;
        ids.insert(id);
      }
    }
    // The page is named relative to the font file: "fnt/a.fnt" gives "fnt/". Without a slash,
    // rfind returns npos, npos + 1 wraps to 0 and the directory is empty.
    std::string dir = name.substr(0, name.rfind('/') + 1);
    ASSERT_TRUE(pngSize(assetDir() + "/" + dir + page, pw, ph)) << name;
    EXPECT_EQ(pw, scaleW) << name;
    EXPECT_EQ(ph, scaleH) << name;
    // Glyph ids are character codes, so a character is looked up by its own value, 'A' as 65.
    for (char c : needed) EXPECT_TRUE(ids.count(c)) << name << ": no '" << c << "'";
  }
}

// The floating scores of every colour are drawn from one page, each font on rows of its own.
TEST(Fonts, ScoreFontsShareOnePageWithoutOverlap) {
  struct Cell {
    std::string font;
    int x, y, w, h;
  };
  std::set<std::string> pages;
  std::vector<Cell> cells;
  for (const std::string& name : listedOfKind("bitmap font")) {
    if (name.rfind("fnt/score_", 0) != 0) continue;
    std::istringstream in(readFile(assetDir() + "/" + name));
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("page ", 0) == 0)
        pages.insert(line.substr(line.find('"') + 1, line.rfind('"') - line.find('"') - 1));
      // Glyphs of zero width are left out below, since they cover no pixels and cannot collide.
      Cell c{name, 0, 0, 0, 0};
      int id;
      if (line.rfind("char ", 0) == 0 &&
          std::sscanf(line.c_str(), "char id=%d x=%d y=%d width=%d height=%d", &id, &c.x, &c.y,
                      &c.w, &c.h) == 5 &&
          c.w > 0)
        cells.push_back(c);
    }
  }
  EXPECT_EQ(pages.size(), 1u);
  // Without glyphs the pair loop would pass having compared nothing.
  ASSERT_FALSE(cells.empty());
  for (size_t i = 0; i < cells.size(); ++i)
    for (size_t j = i + 1; j < cells.size(); ++j) {
      const Cell &a = cells[i], &b = cells[j];
      // Glyphs of one font may share pixels; only different fonts must keep apart.
      if (a.font == b.font) continue;
      // Cells overlap only if they do so on both axes. The strict comparisons let them touch: a
      // cell at x 0 of width 10 and one at x 10 are apart, as 10 < 10 is false.
      EXPECT_FALSE(a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h)
          << a.font << " and " << b.font << " overlap at " << a.x << "," << a.y;
    }
}

// The pages of the fonts only the level scene draws are also frames of its head-up display sheet
// (named as the page file), so that its labels and pictures are drawn in one batch; every page is
// as tall as its glyphs need, not rounded up to a power of two.
TEST(Fonts, LevelFontPagesAreHeadUpDisplayFramesAndPagesAreTight) {
  std::vector<std::string> errors;
  const auto frames = sheetFrames(errors);
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  for (const char* page : {"fnt/fnt_tar.png", "fnt/fnt_win_lv.png"}) {
    auto it = frames.find(page);
    ASSERT_NE(it, frames.end()) << page << " is in no sheet";
    EXPECT_EQ(it->second.sheet, "Orchardale-tilex-gamescene.plist") << page;
    int w = 0, h = 0;
    ASSERT_TRUE(pngSize(assetDir() + "/" + page, w, h)) << page;
    // The frame must be the whole page, untrimmed, because the font's glyph positions count from
    // the page's own corner.
    EXPECT_EQ(it->second.w, w) << page;
    EXPECT_EQ(it->second.h, h) << page;
  }
  struct Page {
    int height = 0, bottom = 0;  // the page's rows, the lowest glyph row of the fonts on it
  };
  std::map<std::string, Page> pages;
  for (const std::string& name : listedOfKind("bitmap font")) {
    std::istringstream in(readFile(assetDir() + "/" + name));
    std::string dir = name.substr(0, name.rfind('/') + 1), page;
    int scaleH = 0, bottom = 0;
    for (std::string line; std::getline(in, line);) {
      int id, x, y, w, h;
      if (line.rfind("common ", 0) == 0)
        std::sscanf(line.c_str() + line.find("scaleH="), "scaleH=%d", &scaleH);
      if (line.rfind("page ", 0) == 0)
        page = line.substr(line.find('"') + 1, line.rfind('"') - line.find('"') - 1);
      if (line.rfind("char ", 0) == 0 &&
          std::sscanf(line.c_str(), "char id=%d x=%d y=%d width=%d height=%d", &id, &x, &y, &w,
                      &h) == 5)
        bottom = std::max(bottom, y + h);
    }
    // Fonts sharing a page meet in one entry, so the lowest glyph row is taken over all of them.
    // The height is simply overwritten, which relies on those fonts giving the same scaleH.
    Page& p = pages[dir + page];
    p.height = scaleH;
    p.bottom = std::max(p.bottom, bottom);
  }
  for (const auto& [page, p] : pages) {
    EXPECT_GE(p.height, p.bottom) << page;
    // Up to 8 spare rows are allowed: glyphs ending at row 130 accept a page of 138 rows, while
    // one rounded up to 256 fails.
    EXPECT_LE(p.height, p.bottom + 8) << page << " is taller than its glyphs need";
  }
}

TEST(GiftBox, SkeletonRegionsBonesAndLoopingAnimation) {
  std::istringstream atlas(readFile(assetDir() + "/gift/lihe.atlas"));
  std::string page;
  std::getline(atlas, page);
  int pw = 0, ph = 0;
  ASSERT_TRUE(pngSize(assetDir() + "/gift/" + page, pw, ph));
  std::set<std::string> regions;
  std::string name;
  int x, y, w, h;
  // After the page line, each region is a name and four numbers split by whitespace. Reading stops
  // at the first entry that does not fit this pattern, so a name cannot contain a space.
  while (atlas >> name >> x >> y >> w >> h) {
    EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= pw && y + h <= ph) << name;
    regions.insert(name);
  }
  json s = loadJson("gift/lihe.json");
  std::set<std::string> bones;
  for (const json& b : s["bones"]) {
    // A null parent marks a root. Any other parent must already be in the set, so bones have to be
    // listed parents first.
    if (!b["parent"].is_null()) {
      EXPECT_TRUE(bones.count(b["parent"])) << b["name"];
    }
    bones.insert(b["name"]);
  }
  for (const json& sl : s["slots"]) {
    EXPECT_TRUE(bones.count(sl["bone"])) << sl["name"];
    EXPECT_TRUE(regions.count(sl["region"])) << sl["name"];
  }
  // The animation is required under exactly this name; the loop after it then checks the bone
  // names of every animation present.
  ASSERT_TRUE(s["animations"].contains("animation"));
  for (auto& [anim, a] : s["animations"].items())
    for (auto& [bone, tl] : a["bones"].items())
      EXPECT_TRUE(bones.count(bone)) << anim << "/" << bone;
}
