// The checker in the game: a level that breaks the format is logged, not played.
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "game/level/LevelChecker.h"

// Finds the file, reads it up to kMaxFileBytes and runs check on its text. Each failure on the way
// ends in false with at least one logged line, and just a text without problems gives true.
bool LevelChecker::checkGameLevel(int chapter, int level, std::string* firstProblem) {
  auto report = [firstProblem](const std::string& line) {
    ox::log("%s", line.c_str());
    // Later lines do not replace the first one. The caller should pass an empty string, since
    // existing text is kept.
    if (firstProblem && firstProblem->empty()) *firstProblem = line;
  };
  std::string name = "data" + std::to_string(chapter) + "/data" + std::to_string(level) + ".txt";
  ox::FileUtils& fu = ox::FileUtils::instance();
  std::string path = fu.fullPathForFilename(name);
  if (path.empty()) {
    report(name + ":1: the level file is missing");
    return false;
  }
  std::string text, error;
  if (!ox::readWholeFile(path, text, &error, kMaxFileBytes)) {
    report(path + ":1: " + error);
    return false;
  }
  std::vector<LevelProblem> problems = check(text, chapter, level);
  if (problems.empty()) return true;
  for (const LevelProblem& p : problems) report(format(path, p));
  ox::log("level %d-%d is not played: its file has %zu problem(s)", chapter, level,
          problems.size());
  return false;
}
