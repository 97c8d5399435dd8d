// The simulator's work: reading its arguments, playing the swaps and writing one JSON line per
// swap (what the swap did, the achieved counters, the game state and all 81 cells).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class PlayDriver;

namespace sim {

struct Swap {
  int from = 0, to = 0;
  std::string text;
};

// How the simulator answers a second-chance offer the moment it is open.
enum class Answer { Close, Video, Coins, Rate };

// A gift set before the level starts, as the gift dialog leaves it.
struct Gift {
  bool set = false;
  int kind = 0, num = 0, colour = 0;
};

struct Request {
  int chapter = 1, level = 1;
  std::string levelsDir, assetsDir, boardFile;
  long seed = 0;
  std::vector<Swap> swaps;
  // ===== second chances and gifts =====
  int fails = 0;       // levels lost before this one since the program started
  bool video = false;  // the host has a video to offer
  Answer answer = Answer::Close;
  Gift gift;
  int coins = -1;  // the coin balance before the level; -1 leaves the store's
  // ===== end of second chances and gifts =====
};

// "C-L" with a chapter and a level from 1; false with a message.
bool parseLevel(const std::string& s, int& chapter, int& level, std::string& error);
// "A-B" with two cell indices 0-80; false with a message.
bool parseSwap(const std::string& s, Swap& out, std::string& error);
// "close", "video", "coins" or "rate"; false with a message.
bool parseAnswer(const std::string& s, Answer& out, std::string& error);
// "KIND:NUM:COLOR" with a kind 0-3, a count 0-81 and a colour 0-4; false with a message.
bool parseGift(const std::string& s, Gift& out, std::string& error);

// The JSON line of one swap, from the board as it stands.
nlohmann::ordered_json turnLine(const PlayDriver& driver, const Swap& swap, bool accepted,
                                int frames);
// Every cell in index order.
nlohmann::ordered_json boardJson();

// Plays the request and writes its lines to out. Returns 0, or 2 after a message on err when
// the level or the board file cannot be used.
int run(const Request& r, std::ostream& out, std::ostream& err);

}  // namespace sim
