// The level file checker: frame, fields and parts of each line, numbers, cell ranges, walls and
// timer bombs, each problem with its line.
//
// Sections: helpers; cell lists and pairs; line 0; line 1; lines 2-6; the whole file.
#include "game/level/LevelChecker.h"

#include <set>

#include "engine/base/Numbers.h"
#include "game/level/BlockerLists.h"
#include "game/level/Tools_ReadWrite.h"

namespace {

using R = Tools_ReadWrite;

// ===== helpers =====

const char* const kLineNames[7] = {"goals",      "blockers", "hidden cells",
                                   "portals",    "walls",    "cells that do not produce pieces",
                                   "timer bombs"};
// Indexed by field number, so the order must follow the fields of the goals line. The names appear
// only in messages.
const char* const kFieldNames[9] = {"limit kind",  "moves or seconds", "score goal",
                                    "colours",     "brick flag",       "fruit goal",
                                    "collections", "cream goal",       "colour-special goal"};
// Indexed by group number, in step with R::kGroupParts, which gives the number of parts each group
// must have.
const char* const kGroupNames[7] = {"bricks",  "locks",     "ice",        "creams",
                                    "viruses", "creatures", "coil pieces"};

// Appends to the caller's vector in the order problems are found. It holds only a reference, so
// the vector must outlive it.
class Report {
 public:
  explicit Report(std::vector<LevelProblem>& out) : out_(out) {}
  void add(int fileLine, const std::string& msg) { out_.push_back({fileLine, msg}); }

