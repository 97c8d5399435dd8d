// The bot's summary and the worker line format.
#include "tools/bot/Summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "tools/bot/Runner.h"

namespace bot {

namespace {
// Adds up finished games into one JSON object, and turns a single game into a line of text and
// back. summarize makes one pass for the totals, then divides, takes quartiles and rounds, keeping
// the keys in the order they are set. encodeResult and decodeResult are a pair and must name the
// same thirteen numbers in the same order.
double rounded(double v, int digits = 3) {
  const double k = std::pow(10.0, digits);
  return std::round(v * k) / k;
}
}  // namespace

double quantile(std::vector<int> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // The position can fall between two sorted values, and its fraction then weights the result: 2,
  // 4, 8, 10 with q = 0.25 gives pos 0.75 and 2 + 0.75 * 2 = 3.5. q must lie in 0-1.
  const double pos = q * double(values.size() - 1);
  const size_t lo = size_t(std::floor(pos));
  // At q = 1 lo is already the last index, so hi is held there.
  const size_t hi = std::min(values.size() - 1, lo + 1);
  return double(values[lo]) + (pos - double(lo)) * double(values[hi] - values[lo]);
}

nlohmann::ordered_json summarize(const SummaryHeader& h, const std::vector<GameResult>& games) {
  int wins = 0, stalled = 0, refused = 0, timed = 0;
  long frames = 0, moves = 0, boosters = 0, thinkFrames = 0;
  double score = 0;
  int stars[4] = {0, 0, 0, 0};
  std::vector<int> left;
  for (const GameResult& g : games) {
    score += g.score;
    stalled += g.stalled;
    refused += g.refused;
    frames += g.frames;
    moves += g.moves;
    timed += g.timed;
    boosters += g.boosters;
    thinkFrames += g.thinkFrames;
    // The totals above take in lost games; what was left and the stars come from wins alone.
    if (!g.won) continue;
    ++wins;
    left.push_back(g.left);
    // A win with 0 stars goes to stars[0], which is not printed, so the three printed counts can
    // add up to less than wins.
    stars[std::clamp(g.stars, 0, 3)]++;
  }
  // With no games, dividing by 1 makes the means 0 instead of NaN.
  const double n = games.empty() ? 1.0 : double(games.size());
  nlohmann::ordered_json j;
  j["level"] = h.level;
  j["policy"] = policyName(h.policy);
  j["seed"] = h.seed;
  j["runs"] = games.size();
  j["wins"] = wins;
  j["win_rate"] = rounded(double(wins) / n);
  j["limit"] = timed > 0 ? "seconds" : "moves";
  nlohmann::ordered_json l;
  double sum = 0;
  for (int v : left) sum += v;
  l["mean"] = rounded(left.empty() ? 0.0 : sum / double(left.size()), 2);
  l["q1"] = rounded(quantile(left, 0.25), 2);
  l["median"] = rounded(quantile(left, 0.5), 2);
  l["q3"] = rounded(quantile(left, 0.75), 2);
  j["left_at_win"] = l;
  j["score_mean"] = rounded(score / n, 1);
  j["stars"] = {{"1", stars[1]}, {"2", stars[2]}, {"3", stars[3]}};
  j["stalled_turns"] = stalled;
  // The games that stalled, by their own seed, to be looked into one by one.
  nlohmann::ordered_json stalledSeeds = nlohmann::ordered_json::array();
  for (size_t i = 0; i < games.size(); ++i)
    if (games[i].stalled > 0) stalledSeeds.push_back(gameSeed(h.seed, int(i)));
  j["stalled_seeds"] = stalledSeeds;
  j["moves_mean"] = rounded(double(moves) / n, 2);
  j["refused_swaps"] = refused;
  j["frames_mean"] = rounded(double(frames) / n, 1);
  // What a player with habits did besides swapping (greedy and random never pause, never use a
  // booster; their summaries stay as they were).
  const bool habits = h.policy != Policy::Greedy && h.policy != Policy::Random;
  if (habits) j["boosters_mean"] = rounded(double(boosters) / n, 3);
  // A fixed time of 0 counts too, as -1 stands for none.
  if (habits || h.fixedThink >= 0) {
    const double swaps = double(moves + boosters);
    j["think_mean_s"] = rounded(swaps > 0 ? double(thinkFrames) / 60.0 / swaps : 0.0, 2);
  }
  return j;
}

std::string encodeResult(int index, const GameResult& r) {
  char buf[192];
  std::snprintf(buf, sizeof buf, "game %d %d %d %d %d %d %d %d %d %d %ld %d %ld", index,
                int(r.started), int(r.won), int(r.timed), r.left, r.score, r.stars, r.stalled,
                r.moves, r.refused, r.frames, r.boosters, r.thinkFrames);
  return buf;
}

bool decodeResult(const std::string& line, int& index, GameResult& r) {
  std::istringstream in(line);
  std::string tag;
  int started, won, timed;
  // Reads go straight into index and r, so a false return can leave both partly changed.
  if (!(in >> tag >> index >> started >> won >> timed >> r.left >> r.score >> r.stars >>
        r.stalled >> r.moves >> r.refused >> r.frames >> r.boosters >> r.thinkFrames) ||
      tag != "game")
    return false;
  r.started = started, r.won = won, r.timed = timed;
  return true;
}

}  // namespace bot
