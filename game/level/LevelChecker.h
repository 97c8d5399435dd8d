// LevelChecker: tells whether a level file keeps to the format's limits, problem by problem, so
// that a broken level is reported instead of played.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct LevelProblem {
  int line;  // 1-based line of the file
  std::string message;
};

class LevelChecker {
 public:
  // Every problem of a level file's text, in line order. `chapter` and `level` (0 when unknown)
  // add the limits of particular levels (the tutorial boards of chapter 1).
  static std::vector<LevelProblem> check(const std::string& text, int chapter = 0, int level = 0);
  // "FILE:LINE: what is wrong".
  static std::string format(const std::string& file, const LevelProblem& p);
  // Chapter and level from a path ending in "dataC/dataL.txt"; false when it does not.
  static bool levelFromPath(const std::string& path, int& chapter, int& level);

  // In the game: checks "dataC/dataL.txt" from the asset search paths; every problem goes to the
  // log and the answer is false, and the caller then goes back to the menu instead of playing.
  // `firstProblem`, when given, gets the first line logged ("FILE:LINE: what is wrong").
  static bool checkGameLevel(int chapter, int level, std::string* firstProblem = nullptr);

  static constexpr int kMaxLineLength = 999;
  // The largest level file read at all: seven lines of at most 999 characters come nowhere near.
  static constexpr size_t kMaxFileBytes = size_t(1) << 20;
};