 private:
  std::vector<LevelProblem>& out_;
};

// Accepts neither a sign, a space nor an empty string, so "-1" fails here and is reported as
// malformed rather than as out of range.
bool allDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The largest number the reader reads as it is written; longer ones it would cap.
constexpr int kLargestNumber = 999999999;

// Digits whose value the reader cannot hold (leading zeros do not count).
bool tooLarge(const std::string& digits) {
  // Counts the digits after the leading zeros: "0000000012" has two and passes, "1000000000" has
  // ten and is too large. A string of zeros alone finds no such digit and passes.
  size_t b = digits.find_first_not_of('0');
  return b != std::string::npos && digits.size() - b > 9;
}

std::string tooLargeText(const std::string& what, const std::string& digits) {
  return what + ": " + ox::shownInMessage(digits) + " is too large (at most " +
         std::to_string(kLargestNumber) + ")";
}

// A whole number, with spaces around it allowed.
bool isNumber(const std::string& s) {
  // The inner text is cut from the first to the last non-space character, so " 12 " passes but "1
  // 2" does not. A string of spaces has no such character and fails before substr is reached.
  size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
  return b != std::string::npos && allDigits(s.substr(b, e - b + 1));
}

std::string quoted(const std::string& s) {
  return "'" + ox::shownInMessage(s) + "'";
}

// ===== cell lists and pairs =====

// Checks a cell list item by item; returns the cells it gives.
std::vector<int> checkCells(Report& r, int line, const std::string& what, const std::string& list) {
  // An empty list is valid and gives no cells. A bad item is reported and skipped, so one mistake
  // does not hide those in the rest of the list.
  std::vector<int> all;
  if (list.empty()) return all;
  for (const std::string& item : R::split(list, ",")) {
    std::string t = R::trim(item);
    char op = 0;
    // The operator is picked by this order, not by its place in the item. In "1~2/3" the '/' wins,
    // the split gives "1~2" and "3", and the item is refused because "1~2" is not all digits.
    for (char c : {'/', '\\', '*', '|', '~'})
      if (t.find(c) != std::string::npos) {
        op = c;
        break;
      }
    bool ok;
    if (op) {
      std::vector<std::string> nums = R::split(t, std::string(1, op));
      ok = nums.size() >= 2 && allDigits(nums[0]) && allDigits(nums[1]);
      // The slash forms may carry further parts after the first two numbers; the other operators
      // take exactly two.
      if (op != '/' && op != '\\') ok = ok && nums.size() == 2;
    } else {
      // An empty item, as between the commas of "3,,5", is let through.
      ok = item.empty() || isNumber(item);
    }
    if (!ok) {
      r.add(line,
            what + ": " + quoted(item) + " is not a cell list item (N, A~B, A*B, A|B, A/B, A\\B)");
      continue;
    }
    bool huge = false;
    // Runs before getDataFromString, so a number too long to be held is reported here and never
    // converted. Without an operator the trimmed item is the only number to test.
    for (const std::string& n : R::split(op ? t : R::trim(item), op ? std::string(1, op) : ","))
      if (tooLarge(n)) huge = true;
    if (huge) {
      r.add(line, what + ": " + quoted(item) + " holds a number far outside the cells 0-80");
      continue;
    }
    // Expanded with the reader's own function, so the cells checked are the ones a level would get
    // from this item.
    std::vector<int> cells = R::getDataFromString(item);
    for (int c : cells)
      if (c < 0 || c > 80) {
        r.add(line,
              what + ": cell " + std::to_string(c) + " in " + quoted(item) + " is outside 0-80");
        // One report per item is enough: a range that runs off the board would otherwise add a
        // line for each cell beyond it.
        break;
      }
    // Cells outside the board are reported but still returned, so callers must test the range
    // before using a cell as an index.
    R::addAll(all, cells);
  }
  return all;
}

// Pairs "(a,b)(c,d)..." of whole numbers; returns them.
std::vector<std::pair<int, int>> checkPairs(Report& r, int line, const std::string& what,
                                            const std::string& content) {
  // Malformed pairs are reported and left out, and the good ones are still returned. The numbers
  // are not range-checked here because their meaning differs: the second is a cell for portals but
  // a count for timer bombs.
  std::vector<std::pair<int, int>> out;
  int opens = R::getCharTimes(content, '('), closes = R::getCharTimes(content, ')');
  if (opens == 0) {
    r.add(line, what + ": expected null or pairs (A,B), got " + quoted(content));
    return out;
  }
  if (opens != closes) {
    r.add(line,
          what + ": " + std::to_string(opens) + " '(' but " + std::to_string(closes) + " ')'");
    return out;
  }
  // Parentheses are numbered from 1, both for getStringOfBrace and in the messages.
  for (int i = 1; i <= opens; ++i) {
    std::string pair = R::getStringOfBrace(content, i);
    std::vector<std::string> nums = R::split(pair, ",");
    // The parts are tested as they stand, without trimming, so each must consist of digits alone.
    if (nums.size() != 2 || !allDigits(nums[0]) || !allDigits(nums[1])) {
      r.add(line, what + ": pair " + std::to_string(i) + " " + quoted("(" + pair + ")") +
                      " is not two whole numbers A,B");
      continue;
    }
    if (tooLarge(nums[0]) || tooLarge(nums[1])) {
      r.add(line, tooLargeText(what + ": pair " + std::to_string(i),
                               tooLarge(nums[0]) ? nums[0] : nums[1]));
      continue;
    }
    out.push_back({R::toInt(nums[0]), R::toInt(nums[1])});
  }
  return out;
}

void checkIndex(Report& r, int line, const std::string& what, int cell) {
  if (cell < 0 || cell > 80)
    r.add(line, what + ": cell " + std::to_string(cell) + " is outside 0-80");
}

// ===== line 0 =====

void checkGoals(Report& r, const std::string& content) {
  const int L = 1;
  std::vector<std::string> fields = R::split(content, "__");
  if (fields.size() != 9) {
    r.add(L, "expected 9 fields separated by \"__\", found " + std::to_string(fields.size()));
    // With too few fields the fixed indices below would run past the vector, so checking ends.
    // With too many, the first nine are still checked.
    if (fields.size() < 9) return;
  }
  auto name = [](int i) { return "field " + std::to_string(i) + " (" + kFieldNames[i] + ")"; };
  for (int i = 0; i <= 4; ++i) {
    std::string f = R::trim(fields[size_t(i)]);
    if (f.find(')') == std::string::npos) r.add(L, name(i) + ": no closing ')' in " + quoted(f));
    if (f.find(':') == std::string::npos) r.add(L, name(i) + ": no ':' in " + quoted(f));
  }
  auto value = [&](int i) {
    // Takes what follows the first ':' and drops the ')': "(a:25)" gives "25". Without a ':' the
    // whole field is the value, which the checks below then judge.
    std::string f = R::trim(fields[size_t(i)]);
    size_t at = f.find(':');
    return R::delStr(at == std::string::npos ? f : f.substr(at + 1), ")");
  };
  // M limits the moves; m and T the seconds. Anything else would be read as seconds unseen.
  const std::string mode = value(0);
  if (mode.empty())
    r.add(L, name(0) + ": no value (M for moves, m or T for seconds)");
  else if (mode != "M" && mode != "m" && mode != "T")
    r.add(L,
          name(0) + ": " + quoted(mode) + " is not a limit kind (M for moves, m or T for seconds)");
  // Both `continue`s keep toInt from seeing text it cannot convert faithfully. Field 2, the score
  // goal, has no range of its own, so 0 is accepted.
  for (int i : {1, 2, 3}) {
    if (!allDigits(value(i))) {
      r.add(L, name(i) + ": " + quoted(value(i)) + " is not a whole number");
      continue;
    }
    if (tooLarge(value(i))) {
      r.add(L, tooLargeText(name(i), value(i)));
      continue;
    }
    int v = R::toInt(value(i));
    if (i == 1 && v < 1) r.add(L, name(i) + ": must be at least 1");
    if (i == 3 && (v < 3 || v > 5))
      r.add(L, name(i) + ": " + std::to_string(v) + " colours; the board needs 3 to 5");
  }

  // Field 5: (name:N:M(cells))
  std::string f5 = R::trim(fields[5]);
  // The outermost pair, first '(' and last ')', because the exit cells have parentheses of their
  // own inside. For "(f:2:1(72,80))" the inner text is "f:2:1(72,80)".
  size_t open = f5.find('('), close = f5.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close <= open) {
    r.add(L, name(5) + ": expected (NAME:N:M(CELLS)), got " + quoted(f5));
  } else {
    std::string inner = f5.substr(open + 1, close - 1);
    // Exactly these two colons mark the counts. In "f:2:1(72,80)" they are at 1 and 3 and the list
    // opens at 5. Equal positions mean there is only one colon, and a last colon beyond the '('
    // belongs to the cells, not to a count.
    size_t first = inner.find(':'), last = inner.rfind(':');
    size_t listAt = inner.find('(');
    if (first == std::string::npos || first == last ||
        (listAt != std::string::npos && last > listAt)) {
      r.add(L, name(5) + ": expected two counts NAME:N:M before the cells, got " + quoted(f5));
    } else {
      for (size_t at : {first, last}) {
        // Looks at the character after the colon and the one after that. For "f:12:0()" the first
        // count starts with the digit 1 but a 2 follows, so it is reported as longer than one
        // digit.
        bool digit = at + 1 < inner.size() && inner[at + 1] >= '0' && inner[at + 1] <= '9';
        bool single = !(at + 2 < inner.size() && inner[at + 2] >= '0' && inner[at + 2] <= '9');
        if (!digit)
          r.add(L, name(5) + ": a fruit count must be a digit 0-9 in " + quoted(f5));
        else if (!single)
          r.add(L, name(5) + ": a fruit count is one digit 0-9; only the first is read in " +
                       quoted(f5));
      }
    }
    // The list's ')' must be the last character of the inner text. In "f:0:0()" it is at 6 of 7
    // characters, so nothing follows it.
    size_t innerClose = listAt == std::string::npos ? std::string::npos : inner.find(')', listAt);
    if (listAt == std::string::npos || innerClose == std::string::npos) {
      r.add(L, name(5) + ": the exit cells need their own parentheses, e.g. (f:0:0())");
    } else if (innerClose + 1 != inner.size()) {
      r.add(L, name(5) + ": unexpected text after the exit cells in " + quoted(f5));
    } else {
      // Exactly the text the reader takes: from the '(' on, without the first '(' and ')'.
      checkCells(r, L, name(5) + " exit cells",
                 R::delStr(R::delStr(inner.substr(listAt), "("), ")"));
    }
  }

