// The level reader: string helpers, cell lists, the nine fields of line 0 and lines 1-6.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/board/GameScene.h"
#include "game/board/Tools.h"
#include "game/level/Tools_ReadWrite.h"
#include "game/shell/Flag.h"
#include "tests/game/GameTestSupport.h"

using R = Tools_ReadWrite;
using Cells = std::vector<int>;

namespace {

// Checks the level reader from the bottom up: the string helpers and the cell list notation first,
// then the parse functions for each line of a level, and last the functions that load a file. The
// parse functions take the whole level text and return values, while the read functions put the
// same results into the Flag and GameScene statics. Most texts are built by level() from bare
// contents, so a test states only the line it is about; the file tests use the fixture levels and
// compare both kinds of line ends.
Cells range(int a, int b, int step = 1) {
  Cells c;
  // Both ends belong to the result, and a above b gives an empty list. A step of 9 walks down a
  // column, as in range(4, 76, 9), and 8 or 10 walks down a diagonal.
  for (int v = a; v <= b; v += step) c.push_back(v);
  return c;
}

// A level file whose lines are given; labels are filled in.
std::string level(const std::vector<std::string>& contents) {
  std::string text;
  for (size_t i = 0; i < contents.size(); ++i)
    text += "label-" + std::to_string(i) + "------" + (i == 1 ? "{" : "[") + contents[i] +
            (i == 1 ? "}" : "]") + "\n";
  return text;
}

// The fruit field has a one-letter name, which is enough here because its counts have one digit
// each.
const std::string kGoals =
    "(mode:M)__(moves:20)__(score:900)__(colors:4)__(brick:y)__(f:2:1(72~80))__(candy:10:0:25:0)"
    "__(cream:3)__(king:2)";
// The seven groups hold 2, 2, 2, 5, 2, 2 and 2 lists, 17 together, all of them empty.
const std::string kBlockers = "()()__()()__()()__()()()()()__()()__()()__()()";

}  // namespace

TEST(CellList, FormsAndFallThroughs) {
  // Reversed ends differ by form: 8~0 gives nothing, but 34*10, 20|2 and 5/0 keep their first
  // cell. The walk of 0/80 ends at 64 after nine cells, and in 3/19/27 the third number has no
  // effect.
  struct Case {
    const char* list;
    // An empty list has no cells, but an empty item between or after commas reads as cell 0, and
    // so does a word such as null. Repeated cells are kept, so a caller that needs distinct cells
    // cannot rely on the reader for it.
    Cells cells;
  } cases[] = {
      {"0~8", range(0, 8)},
      {"8~0", {}},
      {"7", {7}},
      {"", {}},
      {"1,,2", {1, 0, 2}},
      {"3,", {3, 0}},
      {"10*34",
       {10, 11, 12, 13, 14, 15, 16, 19, 20, 21, 22, 23, 24, 25, 28, 29, 30, 31, 32, 33, 34}},
      {"34*10", {34}},
      {"20*10", {20}},
      {"4|76", range(4, 76, 9)},
      {"4|12", {4}},
      {"20|2", {20}},
      {"8/72", range(8, 72, 8)},
      {"0/80", range(0, 64, 8)},
      {"3/19/27", {3, 11, 19}},
      {"5/0", {5}},
      {"0\\80", range(0, 80, 10)},
      {"3,5,40~42", {3, 5, 40, 41, 42}},
      {" 1 0 * 1 2 ", {10, 11, 12}},
      {"null", {0}},
      {" null", {0}},
      {"2,2", {2, 2}},
  };
  for (const Case& c : cases) EXPECT_EQ(R::getDataFromString(c.list), c.cells) << c.list;
}

TEST(CellList, HugeRangesAreCutNotExpanded) {
  // Without the cut, a single mistyped item would ask for two billion entries. The limit holds for
  // the run, the rectangle and the column alike.
  EXPECT_EQ(int(R::getDataFromString("0~2000000000").size()), R::kMaxItemCells);
  EXPECT_EQ(int(R::getDataFromString("0*999999999").size()), R::kMaxItemCells);
  EXPECT_EQ(int(R::getDataFromString("0|999999999").size()), R::kMaxItemCells);
}

