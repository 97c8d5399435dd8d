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
// Checks files; writes one "FILE:LINE: what is wrong" line per problem to `out`. Returns the
// number of problems.
// A valid file named dataC/dataL.txt is also built as the game builds it: a level whose fill offers
// no move is a problem too.
int checkFiles(const std::vector<std::string>& paths, std::ostream& out);

}  // namespace levelkit