  // Field 6: (name:a:b:c:d)
  std::string f6 = R::trim(fields[6]);
  if (R::getCharTimes(f6, ':') != 4) {
    r.add(L, name(6) + ": expected four counts NAME:A:B:C:D, got " + quoted(f6));
  } else {
    for (int k = 1; k <= 4; ++k) {
      // p is the position of the k-th colon, counted from 1; the count starts right after it and
      // runs to the first non-digit.
      int p = R::findNstPositon(f6, ':', k);
      size_t at = size_t(p) + 1;
      size_t end = at;
      while (end < f6.size() && f6[end] >= '0' && f6[end] <= '9') ++end;
      // Three cases in turn: no digits, too large a value, and more digits than p - 1. In
      // "(c:12:0:0:0)" the first colon is at 2, which allows one digit, so 12 is reported; in
      // "(ab:12:0:0:0)" it is at 3 and 12 passes.
      if (end == at)
        r.add(L,
              name(6) + ": count " + std::to_string(k) + " is not a whole number in " + quoted(f6));
      else if (tooLarge(f6.substr(at, end - at)))
        r.add(L, tooLargeText(name(6) + ": count " + std::to_string(k), f6.substr(at, end - at)));
      else if (int(end - at) > p - 1)
        r.add(L, name(6) + ": count " + std::to_string(k) + " is longer than its name allows in " +
                     quoted(f6));
    }
  }

