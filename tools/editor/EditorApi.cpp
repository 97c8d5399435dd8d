// The level editor's program in the browser: the game's level reader and checker, the level kit's
// design checks and writer, and the bot's games and summary, each a function the page's workers
// call. A level being played lives in the program's own files (/edit/dataC/dataL.txt) and the
// assets it reads (sizes of the sprites, the fonts) in /assets, as the desktop bot reads them.
#include <emscripten.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "game/level/LevelChecker.h"
#include "tools/bot/BotGame.h"
#include "tools/bot/Runner.h"
#include "tools/bot/Summary.h"
#include "tools/level/LevelFile.h"
#include "tools/level/LevelKit.h"

namespace {

constexpr const char* kLevels = "/edit";
constexpr const char* kAssets = "/assets";

std::string& answer() {
  static std::string s;
  return s;
}
const char* give(std::string s) {
  answer() = std::move(s);
  return answer().c_str();
}

std::string slotPath(int chapter, int level) {
  return std::string(kLevels) + "/data" + std::to_string(chapter) + "/data" +
         std::to_string(level) + ".txt";
}

// Writes the text where the game looks for level C-L; false when it cannot.
bool place(const std::string& text, int chapter, int level) {
  std::error_code e;
  std::filesystem::create_directories(std::string(kLevels) + "/data" + std::to_string(chapter), e);
  std::ofstream out(slotPath(chapter, level), std::ios::binary | std::ios::trunc);
  out << text;
  return bool(out.flush());
}

bool validSlot(int chapter, int level) {
  return chapter >= 1 && chapter <= 99 && level >= 1 && level <= 999;
}

bot::GameSpec g_game;  // the level the games play
bool g_loaded = false;

}  // namespace

extern "C" {

// {"level": the level as JSON, "text": the text as the kit writes it}.
EMSCRIPTEN_KEEPALIVE const char* orch_editor_read(const char* text) {
  const levelkit::LevelFile l = levelkit::readLevel(text);
  nlohmann::json j;
  j["level"] = levelkit::toJson(l);
  j["text"] = levelkit::writeLevel(l);
  return give(j.dump());
}

// The file's text for the level as JSON, or {"error": why} as JSON text when it is no level.
EMSCRIPTEN_KEEPALIVE const char* orch_editor_write(const char* json) {
  const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
  levelkit::LevelFile l;
  std::string error = "not JSON";
  if (j.is_discarded() || !levelkit::fromJson(j, l, error))
    return give(nlohmann::json{{"error", error}}.dump());
  return give(levelkit::writeLevel(l));
}

// Every problem of the text as level C-L, as `orchardale-level check --design` finds them:
// [{"line": N, "cell": K or -1, "message": words}].
EMSCRIPTEN_KEEPALIVE const char* orch_editor_check(const char* text, int chapter, int level) {
  nlohmann::json out = nlohmann::json::array();
  if (!validSlot(chapter, level) || !place(text, chapter, level)) {
    out.push_back({{"line", 1}, {"cell", -1}, {"message", "the level cannot be put in place"}});
    return give(out.dump());
  }
  for (const levelkit::Problem& p : levelkit::levelProblems(slotPath(chapter, level), text, true))
    out.push_back({{"line", p.line}, {"cell", p.cell}, {"message", p.message}});
  return give(out.dump());
}

// The level the next games play; 0 when it is refused (its problems, as the bot refuses it).
EMSCRIPTEN_KEEPALIVE int orch_editor_load(const char* text, int chapter, int level) {
  g_loaded = false;
  if (!validSlot(chapter, level) || !LevelChecker::check(text, chapter, level).empty() ||
      !place(text, chapter, level))
    return 0;
  g_game.chapter = chapter;
  g_game.level = level;
  g_game.levelsDir = kLevels;
  g_game.assetsDir = kAssets;
  g_loaded = true;
  return 1;
}

// Game `index` of a run with `seed` as `player`: the bot's own line for one game ("game I ...",
// as its worker processes hand a game back), or "error I why".
EMSCRIPTEN_KEEPALIVE const char* orch_editor_game(const char* player, int seed, int index) {
  bot::Policy policy;
  if (!g_loaded) return give("error " + std::to_string(index) + " no level loaded");
  if (!bot::parsePolicy(player, policy))
    return give("error " + std::to_string(index) + " no player " + player);
  const bot::GameResult g = bot::playGame(g_game, bot::gameSeed(seed, index), policy);
  return give(g.started ? bot::encodeResult(index, g)
                        : "error " + std::to_string(index) + " " + g.error);
}

// The bot's summary (as orchardale-bot prints it) of the games' lines, in any order.
EMSCRIPTEN_KEEPALIVE const char* orch_editor_summary(const char* label, const char* player,
                                                     int seed, const char* lines) {
  bot::SummaryHeader h;
  h.level = label;
  h.seed = seed;
  if (!bot::parsePolicy(player, h.policy)) return give("{}");
  std::vector<std::pair<int, bot::GameResult>> games;
  std::istringstream in(lines);
  std::string line;
  while (std::getline(in, line)) {
    int index = 0;
    bot::GameResult g;
    if (bot::decodeResult(line, index, g)) games.push_back({index, g});
  }
  std::sort(games.begin(), games.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<bot::GameResult> ordered;
  for (auto& [i, g] : games) ordered.push_back(g);
  return give(bot::summarize(h, ordered).dump());
}

}  // extern "C"

int main() {
  // The games touch no player's progress and say nothing on the console.
  ox::setLogToStderr(false);
  ox::Settings::reopen(":memory:");
  return 0;
}
