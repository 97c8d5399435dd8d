// Every asset the game asks for loads: levels played headless with the generated assets leave no
// missing-frame warning and no loader error in the log, and every image, sheet, font, animation,
// particle and sound name written in the game's sources is among the generated files or frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Headless.h"
#include "engine/audio/Audio.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/media/Plist.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/scenes/HelloWorld.h"
#include "game/shell/Flag.h"
#include "game/turn/BoardSetup.h"
#include "game/turn/PlayDriver.h"
#include "tests/game/GameTestSupport.h"

namespace fs = std::filesystem;

namespace {

// --- what the generated assets hold

const std::regex kAssetName(R"(\.(png|jpg|plist|csb|fnt|mp3)$)");

// Frame names of every generated sprite sheet (plists with a "frames" dictionary).
const std::set<std::string>& sheetFrames() {
  // Built on the first call and kept for the rest of the run, so the asset folder is walked and
  // parsed once however many names are looked up.
  static const std::set<std::string> frames = [] {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(ORCH_ASSET_DIR)) {
      if (!e.is_regular_file() || e.path().extension() != ".plist") continue;
      ox::PlistValue root;
      std::string error;
      // A list that does not parse is passed over without a failure here; its frames are then
      // absent from the set and show up as missing names.
      if (!ox::loadPlistFile(e.path().string(), root, error)) continue;
      if (const ox::PlistValue* f = root.find("frames"); f && f->isDict())
        for (const auto& [name, value] : f->entries()) out.insert(name);
    }
    return out;
  }();
  return frames;
}

// --- the game's sources

fs::path sourceRoot() {
  // The fixture folder lies two levels below the source root. Resolving the ".." parts gives a
  // plain path, against which file names such as "game/board/Candy.cpp" are made relative.
  return fs::weakly_canonical(fs::path(ORCH_FIXTURE_DIR) / ".." / "..");
}

struct Literal {
  std::string text;
  std::string file;  // relative to the source root
  int line;
  size_t offset;  // of the opening quote
};

// The string literals of a C++ source, outside comments (escapes kept as written).
std::vector<Literal> literalsOf(const std::string& src, const std::string& file) {
  // One pass over the text. Each branch leaves i on the last character it used up, because the
  // loop's own ++i then steps past it; a new branch must keep to that or characters are skipped or
  // read twice.
  std::vector<Literal> out;
  int line = 1;
  for (size_t i = 0; i < src.size(); ++i) {
    char c = src[i];
    if (c == '\n') {
      ++line;
    } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
      while (i < src.size() && src[i] != '\n') ++i;
      // Steps back so that the loop lands on the newline itself, which the first branch must see
      // to count the line.
      --i;
    } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
      // Newlines inside the comment are counted here, since the outer loop never sees them. The
      // scan stops on the closing '*', and the ++i after it moves to the '/'.
      for (i += 2; i + 1 < src.size() && !(src[i] == '*' && src[i + 1] == '/'); ++i)
        line += src[i] == '\n';
      ++i;
    } else if (c == 'R' && i + 1 < src.size() && src[i + 1] == '"') {
      // The text between the quote and '(' is the raw string's delimiter, and it must come back
      // after the ')'. For R"x(a)x" the closing mark is )x" and the body is a; with no delimiter
      // it is just )".
      size_t open = src.find('(', i);
      std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
      size_t end = src.find(close, open);
      std::string body = src.substr(open + 1, end - open - 1);
      // Stored before the body's newlines are added, so the line is the one where the literal
      // opens. i is at the R, hence i + 1 for the quote.
      out.push_back({body, file, line, i + 1});
      line += int(std::count(body.begin(), body.end(), '\n'));
      i = end + close.size() - 1;
    } else if (c == '"' || c == '\'') {
      std::string text;
      // Character literals take this path too, so that a '"' in single quotes does not open a
      // string; only double-quoted text is kept.
      const size_t at = i;
      for (++i; i < src.size() && src[i] != c; ++i) {
        // Copies the backslash and moves on, so the character after it is taken unconditionally
        // and an escaped quote does not end the literal.
        if (src[i] == '\\') text += src[i++];
        text += src[i];
      }
      if (c == '"') out.push_back({text, file, line, at});
    } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
      while (i + 1 < src.size() &&
             (std::isalnum(static_cast<unsigned char>(src[i + 1])) || src[i + 1] == '_'))
        ++i;  // an identifier or number, so that the R of a name never opens a raw string
    }
  }
  return out;
}

