// Runs one of our programs from a test: its exit status and what it printed, and its JSON lines.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testsupport {

struct ProgramRun {
  int status = -1;  // the exit status; -1 when the program could not run or was killed
  std::string out;  // what it wrote to standard output (and standard error, where the command says)
};

// Runs a shell command line and collects its output.
inline ProgramRun runProgram(const std::string& command) {
  ProgramRun r;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// The output's non-empty lines, each read as JSON.
inline std::vector<nlohmann::json> jsonLines(const std::string& out) {
  std::vector<nlohmann::json> v;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);)
    if (!l.empty()) v.push_back(nlohmann::json::parse(l));
  return v;
}

}  // namespace testsupport
