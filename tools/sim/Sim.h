// The simulator's work: reading its arguments, playing the swaps and writing one JSON line per
// swap (what the swap did, the achieved counters, the game state and all 81 cells).
#pragma once

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

class PlayDriver;

namespace sim {

// One step of play: a swap of cells `from` and `to`, or with `booster` 1-3 (hammer, bomb, same
// colour) that booster used at cell `from`.
struct Swap {
  int from = 0, to = 0;
  int booster = 0;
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
  // Boosters owned (hammer, bomb, same colour) before the level starts; -1 keeps the store's.
  int boosters[3] = {-1, -1, -1};
  // A turn that takes more frames than this to settle counts as one that did not; 0: the play
  // driver's own limit.
  int settleFrames = 0;
};

// "C-L" with a chapter and a level from 1; false with a message.
bool parseLevel(const std::string& s, int& chapter, int& level, std::string& error);
// "A-B" with two cell indices 0-80; false with a message.
bool parseSwap(const std::string& s, Swap& out, std::string& error);
// "KIND:CELL" with KIND hammer, bomb or same and a cell index 0-80; false with a message.
bool parseUse(const std::string& s, Swap& out, std::string& error);
// "H,B,S": three booster counts; false with a message.
bool parseBoosters(const std::string& s, int (&out)[3], std::string& error);
// The --swap and --use values of a command line, in the order given.
std::vector<std::pair<std::string, std::string>> orderedSteps(int argc, const char* const* argv);
// "close", "video", "coins" or "rate"; false with a message.
bool parseAnswer(const std::string& s, Answer& out, std::string& error);
// "KIND:NUM:COLOR" with a kind 0-3, a count 0-81 and a colour 0-4; false with a message.
bool parseGift(const std::string& s, Gift& out, std::string& error);

// The JSON line of one swap, from the board as it stands.
nlohmann::ordered_json turnLine(const PlayDriver& driver, const Swap& swap, bool accepted,
                                int frames);
// Every cell in index order.
nlohmann::ordered_json boardJson();

// Plays the request and writes its lines to out. Returns 0; 1 when a turn did not settle (each
// said on err, and play goes on with the next swap); 2 after a message on err when the level or
// the board file cannot be used.
int run(const Request& r, std::ostream& out, std::ostream& err);

}  // namespace sim
