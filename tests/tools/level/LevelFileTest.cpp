// The kit's level writer and design checks: every shipped level written back is its own file, the
// writer's notation case by case, JSON there and back, and each design rule with its words.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engine/base/FileUtils.h"
#include "game/level/LevelChecker.h"
#include "tools/level/DesignChecks.h"
#include "tools/level/LevelFile.h"
#include "tools/level/LevelKit.h"

namespace {
namespace fs = std::filesystem;

// A level file with the goals line and the other lines given; the rest plain.
std::string levelText(
    const std::string& goals,
    const std::string& blockers = "()()__()()__()()__()()()()()__()()__()()__()()",
    const std::string& hidden = "null", const std::string& portals = "null",
    const std::string& walls = "null", const std::string& bombs = "null") {
  return "goals-and-rul[" + goals + "]\nblockers-list{" + blockers + "}\nhidden-cells-[" + hidden +
         "]\nportals------[" + portals + "]\nwalls--------[" + walls +
         "]\nno-new-piece-[null]\ntimer-bombs--[" + bombs + "]\n";
}
const std::string kGoals =
    "(mode:M)__(moves:20)__(score:3000)__(colors:5)__(brick:n)__(fruit:0:0())__(candy:10:0:0:0)__"
    "(cream:0)__(king:0)";
}  // namespace

TEST(LevelFile, EveryShippedLevelWrittenBackIsItsOwnFile) {
  int seen = 0;
  for (const auto& dir : fs::directory_iterator(ORCH_LEVEL_DIR))
    for (const auto& f : fs::directory_iterator(dir.path())) {
      int chapter = 0, level = 0;
      ASSERT_TRUE(LevelChecker::levelFromPath(f.path().string(), chapter, level)) << f.path();
      if (chapter == 1 && level <= 5) continue;  // the lessons' files are kept as first written
      std::string text;
      ASSERT_TRUE(ox::readWholeFile(f.path().string(), text));
      EXPECT_EQ(levelkit::formatText(text), text) << f.path();
      ++seen;
    }
  EXPECT_GT(seen, 0);
}

TEST(LevelFile, CellListNotation) {
  struct Case {
    std::vector<int> cells;
    const char* text;
  } cases[] = {
      {{}, ""},
      {{4}, "4"},
      {{5, 4}, "4~5"},              // sorted, two in a row are a run
      {{3, 3, 3}, "3"},             // each cell once
      {{7, 8, 9, 10}, "7~8,9~10"},  // a run ends with its row
      {{0, 2, 4, 5, 6, 80}, "0,2,4~6,80"},
  };
  for (const Case& c : cases) EXPECT_EQ(levelkit::cellList(c.cells), c.text);
}

TEST(LevelFile, WritesWhatTheReaderReads) {
  // Written in other notations, with the limit in seconds, walls only below, portals and bombs in
  // their own order: what the kit writes reads back the same and is written the same again.
  const std::string text = levelText(
      "(mode:m)__(time:60)__(score:500)__(colors:4)__(brick:n)__(fruit:2:1(72*74))__"
      "(candy:0:5:0:0)__(cream:1)__(king:0)",
      "(10|28)(3)__()()__()()__()()()()(40)__()()__()()__()()", "0~2, 6~8", "(2,20)(1,19)", "()(5)",
      "(44,9)(43,3)");
  const std::string written = levelkit::formatText(text);
  EXPECT_EQ(written,
            "goals-and-rul[(mode:T)__(time:60)__(score:500)__(colors:4)__(brick:y)__"
            "(fruit:2:1(72~74))__(candy:0:5:0:0)__(cream:1)__(king:0)]\n"
            "blockers-list{(10,19,28)(3)__()()__()()__()()()()(40)__()()__()()__()()}\n"
            "hidden-cells-[0~2,6~8]\nportals------[(2,20)(1,19)]\nwalls--------[()(5)]\n"
            "no-new-piece-[null]\ntimer-bombs--[(44,9)(43,3)]\n");
  EXPECT_EQ(levelkit::formatText(written), written);
  EXPECT_TRUE(LevelChecker::check(written).empty());
}

TEST(LevelFile, JsonThereAndBack) {
  const levelkit::LevelFile l = levelkit::readLevel(
      levelText(kGoals, "()()__(4)()__()()__()()()()()__()(30)__()()__()()", "0,8", "(1,10)"));
  levelkit::LevelFile back;
  std::string error;
  ASSERT_TRUE(levelkit::fromJson(levelkit::toJson(l), back, error)) << error;
  EXPECT_EQ(levelkit::writeLevel(back), levelkit::writeLevel(l));
  EXPECT_EQ(levelkit::toJson(l)["blockers"]["list_lock1"], nlohmann::json({4}));

  // What the editor could never send is refused with the field, never written.
  struct Bad {
    const char* json;
    const char* says;
  } bad[] = {
      {R"({"hidden":[81]})", "hidden: cell 81 is outside 0-80"},
      {R"({"blockers":{"list_ice1":[-1]}})", "list_ice1: cell -1 is outside 0-80"},
      {R"({"limit":1000000000})", "limit: 1000000000 is outside 0-999999999"},
      {R"({"portals":[[1,2,3]]})", "portals: a pair is two numbers"},
      {R"({"candy":[1,-2,0,0]})", "candy: -2 is outside 0-999999999"},
      {R"({"moves":"yes"})", ""},
  };
  for (const Bad& b : bad) {
    std::string why;
    EXPECT_FALSE(levelkit::fromJson(nlohmann::json::parse(b.json), back, why)) << b.json;
    if (*b.says) {
      EXPECT_EQ(why, b.says);
    }
  }
}

