// The level checker: a good file passes; each kind of broken file gets its line and reason.
#include <gtest/gtest.h>

#include "game/level/LevelChecker.h"
#include "game/level/Tools_ReadWrite.h"
#include "tests/game/GameTestSupport.h"

namespace {

// Breaks one part of a well-formed level file at a time and looks for the checker's complaint. The
// helpers split the fixture into lines, swap the content of one line and join them again, so every
// other line stays valid. The resulting text goes to LevelChecker::check, and the problems it
// returns are either searched for a line and phrase or flattened to text. Helper indexes count
// lines from 0, while reported lines count from 1. The last test goes through the search paths and
// reads the captured log instead.
std::vector<std::string> goodLines() {
  return Tools_ReadWrite::split(fixture("levels/good/data2/data5.txt"), "\n");
}

std::string join(const std::vector<std::string>& lines) {
  std::string s;
  for (size_t i = 0; i < lines.size(); ++i) s += (i ? "\n" : "") + lines[i];
  return s;
}

// The good file with line n's content (between the label and the closing character) replaced.
std::string withContent(int n, const std::string& content) {
  // The fixture is split afresh on each call, so a change made for one case can't leak into the
  // next.
  std::vector<std::string> lines = goodLines();
  std::string& l = lines[size_t(n)];
  // The first 14 characters are the label and are kept; everything after them, the old closing
  // character included, is dropped. That is why a closing character is added back: index 1 closes
  // with '}', the others with ']'. For index 3 and "(10,99)" the line becomes its label followed
  // by "(10,99)]".
  l = l.substr(0, 14) + content + (n == 1 ? "}" : "]");
  return join(lines);
}

// Gives an empty string when there are no problems, so comparing with "" both tests for a pass and
// prints each unexpected problem when it fails. "f" stands in for the file name, giving lines such
// as "f:2: ...".
std::string all(const std::vector<LevelProblem>& ps) {
  std::string s;
  for (auto& p : ps) s += LevelChecker::format("f", p) + "\n";
  return s;
}

}  // namespace

// These calls give no level numbers, so the visible-cell limit tested further down does not come
// into play.
TEST(LevelChecker, GoodFilesPass) {
  EXPECT_EQ(all(LevelChecker::check(fixture("levels/good/data2/data5.txt"))), "");
  EXPECT_EQ(all(LevelChecker::check(fixture("levels/good/crlf.txt"))), "");
}