  for (int i : {7, 8}) {
    std::string f = R::trim(fields[size_t(i)]);
    size_t at = f.find(':');
    // A missing ':' leaves the value empty, which allDigits refuses, so both faults share one
    // message.
    std::string v = at == std::string::npos ? "" : R::delStr(f.substr(at + 1), ")");
    if (at == std::string::npos || !allDigits(v))
      r.add(L, name(i) + ": expected (NAME:N) with a whole number N, got " + quoted(f));
    else if (tooLarge(v))
      r.add(L, tooLargeText(name(i), v));
  }
}

// ===== line 1 =====

void checkBlockers(Report& r, const std::string& content) {
  const int L = 2;
  std::vector<std::string> groups = R::split(R::trim(content), "__");
  if (groups.size() != 7) {
    r.add(L, "expected 7 groups separated by \"__\", found " + std::to_string(groups.size()));
    // As with the goals, too few groups end the check because seven are indexed below; surplus
    // groups are reported and otherwise ignored.
    if (groups.size() < 7) return;
  }
  int list = 0;
  for (int g = 0; g < 7; ++g) {
    const std::string& group = groups[size_t(g)];
    std::string gname = "group " + std::to_string(g) + " (" + kGroupNames[g] + ")";
    int want = R::kGroupParts[g];
    int opens = R::getCharTimes(group, '('), closes = R::getCharTimes(group, ')');
    if (opens != want || closes != want)
      r.add(L, gname + ": expected " + std::to_string(want) + " parts (...), found " +
                   std::to_string(opens) + " '(' and " + std::to_string(closes) + " ')'");
    for (int j = 1; j <= want; ++j, ++list) {
      // The j-th '(' is matched with the j-th ')', which holds because parts are not nested. A
      // position at or past the end of the group means there is no such parenthesis.
      int o = R::findNstPositon(group, '(', j), c = R::findNstPositon(group, ')', j);
      if (o >= int(group.size()) || c >= int(group.size())) continue;  // reported above
      if (c < o) {
        r.add(L, gname + ": part " + std::to_string(j) + " closes before it opens");
        continue;
      }
      // Only the reports matter here. The cells are dropped, and the timer bomb check reads the
      // lists again through parseBarrier.
      checkCells(r, L, gname + " part " + std::to_string(j), R::getStringOfBrace(group, j));
    }
  }
}

// ===== lines 2-6 =====

bool isNull(const std::string& s) {
  // Both an empty content and the word null stand for "none", so optional lines may use either.
  return s.empty() || s == "null";
}

}  // namespace

// ===== the whole file =====

