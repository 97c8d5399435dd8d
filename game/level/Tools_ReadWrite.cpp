// The level reader's text side: the string helpers, cell lists and the parsers of lines 0-6.
// Nothing here touches the game's statics or files, so the level kit and the fuzzer use it alone.
//
// Sections: string helpers; cell lists; line parsers.
#include <climits>

#include "game/level/Tools_ReadWrite.h"

// Parts in each group of the blocker line. Counting through them gives the blocker kind: the
// fourth group has five parts and follows six others, so it fills kinds 6 to 10. Changing a number
// shifts every kind after it.
const int Tools_ReadWrite::kGroupParts[7] = {2, 2, 2, 5, 2, 2, 2};

// ===== string helpers =====

std::vector<std::string> Tools_ReadWrite::split(const std::string& s, const std::string& d) {
  std::vector<std::string> out;
  // An empty separator would be found at the same place for ever, so this case gives the single
  // characters instead.
  if (d.empty()) {
    for (char c : s) out.emplace_back(1, c);
    return out;
  }
  size_t start = 0;
  // Empty parts are kept, so field numbers stay right: "a__b__" split at "__" gives "a", "b" and
  // "". The result has at least one part, even for an empty string.
  while (true) {
    size_t at = s.find(d, start);
    if (at == std::string::npos) {
      out.push_back(s.substr(start));
      return out;
    }
    out.push_back(s.substr(start, at - start));
    start = at + d.size();
  }
}