// Each case needs one problem with the right line and phrase; further problems caused by the same
// break are allowed.
TEST(LevelChecker, EachBreakIsReportedWithItsLine) {
  // Nine fields joined by "__". Messages number them from 0, so the limit kind is field 0 and king
  // is field 8, although file lines are numbered from 1.
  const std::string goals =
      "(mode:M)__(moves:25)__(score:5000)__(colors:5)__(brick:y)__(fruit:2:1(72~80))__"
      "(candy:10:0:25:0)__(cream:3)__(king:1)";
  // `from` must occur in the goals exactly as written: if find fails, replace throws
  // std::out_of_range and the test stops there.
  auto goalsWith = [&](const std::string& from, const std::string& to) {
    std::string g = goals;
    g.replace(g.find(from), from.size(), to);
    return withContent(0, g);
  };
  struct Case {
    std::string text;
    int line;
    const char* says;
  } cases[] = {
      {"", 1, "empty or missing"},
      {join({goodLines()[0], goodLines()[1]}), 3, "line 3 (hidden cells) is missing"},
      {join({goodLines()[0], goodLines()[1], goodLines()[2], goodLines()[3], goodLines()[4],
             goodLines()[5]}),
       7, "is missing"},
      {withContent(0, "(mode:M)__(moves:25)"), 1, "expected 9 fields"},
      {goalsWith("(moves:25)", "(moves:25"), 1, "no closing ')'"},
      {goalsWith("(moves:25)", "(moves:x)"), 1, "is not a whole number"},
      {goalsWith("(moves:25)", "(moves:0)"), 1, "at least 1"},
      {goalsWith("(colors:5)", "(colors:2)"), 1, "3 to 5"},
      {goalsWith("(fruit:2:1(72~80))", "(fruit:2:1)"), 1, "own parentheses"},
      {goalsWith("(fruit:2:1(72~80))", "(fruit:12:1(72))"), 1, "one digit"},
      {goalsWith("(fruit:2:1(72~80))", "(fruit:2:1(72~81))"), 1, "cell 81"},
      {goalsWith("(candy:10:0:25:0)", "(candy:10:0:25)"), 1, "four counts"},
      {goalsWith("(candy:10:0:25:0)", "(c:10:0:25:0)"), 1, "longer than its name allows"},
      {goalsWith("(king:1)", "(king)"), 1, "field 8"},
      {withContent(1, "(0~8)()__()()__(40)()__()()()()__()()__()()__()()"), 2, "group 3 (creams)"},
      {withContent(1, "(0~8)()__()()__(40)()__()()()()()__()()__()()"), 2, "expected 7 groups"},
      {withContent(1, "(0~8)()__()()__(40)()__()()()()()__()()__()()__()(x)"), 2, "'x'"},
      {withContent(2, " null"), 3, "' null'"},
      {withContent(2, "0~80"), 3, "every cell is hidden"},
      {withContent(2, "3,90"), 3, "cell 90"},
      {withContent(3, "(10,19)(11)"), 4, "pair 2"},
      {withContent(3, "(10,19"), 4, "')'"},
      {withContent(3, "(10,99)"), 4, "cell 99"},
      {withContent(4, "(3,4)"), 5, "two lists"},
      {withContent(4, "(8)()"), 5, "rightmost column"},
      {withContent(4, "()(75)"), 5, "bottom row"},
      {withContent(5, "81"), 6, "cell 81"},
      {withContent(6, "(50,3)"), 7, "list_cream1"},
      {withContent(6, "(0,3)"), 7, "hidden"},
      {withContent(6, "(64,3)"), 7, "coil piece"},
      {withContent(6, "(30,0)"), 7, "at least 1"},
      {withContent(6, "(85,2)"), 7, "cell 85"},
      {withContent(6, "30,5"), 7, "pairs"},
      {withContent(2, std::string(1200, '1')), 3, "at most 999"},
      // Numbers the reader would cap, and limit kinds it would read as seconds unseen.
      {goalsWith("(moves:25)", "(moves:99999999999999999999)"), 1,
       "field 1 (moves or seconds): 99999999999999999999 is too large (at most 999999999)"},
      {goalsWith("(score:5000)", "(score:1000000000)"), 1,
       "field 2 (score goal): 1000000000 is too"},
      {goalsWith("(candy:10:0:25:0)", "(candyjar:10:0:25:12345678901)"), 1,
       "field 6 (collections): count 4: 12345678901 is too large"},
      {goalsWith("(cream:3)", "(cream:4294967299)"), 1, "field 7 (cream goal): 4294967299 is too"},
      {goalsWith("(king:1)", "(king:99999999999)"), 1, "field 8 (colour-special goal): 999"},
      {goalsWith("(mode:M)", "(mode:S)"), 1, "field 0 (limit kind): 'S' is not a limit kind"},
      {goalsWith("(mode:M)", "(mode:" + std::string(400, '(') + "M" + std::string(400, ')') + ")"),
       1, "is not a limit kind (M for moves, m or T for seconds)"},
      {goalsWith("(mode:M)", std::string("(mode:\0\0\0M)", 11)), 1, "is not a limit kind"},
      {goalsWith("(mode:M)", "(mode:MM)"), 1, "'MM' is not a limit kind"},
      {withContent(3, "(10,99999999999)"), 4, "portals: pair 1: 99999999999 is too large"},
      // Pieces only fall: a portal up or across would send them round for ever.
      {withContent(3, "(57,21)"), 4, "the portal from cell 57 to cell 21 does not lead down"},
      {withContent(3, "(9,10)"), 4, "the portal from cell 9 to cell 10 does not lead down"},
      {withContent(3, "(2,20)(16,7)"), 4, "the portal from cell 16 to cell 7 does not lead down"},
      {withContent(6, "(30,99999999999)"), 7, "timer bombs: pair 1: 99999999999 is too large"},
      {withContent(2, "3,99999999999"), 3, "'99999999999' holds a number far outside the cells"},
      {withContent(5, "0~99999999999"), 6, "holds a number far outside the cells 0-80"},
  };
  for (const Case& c : cases) {
    std::vector<LevelProblem> ps = LevelChecker::check(c.text);
    bool found = false;
    // Line and phrase must match in the same problem; a right line in one and the right words in
    // another don't count.
    for (auto& p : ps) found |= p.line == c.line && p.message.find(c.says) != std::string::npos;
    EXPECT_TRUE(found) << "expected line " << c.line << " to say '" << c.says << "', got:\n"
                       << all(ps);
  }
}

