// Reading a level file into a LevelFile with the game's reader, and writing one as the kit does.
#include "tools/level/LevelFile.h"

#include <algorithm>
#include <set>

#include "game/level/Tools_ReadWrite.h"

namespace levelkit {

namespace {
using R = Tools_ReadWrite;

// Carries a level between three forms: the file's text, a LevelFile and JSON. readLevel lets the
// game's parsers take the text apart and copies their answers; writeLevel builds all seven lines
// afresh from the struct, so the spelling of the text that was read is not kept. toJson and
// fromJson share their keys, and fromJson is where numbers and cell lists coming from outside are
// checked for range. A blocker list is known by its index throughout: kBlockerLists gives its JSON
// key and kParts its place in the text.
std::vector<std::pair<int, int>> pairsOf(const std::vector<ox::Vec2>& v) {
  std::vector<std::pair<int, int>> out;
  for (ox::Vec2 p : v) out.push_back({int(p.x), int(p.y)});
  return out;
}

// Pairs keep their order and any duplicates, unlike the cells in cellList.
std::string pairsText(const std::vector<std::pair<int, int>>& v) {
  std::string out;
  for (auto [a, b] : v) out += "(" + std::to_string(a) + "," + std::to_string(b) + ")";
  return out;
}

std::string orNull(const std::string& s) {
  return s.empty() ? "null" : s;
}

// The groups of line 1 and how many lists each holds.
constexpr int kParts[7] = {2, 2, 2, 5, 2, 2, 2};
}  // namespace

LevelFile readLevel(const std::string& text) {
  LevelFile l;
  const LevelTarget t = R::parseTarget(text);
  l.moves = t.flag_mode_move;
  l.limit = t.num_usr_movetime;
  l.score = t.num_target_score;
  l.colours = t.XX_SIZE;
  l.fruit0 = t.num_target_fruit0;
  l.fruit1 = t.num_target_fruit1;
  l.exits = t.list_fruit_points;
  for (int i = 0; i < 4; ++i) l.candy[i] = t.num_target_candy[i];
  l.cream = t.num_target_cream;
  l.king = t.num_target_king;
  const R::BarrierLists b = R::parseBarrier(text);
  for (size_t i = 0; i < b.size(); ++i) l.blockers[i] = b[i];
  l.hidden = R::parseInvisible(text);
  l.portals = pairsOf(R::parseDoor(text));
  // The second argument picks the wall list: 1 for walls on the right of a cell, 2 for those
  // below. writeLevel puts them in the same order.
  l.wallsRight = R::parseStick(text, 1);
  l.wallsDown = R::parseStick(text, 2);
  l.noNew = R::parseDistop(text);
  l.bombs = pairsOf(R::parseTimer(text));
  return l;
}

// Sorts its own copy, drops duplicates and joins neighbours of one row into a run: 3, 4, 5, 8, 9,
// 10 becomes "3~5,8,9~10", since 8 ends row 0 and 9 begins row 1.
std::string cellList(std::vector<int> cells) {
  std::sort(cells.begin(), cells.end());
  cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
  std::string out;
  for (size_t i = 0; i < cells.size();) {
    size_t j = i;
    // Floor division, as the kit's writer takes the row of a cell.
    auto row = [](int k) { return k >= 0 ? k / 9 : -((8 - k) / 9); };
    // Plain division would put cell -1 in row 0 and join it to cell 0; here it gets -((8 + 1) / 9)
    // = -1, a row of its own.
    while (j + 1 < cells.size() && cells[j + 1] == cells[j] + 1 &&
           row(cells[j + 1]) == row(cells[i]))
      ++j;
    if (!out.empty()) out += ",";
    out += j == i ? std::to_string(cells[i])
                  : std::to_string(cells[i]) + "~" + std::to_string(cells[j]);
    // The loop header has no step, so this moves it on, past the whole run and by at least one
    // cell.
    i = j + 1;
  }
  return out;
}

std::string writeLevel(const LevelFile& l) {
  const std::string limit = l.moves ? "(mode:M)__(moves:" + std::to_string(l.limit) + ")"
                                    : "(mode:T)__(time:" + std::to_string(l.limit) + ")";
  // The brick goal is not stored; it follows from lists 0 and 1, so a single brick is enough to
  // write "y".
  const bool bricks = !l.blockers[0].empty() || !l.blockers[1].empty();
  auto n = [](int v) { return std::to_string(v); };
  const std::string goals = limit + "__(score:" + n(l.score) + ")__(colors:" + n(l.colours) +
                            ")__(brick:" + (bricks ? "y" : "n") + ")__(fruit:" + n(l.fruit0) + ":" +
                            n(l.fruit1) + "(" + cellList(l.exits) + "))__(candy:" + n(l.candy[0]) +
                            ":" + n(l.candy[1]) + ":" + n(l.candy[2]) + ":" + n(l.candy[3]) +
                            ")__(cream:" + n(l.cream) + ")__(king:" + n(l.king) + ")";
  std::string groups;
  // Runs on from group to group. kParts adds up to 17, one for each blocker list, and its 5 takes
  // lists 6-10, the creams.
  size_t at = 0;
  for (int g = 0; g < 7; ++g) {
    if (g) groups += "__";
    for (int p = 0; p < kParts[g]; ++p) groups += "(" + cellList(l.blockers[at++]) + ")";
  }
  // With walls of one kind only, the other pair of parentheses is still written, empty, so that
  // position tells the two kinds apart.
  std::string walls;
  if (!l.wallsRight.empty() || !l.wallsDown.empty())
    walls = "(" + cellList(l.wallsRight) + ")(" + cellList(l.wallsDown) + ")";
  // The problems of designProblems carry line numbers that count on this order.
  return "goals-and-rul[" + goals + "]\n" + "blockers-list{" + groups + "}\n" + "hidden-cells-[" +
         orNull(cellList(l.hidden)) + "]\n" + "portals------[" + orNull(pairsText(l.portals)) +
         "]\n" + "walls--------[" + orNull(walls) + "]\n" + "no-new-piece-[" +
         orNull(cellList(l.noNew)) + "]\n" + "timer-bombs--[" + orNull(pairsText(l.bombs)) + "]\n";
}

nlohmann::json toJson(const LevelFile& l) {
  nlohmann::json j;
  j["moves"] = l.moves;
  j["limit"] = l.limit;
  j["score"] = l.score;
  j["colours"] = l.colours;
  j["fruit0"] = l.fruit0;
  j["fruit1"] = l.fruit1;
  j["exits"] = l.exits;
  j["candy"] = {l.candy[0], l.candy[1], l.candy[2], l.candy[3]};
  j["cream"] = l.cream;
  j["king"] = l.king;
  nlohmann::json b = nlohmann::json::object();
  // An empty list gets its key as well, so a reader of the JSON finds every name.
  for (int i = 0; i < kBlockerListCount; ++i) b[kBlockerLists[i].name] = l.blockers[size_t(i)];
  j["blockers"] = b;
  j["hidden"] = l.hidden;
  j["portals"] = l.portals;
  j["walls_right"] = l.wallsRight;
  j["walls_down"] = l.wallsDown;
  j["no_new"] = l.noNew;
  j["bombs"] = l.bombs;
  return j;
}

// Fills a fresh LevelFile and moves it to out only at the end, so a failure leaves out as it was
// and puts the reason in error. A key that is absent keeps the default of LevelFile.
bool fromJson(const nlohmann::json& j, LevelFile& out, std::string& error) {
  try {
    LevelFile l;
    // A number of the file: the reader holds at most nine digits.
    auto value = [](const nlohmann::json& v, const std::string& key) {
      // Read wider than int so that 3000000000 is seen as too large and refused, not cut down to
      // some other number.
      const long long x = v.get<long long>();
      if (x < 0 || x > 999999999)
        throw std::out_of_range(key + ": " + std::to_string(x) + " is outside 0-999999999");
      return int(x);
    };
    auto num = [&](const char* key, int& v) {
      if (j.contains(key)) v = value(j.at(key), key);
    };
    auto cells = [&](const nlohmann::json& a, const std::string& key, std::vector<int>& v) {
      v.clear();
      for (const auto& c : a) {
        const int k = c.get<int>();
        if (k < 0 || k > 80)
          throw std::out_of_range(key + ": cell " + std::to_string(k) + " is outside 0-80");
        v.push_back(k);
      }
    };
    // Adds to the list without clearing it first, so it counts on the list being empty.
    auto pairs = [&](const char* key, std::vector<std::pair<int, int>>& v) {
      if (!j.contains(key)) return;
      for (const auto& p : j.at(key)) {
        if (!p.is_array() || p.size() != 2)
          throw std::invalid_argument(std::string(key) + ": a pair is two numbers");
        v.push_back({p[0].get<int>(), p[1].get<int>()});
      }
    };
    if (j.contains("moves")) l.moves = j.at("moves").get<bool>();
    num("limit", l.limit);
    num("score", l.score);
    num("colours", l.colours);
    num("fruit0", l.fruit0);
    num("fruit1", l.fruit1);
    if (j.contains("exits")) cells(j.at("exits"), "exits", l.exits);
    // Fewer than four numbers leave the other colours at their default; numbers after the fourth
    // are ignored.
    if (j.contains("candy"))
      for (size_t i = 0; i < 4 && i < j.at("candy").size(); ++i)
        l.candy[i] = value(j.at("candy")[i], "candy");
    num("cream", l.cream);
    num("king", l.king);
    // Goes by the known names, so a key that is not in kBlockerLists is passed over without an
    // error.
    if (j.contains("blockers"))
      for (int i = 0; i < kBlockerListCount; ++i)
        if (j.at("blockers").contains(kBlockerLists[i].name))
          cells(j.at("blockers").at(kBlockerLists[i].name), kBlockerLists[i].name,
                l.blockers[size_t(i)]);
    for (auto [key, list] : {std::pair<const char*, std::vector<int>*>{"hidden", &l.hidden},
                             {"walls_right", &l.wallsRight},
                             {"walls_down", &l.wallsDown},
                             {"no_new", &l.noNew}})
      if (j.contains(key)) cells(j.at(key), key, *list);
    pairs("portals", l.portals);
    pairs("bombs", l.bombs);
    out = std::move(l);
    return true;
  } catch (const std::exception& e) {
    // The JSON library's exceptions derive from std::exception too, so a value of the wrong type
    // ends here with the library's message.
    error = e.what();
    return false;
  }
}

}  // namespace levelkit
