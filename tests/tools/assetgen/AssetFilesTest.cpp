// Every asset the game names is produced, in the format its kind needs, within the size budget,
// and a second run of the generator writes the very same bytes.
#include "AssetTestUtil.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace assettest;

namespace {

// What is wrong with the file of a listed asset, or "" when it looks right for its kind.
std::string checkKind(const ListedAsset& a) {
  std::string path = assetDir() + "/" + a.name;
  std::string d = readFile(path);
  if (d.empty()) return "missing or empty";
  auto ends = [&](const char* ext) {
    // The length check comes first because size() - 4 would wrap round for a shorter name; a bare
    // ".png" does not match either.
    return a.name.size() > 4 && a.name.compare(a.name.size() - 4, 4, ext) == 0;
  };
  if (a.kind == "image") {
    // The PNG letters sit at bytes 1 to 3, after a non-text byte. d is not empty here, so position
    // 1 never lies past its end and compare cannot throw. An image with another extension passes
    // on having content alone.
    if (ends(".png") && d.compare(1, 3, "PNG") != 0) return "not a PNG";
    if (ends(".jpg") && (uint8_t(d[0]) != 0xFF || uint8_t(d[1]) != 0xD8)) return "not a JPEG";
  } else if (a.kind.rfind("plist", 0) == 0) {
    if (d.find("<plist") == std::string::npos) return "not a property list";
  } else if (a.kind == "timeline animation" || a.kind == "skeletal animation") {
    // The false turns exceptions off, so bad JSON comes back as a discarded value and becomes a
    // message instead of ending the loop over the list.
    auto j = nlohmann::json::parse(d, nullptr, false);
    if (j.is_discarded()) return "not JSON";
    std::string want =
        a.kind == "timeline animation" ? "orchardale-timeline" : "orchardale-skeleton";
    if (j.value("format", "") != want) return "format is not " + want;
  } else if (a.kind == "bitmap font") {
    if (d.rfind("info ", 0) != 0) return "not a text BMFont";
    auto p = d.find("file=\"");
    if (p == std::string::npos) return "no page";
    // The 6 is the length of file=" itself. With p = 10 and file="a.png", the name starts at 16,
    // the closing quote is at 21, and 21 - 10 - 6 gives its 5 characters.
    std::string page = d.substr(p + 6, d.find('"', p + 6) - p - 6);
    if (!fileExists(fs::path(path).parent_path() / page)) return "page " + page + " missing";
  } else if (a.kind == "skeletal atlas") {
    std::string page = d.substr(0, d.find('\n'));
    if (!fileExists(fs::path(path).parent_path() / page)) return "page " + page + " missing";
  } else if (a.kind == "sound") {
    // An MPEG frame opens with eleven set bits: all of byte 0 and the top three of byte 1. A file
    // that starts with an ID3 tag is refused.
    if (uint8_t(d[0]) != 0xFF || (uint8_t(d[1]) & 0xE0) != 0xE0) return "not an MP3 frame";
  } else {
    return "unknown kind '" + a.kind + "'";
  }
  return "";
}

}  // namespace

TEST(AssetFiles, EveryListedAssetIsProducedInItsFormat) {
  auto list = listedAssets();
  // listedAssets() returns an empty list when its file cannot be opened, and the loop below would
  // then pass without checking anything.
  ASSERT_GT(list.size(), 300u) << "fixture list not found";
  for (const ListedAsset& a : list) {
    std::string why = checkKind(a);
    EXPECT_EQ(why, "") << a.name << " (" << a.kind << ")";
  }
}

TEST(AssetFiles, AllAssetsTogetherStayUnder20MB) {
  uintmax_t total = 0;
  for (auto& e : fs::recursive_directory_iterator(assetDir()))
    if (e.is_regular_file()) total += e.file_size();
  EXPECT_LT(total, 20u * 1000 * 1000);
}

TEST(AssetFiles, SecondRunWritesTheSameBytes) {
  // The process id keeps test processes running at the same time out of each other's folder; the
  // removal that follows clears leftovers from an earlier process with the same id.
  fs::path tmp = fs::temp_directory_path() / ("assetgen-rerun-" + std::to_string(::getpid()));
  fs::remove_all(tmp);
  std::string cmd = std::string(ASSETGEN_EXE) + " " + tmp.string() + " > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  int compared = 0;
  for (auto& e : fs::recursive_directory_iterator(tmp)) {
    if (!e.is_regular_file()) continue;
    std::string rel = fs::relative(e.path(), tmp).string();
    EXPECT_EQ(readFile(e.path()), readFile(assetDir() + "/" + rel)) << rel << " differs";
    ++compared;
  }
  // Without this count, a run that exits with 0 but writes nothing would pass, since the loop
  // would have nothing to compare.
  EXPECT_GT(compared, 300);
  fs::remove_all(tmp);
}

TEST(AssetFiles, UnwritableOutputFolderFailsWithAMessage) {
  // An ordinary file stands where the output's parent folder would have to be, so creating "out"
  // fails whatever the user's permissions, even for root.
  fs::path blocker = fs::temp_directory_path() / ("assetgen-file-" + std::to_string(::getpid()));
  { std::ofstream(blocker) << "x"; }
  std::string cmd = std::string(ASSETGEN_EXE) + " " + (blocker / "out").string() + " 2> " +
                    blocker.string() + ".err > /dev/null";
  EXPECT_NE(std::system(cmd.c_str()), 0);
  EXPECT_NE(readFile(blocker.string() + ".err").find("cannot"), std::string::npos);
  fs::remove(blocker);
  fs::remove(blocker.string() + ".err");
}