// Where a name goes: a file, a sheet frame, or either (a name held in a variable first).
enum class Want { Either, File, Frame };

// The call whose argument list holds position `at` (the name before its unmatched '('), and the
// top-level arguments of that call.
std::string enclosingCall(const std::string& src, size_t at, std::vector<std::string>& args) {
  // Walks back from the literal. A ')' opens a nested pair and its '(' closes it again; the first
  // '(' met at depth 0 holds the literal. In f(g(x), "a.png") the walk goes to 1 at g's ')', back
  // to 0 at its '(', and stops at f's.
  int depth = 0;
  size_t open = std::string::npos;
  for (size_t i = at; i-- > 0;) {
    char c = src[i];
    // Reaching a statement end or a brace means that no call surrounds the literal, as in a braced
    // list of names. The empty result makes wantOf() answer Either.
    if (c == ';' || c == '{' || c == '}') return {};
    if (c == ')') ++depth;
    if (c == '(' && depth-- == 0) {
      open = i;
      break;
    }
  }
  if (open == std::string::npos) return {};
  size_t end = open;
  // Colons belong to the name, so a qualified "ox::Sprite::create" comes back whole, while "." and
  // "->" end it: node->setTexture( gives "setTexture".
  while (end > 0 && (std::isalnum(static_cast<unsigned char>(src[end - 1])) ||
                     src[end - 1] == '_' || src[end - 1] == ':'))
    --end;
  std::string name = src.substr(end, open - end);
  args.clear();
  std::string arg;
  // Only commas outside nested brackets and strings split arguments, so f(a, g(b, c), "x,y") has
  // three. The bracket that closes the call is the one met at nest 0.
  int nest = 0;
  bool quoted = false;
  for (size_t i = open + 1; i < src.size(); ++i) {
    char c = src[i];
    if (quoted) {
      if (c == '\\')
        arg += src[i++];
      else if (c == '"')
        quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == '(' || c == '{' || c == '[') {
      ++nest;
    } else if ((c == ')' || c == '}' || c == ']') && nest-- == 0) {
      // The last argument has no comma after it and is stored here. A call with empty brackets
      // therefore yields one empty argument, not none.
      args.push_back(arg);
      break;
    } else if (c == ',' && nest == 0) {
      args.push_back(arg);
      arg.clear();
      continue;
    }
    arg += c;
  }
  // Trims the blanks and line breaks left by wrapped calls, so that wantOf() can compare an
  // argument with "true" exactly. An argument of blanks alone becomes empty.
  for (auto& a : args) {
    a.erase(0, a.find_first_not_of(" \t\n"));
    a.erase(a.find_last_not_of(" \t\n") + 1);
  }
  return name;
}

// What the call around a name makes of it.
Want wantOf(const std::string& src, const Literal& l) {
  std::vector<std::string> args;
  const std::string call = enclosingCall(src, l.offset, args);
  // The part after the last colon, so that a method matches whatever class or namespace qualifies
  // it. "create" on its own would match far too much, which is why the sprite call is compared by
  // its longer name.
  auto last = call.substr(call.rfind(':') == std::string::npos ? 0 : call.rfind(':') + 1);
  if (call == "ox::Sprite::create" || call == "Sprite::create" || last == "getSpriteByTex" ||
      last == "addImage" || last == "setTexture")
    return Want::File;
  if (last == "createWithSpriteFrameName" || last == "getSprite" || last == "setSpriteFrame" ||
      last == "findSpriteFrame")
    return Want::Frame;
  if (last == "setUp" && args.size() == 4 && args[2].find(l.text) != std::string::npos)
    return Want::Frame;  // Blocker::setUp(layer, position, frame, name)
  // The name must be in the second argument, and the fourth tells file from frame: true is a file,
  // false a frame. If a variable or expression stands there the choice is unknown, and the name
  // falls through to Either.
  if ((last == "makeSprite" || last == "makeSprite_ScaleY") && args.size() >= 4 &&
      args[1].find(l.text) != std::string::npos) {
    if (args[3] == "true") return Want::File;
    if (args[3] == "false") return Want::Frame;
  }
  return Want::Either;
}

