// The level kit's commands: cells, dump and check.
#include "tools/level/LevelKit.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <regex>

#include "engine/base/FileUtils.h"
#include "game/board/GameScene.h"
#include "game/level/BlockerLists.h"
#include "game/level/LevelChecker.h"
#include "game/level/Tools_ReadWrite.h"
#include "game/shell/Flag.h"
#include "game/turn/PlayDriver.h"
#include "tools/level/DesignChecks.h"
#include "tools/level/LevelFile.h"

namespace levelkit {

namespace {
// Each point becomes a two-element array, its coordinates cut to whole numbers. Starting from an
// explicit array makes an empty list print as [] rather than null.
nlohmann::json pairs(const std::vector<ox::Vec2>& v) {
  nlohmann::json a = nlohmann::json::array();
  for (ox::Vec2 p : v) a.push_back({int(p.x), int(p.y)});
  return a;
}
}  // namespace

std::string cellsJson(const std::string& list) {
  return nlohmann::json(Tools_ReadWrite::getDataFromString(list)).dump();
}

std::string dumpJson(const std::string& text) {
  using R = Tools_ReadWrite;
  // The two read calls return nothing; what they read is picked up from statics below. The reset
  // comes first so that values from a level read earlier do not show up in this dump.
  Flag::resetForLevel();
  R::readTargetText(text);
  R::readBarrierText(text);
  // An ordered object prints its keys in the order they are assigned here; the plain json type
  // would sort them by name.
  nlohmann::ordered_json j;
  j["flag_mode_move"] = Flag::flag_mode_move;
  j["num_usr_movetime"] = Flag::num_usr_movetime;
  j["num_target_score"] = Flag::num_target_score;
  j["XX_SIZE"] = Flag::XX_SIZE;
  j["flag_brick_y"] = Flag::flag_brick_y;
  j["num_target_fruit0"] = Flag::num_target_fruit0;
  j["num_target_fruit1"] = Flag::num_target_fruit1;
  j["list_fruit_points"] = Flag::list_fruit_points;
  j["num_target_candy0"] = Flag::num_target_candy0;
  j["num_target_candy1"] = Flag::num_target_candy1;
  j["num_target_candy2"] = Flag::num_target_candy2;
  j["num_target_candy3"] = Flag::num_target_candy3;
  j["num_target_cream"] = Flag::num_target_cream;
  j["num_target_king"] = Flag::num_target_king;
  for (const BlockerList& l : kBlockerLists) j[l.name] = *l.cells;
  // From here on the parsers hand back their lists directly from the text, so these entries do not
  // depend on the statics.
  j["invisible"] = R::parseInvisible(text);
  j["door"] = pairs(R::parseDoor(text));
  j["stick_right"] = R::parseStick(text, 1);
  j["stick_down"] = R::parseStick(text, 2);
  j["distop"] = R::parseDistop(text);
  j["timer"] = pairs(R::parseTimer(text));
  return j.dump();
}

namespace {
// Whether the game's own fill gives the level a board with a move (the first fill of seed 0 and
// the rebuilds the game allows): what the format cannot tell. The file lies at
// DIR/dataC/dataL.txt.
bool fillPlays(const std::string& path, int chapter, int level) {
  // For chapter 2, level 7 the tail is "data2/data7.txt", 15 characters. Cutting it from
  // "levels/data2/data7.txt" leaves "levels/" as the folder to open from; a path that is nothing
  // but the tail gives ".". The path must therefore end in this tail.
  const std::string tail =
      "data" + std::to_string(chapter) + "/data" + std::to_string(level) + ".txt";
  auto& files = ox::FileUtils::instance();
  const std::vector<std::string> paths = files.searchPaths();
  const auto o = PlayDriver::Options::forLevel(
      chapter, level, path.size() > tail.size() ? path.substr(0, path.size() - tail.size()) : ".");
  bool plays = true;
  {
    // The inner block ends the game's life before the search paths are put back.
    PlayDriver game(o);
    // Only this exact refusal counts against the level. A game that fails to start for another
    // reason still gives true, so the wording here must stay equal to the one GameScene sets.
    plays = game.started() || GameScene::refusedWhy != "no fill offers a move";
  }
  files.setSearchPaths(paths);
  return plays;
}

// The cell a checker's message names first ("cell 85 ..."), or -1.
int cellNamed(const std::string& message) {
  // The word boundary keeps "cell 123" from being read as cell 12. Two-digit numbers from 81 to 99
  // do match, but are turned into -1 below because the last cell is 80.
  static const std::regex kCell("cell (\\d{1,2})\\b");
  std::smatch m;
  if (!std::regex_search(message, m, kCell)) return -1;
  const int k = std::stoi(m[1].str());
  return k <= 80 ? k : -1;
}

}  // namespace

std::vector<Problem> levelProblems(const std::string& path, const std::string& text, bool design) {
  std::vector<Problem> out;
  int chapter = 0, level = 0;
  const bool placed = LevelChecker::levelFromPath(path, chapter, level);
  for (const LevelProblem& p : LevelChecker::check(text, chapter, level))
    out.push_back({p.line, cellNamed(p.message), p.message});
  // The later stages see only a text the checker accepts, since readLevel reports no errors of its
  // own.
  if (!out.empty()) return out;
  if (design)
    for (DesignProblem& p : designProblems(readLevel(text), text, chapter, level))
      out.push_back({p.line, p.cell, std::move(p.message)});
  // Only the path is handed on, not the text, so the file on disk must already hold the text being
  // checked. Design problems do not prevent this step.
  if (placed && !fillPlays(path, chapter, level))
    out.push_back({1, -1, "no fill offers a move: the game would not play this level"});
  return out;
}

int checkFiles(const std::vector<std::string>& paths, std::ostream& out, bool design) {
  int problems = 0;
  for (const std::string& path : paths) {
    std::string text, error;
    if (!ox::readWholeFile(path, text, &error, LevelChecker::kMaxFileBytes)) {
      out << path << ":1: " << error << "\n";
      ++problems;
      continue;
    }
    for (const Problem& p : levelProblems(path, text, design)) {
      out << LevelChecker::format(path, {p.line, p.message}) << "\n";
      ++problems;
    }
  }
  return problems;
}

// Only what LevelFile has a field for survives the round trip. Nothing is checked here, so callers
// should check the text first, as the format command does.
std::string formatText(const std::string& text) {
  return writeLevel(readLevel(text));
}

}  // namespace levelkit
