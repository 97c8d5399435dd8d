// The simulator's work: arguments, the play of the swaps, and the JSON lines.
//
// Sections: arguments; host; JSON; second chances; play.
#include "tools/sim/Sim.h"

#include <ostream>

#include "engine/app/Headless.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/media/Sprite.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/dialogs/DialogGift.h"
#include "game/dialogs/DialogRate.h"
#include "game/dialogs/DialogVideo.h"
#include "game/level/DataLevel.h"
#include "game/shell/Flag.h"
#include "game/turn/Fall.h"
#include "game/turn/PlayDriver.h"
#include "host/bridge/HostBridge.h"

namespace sim {

namespace {
// The result dialog opens 1.3 s after the level is decided.
constexpr int kResultWaitFrames = 240;
// A second-chance offer slides in within a second.
constexpr int kOpenWaitFrames = 120;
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

bool parseUse(const std::string& s, Swap& out, std::string& error) {
  static const char* const kKinds[3] = {"hammer", "bomb", "same"};
  const size_t colon = s.find(':');
  int cell = 0;
  out.booster = 0;
  if (colon != std::string::npos && readNumber(s.substr(colon + 1), cell) && cell <= 80)
    for (int k = 0; k < 3; ++k)
      if (s.compare(0, colon, kKinds[k]) == 0) out.booster = k + 1;
  if (out.booster == 0) {
    error = "--use: \"" + s +
            "\" is not KIND:CELL with KIND hammer, bomb or same and a cell index 0-80 (for "
            "example hammer:40)";
    return false;
  }
  out.from = out.to = cell;
  out.text = s;
  return true;
}

bool parseBoosters(const std::string& s, int (&out)[3], std::string& error) {
  size_t a = s.find(','), b = a == std::string::npos ? a : s.find(',', a + 1);
  if (b == std::string::npos || !readNumber(s.substr(0, a), out[0]) ||
      !readNumber(s.substr(a + 1, b - a - 1), out[1]) || !readNumber(s.substr(b + 1), out[2])) {
    error = "--boosters: \"" + s + "\" is not H,B,S with three counts (for example 2,0,5)";
    return false;
  }
  return true;
}

std::vector<std::pair<std::string, std::string>> orderedSteps(int argc, const char* const* argv) {
  std::vector<std::pair<std::string, std::string>> out;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    for (const char* name : {"--swap", "--use"}) {
      const std::string n = name;
      if (a == n && i + 1 < argc)
        out.emplace_back(n, argv[++i]);
      else if (a.rfind(n + "=", 0) == 0)
        out.emplace_back(n, a.substr(n.size() + 1));
    }
  }
  return out;
}

bool parseAnswer(const std::string& s, Answer& out, std::string& error) {
  static const struct {
    const char* name;
    Answer answer;
  } kAnswers[] = {{"close", Answer::Close},
                  {"video", Answer::Video},
                  {"coins", Answer::Coins},
                  {"rate", Answer::Rate}};
  for (const auto& a : kAnswers)
    if (s == a.name) {
      out = a.answer;
      return true;
    }
  error = "--answer: \"" + s + "\" is not one of close, video, coins, rate";
  return false;
}

bool parseGift(const std::string& s, Gift& out, std::string& error) {
  const size_t a = s.find(':'), b = a == std::string::npos ? a : s.find(':', a + 1);
  Gift g;
  if (b == std::string::npos || !readNumber(s.substr(0, a), g.kind) ||
      !readNumber(s.substr(a + 1, b - a - 1), g.num) || !readNumber(s.substr(b + 1), g.colour) ||
      g.kind > 3 || g.num > 81 || g.colour > 4) {
    error = "--gift: \"" + s +
            "\" is not KIND:NUM:COLOR with a kind 0-3, a count 0-81 and a colour 0-4 (for "
            "example 2:3:0)";
    return false;
  }
  g.set = true;
  out = g;
  return true;
}

// --- host

namespace {
// The simulator's host: no advertisements, no gift of its own, a video only when asked for;
// store pages open nothing. Every call it answers goes to the log.
void installHost(bool video) {
  HostBridge& b = HostBridge::instance();
  const std::string A = HostBridge::kActivity;
  b.registerStatic(A, "can_PlayVideo", "()Z",
                   [video](const HostBridge::Args&) -> long long { return video; });
  b.registerStatic(A, "beGiftAvailable", "()Z",
                   [](const HostBridge::Args&) -> long long { return 0; });
  for (const char* name : {"play_Video", "showOffer", "rate", "show_full"})
    b.registerStatic(A, name, "()V", [name](const HostBridge::Args&) -> long long {
      ox::log("sim host: %s (nothing behind it)", name);
      return 0;
    });
}
}  // namespace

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
  return GameScene::openDialogName();
}
}  // namespace
// ===== end of goals and dialogs =====

nlohmann::ordered_json turnLine(const PlayDriver& driver, const Swap& swap, bool accepted,
                                int frames) {
  nlohmann::ordered_json j;
  j[swap.booster ? "use" : "swap"] = swap.text;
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
  // ===== Boosters: what the player owns after the turn =====
  j["magic"] = {DataLevel::getMagicNum(0), DataLevel::getMagicNum(1), DataLevel::getMagicNum(2)};
  j["coins"] = DataLevel::getUsrCoins();
  // ===== end of boosters =====
  j["board"] = boardJson();
  return j;
}

// --- second chances