// Names are relative to the asset folder and may hold subfolders, such as
// "csb_effect1/tietu/piece_cream1.png"; a directory of that name does not count. Either is met by
// a file or a frame, so it is the weakest check.
bool generatedAs(const std::string& name, Want want) {
  const bool file = fs::is_regular_file(fs::path(ORCH_ASSET_DIR) / name);
  const bool frame = sheetFrames().count(name) > 0;
  return want == Want::File ? file : want == Want::Frame ? frame : file || frame;
}

// The path is relative to the source root with forward slashes, the form in which BuiltCase::file
// is written.
struct Source {
  std::string file, text;
};

std::vector<Source> gameSources() {
  std::vector<Source> out;
  const fs::path root = sourceRoot();
  for (const auto& e : fs::recursive_directory_iterator(root / "game")) {
    const auto ext = e.path().extension();
    if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    Source s;
    // generic_string() gives forward slashes on every platform; with native separators the
    // comparison with the BuiltCase paths would fail on Windows.
    s.file = fs::relative(e.path(), root).generic_string();
    ox::readWholeFile(e.path().string(), s.text);
    out.push_back(std::move(s));
  }
  // Directory iteration has no fixed order. Sorting makes the reports the same from run to run, as
  // the first place that asks for a missing name is the one recorded.
  std::sort(out.begin(), out.end(),
            [](const Source& a, const Source& b) { return a.file < b.file; });
  return out;
}

// Both ends are included: numbered("cream", 1, 5, ".png") gives cream1.png to cream5.png. Nothing
// comes back when from is above to.
std::vector<std::string> numbered(const std::string& prefix, int from, int to,
                                  const std::string& suffix) {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) out.push_back(prefix + std::to_string(i) + suffix);
  return out;
}

std::vector<std::string> perColour(const std::string& prefix, const std::string& suffix) {
  std::vector<std::string> out;
  for (const char* c : {"red", "yellow", "blue", "green", "purple"})
    out.push_back(prefix + c + suffix);
  return out;
}

// Names the code prints from a format: the format, and every name over the ranges it is used with.
struct FormatCase {
  // Compared with the whole literal as it stands in the source, so a change to the format there
  // must be made here too.
  const char* format;
  Want want;
  std::vector<std::string> names;  // empty: nothing in the game calls the code that uses it
};

std::vector<FormatCase> formatCases() {
  // Five colours times five kinds make 25 names, from "candy0.png" and "candy0a.png" to
  // "candy4t.png"; the empty kind is the plain piece.
  std::vector<std::string> pieces;
  for (int colour = 0; colour <= 4; ++colour)
    for (const char* kind : {"", "a", "b", "c", "t"})
      pieces.push_back("candy" + std::to_string(colour) + kind + ".png");
  return {
      {"candy%d%s%s", Want::Frame, pieces},  // Candy::getRes: five colours, five kinds
      {"scene%d.jpg", Want::File, numbered("scene", 0, 11, ".jpg")},  // chapter backgrounds
      {"%s%d.png", Want::Either, {}},                                 // Tools::getArray
  };
}

// Names the code builds by joining strings: the file, a piece of the code that builds them, and
// the names over the ranges it is used with.
struct BuiltCase {
  const char* file;
  // Searched for in the file character by character, quotes and spaces included, so even
  // reformatting that expression makes the test ask for this entry to be updated.
  const char* code;
  Want want;
  std::vector<std::string> names;
};

