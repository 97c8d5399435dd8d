// The level kit: cells and dump as JSON, check with its lines and exit codes, and its pictures.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/base/FileUtils.h"
#include "tools/level/LevelKit.h"

namespace {
const std::string kFixtures = std::string(ORCH_FIXTURE_DIR) + "/levels/";

// Runs the kit; its output (with its errors when `withErrors`) goes to `out`.
int run(const std::string& args, std::string* out = nullptr, bool withErrors = false) {
  std::string file = std::string(ORCH_BINARY_DIR) + "/level-kit-test-" +
                     std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".out";
  std::string cmd = std::string(ORCH_BINARY_DIR) + "/orchardale-level " + args + " > " + file +
                    (withErrors ? " 2>&1" : "");
  int rc = std::system(cmd.c_str());
  if (out) ox::readWholeFile(file, *out);
  std::remove(file.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}
}  // namespace

TEST(LevelKit, Cells) {
  EXPECT_EQ(levelkit::cellsJson("3,5,40~42"), "[3,5,40,41,42]");
  EXPECT_EQ(levelkit::cellsJson(""), "[]");
  EXPECT_EQ(levelkit::cellsJson("4|12,1,,2"), "[4,1,0,2]");
}

TEST(LevelKit, DumpHasEveryStaticByName) {
  std::string text;
  ASSERT_TRUE(ox::readWholeFile(kFixtures + "good/data2/data5.txt", text));
  nlohmann::json j = nlohmann::json::parse(levelkit::dumpJson(text));
  EXPECT_EQ(j["flag_mode_move"], true);
  EXPECT_EQ(j["num_usr_movetime"], 25);
  EXPECT_EQ(j["num_target_score"], 5000);
  EXPECT_EQ(j["XX_SIZE"], 5);
  EXPECT_EQ(j["flag_brick_y"], true);
  EXPECT_EQ(j["num_target_fruit0"], 2);
  EXPECT_EQ(j["num_target_fruit1"], 1);
  EXPECT_EQ(j["list_fruit_points"].size(), 9u);
  EXPECT_EQ(j["num_target_candy0"], 10);
  EXPECT_EQ(j["num_target_candy2"], 25);
  EXPECT_EQ(j["num_target_cream"], 3);
  EXPECT_EQ(j["num_target_king"], 1);
  EXPECT_EQ(j["list_brick2"], nlohmann::json({9}));
  EXPECT_EQ(j["list_cream5"], nlohmann::json({51}));
  EXPECT_EQ(j["list_wx2"], nlohmann::json({65}));
  EXPECT_EQ(j["invisible"], nlohmann::json({0, 1, 79, 80}));
  EXPECT_EQ(j["door"], nlohmann::json::parse("[[10,19],[11,20]]"));
  EXPECT_EQ(j["stick_right"], nlohmann::json({3, 4}));
  EXPECT_EQ(j["stick_down"], nlohmann::json({12}));
  EXPECT_EQ(j["distop"], nlohmann::json({2}));
  EXPECT_EQ(j["timer"], nlohmann::json::parse("[[30,5],[31,9]]"));
  EXPECT_EQ(j.size(), 14u + 17u + 6u);
}

TEST(LevelKit, CheckReportsFileAndLine) {
  std::ostringstream out;
  EXPECT_EQ(
      levelkit::checkFiles({kFixtures + "good/data2/data5.txt", kFixtures + "good/crlf.txt"}, out),
      0);
  EXPECT_EQ(out.str(), "");
  int n = levelkit::checkFiles({kFixtures + "broken/short.txt", kFixtures + "nope.txt"}, out);
  EXPECT_EQ(n, 6);  // five missing lines, one unreadable file
  EXPECT_NE(out.str().find(kFixtures + "broken/short.txt:3: line 3 (hidden cells) is missing"),
            std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find(kFixtures + "nope.txt:1: cannot be read (No such file or directory)"),
            std::string::npos);
}

TEST(LevelKit, CheckRefusesALevelTheFillCannotPlay) {
  std::ostringstream out;
  EXPECT_EQ(levelkit::checkFiles({kFixtures + "board/data9/data4.txt"}, out), 1);
  EXPECT_EQ(out.str(), kFixtures +
                           "board/data9/data4.txt:1: no fill offers a move: the game would not "
                           "play this level\n");
  std::ostringstream fine;
  EXPECT_EQ(levelkit::checkFiles({kFixtures + "board/data9/data1.txt"}, fine), 0) << fine.str();
}

TEST(LevelKit, ProgramExitCodes) {
  std::string out;
  EXPECT_EQ(run("cells \"0~2,4\"", &out), 0);
  EXPECT_EQ(out, "[0,1,2,4]\n");
  EXPECT_EQ(run("check " + kFixtures + "good/data2/data5.txt", &out), 0);
  EXPECT_EQ(out, "");
  EXPECT_EQ(
      run("check " + kFixtures + "good/data2/data5.txt " + kFixtures + "broken/data1/data9.txt",
          &out),
      1);
  std::istringstream lines(out);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    EXPECT_EQ(line.rfind(kFixtures + "broken/data1/data9.txt:", 0), 0u) << line;
  }
  EXPECT_GE(count, 5);
  EXPECT_EQ(run("dump " + kFixtures + "good/crlf.txt", &out), 0);
  EXPECT_EQ(nlohmann::json::parse(out)["num_usr_movetime"], 60);
  EXPECT_EQ(run("dump " + kFixtures + "missing.txt 2>/dev/null"), 2);
  // Endless inputs are refused by what they are (the other kinds: tests/host/ReadersTest.cpp).
  EXPECT_EQ(run("dump /dev/zero", &out, true), 2);
  EXPECT_EQ(out, "/dev/zero: is a device, not a file\n");
  EXPECT_EQ(run("check /dev/zero", &out), 1);
  EXPECT_EQ(out, "/dev/zero:1: is a device, not a file\n");
  EXPECT_EQ(run("frobnicate 2>/dev/null"), 2);
}