// Every limit kind the game knows passes; numbers as long as the reader holds pass, with leading
// zeros too.
TEST(LevelChecker, KnownLimitKindsAndTheLargestNumbersPass) {
  const std::string goals =
      "(mode:M)__(moves:25)__(score:5000)__(colors:5)__(brick:y)__(fruit:2:1(72~80))__"
      "(candy:10:0:25:0)__(cream:3)__(king:1)";
  // The last form has spaces around the M, so padding in this field is accepted, while 'MM' is
  // refused in the test above.
  for (const std::string& change :
       {std::string("(mode:m)"), std::string("(mode:T)"), std::string("(mode: M )")}) {
    std::string g = goals;
    // "(mode:M)" is the first 8 characters of the goals, so the replacement needs no search.
    g.replace(0, 8, change);
    EXPECT_EQ(all(LevelChecker::check(withContent(0, g))), "") << change;
  }
  std::string g = goals;
  // The 12 is the length of "(score:5000)". The new number has 15 digits but its value is
  // 999999999, the largest allowed, so the limit applies to the value and not to the digit count;
  // 1000000000 is refused above.
  g.replace(g.find("(score:5000)"), 12, "(score:000000999999999)");
  EXPECT_EQ(all(LevelChecker::check(withContent(0, g))), "");
}

// Two lines are broken at once, and both must be reported: the checker may not stop at the first
// problem. "portals" has 7 characters, fewer than the 14 of a label.
TEST(LevelChecker, FramesLabelsAndClosingCharacters) {
  std::vector<std::string> lines = goodLines();
  lines[1].back() = ']';  // line 1 closes with '}'
  lines[3] = "portals";
  auto ps = LevelChecker::check(join(lines));
  EXPECT_NE(all(ps).find("f:2: line 2 (blockers): no closing '}'"), std::string::npos) << all(ps);
  EXPECT_NE(all(ps).find("f:4: line 4 (portals): too short"), std::string::npos) << all(ps);
}

// With "null" no cell is hidden and all 81 are visible, which passes for 2, 1 but not for 1, 1.
// Hiding 36~80 takes away 45 cells and leaves 0 to 35, exactly the 36 allowed, so the limit itself
// still passes.
TEST(LevelChecker, TutorialBoardsHaveAVisibleCellLimit) {
  std::string open = withContent(2, "null");
  EXPECT_TRUE(LevelChecker::check(open, 2, 1).empty());
  EXPECT_NE(all(LevelChecker::check(open, 1, 1)).find("at most 36"), std::string::npos);
  EXPECT_TRUE(LevelChecker::check(withContent(2, "36~80"), 1, 1).empty());
}

// Both numbers come from the path: the folder gives the first and the file name the second. A
// folder without a number, or no folder, makes the call return false.
TEST(LevelChecker, LevelFromPath) {
  int c = 0, l = 0;
  EXPECT_TRUE(LevelChecker::levelFromPath("levels/data3/data12.txt", c, l));
  EXPECT_EQ(c, 3);
  EXPECT_EQ(l, 12);
  EXPECT_FALSE(LevelChecker::levelFromPath("levels/x/data12.txt", c, l));
  EXPECT_FALSE(LevelChecker::levelFromPath("data12.txt", c, l));
}

class CheckGameLevel : public StoreTest {};

// Both fixture folders must be on the search path before the first check, since level 2, 5 is
// found in one and level 1, 9 in the other.
TEST_F(CheckGameLevel, LogsEveryProblemAndRefusesTheLevel) {
  ox::FileUtils::instance().addSearchPath(std::string(ORCH_FIXTURE_DIR) + "/levels/broken", true);
  ox::FileUtils::instance().addSearchPath(std::string(ORCH_FIXTURE_DIR) + "/levels/good", true);
  EXPECT_TRUE(LevelChecker::checkGameLevel(2, 5));
  EXPECT_FALSE(LevelChecker::checkGameLevel(1, 9));
  EXPECT_NE(ox::logCapture().find("data1/data9.txt:3: hidden cells: ' null'"), std::string::npos)
      << ox::logCapture();
  EXPECT_FALSE(LevelChecker::checkGameLevel(7, 7));
  EXPECT_NE(ox::logCapture().find("data7/data7.txt:1: the level file is missing"),
            std::string::npos);
}