// The page image of each sheet the preload scene loads: "x.plist" -> "x.png".
std::vector<std::string> sheetPages() {
  // Taken from the scene's own list, so a sheet added there is checked without a change here. Each
  // entry is expected to end in ".plist", since that many characters are cut off unseen.
  std::vector<std::string> out;
  for (const std::string& sheet : HelloWorld::sheetFiles())
    out.push_back(sheet.substr(0, sheet.size() - std::string(".plist").size()) + ".png");
  return out;
}

std::vector<BuiltCase> builtCases() {
  // Four names for each of the two states, eight in all: "win_star_off.png", then
  // "win_star_off0.png" to "win_star_off2.png", and the same for "win_star_on".
  auto stars = [] {
    std::vector<std::string> out;
    for (const char* s : {"win_star_off", "win_star_on"}) {
      out.push_back(std::string(s) + ".png");
      for (int i = 0; i < 3; ++i) out.push_back(s + std::to_string(i) + ".png");
    }
    return out;
  };
  return {
      {"game/blockers/Cream.cpp", R"("cream" + n + ".png")", Want::Frame,
       numbered("cream", 1, 5, ".png")},
      {"game/blockers/BlockerBoom.cpp", R"("csb_effect1/tietu/piece_cream")", Want::File,
       numbered("csb_effect1/tietu/piece_cream", 1, 5, ".png")},
      {"game/turn/effects/Crush_King.cpp", R"("csb_effect1/play_effect_particle_xiaochu_")",
       Want::File, perColour("csb_effect1/play_effect_particle_xiaochu_", ".plist")},
      {"game/turn/effects/Crush_KingCombo.cpp", R"("csb_effect1/play_effect_particle_xiaochu_")",
       Want::File, perColour("csb_effect1/play_effect_particle_xiaochu_", ".plist")},
      {"game/turn/effects/Crush_HengShu.cpp", R"("csb_effect1/play_effect_shuxiao_")", Want::File,
       perColour("csb_effect1/play_effect_shuxiao_", ".csb")},
      {"game/board/Candy.cpp",
       R"("candy%d%s%s", color, suffix, ".png")",
       Want::Frame,
       {}},  // a format
      {"game/dialogs/DialogSuccess.cpp", R"(makeStars("win_star_off", "win_star_on")", Want::Frame,
       stars()},
      {"game/scenes/GameScenes.cpp", R"(sheet.substr(0, sheet.rfind('.')) + ".png")", Want::File,
       sheetPages()},
  };
}

// --- playing

// What stands on the board, [column][row].
struct Grid {
  int colour[9][9];
  int kind[9][9];
  bool movable[9][9];
};

Grid readGrid() {
  Grid g{};
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y) {
      Cube* cell = GameScene::getCube(x, y);
      // The candy array is read only where the cell exists; elsewhere p stays null, which makes
      // the cell unmovable with kind -1.
      Candy* p = Cube::isExist(cell) ? GameScene::array_candy[x][y] : nullptr;
      g.movable[x][y] = p && !p->isLocked && cell->hasCandy();
      // A cell without one of the five colours gets a negative number of its own, from -1 at (0,
      // 0) to -81 at (8, 8). No two are equal, so such cells never form a line in runThrough().
      g.colour[x][y] = p && p->color >= 0 && p->color <= 4 ? p->color : -1 - x - 9 * y;
      g.kind[x][y] = p ? p->spType : -1;
    }
  return g;
}

// Length of the longer line of one colour, across or along the column, that passes through the
// cell. The cell counts as 1 and both directions add to it, so a cell with two equals on one side
// and one on the other gives 4.
int runThrough(const int (&c)[9][9], int x, int y) {
  auto len = [&](int dx, int dy) {
    int n = 1;
    for (int s : {-1, 1})
      for (int i = 1;; ++i) {
        int cx = x + s * i * dx, cy = y + s * i * dy;
        // The bounds come first in the condition, so the array is never read outside the 9 by 9
        // board.
        if (cx < 0 || cx > 8 || cy < 0 || cy > 8 || c[cx][cy] != c[x][y]) break;
        ++n;
      }
    return n;
  };
  return std::max(len(1, 0), len(0, 1));
}