std::vector<LevelProblem> LevelChecker::check(const std::string& text, int chapter, int level) {
  // Works in two passes: first the frame of all seven lines, then the content of those whose frame
  // holds. A broken line therefore costs only its own content checks. An empty result means no
  // problem was found.
  std::vector<LevelProblem> out;
  Report r(out);
  if (text.empty()) {
    r.add(1, "the level file is empty or missing");
    return out;
  }
  std::vector<std::string> lines = R::split(text, "\n");
  // Only one empty trailing entry is dropped, the one left by a final line feed. Lines beyond the
  // seventh are not looked at.
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();  // the last line's line feed
  bool framed[7] = {};
  for (int n = 0; n < 7; ++n) {
    int L = n + 1;
    std::string what = std::string("line ") + std::to_string(L) + " (" + kLineNames[n] + ")";
    if (size_t(n) >= lines.size()) {
      r.add(L, what + " is missing");
      continue;
    }
    const std::string& line = lines[size_t(n)];
    // Reported without a `continue`: an overlong line still has its frame and content checked.
    if (int(line.size()) > kMaxLineLength)
      r.add(L, what + " has " + std::to_string(line.size()) + " characters; at most " +
                   std::to_string(kMaxLineLength));
    char closing = n == 1 ? '}' : ']';
    // The label takes positions 0 to 12 and the opening character position 13, so content starts
    // at 14.
    if (line.size() < 14) {
      r.add(L, what + ": too short for the 13-character label and the opening character");
      continue;
    }
    // Searches from the end, so text after the closing character does not matter here. A match
    // before 14 lies in the label or on the opening character; one at exactly 14 means empty
    // content.
    size_t end = line.rfind(closing);
    if (end == std::string::npos || end < 14) {
      r.add(L, what + ": no closing '" + std::string(1, closing) + "' after the label");
      continue;
    }
    framed[n] = true;
  }

  if (framed[0]) checkGoals(r, R::lineContent(text, 0, ']'));
  if (framed[1]) checkBlockers(r, R::lineContent(text, 1, '}'));

  std::set<int> hidden;
  if (framed[2]) {
    std::string c = R::lineContent(text, 2, ']');
    if (!isNull(c))
      for (int k : checkCells(r, 3, "hidden cells", c)) hidden.insert(k);
    int visible = 0;
    // Counts over the board rather than subtracting the set's size, because the set may hold cells
    // outside 0-80. With 45 different board cells hidden, 36 are visible.
    for (int k = 0; k < 81; ++k) visible += hidden.count(k) == 0;
    if (visible == 0) r.add(3, "hidden cells: every cell is hidden");
    // The tutorial boards of chapter 1 colour at most this many visible cells.
    static const int kTutorialCells[5] = {0, 36, 48, 64, 56};
    // The table is indexed by level; its entry 0 is never used. On level 1-1, 36 visible cells
    // pass and 37 are reported.
    if (chapter == 1 && level >= 1 && level <= 4 && visible > kTutorialCells[level])
      r.add(3, "hidden cells: the tutorial board of level 1-" + std::to_string(level) +
                   " colours at most " + std::to_string(kTutorialCells[level]) + " cells, but " +
                   std::to_string(visible) + " are visible");
  }
  if (framed[3]) {
    std::string c = R::trim(R::lineContent(text, 3, ']'));
    if (!isNull(c))
      for (auto [from, to] : checkPairs(r, 4, "portals", c)) {
        // Each end is reported on its own, and the rows are compared only when both are on the
        // board. The row is cell / 9: from 40 to 44 stays in row 4 and is reported, while 40 to 49
        // leads to row 5 and passes.
        checkIndex(r, 4, "portals", from);
        checkIndex(r, 4, "portals", to);
        // Pieces only fall: an exit at its entry's row or above would send them round for ever.
        if (from >= 0 && from <= 80 && to >= 0 && to <= 80 && to / 9 <= from / 9)
          r.add(4, "portals: the portal from cell " + std::to_string(from) + " to cell " +
                       std::to_string(to) +
                       " does not lead down (its exit must be in a lower row)");
      }
  }
  if (framed[4]) {
    std::string c = R::trim(R::lineContent(text, 4, ']'));
    if (!isNull(c)) {
      // The first two pairs of parentheses must exist and open before they close, since
      // getStringOfBrace is asked for both below.
      if (R::getCharTimes(c, '(') < 2 || R::getCharTimes(c, ')') < 2 ||
          R::findNstPositon(c, ')', 1) < R::findNstPositon(c, '(', 1) ||
          R::findNstPositon(c, ')', 2) < R::findNstPositon(c, '(', 2)) {
        r.add(5, "walls: expected two lists (RIGHT)(DOWN), got " + quoted(c));
      } else {
        // Column 8 is the last of a row of nine: cell 17 gives 17 % 9 = 8. The range test avoids a
        // second report for a cell that checkCells has already refused.
        for (int k : checkCells(r, 5, "walls on the right", R::getStringOfBrace(c, 1)))
          if (k >= 0 && k <= 80 && k % 9 == 8)
            r.add(5, "walls on the right: cell " + std::to_string(k) +
                         " is in the rightmost column and has no neighbour on its right");
        // The bottom row starts at 8 * 9 = 72.
        for (int k : checkCells(r, 5, "walls below", R::getStringOfBrace(c, 2)))
          if (k >= 72 && k <= 80)
            r.add(5, "walls below: cell " + std::to_string(k) +
                         " is in the bottom row and has no neighbour below");
      }
    }
  }
  if (framed[5]) {
    std::string c = R::lineContent(text, 5, ']');
    // Only the form and the range are checked; the cells themselves are not compared with other
    // lines.
    if (!isNull(c)) checkCells(r, 6, "cells that do not produce pieces", c);
  }
  if (framed[6]) {
    std::string c = R::trim(R::lineContent(text, 6, ']'));
    if (!isNull(c)) {
      // What holds a piece after the fill and the blockers: the first blocker listed for a cell
      // takes its barrier slot; creams and viruses remove the piece, coil pieces replace it.
      R::BarrierLists lists = R::parseBarrier(text);
      // Holds the blocker kind that takes each cell, -1 for none. The kind is also the row in
      // kBlockerLists, which supplies the name for the messages.
      int slot[81];
      for (int& s : slot) s = -1;
      // Starts at 2, so lists 0 and 1 never claim a slot. Lists are walked in order and a taken
      // slot is kept: a cell in lists 3 and 7 stays at 3, and a timer bomb there is accepted.
      for (int kind = 2; kind < R::kBarrierLists; ++kind)
        for (int k : lists[size_t(kind)])
          if (k >= 0 && k <= 80 && slot[k] < 0 && !hidden.count(k)) slot[k] = kind;
      for (auto [cell, count] : checkPairs(r, 7, "timer bombs", c)) {
        // Must come before slot[cell] is read, as checkPairs does not limit the cell; checkIndex
        // writes the report.
        if (cell < 0 || cell > 80) {
          checkIndex(r, 7, "timer bombs", cell);
          continue;
        }
        std::string at = "timer bombs: cell " + std::to_string(cell);
        // Independent of the cell checks that follow, so one pair can give two problems, for
        // example a count of 0 on a hidden cell.
        if (count < 1) r.add(7, at + ": the count must be at least 1");
        if (hidden.count(cell))
          r.add(7, at + " is hidden and holds no piece");
        else if (slot[cell] >= 6 && slot[cell] <= 12)
          r.add(7, at + " holds no piece (" + kBlockerLists[slot[cell]].name + " takes it)");
        else if (slot[cell] >= 15)
          r.add(7,
                at + " holds a coil piece, not a piece (" + kBlockerLists[slot[cell]].name + ")");
      }
    }
  }
  return out;
}

