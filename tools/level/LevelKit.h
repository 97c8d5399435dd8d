// The level kit's commands, callable from its CLI and from tests.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace levelkit {

// The cell list as a JSON array of indices, e.g. [3,5,40,41,42].
std::string cellsJson(const std::string& list);
// What the reader writes for a level file's text, as one JSON object keyed by the statics' names.
std::string dumpJson(const std::string& text);
// One problem of a level: its line, the cell it is about (-1 when it names none) and the words.
struct Problem {
  int line;
  int cell;
  std::string message;
};

// Every problem of a level file's text at `path`: the game's checker's, then (with `design`) the
// design checks' when the checker found none. A valid file whose path ends in dataC/dataL.txt is
// also built as the game builds it: a level whose fill offers no move is a problem too.
std::vector<Problem> levelProblems(const std::string& path, const std::string& text, bool design);

// Checks files; writes one "FILE:LINE: what is wrong" line per problem to `out`. Returns the
// number of problems.
int checkFiles(const std::vector<std::string>& paths, std::ostream& out, bool design = false);

// The file's text as the kit writes it (what the reader reads from it, written back).
std::string formatText(const std::string& text);

}  // namespace levelkit