// Numbers the cells row by row starting from y = 8: (0, 8) is 0, (4, 1) is 9 * 7 + 4 = 67 and (8,
// 0) is 80. These are the numbers PlayDriver::swap() is given.
int cellIndex(int x, int y) {
  return 9 * (8 - y) + x;
}

// The best swap not tried yet: two specials or a colour clearer first, then the longest line.
bool findSwap(const std::set<std::pair<int, int>>& tried, int& a, int& b) {
  // Looks at each neighbouring pair once, from the cell with the smaller x or y. When no swap
  // scores, a and b are left as they were and the result is false.
  Grid g = readGrid();
  int best = 0;
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y)
      for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
        int x2 = x + dx, y2 = y + dy;
        if (x2 > 8 || y2 > 8 || !g.movable[x][y] || !g.movable[x2][y2]) continue;
        // The pair is looked up in the same order in which a and b are handed out, so the caller
        // must insert {a, b} unturned.
        if (tried.count({cellIndex(x, y), cellIndex(x2, y2)})) continue;
        if (GameScene::hasStick(GameScene::getCube(x, y), GameScene::getCube(x2, y2))) continue;
        // A range test, so it depends on the order of the Candy kinds between these two constants.
        auto special = [](int k) { return k >= Candy::kRowClearer && k <= Candy::kTimerBomb; };
        int score = 0;
        if (special(g.kind[x][y]) && special(g.kind[x2][y2]))
          score = 100;
        else if (g.kind[x][y] == Candy::kKing || g.kind[x2][y2] == Candy::kKing)
          score = 90;
        else {
          // Tries the swap on the copied grid and measures the line through both cells. It must be
          // undone afterwards, because the same grid serves the pairs still to come. A line is at
          // most 9 long, so it never outranks the 90 and 100 above.
          std::swap(g.colour[x][y], g.colour[x2][y2]);
          int run = std::max(runThrough(g.colour, x, y), runThrough(g.colour, x2, y2));
          std::swap(g.colour[x][y], g.colour[x2][y2]);
          score = run >= 3 ? run : 0;
        }
        // Strictly greater, so among equal scores the first pair in scan order wins and the same
        // board gives the same choice.
        if (score > best) {
          best = score;
          a = cellIndex(x, y);
          b = cellIndex(x2, y2);
        }
      }
  return best > 0;
}

// A first fill with specials side by side low in the middle; '.' keeps the level's own pieces.
BoardLayout specialsLayout() {
  const std::map<int, std::string> cells = {{57, "0a"}, {58, "1b"}, {66, "2c"}, {67, "K"},
                                            {68, "3t"}, {59, "4c"}, {60, "2a"}};
  std::string text;
  for (int k = 0; k < 81; ++k) {
    auto it = cells.find(k);
    text += it != cells.end() ? it->second : ".";
    text += k % 9 == 8 ? "\n" : " ";
  }
  BoardLayout out;
  std::string error;
  // An EXPECT, because the fatal ASSERT form cannot be used in a function that returns a value.
  EXPECT_TRUE(BoardSetup::parse(text, "specials", out, error)) << error;
  return out;
}

// Log lines that tell of an asset that did not load.
std::vector<std::string> assetComplaints(const std::string& log) {
  // The line must begin with a file name, then an optional line number and a colon: "a.plist:12:
  // bad value" matches, while "reading a.plist" does not, as the name may hold no blank.
  static const std::regex loader(
      R"(^[^\s:]+\.(png|jpg|jpeg|plist|csb|fnt|json|atlas|mp3|ExportJson)(:[0-9]+)?: )");
  std::vector<std::string> out;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);)
    if (line.find("my-warning") != std::string::npos || line.rfind("skeleton:", 0) == 0 ||
        std::regex_search(line, loader))
      out.push_back(line);
  return out;
}

enum class End { None, Pause, Lose, Win };

