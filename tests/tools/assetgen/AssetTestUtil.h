// Shared helpers of the asset tests: the asset list, file reading, PNG sizes and sheet frames.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace assettest {

struct ListedAsset {
  std::string name, kind;
};

const std::string& assetDir();
// The fixture copy of the asset list (NAME<TAB>KIND lines, '#' comments).
std::vector<ListedAsset> listedAssets();
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);
// Width and height from a PNG header; false when the file is not a PNG.
bool pngSize(const std::string& path, int& w, int& h);

struct SheetFrame {
  std::string sheet;
  int x = 0, y = 0, w = 0, h = 0;
};
// Every frame of the six sheets the game loads (HelloWorld::sheetFiles) by name; sheet problems
// are appended to errors.
std::map<std::string, SheetFrame> sheetFrames(std::vector<std::string>& errors);

}  // namespace assettest
