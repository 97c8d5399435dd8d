// The simulator's work: arguments, the play of the swaps, and the JSON lines.
//
// Sections: arguments; JSON; play.
#include "tools/sim/Sim.h"

#include <ostream>

#include "engine/app/Headless.h"
#include "engine/base/FileUtils.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/shell/Flag.h"
#include "game/turn/PlayDriver.h"

namespace sim {

namespace {
// The result dialog opens 1.3 s after the level is decided.
constexpr int kResultWaitFrames = 240;
}  // namespace

// --- arguments

namespace {
// A whole decimal number of at most six digits.
bool readNumber(const std::string& s, int& out) {
  if (s.empty() || s.size() > 6) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  out = std::stoi(s);
  return true;
}

bool splitPair(const std::string& s, int& a, int& b) {
  size_t dash = s.find('-');
  return dash != std::string::npos && readNumber(s.substr(0, dash), a) &&
         readNumber(s.substr(dash + 1), b);
}
}  // namespace

bool parseLevel(const std::string& s, int& chapter, int& level, std::string& error) {
  if (!splitPair(s, chapter, level) || chapter < 1 || level < 1) {
    error = "--level: \"" + s + "\" is not CHAPTER-LEVEL (for example 1-3)";
    return false;
  }
  return true;
}

bool parseSwap(const std::string& s, Swap& out, std::string& error) {
  if (!splitPair(s, out.from, out.to) || out.from > 80 || out.to > 80) {
    error = "--swap: \"" + s + "\" is not A-B with two cell indices 0-80 (for example 40-41)";
    return false;
  }
  out.text = s;
  return true;
}

// --- JSON

nlohmann::ordered_json boardJson() {
  nlohmann::ordered_json cells = nlohmann::ordered_json::array();
  for (int k = 0; k < 81; ++k) {
    Cube* cell = GameScene::getCube(k);
    nlohmann::ordered_json j;
    const bool exists = Cube::isExist(cell);
    j["exists"] = exists;
    j["hasWhat"] = cell ? cell->hasWhat : 0;
    Candy* p = cell ? GameScene::array_candy[cell->column][cell->row] : nullptr;
    if (p && exists) {
      nlohmann::ordered_json pj;
      pj["spType"] = p->spType;
      pj["color"] = p->color;
      pj["isLocked"] = p->isLocked;
      j["piece"] = pj;
    } else {
      j["piece"] = nullptr;
    }
    ox::Node* bar = cell ? GameScene::array_barrier[cell->column][cell->row] : nullptr;
    ox::Node* bottom = cell ? GameScene::array_bottom[cell->column][cell->row] : nullptr;
    j["barrier"] = bar ? nlohmann::ordered_json(bar->getName()) : nlohmann::ordered_json(nullptr);
    j["bottom"] =
        bottom ? nlohmann::ordered_json(bottom->getName()) : nlohmann::ordered_json(nullptr);
    cells.push_back(j);
  }
  return cells;
}

// ===== Goals and dialogs =====
namespace {
// The dialog on the level's dialog layer: "success", "fail", "paused", "target" or "none".
std::string openDialog() {
  if (GameScene::dialogSuccess) return "success";
  if (GameScene::dialogFail) return "fail";
  if (GameScene::dialogPaused) return "paused";
  if (GameScene::dialogTarget) return "target";
  return "none";
}
}  // namespace
// ===== end of goals and dialogs =====

nlohmann::ordered_json turnLine(const PlayDriver& driver, const Swap& swap, bool accepted,
                                int frames) {
  nlohmann::ordered_json j;
  j["swap"] = swap.text;
  j["accepted"] = accepted;
  j["frames"] = frames;
  j["num_usr_score"] = Flag::num_usr_score;
  j["num_usr_movetime"] = Flag::num_usr_movetime;
  j["num_usr_brick"] = Flag::num_usr_brick;
  j["num_usr_candy0"] = Flag::num_usr_candy0;
  j["num_usr_candy1"] = Flag::num_usr_candy1;
  j["num_usr_candy2"] = Flag::num_usr_candy2;
  j["num_usr_candy3"] = Flag::num_usr_candy3;
  j["num_usr_fruit0"] = Flag::num_usr_fruit0;
  j["num_usr_fruit1"] = Flag::num_usr_fruit1;
  j["num_usr_cream"] = Flag::num_usr_cream;
  j["num_usr_king"] = Flag::num_usr_king;
  j["state"] = driver.scene() ? driver.scene()->lastGameState : 0;
  // ===== Goals and dialogs: the game state and the dialog open after the turn =====
  j["STATE_OF_GAME"] = GameScene::STATE_OF_GAME;
  j["dialog"] = openDialog();
  // ===== end of goals and dialogs =====
  j["board"] = boardJson();
  return j;
}

// --- play

int run(const Request& r, std::ostream& out, std::ostream& err) {
  BoardLayout layout;
  if (!r.boardFile.empty()) {
    std::string text, error;
    if (!ox::readWholeFile(r.boardFile, text)) {
      err << r.boardFile << ": cannot read the board file\n";
      return 2;
    }
    if (!BoardSetup::parse(text, r.boardFile, layout, error)) {
      err << error << "\n";
      return 2;
    }
  }
  PlayDriver::Options o;
  o.chapter = r.chapter;
  o.level = r.level;
  o.levelsDir = r.levelsDir;
  o.assetsDir = r.assetsDir;
  o.seed = r.seed;
  o.board = r.boardFile.empty() ? nullptr : &layout;
  PlayDriver driver(o);
  if (!driver.started()) {
    err << "data" << r.chapter << "/data" << r.level << ".txt in " << r.levelsDir << ": "
        << driver.error() << "\n";
    return 2;
  }
  for (const Swap& s : r.swaps) {
    PlayDriver::Turn t = driver.swap(s.from, s.to);
    // ===== Goals and dialogs: a decided level shows its result dialog after its short wait =====
    if (driver.scene() && driver.scene()->pendingEnd != 0)
      driver.headless().stepUntil(
          [] { return GameScene::dialogSuccess != nullptr || GameScene::dialogFail != nullptr; },
          kResultWaitFrames);
    // ===== end of goals and dialogs =====
    out << turnLine(driver, s, t.accepted, t.frames).dump() << "\n";
  }
  return 0;
}

}  // namespace sim