struct PlayCase {
  const char* name;
  std::string levelsDir;
  int chapter, level;
  bool specials;  // start from specialsLayout()
  int swaps;      // swaps found on the board before the end
  End end;
};

std::string fixtureLevels(const char* group) {
  return std::string(ORCH_FIXTURE_DIR) + "/levels/" + group;
}

class AssetLoadTest : public StoreTest {
 protected:
  // Plays one case and returns the complaints its log holds (missing sounds included).
  std::vector<std::string> playCase(const PlayCase& c) {
    // Cleared before the driver is built, so that complaints from loading the level are kept and
    // those of an earlier case are not.
    ox::clearLogCapture();
    audio().clear();
    // Options is given a pointer to this layout, so it is a local of the whole function and
    // outlives the driver.
    const BoardLayout layout = specialsLayout();
    const auto o = PlayDriver::Options::forLevel(c.chapter, c.level, c.levelsDir, 11)
                       .withAssets(ORCH_ASSET_DIR)
                       .withBoard(c.specials ? &layout : nullptr);
    PlayDriver d(o);
    EXPECT_TRUE(d.started()) << d.error();
    // Without a started level there is no board to play. The log so far is still returned, as it
    // may name the asset at fault.
    if (!d.started()) return assetComplaints(ox::logCapture());
    d.runUntilSettled();

    // Swaps refused on the present board. It outlives a single swapOnce(), so a later call goes on
    // with pairs not yet offered.
    std::set<std::pair<int, int>> tried;
    auto swapOnce = [&] {
      for (int attempt = 0; attempt < 20 && !d.levelEnded(); ++attempt) {
        int a = 0, b = 0;
        if (!findSwap(tried, a, b)) return false;
        if (d.swap(a, b).accepted) {
          // An accepted swap changes the board, so pairs refused before may now be good.
          tried.clear();
          return true;
        }
        tried.insert({a, b});
      }
      return false;
    };
    int accepted = 0;
    // A swap that is not found adds 0 and the loop goes on. The level may end early, so only one
    // accepted swap is required below.
    for (int i = 0; i < c.swaps && !d.levelEnded(); ++i) accepted += swapOnce();
    EXPECT_GT(accepted, 0) << "no swap was taken";

    ox::Headless& h = d.headless();
    switch (c.end) {
      case End::None:
        break;
      case End::Pause: {
        EXPECT_NE(GameScene::btn_paused, nullptr);
        // The failure is already noted; leaving the switch instead of the function still lets the
        // log be collected.
        if (!GameScene::btn_paused) break;
        ox::Size s = GameScene::btn_paused->getContentSize();
        // The button's middle in its own coordinates, turned into world coordinates for the touch.
        // A step between down and up makes the tap span a frame.
        ox::Vec2 p = GameScene::btn_paused->convertToWorldSpace({s.width / 2, s.height / 2});
        h.touchDown(p);
        h.step(1);
        h.touchUp(p);
        EXPECT_TRUE(h.stepUntil([] { return GameScene::dialogPaused != nullptr; }, 60));
        // Steps here and after the key give the dialog time to ask for its assets, so that their
        // complaints reach the log.
        h.step(120);
        h.key(ox::KeyCode::BACK);
        h.step(120);
        break;
      }
      case End::Lose:
      case End::Win:
        if (c.end == End::Win) {
          // Each count is raised to its target and never lowered: 120 against a target of 100
          // stays 120.
          Flag::num_usr_score = std::max(Flag::num_usr_score, Flag::num_target_score);
          Flag::num_usr_candy0 = std::max(Flag::num_usr_candy0, Flag::num_target_candy0);
          Flag::num_usr_candy1 = std::max(Flag::num_usr_candy1, Flag::num_target_candy1);
          Flag::num_usr_candy2 = std::max(Flag::num_usr_candy2, Flag::num_target_candy2);
          Flag::num_usr_candy3 = std::max(Flag::num_usr_candy3, Flag::num_target_candy3);
          Flag::num_usr_king = std::max(Flag::num_usr_king, Flag::num_target_king);
          Flag::num_usr_fruit0 = std::max(Flag::num_usr_fruit0, Flag::num_target_fruit0);
          Flag::num_usr_fruit1 = std::max(Flag::num_usr_fruit1, Flag::num_target_fruit1);
          Flag::num_usr_cream = std::max(Flag::num_usr_cream, Flag::num_target_cream);
          Flag::num_usr_brick = std::max(Flag::num_usr_brick, Flag::num_target_brick);
          Flag::flag_update_target = true;
          Flag::requestCrushCheck();  // asks for the settled-board check
        } else {
          // Leaves a single move, which the swap below then uses up.
          Flag::num_usr_movetime = 1;
        }
        // A met goal ends the level at the next check; the last move needs one more swap.
        if (c.end == End::Lose && !d.levelEnded()) {
          EXPECT_TRUE(swapOnce()) << "the last swap";
        }
        // Any result dialog will do, since the case is about the assets it loads and not about the
        // outcome. The wait gives up after 60 * 90 = 5400 steps.
        EXPECT_TRUE(h.stepUntil(
            [] {
              // A third loss in the process may offer to go on instead.
              return GameScene::dialogSuccess || GameScene::dialogFail || GameScene::dialogVideo ||
                     GameScene::dialogRate;
            },
            60 * 90))
            << "no result dialog";
        h.step(300);
        break;
    }

    std::vector<std::string> out = assetComplaints(ox::logCapture());
    // Sounds are checked by path against the file system, not by log line; events without a path
    // are passed over.
    for (const auto& e : audio().events())
      if (!e.path.empty() && !ox::FileUtils::instance().isFileExist(e.path))
        out.push_back(e.path + ": sound not found");
    return out;
  }

