// Many bot games of one level: in this process, or spread over forked worker processes (the game
// keeps its state in statics, so each worker plays its share alone), with a progress bar.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/bot/BotGame.h"

namespace bot {

struct RunRequest {
  GameSpec target;
  long seed = 1;
  int runs = 1;
  int first = 0;  // the number of the run's first game: games first .. first + runs - 1
  Policy policy = Policy::Greedy;
  int jobs = 1;
  double fixedThink = -1;  // >= 0: seconds of thought before every swap, whatever the player
};

// The seed of game number i (from 0) of a run with seed s: runs of different seeds share no game.
long gameSeed(long s, int i);

// Called as games finish: how many are done of how many.
using Progress = std::function<void(int done, int total)>;

// Plays the games; the results are in game order whatever the number of jobs (out[i] is game
// first + i). Returns false with a message when the level cannot be played or a worker fails.
bool playMany(const RunRequest& r, std::vector<GameResult>& out, std::string& error,
              const Progress& progress = {});

// A progress bar on standard error: "  37/100 [=======>      ] 1-5 greedy".
Progress stderrBar(const std::string& label);

}  // namespace bot