TEST(LevelKit, FormatAndDesignChecksFromTheProgram) {
  std::string out;
  // format: the kit's own text of a good file, written again the same; a broken file is named
  // with its problems and never rewritten.
  EXPECT_EQ(run("format " + kFixtures + "good/data2/data5.txt", &out), 0);
  const std::string path =
      std::string(ORCH_BINARY_DIR) + "/level-kit-format-" + std::to_string(getpid()) + ".txt";
  {
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs(out.c_str(), f);
    std::fclose(f);
  }
  std::string again;
  EXPECT_EQ(run("format " + path, &again), 0);
  EXPECT_EQ(again, out);
  std::remove(path.c_str());
  EXPECT_EQ(run("format " + kFixtures + "broken/short.txt", &out, true), 1);
  EXPECT_EQ(out.rfind(kFixtures + "broken/short.txt:3: line 3 (hidden cells) is missing"), 0u)
      << out;
  EXPECT_EQ(run("format " + kFixtures + "missing.txt 2>/dev/null"), 2);
  // check --design adds the design rules' lines; without it the same file passes.
  EXPECT_EQ(run("check " + kFixtures + "good/data2/data5.txt", &out), 0);
  EXPECT_EQ(run("check --design " + kFixtures + "good/data2/data5.txt", &out), 1);
  EXPECT_NE(out.find(kFixtures + "good/data2/data5.txt:1: cream goal 3 but 2 creams\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(kFixtures + "good/data2/data5.txt:1: exit 80 is hidden\n"), std::string::npos)
      << out;
}

namespace {
// Runs the program with stdout and stderr together; the status.
int runAll(const std::string& args, std::string& out) {
  std::string file =
      std::string(ORCH_BINARY_DIR) + "/level-kit-test-" + std::to_string(getpid()) + ".all";
  std::string cmd =
      std::string(ORCH_BINARY_DIR) + "/orchardale-level " + args + " > " + file + " 2>&1";
  int rc = std::system(cmd.c_str());
  ox::readWholeFile(file, out);
  std::remove(file.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// Width and height from a PNG file's header, and the file's size; zeros when it is no PNG.
struct PngInfo {
  unsigned width = 0, height = 0;
  size_t bytes = 0;
};
PngInfo pngInfo(const std::string& path) {
  std::string data;
  PngInfo info;
  if (!ox::readWholeFile(path, data) || data.size() < 24 || data.compare(1, 3, "PNG") != 0)
    return info;
  auto be32 = [&](size_t at) {
    return unsigned(uint8_t(data[at])) << 24 | unsigned(uint8_t(data[at + 1])) << 16 |
           unsigned(uint8_t(data[at + 2])) << 8 | unsigned(uint8_t(data[at + 3]));
  };
  info.width = be32(16);
  info.height = be32(20);
  info.bytes = data.size();
  return info;
}
}  // namespace

// The level drawn at the size asked, a contact sheet of a folder, and the answers to a level that
// is not valid and to a bad size. A drawn screen is a picture, not a blank page: its PNG is far
// larger than one of a single colour would be.
TEST(LevelKit, RenderAndSheetDrawTheBoards) {
  const std::string png =
      std::string(ORCH_BINARY_DIR) + "/level-kit-render-" + std::to_string(getpid()) + ".png";
  std::string out;
  ASSERT_EQ(
      runAll("render " + kFixtures + "good/data2/data5.txt -o " + png + " --size 300x500", out), 0)
      << out;
  PngInfo info = pngInfo(png);
  EXPECT_EQ(info.width, 300u);
  EXPECT_EQ(info.height, 500u);
  EXPECT_GT(info.bytes, 20000u);
  std::remove(png.c_str());

  EXPECT_EQ(runAll("render " + kFixtures + "broken/data1/data9.txt -o " + png, out), 1);
  EXPECT_NE(out.find(kFixtures + "broken/data1/data9.txt:3:"), std::string::npos) << out;
  EXPECT_FALSE(std::filesystem::exists(png));
  EXPECT_EQ(runAll("render " + kFixtures + "good/data2/data5.txt -o " + png + " --size 30x5", out),
            2);
  EXPECT_NE(out.find("--size"), std::string::npos) << out;
  for (const char* seed : {"-1", "2147483648", "x"}) {
    EXPECT_EQ(
        runAll("render " + kFixtures + "good/data2/data5.txt -o " + png + " --seed " + seed, out),
        2)
        << seed;
    EXPECT_NE(out.find("--seed"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(png));
  }

  ASSERT_EQ(runAll("sheet " + kFixtures + "good/data2 -o " + png, out), 0) << out;
  info = pngInfo(png);
  EXPECT_GT(info.width, 0u);
  EXPECT_GT(info.bytes, 5000u);
  std::remove(png.c_str());
  // A folder with a broken level: its place is marked, the sheet is still written, status 1.
  EXPECT_EQ(runAll("sheet " + kFixtures + "broken/data1 -o " + png, out), 1);
  EXPECT_NE(out.find("data9.txt:3:"), std::string::npos) << out;
  EXPECT_GT(pngInfo(png).width, 0u);
  std::remove(png.c_str());
  // A folder that is none: said for what it is, nothing written.
  struct NotAFolder {
    std::string dir, says;
  } notFolders[] = {
      {"/dev/zero", "/dev/zero: is a device, not a folder"},
      {kFixtures + "good/data2/data5.txt", "data5.txt: is a file, not a folder"},
      {kFixtures + "none", "none: no such folder"},
  };
  for (const NotAFolder& n : notFolders) {
    EXPECT_EQ(runAll("sheet " + n.dir + " -o " + png, out), 2) << n.dir;
    EXPECT_NE(out.find(n.says), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(png));
  }
}