  void playAll(const std::vector<PlayCase>& cases) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      std::vector<std::string> complaints = playCase(c);
      std::string all;
      // The set prints each distinct line once, in order, while the count in the message includes
      // repeats: one warning logged 40 times reads as 40 complaints and one line.
      for (const auto& line : std::set<std::string>(complaints.begin(), complaints.end()))
        all += "\n  " + line;
      EXPECT_TRUE(complaints.empty()) << complaints.size() << " asset complaint(s):" << all;
    }
  }
};

}  // namespace

// Between them the cases use all four endings, and both the levels' own first fills and the one
// from specialsLayout().
TEST_F(AssetLoadTest, ChapterOneLevelsLoadEveryAssetTheyAskFor) {
  const std::string levels = ORCH_LEVEL_DIR;
  playAll({
      {"1-1", levels, 1, 1, false, 6, End::None},
      {"1-2, with specials", levels, 1, 2, true, 3, End::Pause},
      {"1-3, lost", levels, 1, 3, false, 4, End::Lose},
      {"1-4, with specials", levels, 1, 4, true, 6, End::None},
      {"1-5, won with moves to spare", levels, 1, 5, true, 4, End::Win},
  });
}

// These levels come from the test fixtures, a folder for each group, and bring in the pieces and
// dialogs that the chapter one cases may not reach.
TEST_F(AssetLoadTest, BlockerPortalAndFruitLevelsLoadEveryAssetTheyAskFor) {
  playAll({
      {"every blocker kind", fixtureLevels("blockers"), 2, 1, true, 8, End::None},
      {"locks, ice, a virus, its shooter and a coil", fixtureLevels("blockers"), 2, 10, false, 6,
       End::Lose},
      {"creatures and creams", fixtureLevels("blockers"), 2, 12, true, 6, End::None},
      {"fruit, bricks, creams and a king goal", fixtureLevels("good"), 2, 5, true, 8, End::None},
      // Four swaps: the layout's timer bomb, if no blast takes it, ends the level on the fifth
      // turn, and the pause dialog is for a level still in play.
      {"portal past hidden cells", fixtureLevels("turn"), 2, 5, true, 4, End::Pause},
      {"walls", fixtureLevels("turn"), 2, 3, false, 4, End::None},
      {"two fruits over hidden cells", fixtureLevels("board"), 9, 9, false, 8, End::Win},
      {"colour goals and a king", fixtureLevels("goals"), 9, 1, true, 6, End::Win},
  });
}

