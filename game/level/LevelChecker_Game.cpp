// The checker in the game: a level that breaks the format is logged, not played.
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "game/level/LevelChecker.h"

bool LevelChecker::checkGameLevel(int chapter, int level) {
  std::string name = "data" + std::to_string(chapter) + "/data" + std::to_string(level) + ".txt";
  ox::FileUtils& fu = ox::FileUtils::instance();
  std::string path = fu.fullPathForFilename(name);
  std::string text = path.empty() ? "" : fu.getStringFromFile(name);
  std::vector<LevelProblem> problems = check(text, chapter, level);
  if (problems.empty()) return true;
  if (path.empty()) {
    ox::log("%s:1: the level file is missing", name.c_str());
    return false;
  }
  for (const LevelProblem& p : problems) ox::log("%s", format(path, p).c_str());
  ox::log("level %d-%d is not played: its file has %zu problem(s)", chapter, level,
          problems.size());
  return false;
}
