// The checker in the game: a level that breaks the format is logged, not played.
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "game/level/LevelChecker.h"

bool LevelChecker::checkGameLevel(int chapter, int level, std::string* firstProblem) {
  auto report = [firstProblem](const std::string& line) {
    ox::log("%s", line.c_str());
    if (firstProblem && firstProblem->empty()) *firstProblem = line;
  };
  std::string name = "data" + std::to_string(chapter) + "/data" + std::to_string(level) + ".txt";
  ox::FileUtils& fu = ox::FileUtils::instance();
  std::string text, error;
  if (!fu.readAsset(name, text, error, "the level file is missing", kMaxFileBytes)) {
    // "NAME: why" or "PATH: why", with the line the other problems carry.
    const size_t colon = error.find(": ");
    report(error.substr(0, colon) + ":1" + error.substr(colon));
    return false;
  }
  const std::string path = fu.fullPathForFilename(name);
  std::vector<LevelProblem> problems = check(text, chapter, level);
  if (problems.empty()) return true;
  for (const LevelProblem& p : problems) report(format(path, p));
  ox::log("level %d-%d is not played: its file has %zu problem(s)", chapter, level,
          problems.size());
  return false;
}