TEST(StringHelpers, SplitTrimDelAndBraces) {
  // Four underscores are two separators with an empty part between them, and that part is kept so
  // later fields do not move up. An empty separator splits into single characters.
  EXPECT_EQ(R::split("a__b____c", "__"), (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_EQ(R::split("abc", ","), (std::vector<std::string>{"abc"}));
  EXPECT_EQ(R::split("ab", ""), (std::vector<std::string>{"a", "b"}));
  // Spaces inside the text go as well, not only those at the ends. That is why "1 0" can be read
  // as 10 in a cell list.
  EXPECT_EQ(R::trim(" a b  c "), "abc");
  // Only the first match is removed, so the second bracket stays.
  EXPECT_EQ(R::delStr("(x)y)", ")"), "(xy)");
  EXPECT_EQ(R::delStr("abc", "z"), "abc");
  // Groups are counted from 1. An empty group and a group that does not exist both give "", so the
  // result cannot tell them apart.
  EXPECT_EQ(R::getStringOfBrace("(1,2)(3)()", 2), "3");
  EXPECT_EQ(R::getStringOfBrace("(1,2)(3)()", 3), "");
  EXPECT_EQ(R::getStringOfBrace("(1,2)", 2), "");
  EXPECT_EQ(R::getCharTimes("(a)(b)", '('), 2);
  // The last argument bounds the reading: with 3, two characters after the colon are read and give
  // 12; with 2, only one is read and gives 1.
  EXPECT_EQ(R::getIntAfterStr("x:12:3", 1, 3), 12);
  EXPECT_EQ(R::getIntAfterStr("x:12:3", 1, 2), 1);
  // Lines are counted from 0 here, unlike the brace groups, and an index past the end gives "".
  EXPECT_EQ(R::getTypeString("a\nb\nc", 1), "b");
  EXPECT_EQ(R::getTypeString("a\nb", 5), "");
  EXPECT_EQ(R::getVec2(" 3 , 40 "), ox::Vec2(3, 40));
  // The pair (-1, -1) stands for no value, since no cell is negative.
  EXPECT_EQ(R::getVec2(""), ox::Vec2(-1, -1));
  // Leading digits count and the rest is dropped; text without them gives 0. Too large a number
  // stops at 999999999, which fits an int.
  EXPECT_EQ(R::toInt("12ab"), 12);
  EXPECT_EQ(R::toInt("abc"), 0);
  EXPECT_EQ(R::toInt("99999999999999999999"), 999999999);
}

// Occurrences are counted from 1 and positions from 0, so the second colon of "a:b:c" is at 3. The
// length, 5 here, answers for a count that is too high, zero or negative; a caller must compare
// with it before using the result as an index.
TEST(StringHelpers, NthPositionOrTheLengthWhenThereIsNone) {
  struct Case {
    const char* s;
    char c;
    int n, at;
  } cases[] = {
      {"a:b:c", ':', 1, 1}, {"a:b:c", ':', 2, 3},  {"::", ':', 2, 1},
      {"a(b(c", '(', 2, 3}, {"a(b(c", '(', 3, 5},  // beyond the count
      {"a:b:c", ':', 3, 5},                        // beyond the count
      {"a:b:c", ';', 1, 5},                        // not there at all
      {"a:b:c", ':', 0, 5}, {"a:b:c", ':', -1, 5}, {"", ':', 1, 0},
  };
  for (const Case& c : cases) {
    // Tools and Tools_ReadWrite each have this function, and the two must keep giving the same
    // answers.
    EXPECT_EQ(R::findNstPositon(c.s, c.c, c.n), c.at) << '"' << c.s << "\" " << c.n;
    EXPECT_EQ(Tools::findNstPositon(c.s, c.c, c.n), c.at) << '"' << c.s << "\" " << c.n;
  }
}

TEST(LevelLine0, NineFields) {
  LevelTarget t = R::parseTarget(level({kGoals, kBlockers}));
  EXPECT_TRUE(t.flag_mode_move);
  EXPECT_EQ(t.num_usr_movetime, 20);
  EXPECT_EQ(t.num_target_score, 900);
  EXPECT_EQ(t.XX_SIZE, 4);
  EXPECT_TRUE(t.flag_brick_y);
  EXPECT_EQ(t.num_target_fruit0, 2);
  EXPECT_EQ(t.num_target_fruit1, 1);
  EXPECT_EQ(t.list_fruit_points, range(72, 80));
  EXPECT_EQ(std::vector<int>(t.num_target_candy, t.num_target_candy + 4),
            (std::vector<int>{10, 0, 25, 0}));
  EXPECT_EQ(t.num_target_cream, 3);
  EXPECT_EQ(t.num_target_king, 2);
}

TEST(LevelLine0, LimitKindFruitDigitsAndColonRule) {
  struct Case {
    const char* field0;
    bool moves;
  } kinds[] = {
      {"(mode:M)", true}, {"(mode:m)", false}, {"(mode:T)", false}, {"( m o d e : M )", true}};
  // Only a capital M, once spaces are removed, selects a level limited by moves; m and T both give
  // the timed kind.
  for (auto k : kinds) {
    std::string goals = kGoals;
    goals.replace(0, goals.find("__"), k.field0);
    EXPECT_EQ(R::parseTarget(level({goals})).flag_mode_move, k.moves) << k.field0;
  }
  auto withField = [](int i, const std::string& f) {
    // Splitting and joining on the same separator keeps the other eight fields as they were, so a
    // changed result comes from field i alone.
    std::vector<std::string> fields = R::split(kGoals, "__");
    fields[size_t(i)] = f;
    std::string s;
    for (size_t j = 0; j < fields.size(); ++j) s += (j ? "__" : "") + fields[j];
    return level({s});
  };
  LevelTarget t = R::parseTarget(withField(5, "(f:12:3(1))"));
  EXPECT_EQ(t.num_target_fruit0, 1);  // one digit only
  EXPECT_EQ(t.num_target_fruit1, 3);
  EXPECT_EQ(t.list_fruit_points, Cells{1});
  t = R::parseTarget(withField(5, "( f : 0 : 0 ( ) )"));
  EXPECT_EQ(t.num_target_fruit0, 0);
  EXPECT_TRUE(t.list_fruit_points.empty());
  // The k-th count is read within the first p - 1 characters after its colon: a one-letter name
  // cuts the first count to one digit, an empty name to none.
  t = R::parseTarget(withField(6, "(c:10:0:25:0)"));
  EXPECT_EQ(std::vector<int>(t.num_target_candy, t.num_target_candy + 4),
            (std::vector<int>{1, 0, 25, 0}));
  t = R::parseTarget(withField(6, "(:10:0:25:0)"));
  EXPECT_EQ(t.num_target_candy[0], 0);
  // A name of two letters lets two digits through, just enough for 10.
  t = R::parseTarget(withField(6, "(cd:10:0:25:0)"));
  EXPECT_EQ(t.num_target_candy[0], 10);
  // Counts that are not in the field become 0; the 7 is not repeated for them.
  t = R::parseTarget(withField(6, "(candy:7)"));
  EXPECT_EQ(std::vector<int>(t.num_target_candy, t.num_target_candy + 4),
            (std::vector<int>{7, 0, 0, 0}));
}

TEST(LevelLine0, WritesTheFlagStatics) {
  // A leftover value is set first, so the 3 below proves that the reader overwrites the static.
  Flag::num_target_cream = 99;
  R::readTargetText(level({kGoals}));
  EXPECT_EQ(Flag::num_usr_movetime, 20);
  EXPECT_EQ(Flag::XX_SIZE, 4);
  EXPECT_EQ(Flag::num_target_candy2, 25);
  EXPECT_EQ(Flag::num_target_cream, 3);
  EXPECT_EQ(Flag::list_fruit_points.size(), 9u);
}

TEST(LevelLine1, SeventeenListsInFileOrder) {
  std::string blockers =
      " (0~8)(9)__(20)(21)__(40)(41)__(50)()()()(51)__(60)(61)__(62)(63)__(64)(65)";
  R::BarrierLists l = R::parseBarrier(level({kGoals, blockers}));
  // Lists are numbered straight through the groups: after three groups of two, the fourth starts
  // at 6 and its fifth list is 10, so 12 is the second list of the fifth group.
  EXPECT_EQ(l[0], range(0, 8));
  EXPECT_EQ(l[1], Cells{9});
  EXPECT_EQ(l[6], Cells{50});
  EXPECT_TRUE(l[7].empty());
  EXPECT_EQ(l[10], Cells{51});
  EXPECT_EQ(l[12], Cells{61});
  EXPECT_EQ(l[16], Cells{65});
  // The old cells must be replaced, not added to, or a level would start with the blockers of the
  // one before.
  GameScene::list_cream1 = {1, 2, 3};
  R::readBarrierText(level({kGoals, blockers}));
  EXPECT_EQ(GameScene::list_cream1, Cells{50});
  EXPECT_EQ(GameScene::list_virus_shooter, Cells{61});
  EXPECT_EQ(GameScene::list_cat1, Cells{62});
  EXPECT_EQ(GameScene::list_wx2, Cells{65});
  // Every row of the table is a list of its own, and gets its own slot of the line.
  std::set<const std::vector<int>*> lists;
  std::set<std::string> names;
  // Sets drop repeats, so their sizes equal the row count only if no two rows share a list or a
  // name.
  for (int i = 0; i < kBlockerListCount; ++i) {
    lists.insert(kBlockerLists[i].cells);
    names.insert(kBlockerLists[i].name);
    EXPECT_EQ(*kBlockerLists[i].cells, l[size_t(i)]) << kBlockerLists[i].name;
  }
  EXPECT_EQ(int(lists.size()), kBlockerListCount);
  EXPECT_EQ(int(names.size()), kBlockerListCount);
}

TEST(LevelLines2To6, NullEmptyAndLists) {
  std::string text =
      level({kGoals, kBlockers, "null", " ( 10 , 19 ) (11,20)()", "(3,4)(12)", " null", "(30,5)"});
  EXPECT_TRUE(R::parseInvisible(text).empty());
  EXPECT_EQ(R::parseDistop(text), Cells{0});  // " null" is a cell list, not the marker
  // Spaces are removed before the pairs are read. The empty last group is kept as (-1, -1), so
  // code that walks the doors has to expect that pair.
  EXPECT_EQ(R::parseDoor(text), (std::vector<ox::Vec2>{{10, 19}, {11, 20}, {-1, -1}}));
  EXPECT_EQ(R::parseStick(text, 1), (Cells{3, 4}));
  EXPECT_EQ(R::parseStick(text, 2), Cells{12});
  EXPECT_EQ(R::parseTimer(text), (std::vector<ox::Vec2>{{30, 5}}));

  std::string empty = level({kGoals, kBlockers, "", " null ", "null", "", " null "});
  EXPECT_TRUE(R::parseInvisible(empty).empty());
  EXPECT_TRUE(R::parseDoor(empty).empty());  // spaces removed first on lines 3, 4 and 6
  EXPECT_TRUE(R::parseStick(empty, 1).empty());
  EXPECT_TRUE(R::parseDistop(empty).empty());
  EXPECT_TRUE(R::parseTimer(empty).empty());
}

TEST(LevelFile, CrlfReadsLikeLf) {
  std::string lf = fixture("levels/good/data2/data5.txt");
  // Two empty texts would agree in all the comparisons below, so a fixture that fails to load must
  // stop the test here.
  ASSERT_FALSE(lf.empty());
  std::string crlf;
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  LevelTarget a = R::parseTarget(lf), b = R::parseTarget(crlf);
  EXPECT_EQ(a.num_target_king, b.num_target_king);
  EXPECT_EQ(a.list_fruit_points, b.list_fruit_points);
  EXPECT_EQ(R::parseBarrier(lf), R::parseBarrier(crlf));
  EXPECT_EQ(R::parseInvisible(lf), R::parseInvisible(crlf));
  EXPECT_EQ(R::parseDoor(lf), R::parseDoor(crlf));
  EXPECT_EQ(R::parseStick(lf, 2), R::parseStick(crlf, 2));
  EXPECT_EQ(R::parseDistop(lf), R::parseDistop(crlf));
  EXPECT_EQ(R::parseTimer(lf), R::parseTimer(crlf));
  EXPECT_EQ(R::parseInvisible(fixture("levels/good/crlf.txt")), Cells{});
}

TEST(LevelFile, AccessorsLoadByChapterAndLevel) {
  auto& files = ox::FileUtils::instance();
  // The search paths and the chapter are shared by the whole process, and this test has no fixture
  // class to restore them, so it saves the paths and puts both back at the end.
  const std::vector<std::string> paths = files.searchPaths();
  files.setSearchPaths({std::string(ORCH_FIXTURE_DIR) + "/levels/good"});
  GameScene::GAME_CHARPTER = 2;
  // The accessors take only the level and get the chapter from GAME_CHARPTER, so 5 means
  // data2/data5.txt. Level 6 has no file and reads as an empty text.
  EXPECT_FALSE(R::getLvString(5).empty());
  EXPECT_TRUE(R::getLvString(6).empty());
  EXPECT_EQ(R::getData_Invisible(5), (Cells{0, 1, 79, 80}));
  EXPECT_EQ(R::getData_Timer(5).size(), 2u);
  R::getData_Target(5);
  EXPECT_EQ(Flag::num_usr_movetime, 25);
  GameScene::GAME_CHARPTER = 1;
  files.setSearchPaths(paths);
}

TEST(LevelFile, MissingFileReadsAsNothing) {
  // An empty text is also what getLvString gives for a missing file, so the parse functions must
  // answer it with zeros and empty lists.
  LevelTarget t = R::parseTarget("");
  EXPECT_EQ(t.num_usr_movetime, 0);
  EXPECT_TRUE(R::parseBarrier("")[0].empty());
  EXPECT_TRUE(R::parseTimer("").empty());
}
