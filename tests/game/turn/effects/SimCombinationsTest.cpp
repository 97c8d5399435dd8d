// orchardale-sim on the combination fixtures: each swap of two specials leaves the board and the
// counters the combination promises.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace {

const std::string kDir = std::string(ORCH_FIXTURE_DIR) + "/sim/specials";

// One swap on a fixture board; the simulator's JSON line (null when it failed).
nlohmann::json simulate(const std::string& level, const std::string& board,
                        const std::string& swap) {
  const std::string cmd = std::string(ORCH_BINARY_DIR) + "/orchardale-sim --levels " + kDir +
                          "/levels --level " + level + " --board " + kDir + "/" + board +
                          " --swap " + swap + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return nullptr;
  std::string out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  const int st = pclose(p);
  if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) return nullptr;
  return nlohmann::json::parse(out.substr(0, out.find('\n')), nullptr, false);
}

std::set<int> emptyCells(const nlohmann::json& j) {
  std::set<int> out;
  for (int k = 0; k < 81; ++k)
    if (j["board"][k]["piece"].is_null()) out.insert(k);
  return out;
}

// On a level where nothing spawns, whole rows cleared leave the top cells of each column empty, as
// many as were cleared in it (other shapes let pieces slide in diagonally).
std::set<int> afterFalls(const std::set<int>& cleared) {
  std::set<int> out;
  for (int column = 0; column < 9; ++column) {
    int n = 0;
    for (int k : cleared)
      if (k % 9 == column) ++n;
    for (int i = 0; i < n; ++i) out.insert(9 * i + column);
  }
  return out;
}

std::set<int> cellsWhere(bool (*pred)(int column, int row)) {
  std::set<int> out;
  for (int k = 0; k < 81; ++k)
    if (pred(k % 9, 8 - k / 9)) out.insert(k);
  return out;
}

}  // namespace

TEST(SimSpecials, LineAndBombCombinationsLeaveTheirShapeToFall) {
  const struct {
    const char* board;
    const char* swap;
    std::set<int> cleared;
    bool wholeRows;
  } cases[] = {
      {"two-row-clearers.txt", "40-41", cellsWhere([](int c, int r) { return r == 4 || c == 4; }),
       false},
      {"bomb-row-clearer.txt", "41-40", cellsWhere([](int, int r) { return r >= 3 && r <= 5; }),
       true},
      {"bomb-row-clearer-vertical.txt", "31-40",
       cellsWhere([](int, int r) { return r >= 3 && r <= 5; }), true},
      {"two-bombs.txt", "40-41",
       cellsWhere([](int c, int r) { return (c - 5) * (c - 5) + (r - 4) * (r - 4) <= 12; }), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.board);
    nlohmann::json j = simulate("3-2", c.board, c.swap);
    ASSERT_TRUE(j.is_object()) << "orchardale-sim did not run";
    EXPECT_EQ(j["accepted"], true);
    EXPECT_EQ(j["num_usr_movetime"], 19);
    EXPECT_EQ(j["state"], 1);
    EXPECT_EQ(emptyCells(j).size(), c.cleared.size());
    if (c.wholeRows) {
      EXPECT_EQ(emptyCells(j), afterFalls(c.cleared));
    }
  }
}

TEST(SimSpecials, ColourClearerCombinations) {
  // With a normal piece: every yellow piece is gone and the clearer counts.
  nlohmann::json j = simulate("3-2", "clearer-normal.txt", "40-41");
  ASSERT_TRUE(j.is_object()) << "orchardale-sim did not run";
  EXPECT_EQ(j["accepted"], true);
  EXPECT_EQ(j["num_usr_king"], 1);
  EXPECT_GE(j["num_usr_candy1"], 18);
  for (int k = 0; k < 81; ++k)
    if (!j["board"][k]["piece"].is_null()) {
      EXPECT_NE(j["board"][k]["piece"]["color"], 1) << k;
      EXPECT_NE(j["board"][k]["piece"]["spType"], 4) << k;
    }

  // Two colour clearers and a colour clearer with a line special, on the level that refills:
  // the turn settles with a full board and no colour clearer left.
  for (const char* board : {"two-colour-clearers.txt", "clearer-special.txt"}) {
    SCOPED_TRACE(board);
    j = simulate("3-3", board, "40-41");
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j["accepted"], true);
    EXPECT_EQ(j["state"], 1) << "the turn settled";
    EXPECT_TRUE(emptyCells(j).empty());
    for (int k = 0; k < 81; ++k) EXPECT_NE(j["board"][k]["piece"]["spType"], 4) << k;
  }
  j = simulate("3-3", "two-colour-clearers.txt", "40-41");
  EXPECT_GE(j["num_usr_candy0"], 21) << "every red piece and the second clearer";

  // A colour clearer with a timer bomb is no combination: slid back, no move spent.
  j = simulate("3-2", "clearer-timer-bomb.txt", "40-41");
  ASSERT_TRUE(j.is_object());
  EXPECT_EQ(j["accepted"], false);
  EXPECT_EQ(j["num_usr_movetime"], 20);
  EXPECT_EQ(j["board"][40]["piece"]["spType"], 4);
  EXPECT_EQ(j["board"][41]["piece"]["spType"], 6);
}