// Lines count from 0. A line that does not exist gives the same empty string as a blank one.
std::string Tools_ReadWrite::getTypeString(const std::string& s, int n) {
  if (n < 0) return "";
  size_t start = 0;
  for (int i = 0; i < n; ++i) {
    size_t at = s.find('\n', start);
    if (at == std::string::npos) return "";
    start = at + 1;
  }
  size_t end = s.find('\n', start);
  return s.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Removes the spaces inside the text as well as around it, so "1 2" becomes "12". Tabs and
// carriage returns stay.
std::string Tools_ReadWrite::trim(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

// Removes the first occurrence only; callers that must drop two brackets call it twice.
std::string Tools_ReadWrite::delStr(const std::string& s, const std::string& t) {
  size_t at = t.empty() ? std::string::npos : s.find(t);
  if (at == std::string::npos) return s;
  return s.substr(0, at) + s.substr(at + t.size());
}

// n counts from 1. When there is no n-th occurrence the length of the string comes back, not -1,
// so callers compare with size().
int Tools_ReadWrite::findNstPositon(const std::string& s, char c, int n) {
  if (n < 1) return int(s.size());
  int seen = 0;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == c && ++seen == n) return int(i);
  return int(s.size());
}

// Matches the k-th '(' with the k-th ')', which suits lists side by side: in "(1,2)(3)" part 2 is
// "3". Nested brackets are not followed.
std::string Tools_ReadWrite::getStringOfBrace(const std::string& s, int k) {
  int open = findNstPositon(s, '(', k);
  int close = findNstPositon(s, ')', k);
  if (open >= int(s.size()) || close >= int(s.size()) || close <= open) return "";
  return s.substr(size_t(open) + 1, size_t(close - open - 1));
}

int Tools_ReadWrite::getCharTimes(const std::string& s, char c) {
  int n = 0;
  for (char x : s) n += x == c;
  return n;
}

// Reads leading digits and ignores what follows, so "12)" is 12 and text without a number is 0.
int Tools_ReadWrite::toInt(const std::string& s) {
  constexpr long long kLimit = 999999999;
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  long long v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
    if (v <= kLimit) v = v * 10 + (s[i] - '0');
  if (v > kLimit) v = kLimit;
  return int(negative ? -v : v);
}

// Reads a number from the b - 1 characters after index a. For "(abc:15:0:0:0)" with a and b both 4
// that is "15:", which gives 15.
int Tools_ReadWrite::getIntAfterStr(const std::string& s, int a, int b) {
  if (a < 0 || size_t(a) + 1 > s.size() || b < 1) return 0;
  return toInt(s.substr(size_t(a) + 1, size_t(b - 1)));
}

ox::Vec2 Tools_ReadWrite::getVec2(const std::string& s) {
  std::string t = trim(s);
  // An empty pair becomes (-1, -1), so it cannot be mistaken for cell 0. A lone number gets 0 as
  // its second value.
  if (t.empty()) return ox::Vec2(-1, -1);
  size_t comma = t.find(',');
  int x = toInt(t.substr(0, comma));
  int y = comma == std::string::npos ? 0 : toInt(t.substr(comma + 1));
  return ox::Vec2(float(x), float(y));
}

// ===== cell lists =====

void Tools_ReadWrite::addAll(std::vector<int>& list, int a, int b) {
  // Both ends are included and b below a adds nothing. The cap on the count keeps a huge range in
  // a broken file from filling memory, and the wide counter cannot overflow at the largest int.
  for (long long v = a, n = 0; v <= b && n < kMaxItemCells; ++v, ++n) list.push_back(int(v));
}

void Tools_ReadWrite::addAll(std::vector<int>& list, const std::vector<int>& other) {
  list.insert(list.end(), other.begin(), other.end());
}

std::vector<int> Tools_ReadWrite::getDataOfDiagnal(const std::string& s) {
  std::vector<int> out;
  std::string t = trim(s);
  int step;
  char sep;
  if (t.find('/') != std::string::npos) {
    sep = '/';
    // A step of 8 goes one row down and one column left: "8/24" gives 8, 16, 24. The step of 10
    // below goes down and right.
    step = 8;
  } else if (t.find('\\') != std::string::npos) {
    sep = '\\';
    step = 10;
  } else {
    return out;
  }
  std::vector<std::string> parts = split(t, std::string(1, sep));
  int a = toInt(parts[0]);
  int b = parts.size() > 1 ? toInt(parts[1]) : 0;
  // The first cell is added even when the second number is smaller. The loop then stops at nine
  // cells, the longest diagonal of the board.
  out.push_back(a);
  for (long long v = a + step; v <= b && out.size() < 9; v += step) out.push_back(int(v));
  return out;
}

std::vector<int> Tools_ReadWrite::getDataOfSquare(const std::string& s) {
  std::vector<int> out;
  std::string t = trim(s);
  size_t at = t.find('*');
  if (at == std::string::npos) return out;
  int a = toInt(t.substr(0, at));
  int b = toInt(t.substr(at + 1));
  if (b < a) return out;
  // For "10*30" the span is 20, so 20 / 9 + 1 = 3 rows and 20 % 9 + 1 = 3 columns: 10-12, 19-21
  // and 28-30. The two numbers are the top left and bottom right corners.
  const long long span = static_cast<long long>(b) - a;
  const long long rows = span / 9 + 1, cols = span % 9 + 1;
  for (long long i = 0; i < rows; ++i)
    for (long long j = 0; j < cols; ++j) {
      if (int(out.size()) >= kMaxItemCells) return out;
      out.push_back(int(a + 9 * i + j));
    }
  return out;
}

std::vector<int> Tools_ReadWrite::getDataOfUpright(const std::string& s) {
  std::vector<int> out;
  std::string t = trim(s);
  size_t at = t.find('|');
  if (at == std::string::npos) return out;
  int a = toInt(t.substr(0, at));
  int b = toInt(t.substr(at + 1));
  if (b < a) return out;
  // "4|22" gives 18 / 9 = 2 further rows: 4, 13, 22. An end that is not in the same column is
  // rounded down to the last row reached.
  const long long n = (static_cast<long long>(b) - a) / 9;
  for (long long i = 0; i <= n && int(out.size()) < kMaxItemCells; ++i)
    out.push_back(int(a + 9 * i));
  return out;
}

std::vector<int> Tools_ReadWrite::getDataFromString(const std::string& s) {
  std::vector<int> out;
  if (s.empty()) return out;
  for (const std::string& item : split(s, ",")) {
    // Each form returns nothing when its sign is absent, so the first one that gives cells
    // decides.
    std::vector<int> cells = getDataOfDiagnal(item);
    if (cells.empty()) cells = getDataOfSquare(item);
    if (cells.empty()) cells = getDataOfUpright(item);
    // A reversed square or column also ends up here: "20*10" gives no cells above and is read as
    // the single cell 20.
    if (cells.empty()) {
      size_t tilde = item.find('~');
      if (tilde != std::string::npos)
        addAll(cells, toInt(item.substr(0, tilde)), toInt(item.substr(tilde + 1)));
      else
        cells.push_back(toInt(item));
    }
    addAll(out, cells);
  }
  return out;
}

// ===== line parsers =====

std::string Tools_ReadWrite::lineContent(const std::string& text, int n, char closing) {
  // A missing, short or unclosed line gives the same empty string as an empty content, so the
  // parsers fall back to their defaults without reporting anything.
  std::string line = getTypeString(text, n);
  if (line.size() < 14) return "";
  size_t end = line.rfind(closing);
  if (end == std::string::npos || end < 14) return "";
  return line.substr(14, end - 14);
}

namespace {

// The text after the first ':' (all of it when there is none).
std::string afterColon(const std::string& s) {
  size_t at = s.find(':');
  return at == std::string::npos ? s : s.substr(at + 1);
}

// One digit is read, and a position past the end or another character gives 0.
int digitAt(const std::string& s, size_t at) {
  return at < s.size() && s[at] >= '0' && s[at] <= '9' ? s[at] - '0' : 0;
}

bool isNull(const std::string& content) {
  return content.empty() || content == "null";
}

// Each '(' yields an entry, and one without readable content stays in the list as (-1, -1).
std::vector<ox::Vec2> parsePairs(const std::string& content) {
  std::vector<ox::Vec2> out;
  if (isNull(content)) return out;
  int n = Tools_ReadWrite::getCharTimes(content, '(');
  for (int i = 1; i <= n; ++i)
    out.push_back(Tools_ReadWrite::getVec2(Tools_ReadWrite::getStringOfBrace(content, i)));
  return out;
}

}  // namespace

LevelTarget Tools_ReadWrite::parseTarget(const std::string& text) {
  LevelTarget t;
  std::vector<std::string> fields = split(lineContent(text, 0, ']'), "__");
  // Padding to nine fields makes the fixed indices below valid for a short or missing line; the
  // absent fields then read as 0, false or empty.
  fields.resize(9 > fields.size() ? 9 : fields.size());
  auto simple = [&](int i) { return delStr(afterColon(trim(fields[size_t(i)])), ")"); };

  t.flag_mode_move = simple(0) == "M";
  t.num_usr_movetime = toInt(simple(1));
  t.num_target_score = toInt(simple(2));
  t.XX_SIZE = toInt(simple(3));
  t.flag_brick_y = simple(4) == "y";

  // Field 5: (name:N:M(cells))
  std::string f5 = trim(fields[5]);
  size_t open = f5.find('('), close = f5.rfind(')');
  std::string inner;
  // The start is held to the length of the field because substr throws when it begins beyond the
  // end.
  if (open != std::string::npos && close != std::string::npos && close >= 1)
    inner = f5.substr(open + 1 < f5.size() ? open + 1 : f5.size(), close - 1);
  // With a single colon both searches find the same one, and both fruit counts get the same digit.
  size_t first = inner.find(':'), last = inner.rfind(':');
  if (first != std::string::npos) {
    t.num_target_fruit0 = digitAt(inner, first + 1);
    t.num_target_fruit1 = digitAt(inner, last + 1);
  }
  size_t listAt = inner.find('(');
  if (listAt != std::string::npos)
    t.list_fruit_points = getDataFromString(delStr(delStr(inner.substr(listAt), "("), ")"));

  // Field 6: (name:a:b:c:d), each count within the first p - 1 characters after its colon.
  std::string f6 = trim(fields[6]);
  for (int k = 1; k <= 4; ++k) {
    int p = findNstPositon(f6, ':', k);
    // The colon's index serves as both position and window, so p - 1 characters are read. A
    // missing colon comes back as the length of the field and the count is 0.
    t.num_target_candy[k - 1] = p < int(f6.size()) ? getIntAfterStr(f6, p, p) : 0;
  }

  // No bracket needs removing here, since toInt stops at the ')'.
  t.num_target_cream = toInt(afterColon(trim(fields[7])));
  t.num_target_king = toInt(afterColon(trim(fields[8])));
  return t;
}

Tools_ReadWrite::BarrierLists Tools_ReadWrite::parseBarrier(const std::string& text) {
  BarrierLists lists;
  std::vector<std::string> groups = split(trim(lineContent(text, 1, '}')), "__");
  // Runs on across the groups and is the blocker kind of the list being filled. It advances for an
  // absent group too, whose lists stay empty.
  int at = 0;
  for (int g = 0; g < 7; ++g)
    for (int j = 1; j <= kGroupParts[g]; ++j, ++at)
      if (size_t(g) < groups.size())
        lists[size_t(at)] = getDataFromString(getStringOfBrace(groups[size_t(g)], j));
  return lists;
}

std::vector<int> Tools_ReadWrite::parseInvisible(const std::string& text) {
  std::string content = lineContent(text, 2, ']');
  return isNull(content) ? std::vector<int>() : getDataFromString(content);
}

std::vector<ox::Vec2> Tools_ReadWrite::parseDoor(const std::string& text) {
  return parsePairs(trim(lineContent(text, 3, ']')));
}

// k is 1 for the walls on the right of a cell and 2 for the walls below it.
std::vector<int> Tools_ReadWrite::parseStick(const std::string& text, int k) {
  std::string content = trim(lineContent(text, 4, ']'));
  if (isNull(content)) return {};
  return getDataFromString(getStringOfBrace(content, k));
}

std::vector<int> Tools_ReadWrite::parseDistop(const std::string& text) {
  std::string content = lineContent(text, 5, ']');
  return isNull(content) ? std::vector<int>() : getDataFromString(content);
}

std::vector<ox::Vec2> Tools_ReadWrite::parseTimer(const std::string& text) {
  return parsePairs(trim(lineContent(text, 6, ']')));
}