TEST(LevelFile, DesignRulesSayTheirWords) {
  struct Case {
    std::string text;
    int line, cell;
    const char* message;
  } cases[] = {
      {levelText("(mode:M)__(moves:40)__(score:3000)__(colors:5)__(brick:n)__(fruit:0:0())__"
                 "(candy:10:0:0:0)__(cream:0)__(king:0)"),
       1, -1, "40 moves: the budget must be 15-35"},
      // Nothing but a score: a relief level may be shorter.
      {levelText("(mode:M)__(moves:11)__(score:3000)__(colors:5)__(brick:n)__(fruit:0:0())__"
                 "(candy:0:0:0:0)__(cream:0)__(king:0)"),
       1, -1, "11 moves: the budget must be 12-35"},
      {levelText("(mode:T)__(time:20)__(score:3000)__(colors:5)__(brick:n)__(fruit:0:0())__"
                 "(candy:10:0:0:0)__(cream:0)__(king:0)"),
       1, -1, "20 s: a timed level lasts 30-120 s"},
      {levelText("(mode:M)__(moves:20)__(score:0)__(colors:5)__(brick:n)__(fruit:0:0())__"
                 "(candy:10:0:0:0)__(cream:0)__(king:0)"),
       1, -1, "no score goal: the stars need one"},
      {levelText("(mode:M)__(moves:20)__(score:3000)__(colors:4)__(brick:n)__(fruit:0:0())__"
                 "(candy:0:0:0:120)__(cream:0)__(king:0)"),
       1, -1, "goal green 120: more than 99 of a colour"},
      {levelText("(mode:M)__(moves:20)__(score:3000)__(colors:3)__(brick:n)__(fruit:0:0())__"
                 "(candy:0:0:0:12)__(cream:0)__(king:0)"),
       1, -1, "goal green: the level has only 3 colours"},
      {levelText("(mode:M)__(moves:20)__(score:3000)__(colors:5)__(brick:n)__(fruit:0:0())__"
                 "(candy:0:0:0:0)__(cream:2)__(king:0)",
                 "()()__()()__()()__()()()()(40)__()()__()()__()()"),
       1, -1, "cream goal 2 but 1 creams"},
      {levelText("(mode:M)__(moves:20)__(score:3000)__(colors:5)__(brick:n)__(fruit:1:0())__"
                 "(candy:0:0:0:0)__(cream:0)__(king:0)"),
       1, -1, "fruit goal without exits"},
      {levelText("(mode:M)__(moves:20)__(score:3000)__(colors:5)__(brick:n)__(fruit:1:0(80))__"
                 "(candy:0:0:0:0)__(cream:0)__(king:0)",
                 "()()__()()__()()__()()()()()__()()__()()__()()", "80"),
       1, 80, "exit 80 is hidden"},
      {levelText(kGoals, "()()__()()__()()__()()()()()__()()__()()__()()", "null", "null", "null",
                 "(40,18)"),
       7, 40, "timer bomb on 40 starts at 18 in 20 moves: it can never go off (at most 17)"},
      // A gap in column 4 between rows 3 and 6, fed by no portal.
      {levelText(kGoals, "()()__()()__()()__()()()()()__()()__()()__()()", "40,49"), 3, 58,
       "column 4: a gap above row 6 and no portal into it"},
      {levelText(kGoals, "(1)()__(2)(3)__(4)()__()()()()()__()()__()()__()()", "null", "(9,19)"), 2,
       -1,
       "5 kinds of element (at most 4): brick (2 layers), double lock, ice (2 layers), lock, "
       "portal"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(LevelChecker::check(c.text).empty()) << c.text;
    const auto found = levelkit::designProblems(levelkit::readLevel(c.text), c.text);
    ASSERT_EQ(found.size(), 1u) << c.message << (found.empty() ? "" : ": " + found[0].message);
    EXPECT_EQ(found[0].message, c.message);
    EXPECT_EQ(found[0].line, c.line) << c.message;
    EXPECT_EQ(found[0].cell, c.cell) << c.message;
  }
  // A portal into the lower part of the column closes the gap; a lesson level keeps its file.
  const std::string fed =
      levelText(kGoals, "()()__()()__()()__()()()()()__()()__()()__()()", "40,49", "(22,58)");
  EXPECT_TRUE(levelkit::designProblems(levelkit::readLevel(fed), fed).empty());
  const std::string longLesson = levelText(
      "(mode:M)__(moves:50)__(score:3000)__(colors:5)__(brick:n)__(fruit:0:0())__"
      "(candy:10:0:0:0)__(cream:0)__(king:0)");
  EXPECT_TRUE(levelkit::designProblems(levelkit::readLevel(longLesson), longLesson, 1, 3).empty());
  EXPECT_EQ(levelkit::designProblems(levelkit::readLevel(longLesson), longLesson, 1, 6).size(), 1u);
}

TEST(LevelFile, ProblemsNameTheirCell) {
  // The checker's own words, with the cell they name, so the editor can mark it.
  const std::string text =
      levelText(kGoals, "()()__()()__()()__()()()()()__()()__()()__()()", "null", "null", "(8)()");
  const auto found = levelkit::levelProblems("edit.txt", text, true);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].cell, 8);
  EXPECT_EQ(found[0].line, 5);
  EXPECT_EQ(
      found[0].message,
      "walls on the right: cell 8 is in the rightmost column and has no neighbour on its right");
}
