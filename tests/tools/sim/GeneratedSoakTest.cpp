// The generated-level soak: every drawn level passes the checker and a seed draws one file, the
// draws reach every part of the format, playable draws boot in the game, the simulator's
// --generated run sums the same whatever its workers, every finding names its level file and a
// command that plays it again, and the soak's players make a lesson's swap first.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/RunProgram.h"

#include "engine/base/FileUtils.h"
#include "game/level/BlockerLists.h"
#include "game/level/LevelChecker.h"
#include "game/level/Tools_ReadWrite.h"
#include "game/turn/PlayDriver.h"
#include "tools/sim/GeneratedSoak.h"
#include "tools/sim/LevelGenerator.h"

namespace {

using R = Tools_ReadWrite;
using sim::LevelGenerator;

constexpr long kFirstSeed = 1;
constexpr long kSeeds = 400;

std::string simPath() {
  return std::string(ORCH_BINARY_DIR) + "/orchardale-sim";
}

// A folder of its own under the test's temporary folder, removed again.
struct TempDir {
  std::string path;
  explicit TempDir(const std::string& name)
      : path((std::filesystem::temp_directory_path() /
              ("orch-gensoak-" + name + "-" + std::to_string(::getpid())))
                 .string()) {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
};

}  // namespace

TEST(LevelGenerator, EveryDrawPassesTheCheckerAndASeedDrawsOneFile) {
  std::set<std::string> texts;
  for (long seed = kFirstSeed; seed < kFirstSeed + kSeeds; ++seed) {
    for (int attempt : {0, 3}) {
      const sim::GeneratedLevel a = LevelGenerator::draw(seed, attempt);
      SCOPED_TRACE("seed " + std::to_string(seed) + " attempt " + std::to_string(attempt) + ":\n" +
                   a.text);
      for (const LevelProblem& p :
           LevelChecker::check(a.text, sim::kGeneratedChapter, sim::kGeneratedLevel))
        ADD_FAILURE() << LevelChecker::format("generated", p);
      EXPECT_EQ(LevelGenerator::draw(seed, attempt).text, a.text) << "the same seed, the same file";
      texts.insert(a.text);
    }
  }
  EXPECT_EQ(texts.size(), size_t(2 * kSeeds)) << "every seed and attempt draws a file of its own";
}

TEST(LevelGenerator, DrawsReachEveryPartOfTheFormat) {
  // What the reader takes from the files, over the seeds: each part of the format must be drawn.
  std::vector<std::pair<std::string, std::function<bool(const std::string&)>>> parts = {
      {"a move limit", [](const std::string& t) { return R::parseTarget(t).flag_mode_move; }},
      {"a time limit", [](const std::string& t) { return !R::parseTarget(t).flag_mode_move; }},
      {"three colours", [](const std::string& t) { return R::parseTarget(t).XX_SIZE == 3; }},
      {"five colours", [](const std::string& t) { return R::parseTarget(t).XX_SIZE == 5; }},
      {"a fruit goal",
       [](const std::string& t) { return R::parseTarget(t).num_target_fruit0 > 0; }},
      {"a second fruit goal",
       [](const std::string& t) { return R::parseTarget(t).num_target_fruit1 > 0; }},
      {"fruit exits",
       [](const std::string& t) { return !R::parseTarget(t).list_fruit_points.empty(); }},
      {"a cream goal", [](const std::string& t) { return R::parseTarget(t).num_target_cream > 0; }},
      {"a colour-special goal",
       [](const std::string& t) { return R::parseTarget(t).num_target_king > 0; }},
      {"hidden cells", [](const std::string& t) { return !R::parseInvisible(t).empty(); }},
      {"portals", [](const std::string& t) { return !R::parseDoor(t).empty(); }},
      {"walls on the right", [](const std::string& t) { return !R::parseStick(t, 1).empty(); }},
      {"walls below", [](const std::string& t) { return !R::parseStick(t, 2).empty(); }},
      {"cells without new pieces", [](const std::string& t) { return !R::parseDistop(t).empty(); }},
      {"timer bombs", [](const std::string& t) { return !R::parseTimer(t).empty(); }},
      {"a cell under two blockers",
       [](const std::string& t) {
         const R::BarrierLists lists = R::parseBarrier(t);
         std::set<int> seen;
         for (size_t k = 2; k < lists.size(); ++k)
           for (int c : std::set<int>(lists[k].begin(), lists[k].end()))
             if (!seen.insert(c).second) return true;
         return false;
       }},
  };
  for (int i = 0; i < 4; ++i)
    parts.push_back({"colour goal " + std::to_string(i), [i](const std::string& t) {
                       return R::parseTarget(t).num_target_candy[i] > 0;
                     }});
  for (size_t k = 0; k < kBlockerListCount; ++k)
    parts.push_back({kBlockerLists[k].name,
                     [k](const std::string& t) { return !R::parseBarrier(t)[k].empty(); }});
  // Every form of cell list item, on the blockers line.
  for (const char* form : {"~", "*", "|", "/", "\\"})
    parts.push_back(
        {std::string("blocker cells written with ") + form, [form](const std::string& t) {
           return R::getTypeString(t, 1).find(form) != std::string::npos;
         }});

  std::vector<std::string> texts;
  for (long seed = kFirstSeed; seed < kFirstSeed + kSeeds; ++seed)
    texts.push_back(LevelGenerator::draw(seed).text);
  for (const auto& [name, holds] : parts) {
    bool found = false;
    for (const std::string& t : texts) found = found || holds(t);
    EXPECT_TRUE(found) << "no draw has " << name;
  }
}

TEST(LevelGenerator, PlayableDrawsBootInTheGame) {
  TempDir dir("playable");
  for (long seed : {2L, 17L, 99L, 1234L}) {
    SCOPED_TRACE(seed);
    const std::vector<std::string> paths = ox::FileUtils::instance().searchPaths();
    sim::GeneratedLevel level;
    std::string error;
    const std::string folder = dir.path + "/" + std::to_string(seed);
    ASSERT_TRUE(LevelGenerator::playable(seed, folder, 2, 1, level, error)) << error;
    EXPECT_EQ(ox::FileUtils::instance().searchPaths(), paths) << "the search paths are put back";
    EXPECT_EQ(level.text, LevelGenerator::draw(seed, level.attempt).text);
    std::string onDisk;
    ASSERT_TRUE(ox::readWholeFile(folder + "/data2/data1.txt", onDisk));
    EXPECT_EQ(onDisk, level.text);
    PlayDriver game(PlayDriver::Options::forLevel(2, 1, folder, seed));
    EXPECT_TRUE(game.started()) << game.error();
    ox::FileUtils::instance().setSearchPaths(paths);
  }
}

namespace {

struct GeneratedRun {
  int status = -1;
  nlohmann::json summary;
  std::vector<std::string> findings;  // the "generated level ..." lines of stderr
};

GeneratedRun generated(const std::string& args) {
  TempDir errors("stderr");
  const std::string errFile = errors.path + "/err.txt";
  testsupport::ProgramRun r =
      testsupport::runProgram(simPath() + " --generated " + args + " 2>" + errFile);
  GeneratedRun g;
  g.status = r.status;
  const auto lines = testsupport::jsonLines(r.out);
  if (lines.size() == 1) g.summary = lines[0];
  std::string err;
  ox::readWholeFile(errFile, err);
  std::istringstream in(err);
  for (std::string l; std::getline(in, l);)
    if (l.rfind("generated level ", 0) == 0 && l.find("orchardale-sim --levels") != l.npos)
      g.findings.push_back(l);
  return g;
}

// The summary without what differs from run to run (the times, the folder).
nlohmann::json sums(nlohmann::json j) {
  for (const char* k : {"wall_seconds", "cpu_seconds", "dir"}) j.erase(k);
  return j;
}

}  // namespace

TEST(SimGenerated, RunsSumTheSameWhateverTheWorkers) {
  const GeneratedRun one = generated("6 --seed 31 --jobs 1 --max-swaps 25");
  const GeneratedRun three = generated("6 --seed 31 --jobs 3 --max-swaps 25");
  ASSERT_FALSE(one.summary.is_null());
  const nlohmann::json& j = one.summary;
  EXPECT_EQ(j["levels"], 6);
  EXPECT_EQ(j["played"].get<int>() + j["refused"].get<int>(), 6);
  EXPECT_EQ(j["games"], 3 * j["played"].get<int>()) << "one game of each player a level";
  EXPECT_EQ(j["workers_died"], 0);
  for (const char* player : {"random", "greedy", "booster"}) {
    SCOPED_TRACE(player);
    EXPECT_EQ(j["players"][player]["games"], j["played"]);
    EXPECT_GT(j["players"][player]["accepted"].get<int>(), 0);
  }
  EXPECT_GT(j["players"]["booster"]["boosters"].get<int>(), 0);
  EXPECT_EQ(j["players"]["random"]["boosters"], 0);
  EXPECT_EQ(sums(three.summary), sums(one.summary));
  EXPECT_EQ(one.status, j["findings"].get<int>() > 0 ? 1 : 0);
  EXPECT_EQ(one.findings.size(), j["findings"].get<size_t>());
}

TEST(SimGenerated, EveryFindingKeepsItsLevelAndPlaysAgain) {
  // Seeds whose levels stall today; once the game settles them the run finds nothing and there is
  // nothing to replay, which is what this asks too.
  TempDir out("findings");
  const GeneratedRun g = generated("3 --seed 408 --jobs 3 --out " + out.path);
  ASSERT_FALSE(g.summary.is_null());
  EXPECT_EQ(g.summary["dir"], out.path);
  EXPECT_EQ(g.status, g.findings.empty() ? 0 : 1);
  bool replayed = false;
  for (const std::string& line : g.findings) {
    SCOPED_TRACE(line);
    const size_t open = line.find(" ("), close = line.find("): ");
    ASSERT_NE(close, std::string::npos);
    const std::string file = line.substr(open + 2, close - open - 2);
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << "the level file is kept";
    std::string text;
    ASSERT_TRUE(ox::readWholeFile(file, text));
    EXPECT_TRUE(LevelChecker::check(text, 2, 1).empty());
    const std::string command = line.substr(line.find("orchardale-sim --levels"));
    if (replayed || line.find("the turn ran") == std::string::npos) continue;
    // A stalled turn plays again from its command: the last swap does not settle.
    testsupport::ProgramRun r =
        testsupport::runProgram(std::string(ORCH_BINARY_DIR) + "/" + command + " 2>&1 >/dev/null");
    EXPECT_NE(r.out.find("did not settle"), std::string::npos) << command << "\n" << r.out;
    replayed = true;
  }
}

TEST(SimRandom, LessonLevelsPlayTheirLessonFirst) {
  // The lesson guide lets nothing through but its own swap: a soak that did not make it first
  // would be refused on every swap and play nothing (level 1-3's lesson, 58-49, is not among the
  // swaps the possible-move search offers).
  for (int level = 1; level <= 5; ++level)
    for (const char* player : {"random", "greedy", "booster"}) {
      SCOPED_TRACE("1-" + std::to_string(level) + " " + player);
      testsupport::ProgramRun r = testsupport::runProgram(
          simPath() + " --levels " ORCH_LEVEL_DIR " --level 1-" + std::to_string(level) +
          " --seed 7 --random 2 --max-swaps 4 --player " + player + " 2>&1");
      EXPECT_EQ(r.status, 0) << r.out;
      const auto lines = testsupport::jsonLines(r.out.substr(r.out.find('{')));
      ASSERT_EQ(lines.size(), 1u) << r.out;
      EXPECT_EQ(lines[0]["games"], 2);
      EXPECT_GE(lines[0]["accepted"].get<int>(), 2 * 3) << "the lesson, then the game's moves";
    }
}

TEST(SimRandom, APortalEntrysPieceFeedsOnlyItsExit) {
  // Cell 25 lies diagonally under the portal entries 15 and 17 and under a double lock: the fall
  // moves a piece on a portal entry only through its portal, so nothing can reach 25 once it is
  // empty, and a settled turn that leaves it so breaks no rule.
  const std::string level = " --levels " ORCH_FIXTURE_DIR "/levels/reach --level 2-1 --seed 2393";
  testsupport::ProgramRun soak =
      testsupport::runProgram(simPath() + level + " --random 1 --max-swaps 2 2>&1");
  EXPECT_EQ(soak.status, 0) << soak.out;
  EXPECT_EQ(soak.out.find("stay empty"), std::string::npos) << soak.out;
  // The soak's game, swap by swap: cell 25 is empty after its second swap.
  testsupport::ProgramRun play =
      testsupport::runProgram(simPath() + level + " --swap 21-22 --swap 66-57 2>/dev/null");
  const auto lines = testsupport::jsonLines(play.out);
  ASSERT_EQ(lines.size(), 2u) << play.out;
  EXPECT_TRUE(lines[1]["board"][25]["exists"].get<bool>());
  EXPECT_TRUE(lines[1]["board"][25]["piece"].is_null()) << "the case the test is about";
}

TEST(SimRandom, ALongCascadeOnThreeColoursIsALongTurnNotAStall) {
  // Three colours, a score goal alone: the first swap wins, and the move bonus's specials set off
  // refills that make new lines for 3,766 frames, over the 3,000 a turn may take on four or five
  // colours. The turn settles: a long turn, not a stall.
  testsupport::ProgramRun r =
      testsupport::runProgram(simPath() + " --levels " ORCH_FIXTURE_DIR
                                          "/levels/long-turn --level 2-1 --seed 5449 --random 1 "
                                          "--player greedy --max-swaps 2 2>&1");
  EXPECT_EQ(r.status, 0) << r.out;
  const auto lines = testsupport::jsonLines(r.out);
  ASSERT_EQ(lines.size(), 1u) << r.out;
  EXPECT_EQ(lines[0]["stalled"], 0);
  EXPECT_EQ(lines[0]["long_turns"], 1);
  EXPECT_GT(lines[0]["longest_turn"].get<int>(), 3000) << "the case the test is about";
  EXPECT_EQ(lines[0]["won"], 1);
}
