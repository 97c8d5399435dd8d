// The bot's summary of many games of one level: wins, what was left at a win, score and stars,
// as one JSON object, and the one-line form in which worker processes hand a game back.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/bot/BotGame.h"

namespace bot {

struct SummaryHeader {
  std::string level;  // "C-L"
  Policy policy = Policy::Greedy;
  long seed = 1;
  double fixedThink = -1;  // the run's fixed thinking time, if it had one
};

// The summary of the games, in game order.
nlohmann::ordered_json summarize(const SummaryHeader& h, const std::vector<GameResult>& games);

// One game as one line of text (no line feed), and back; false for a line that is not one.
std::string encodeResult(int index, const GameResult& r);
bool decodeResult(const std::string& line, int& index, GameResult& r);

// Quartiles by linear interpolation between order statistics; 0 for an empty list.
double quantile(std::vector<int> values, double q);

}  // namespace bot