namespace {
const char* answerName(Answer a) {
  switch (a) {
    case Answer::Video:
      return "video";
    case Answer::Coins:
      return "coins";
    case Answer::Rate:
      return "rate";
    default:
      return "close";
  }
}

void tapNode(ox::Headless& h, const ox::Node* n) {
  const ox::Size s = n->getContentSize();
  const ox::Vec2 p = n->convertToWorldSpace(ox::Vec2(s.width / 2, s.height / 2));
  h.touchDown(p);
  h.step(1);
  h.touchUp(p);
  h.step(1);
}

// What the offer was and how it was answered, for the swap's line.
struct Prompt {
  std::string dialog, answer;
};

// Answers the open offer as asked once its panel is at rest (an answer that does not fit the
// offer closes it; coins without the price close it after the shop's offer), then runs until play
// goes on or the fail dialog is up.
Prompt answerPrompt(PlayDriver& driver, Answer answer) {
  ox::Headless& h = driver.headless();
  Prompt p;
  if (DialogVideo* v = GameScene::dialogVideo) {
    p.dialog = "video";
    h.stepUntil([v] { return v->isOpen(); }, kOpenWaitFrames);
    const char* button = answer == Answer::Video   ? DialogVideo::kWatch
                         : answer == Answer::Coins ? DialogVideo::kPay
                                                   : DialogVideo::kClose;
    p.answer = button == DialogVideo::kClose ? "close" : answerName(answer);
    if (ox::Sprite* b = v->button(button)) tapNode(h, b);
    if (GameScene::dialogVideo == v && v->isOpen())  // too few coins: the offer stays
      if (ox::Sprite* close = v->button(DialogVideo::kClose)) tapNode(h, close);
  } else if (DialogRate* r = GameScene::dialogRate) {
    p.dialog = "rate";
    h.stepUntil([r] { return r->isOpen(); }, kOpenWaitFrames);
    const char* button = answer == Answer::Rate ? DialogRate::kRate : DialogRate::kClose;
    p.answer = answer == Answer::Rate ? "rate" : "close";
    if (ox::Sprite* b = r->button(button)) tapNode(h, b);
  }
  h.stepUntil(
      [] {
        return !GameScene::dialogVideo && !GameScene::dialogRate &&
               (GameScene::dialogFail != nullptr || GameScene::STATE_OF_GAME == 1);
      },
      kResultWaitFrames);
  h.step(1);  // the first playing frame takes the offer's mark
  return p;
}
}  // namespace

// --- play

int run(const Request& r, std::ostream& out, std::ostream& err) {
  BoardLayout layout;
  if (!r.boardFile.empty()) {
    std::string text, error;
    if (!ox::readWholeFile(r.boardFile, text, &error, BoardSetup::kMaxFileBytes)) {
      err << r.boardFile << ": " << error << "\n";
      return 2;
    }
    if (!BoardSetup::parse(text, r.boardFile, layout, error)) {
      err << error << "\n";
      return 2;
    }
  }
  const auto o = PlayDriver::Options::forLevel(r.chapter, r.level, r.levelsDir, r.seed)
                     .withAssets(r.assetsDir)
                     .withBoard(r.boardFile.empty() ? nullptr : &layout);
  Flag::TIME_OF_FAIL = r.fails;
  installHost(r.video);
  if (r.coins >= 0) DataLevel::setUsrCoins(r.coins);
  for (int k = 0; k < 3; ++k)
    if (r.boosters[k] >= 0) DataLevel::setMagicNum(k, r.boosters[k]);
  if (r.gift.set) {
    DialogGift::type_gift = r.gift.kind;
    DialogGift::type_num = r.gift.num;
    DialogGift::type_color = r.gift.colour;
  }
  PlayDriver driver(o);
  if (!driver.started()) {
    err << "data" << r.chapter << "/data" << r.level << ".txt in " << r.levelsDir << ": "
        << driver.error() << "\n";
    return 2;
  }
  bool unsettled = false;
  for (const Swap& s : r.swaps) {
    // A booster on a cell that is not part of the level is refused at once, as the game refuses
    // a blocked one: a tap there would land on whatever is drawn over it (the booster panel).
    const bool offBoard = s.booster && !Cube::isExist(GameScene::getCube(s.from));
    PlayDriver::Turn t = offBoard    ? PlayDriver::Turn()
                         : s.booster ? driver.useBooster(s.booster, s.from)
                                     : driver.swap(s.from, s.to);
    // ===== Goals and dialogs: a decided level shows its result dialog after its short wait =====
    if (driver.scene() && driver.scene()->pendingEnd != Flag::kEndNone)
      driver.headless().stepUntil(
          [] {
            return GameScene::dialogSuccess != nullptr || GameScene::dialogFail != nullptr ||
                   GameScene::dialogVideo != nullptr || GameScene::dialogRate != nullptr;
          },
          kResultWaitFrames);
    // ===== end of goals and dialogs =====
    if (!driver.settled()) {
      err << "swap " << s.text << ": the turn did not settle in " << t.frames
          << " frames: " << Fall::stillToDo() << "\n";
      unsettled = true;
    } else if (r.settleFrames > 0 && t.frames > r.settleFrames) {
      err << "swap " << s.text << ": the turn took " << t.frames
          << " frames to settle, more than --settle-frames " << r.settleFrames << "\n";
      unsettled = true;
    }
    Prompt prompt;
    if (GameScene::dialogVideo || GameScene::dialogRate) prompt = answerPrompt(driver, r.answer);
    nlohmann::ordered_json line = turnLine(driver, s, t.accepted, t.frames);
    if (!prompt.dialog.empty()) {
      line["prompt"] = prompt.dialog;
      line["answer"] = prompt.answer;
    }
    out << line.dump() << "\n";
  }
  return unsettled ? 1 : 0;
}

}  // namespace sim
