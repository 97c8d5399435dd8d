// Determinism: seeded games of 40 moves on three levels hash the board after every turn; two runs
// agree with each other and with the hashes committed for every build (the sanitizer build too).
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/base/FileUtils.h"
#include "tests/game/turn/TurnTestSupport.h"

using namespace turntest;

namespace {

constexpr int kMoves = 40;
constexpr long kSeed = 7;

// A small generator of our own, so the choice of moves is the same with every library.
struct Lcg {
  uint64_t s;
  uint32_t next() {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return uint32_t(s >> 33);
  }
};

// The hashes after each turn of one seeded game.
std::vector<uint64_t> playGame(int chapter, int level) {
  const auto o = PlayDriver::Options::forLevel(chapter, level, levelsDir(), kSeed);
  PlayDriver game(o);
  EXPECT_TRUE(game.started()) << game.error();
  std::vector<uint64_t> hashes;
  if (!game.started()) return hashes;
  game.runUntilSettled();
  Lcg rng{uint64_t(chapter * 100 + level)};
  for (int move = 0; move < kMoves && !game.levelEnded(); ++move) {
    // Mostly a move the board offers; now and then any neighbour, which may be refused.
    std::vector<std::pair<int, int>> offers;
    for (Cube* cell : GameScene::list_Cube)
      if (Candy* partner = cell ? cell->hasMatch() : nullptr)
        if (Cube* pc = partner->getCube())
          offers.push_back({cell->getCubeIndex(), pc->getCubeIndex()});
    int a, b;
    if (!offers.empty() && rng.next() % 5 != 0) {
      auto [x, y] = offers[rng.next() % offers.size()];
      a = y, b = x;  // the partner moves into the cell
    } else {
      a = int(rng.next() % 81);
      static const int kStep[4] = {1, -1, 9, -9};
      b = a + kStep[rng.next() % 4];
      if (b < 0 || b > 80) b = a;
    }
    game.swap(a, b);
    hashes.push_back(game.boardHash());
  }
  return hashes;
}

std::string line(const char* name, const std::vector<uint64_t>& hashes) {
  std::string s = name;
  char buf[24];
  for (uint64_t h : hashes) {
    std::snprintf(buf, sizeof buf, " %016" PRIx64, h);
    s += buf;
  }
  return s;
}

}  // namespace

TEST_F(TurnTest, SeededGamesRepeatTurnByTurn) {
  const struct {
    const char* name;
    int chapter, level;
  } levels[] = {{"2-1", 2, 1}, {"2-5", 2, 5}, {"2-6", 2, 6}};
  std::string got;
  for (const auto& l : levels) {
    SCOPED_TRACE(l.name);
    std::vector<uint64_t> first = playGame(l.chapter, l.level);
    std::vector<uint64_t> second = playGame(l.chapter, l.level);
    EXPECT_GE(first.size(), 10u) << "the game ended early";
    EXPECT_EQ(first, second) << "two runs of the same seed differ";
    got += line(l.name, first) + "\n";
  }
  const std::string path = std::string(ORCH_FIXTURE_DIR) + "/determinism/turns.txt";
  if (std::getenv("ORCH_UPDATE_FIXTURES")) {
    std::ofstream(path) << got;
    GTEST_SKIP() << "wrote " << path;
  }
  std::string want;
  ASSERT_TRUE(ox::readWholeFile(path, want)) << path;
  // The whole file: as many lines as the committed one, each one equal.
  const auto lines = [](const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  };
  const std::vector<std::string> gotLines = lines(got), wantLines = lines(want);
  EXPECT_EQ(gotLines.size(), wantLines.size()) << path;
  for (size_t i = 0; i < std::max(gotLines.size(), wantLines.size()); ++i)
    EXPECT_EQ(i < gotLines.size() ? gotLines[i] : "(no line)",
              i < wantLines.size() ? wantLines[i] : "(no line)")
        << path << " line " << i + 1;
  EXPECT_EQ(got, want) << "the files differ (line ends, final newline)";
}