// Gives the "file:line: message" form that many editors and build tools can turn into a jump to
// the line.
std::string LevelChecker::format(const std::string& file, const LevelProblem& p) {
  return file + ":" + std::to_string(p.line) + ": " + p.message;
}

// ".../data2/data15.txt" gives chapter 2 and level 15. Use the results only when it returns true:
// a good directory with a bad file name has already set the chapter.
bool LevelChecker::levelFromPath(const std::string& path, int& chapter, int& level) {
  // ".../dataC/dataL.txt"
  size_t slash = path.rfind('/');
  // A slash at position 0 leaves no directory name, and slash - 1 below would wrap around.
  if (slash == std::string::npos || slash == 0) return false;
  std::string file = path.substr(slash + 1);
  size_t dirStart = path.rfind('/', slash - 1);
  // Without an earlier slash the directory starts at 0, so the relative path "data2/data15.txt"
  // also yields "data2".
  std::string dir = path.substr(dirStart == std::string::npos ? 0 : dirStart + 1,
                                slash - (dirStart == std::string::npos ? 0 : dirStart + 1));
  auto number = [](const std::string& s, const std::string& prefix, const std::string& suffix,
                   int& out) {
    // Requires at least one character between prefix and suffix, which also keeps the size
    // subtractions from going below zero.
    if (s.size() <= prefix.size() + suffix.size() || s.compare(0, prefix.size(), prefix) != 0 ||
        s.compare(s.size() - suffix.size(), suffix.size(), suffix) != 0)
      return false;
    std::string digits = s.substr(prefix.size(), s.size() - prefix.size() - suffix.size());
    // Four digits at most, so toInt always gets a number it can hold.
    if (!allDigits(digits) || digits.size() > 4) return false;
    out = R::toInt(digits);
    return true;
  };
  return number(dir, "data", "", chapter) && number(file, "data", ".txt", level);
}
