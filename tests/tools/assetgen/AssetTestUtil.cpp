// Shared helpers of the asset tests.
#include "AssetTestUtil.h"

#include <pugixml.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "game/scenes/HelloWorld.h"

namespace assettest {

// The string is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::string& assetDir() {
  static const std::string dir = ORCH_ASSET_DIR;
  return dir;
}

std::vector<ListedAsset> listedAssets() {
  std::ifstream in(std::string(ORCH_FIXTURE_DIR) + "/assets.txt");
  std::vector<ListedAsset> out;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    auto tab = line.find('\t');
    // "a.png<TAB>image" gives {"a.png", "image"}. Without a tab, substr(0, npos) takes the whole
    // line as the name and the kind stays empty, which matches none of the kinds the tests look
    // for.
    out.push_back({line.substr(0, tab), tab == std::string::npos ? "" : line.substr(tab + 1)});
  }
  return out;
}

// A file that cannot be opened gives "", the same as an empty one, so callers test for emptiness.
// Binary mode keeps the bytes exact for comparisons.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool fileExists(const std::string& path) {
  return std::ifstream(path).good();
}

bool pngSize(const std::string& path, int& w, int& h) {
  std::string d = readFile(path);
  // 24 bytes reach just past the height: width is read from 16 to 19 and height from 20 to 23.
  if (d.size() < 24 || d.compare(1, 3, "PNG") != 0) return false;
  auto be = [&](int o) {
    // Each char goes through uint8_t first, as a signed char of 0x80 or more would spread its sign
    // over the higher bytes. Bytes 0, 0, 8, 0 give 2048.
    return (unsigned(uint8_t(d[o])) << 24) | (unsigned(uint8_t(d[o + 1])) << 16) |
           (unsigned(uint8_t(d[o + 2])) << 8) | unsigned(uint8_t(d[o + 3]));
  };
  w = int(be(16));
  h = int(be(20));
  return true;
}

std::map<std::string, SheetFrame> sheetFrames(std::vector<std::string>& errors) {
  std::map<std::string, SheetFrame> frames;
  for (const std::string& sheet : HelloWorld::sheetFiles()) {
    pugi::xml_document doc;
    if (!doc.load_file((assetDir() + "/" + sheet).c_str())) {
      errors.push_back(sheet + ": not readable XML");
      continue;
    }
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node framesDict;
    // In a plist dict, keys and values are siblings in turn, so a key's value is the element right
    // after it.
    for (pugi::xml_node k = root.child("key"); k; k = k.next_sibling("key"))
      if (std::string(k.text().get()) == "frames") framesDict = k.next_sibling();
    if (!framesDict) {
      errors.push_back(sheet + ": no frames");
      continue;
    }
    for (pugi::xml_node k = framesDict.child("key"); k; k = k.next_sibling("key")) {
      SheetFrame f;
      f.sheet = sheet;
      pugi::xml_node d = k.next_sibling();
      // "{{2,4},{40,42}}" gives x 2, y 4, w 40, h 42. A rectangle that does not parse is reported,
      // but its frame is still recorded.
      for (pugi::xml_node fk = d.child("key"); fk; fk = fk.next_sibling("key"))
        if (std::string(fk.text().get()) == "frame" &&
            std::sscanf(fk.next_sibling().text().get(), "{{%d,%d},{%d,%d}}", &f.x, &f.y, &f.w,
                        &f.h) != 4)
          errors.push_back(sheet + ": frame " + k.text().get() + ": bad rectangle");
      // The map spans all sheets, so a frame name must be unique among them; on a repeat the later
      // frame replaces the earlier.
      if (frames.count(k.text().get()))
        errors.push_back(std::string(k.text().get()) + " is in two sheets");
      frames[k.text().get()] = f;
    }
  }
  return frames;
}

}  // namespace assettest