TEST_F(AssetLoadTest, EveryAssetNameInTheGameSourcesIsGenerated) {
  const std::vector<Source> sources = gameSources();
  // Lower bounds against a pass over nothing: with a wrong folder there would be no names to miss,
  // or no frames to find.
  ASSERT_GT(sources.size(), 20u) << "game sources under " << sourceRoot();
  ASSERT_GT(sheetFrames().size(), 50u) << "sheet frames under " << ORCH_ASSET_DIR;

  std::map<std::string, std::string> missing;  // name -> where it is asked for
  auto need = [&](const std::string& name, const std::string& where, Want want = Want::Either) {
    if (generatedAs(name, want)) return;
    const char* as = want == Want::File ? " as a file" : " as a sheet frame";
    // emplace() keeps the first entry, so a name missing in several places is reported once, with
    // the first place that asks for it.
    missing.emplace(name, where + (want == Want::Either ? "" : as));
  };
  const std::vector<FormatCase> formats = formatCases();
  const std::vector<BuiltCase> built = builtCases();
  std::set<std::string> formatsSeen;
  int direct = 0, typed = 0;
  for (const Source& s : sources)
    for (const Literal& l : literalsOf(s.text, s.file)) {
      const std::string where = l.file + ":" + std::to_string(l.line);
      const bool isFormat = l.text.find('%') != std::string::npos;
      const bool named = std::regex_search(l.text, kAssetName);
      // Known formats are matched before anything else. "candy%d%s%s" has no file ending and would
      // otherwise go unnoticed, and "scene%d.jpg" would be reported as an unknown format.
      auto known = std::find_if(formats.begin(), formats.end(),
                                [&](const FormatCase& f) { return l.text == f.format; });
      if (known != formats.end()) {
        formatsSeen.insert(known->format);
        for (const auto& n : known->names) need(n, where, known->want);
      } else if (isFormat && named) {
        ADD_FAILURE() << where << ": the format \"" << l.text
                      << "\" names assets; add the names it makes to formatCases()";
      } else if (named && l.text[0] == '.') {
        // A literal such as ".png" is only the end of a joined name and cannot be looked up by
        // itself. The file needs an entry in builtCases(), whose names are checked after this
        // loop.
        auto covered = std::find_if(built.begin(), built.end(),
                                    [&](const BuiltCase& b) { return l.file == b.file; });
        EXPECT_NE(covered, built.end())
            << where << ": a name is built with \"" << l.text << "\"; add it to builtCases()";
      } else if (named) {
        ++direct;
        const Want want = wantOf(s.text, l);
        typed += want != Want::Either;
        need(l.text, where, want);
      }
    }
  // These two counts watch the scanner itself: if literalsOf() lost strings or enclosingCall()
  // stopped recognising calls, fewer or looser checks would run and the test would still pass
  // without them.
  EXPECT_GT(direct, 100) << "asset names written out in the game";
  EXPECT_GT(typed, 30) << "names whose call says file or frame";
  // Keeps the table from holding formats that the sources have dropped.
  for (const FormatCase& f : formats)
    EXPECT_TRUE(formatsSeen.count(f.format)) << "no source uses the format \"" << f.format << "\"";
  for (const BuiltCase& b : built) {
    auto s = std::find_if(sources.begin(), sources.end(),
                          [&](const Source& src) { return src.file == b.file; });
    // Fatal, because the next line reads through s. The code is then searched for, so that an
    // entry cannot outlive the expression it describes.
    ASSERT_NE(s, sources.end()) << b.file;
    EXPECT_NE(s->text.find(b.code), std::string::npos) << b.file << " no longer has " << b.code;
    for (const auto& n : b.names) need(n, b.file, b.want);
  }

  std::string all;
  for (const auto& [name, where] : missing) all += "\n  " + name + "  (" + where + ")";
  EXPECT_TRUE(missing.empty()) << missing.size() << " name(s) not generated:" << all;
}
