// Replay files: reading, writing, and the recorder of the window game's level attempts.
//
// Sections: the file; playing back; recording.
#include "host/desktop/Replay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/app/Director.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Numbers.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "game/board/GameScene.h"
#include "game/dialogs/DialogGift.h"
#include "game/level/DataLevel.h"
#include "game/shell/AppDelegate.h"
#include "host/desktop/Options.h"

namespace fs = std::filesystem;

// --- the file

bool parseReplay(const std::string& text, const std::string& file, ReplayFile& out,
                 std::string& error) {
  // Start from the defaults, so that boosters and coins the file does not mention stay at -1 even
  // when the caller reuses the struct.
  out = ReplayFile();
  std::istringstream in(text);
  // The script gathers the event lines for ox::parseScript, while the header lines are read here.
  std::string line, script;
  int lineNo = 0;
  bool haveLevel = false, haveSeed = false;
  // Puts the file and the current line number before the message and returns false, so that
  // callers can return its result directly.
  auto fail = [&](const std::string& msg) {
    error = file + ":" + std::to_string(lineNo) + ": " + msg;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    std::istringstream ls(line);
    std::string word;
    ls >> word;
    // Header lines start with a word; the events (script lines) with their frame.
    if (word.empty() || word[0] == '#' || (word[0] >= '0' && word[0] <= '9')) {
      // The script reader checks the rest; a frame past what an attempt records is refused here.
      const size_t digits = word.find_first_not_of("0123456789");
      // The leading digits of the word. Blank and comment lines give an empty string here and skip
      // the limit check.
      const std::string frame = word.substr(0, digits);
      if (!frame.empty() && (frame.size() > 12 || std::stol(frame) > kMaxReplayFrames))
        return fail("frame " + ox::shownInMessage(frame) +
                    " is past the hour an attempt records (" + std::to_string(kMaxReplayFrames) +
                    " frames)");
      script += line + "\n";
      continue;
    }
    script += "\n";
    std::string rest, extra;
    ls >> rest;
    // True when exactly one value follows the keyword. The gift and boosters lines take three
    // values, so they read the line again and set this anew.
    bool ok = !rest.empty() && !(ls >> extra);
    if (word == "level") {
      ok = ok && std::sscanf(rest.c_str(), "%d-%d", &out.chapter, &out.level) == 2 &&
           out.chapter >= 1 && out.level >= 1 && out.chapter <= 99 && out.level <= 999;
      if (!ok) return fail("'level' needs CHAPTER-LEVEL, e.g. level 2-5");
      haveLevel = true;
    } else if (word == "seed") {
      char* end = nullptr;
      // When ok is false, strtod is not called and end stays null; the test below checks ok before
      // it looks at *end.
      out.seed = ok ? std::strtod(rest.c_str(), &end) : -1;
      // The range is written as a negated "inside" test so that a NaN, which strtod accepts, is
      // refused as well.
      if (!ok || *end || !(out.seed >= 0 && out.seed <= double(ox::kMaxSeed)))
        return fail("'seed' needs the clock's start in seconds, 0 to 2147483647");
      haveSeed = true;
    } else if (word == "size") {
      ok = ok && std::sscanf(rest.c_str(), "%dx%d", &out.width, &out.height) == 2 &&
           out.width >= 16 && out.height >= 16 && out.width <= kMaxScreenSide &&
           out.height <= kMaxScreenSide;
      if (!ok)
        return fail("'size' needs WxH in pixels from 16x16 to " + std::to_string(kMaxScreenSide) +
                    "x" + std::to_string(kMaxScreenSide) + ", e.g. size 480x800");
    } else if (word == "gift") {
      std::istringstream gs(line);
      gs >> word;
      ok = bool(gs >> out.giftKind >> out.giftNum >> out.giftColor) && !(gs >> extra) &&
           out.giftKind >= 0 && out.giftKind <= 3 && out.giftNum >= 0 && out.giftNum <= 81 &&
           out.giftColor >= 0 && out.giftColor <= 4;
      if (!ok) return fail("'gift' needs KIND COUNT COLOUR, e.g. gift 0 0 0");
    } else if (word == "boosters") {
      // A second stream over the whole line: the first read skips the keyword, then three counts
      // must follow with nothing after them.
      std::istringstream bs(line);
      bs >> word;
      int* b = out.boosters;
      ok = bool(bs >> b[0] >> b[1] >> b[2]) && !(bs >> extra) && b[0] >= 0 && b[1] >= 0 &&
           b[2] >= 0 && b[0] <= kMaxOwned && b[1] <= kMaxOwned && b[2] <= kMaxOwned;
      if (!ok)
        return fail("'boosters' needs three counts 0 to " + std::to_string(kMaxOwned) +
                    ", e.g. boosters 2 2 2");
    } else if (word == "coins") {
      char* end = nullptr;
      const long coins = ok ? std::strtol(rest.c_str(), &end, 10) : -1;
      ok = ok && !*end && coins >= 0 && coins <= kMaxOwned;
      if (!ok) return fail("'coins' needs a count 0 to " + std::to_string(kMaxOwned));
      out.coins = int(coins);
    } else {
      return fail("unknown line '" + word +
                  "' (level, seed, size, gift, boosters, coins or an event)");
    }
  }
  if (!haveLevel || !haveSeed) {
    // A missing header line belongs to no line of its own, so the error points at the first.
    lineNo = 1;
    return fail(std::string("a replay needs its '") + (haveLevel ? "seed" : "level") + "' line");
  }
  return ox::parseScript(script, file, out.events, error);
}

// Writes what parseReplay reads back. Seventeen significant digits return the seed as exactly the
// same double, so the clock starts at the same instant.
std::string replayHeader(const ReplayFile& r) {
  char buf[320];
  int n = std::snprintf(buf, sizeof buf,
                        "# Orchardale replay of level %d-%d: orchardale --replay FILE\n"
                        "level %d-%d\nseed %.17g\nsize %dx%d\ngift %d %d %d\n",
                        r.chapter, r.level, r.chapter, r.level, r.seed, r.width, r.height,
                        r.giftKind, r.giftNum, r.giftColor);
  // An unknown count is left out of the text, so reading it gives -1 again. The first booster
  // decides for all three. The tests on n keep the write position inside buf.
  if (r.boosters[0] >= 0 && n > 0 && size_t(n) < sizeof buf)
    n += std::snprintf(buf + n, sizeof buf - size_t(n), "boosters %d %d %d\n", r.boosters[0],
                       r.boosters[1], r.boosters[2]);
  if (r.coins >= 0 && n > 0 && size_t(n) < sizeof buf)
    std::snprintf(buf + n, sizeof buf - size_t(n), "coins %d\n", r.coins);
  return buf;
}

// Keys are written with their numeric code, touches with their position; nine significant digits
// are enough for a float to read back unchanged.
std::string scriptLine(const ox::ScriptEvent& e) {
  char buf[96];
  const ox::InputEvent& ev = e.event;
  if (ev.kind == ox::InputEvent::Key)
    std::snprintf(buf, sizeof buf, "%ld key %d", e.frame, int(ev.key));
  else
    std::snprintf(buf, sizeof buf, "%ld %s %.9g %.9g", e.frame,
                  ev.kind == ox::InputEvent::Down   ? "down"
                  : ev.kind == ox::InputEvent::Move ? "move"
                                                    : "up",
                  ev.pos.x, ev.pos.y);
  return buf;
}

// --- playing back

void prepareReplay(const ReplayFile& r) {
  AppDelegate::launchChapter = r.chapter;
  AppDelegate::launchLevel = r.level;
  DialogGift::type_gift = r.giftKind;
  DialogGift::type_num = r.giftNum;
  DialogGift::type_color = r.giftColor;
  // Counts of -1 are skipped, which leaves whatever the store holds.
  for (int b = 0; b < 3; ++b)
    if (r.boosters[b] >= 0) DataLevel::setMagicNum(b, r.boosters[b]);
  if (r.coins >= 0) DataLevel::setUsrCoins(r.coins);
}

long replayFrames(const ReplayFile& r) {
  // Takes the last event in the list as the latest. At 60 frames a second, 600 frames are the ten
  // seconds: a last event on frame 1200 gives 1800, and a replay without events runs 600.
  long last = r.events.empty() ? 0 : r.events.back().frame;
  return std::min(last + 600, ox::kMaxFrames);
}

// --- recording

namespace {

// An attempt is in one of three states: none (no file, empty header), waiting for its first input
// (header set, no file), or being written (file open, header empty).
struct Recorder {
  std::string folder;
  int width = 480, height = 800;
  FILE* file = nullptr;
  std::string path;
  uint64_t startFrame = 0;  // the frame the level started on
  std::string header;       // the attempt's first lines, until its first input opens the file
};

// Null while nothing is recording, which both callbacks test first. It returns a reference so that
// install and uninstall can set the pointer.
Recorder*& recorder() {
  static Recorder* r = nullptr;
  return r;
}
// Kept outside the Recorder, so the path can still be asked for after uninstall has deleted it.
std::string& lastPath() {
  static std::string p;
  return p;
}

// Clearing the header as well as the file makes observed() ignore further input until the next
// level start.
void closeAttempt(Recorder& r) {
  if (r.file) std::fclose(r.file);
  r.file = nullptr;
  r.header.clear();
}

// Keeps the newest kKeep attempt files of the folder (their names sort by age).
void prune(const std::string& folder) {
  // Numbers are padded to six digits, so sorting by text puts attempt-000009 before
  // attempt-000010.
  std::vector<std::string> names;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(folder, ec))
    if (e.path().filename().string().rfind("attempt-", 0) == 0) names.push_back(e.path().string());
  std::sort(names.begin(), names.end());
  // With 23 files, the first three go. Adding kKeep to i, rather than subtracting it from the
  // size, avoids wrapping below zero when there are fewer than 20.
  for (size_t i = 0; i + ReplayRecorder::kKeep < names.size(); ++i) fs::remove(names[i], ec);
}

// The next free attempt number of the folder.
long nextNumber(const std::string& folder) {
  // One past the highest number found, not the first gap, so new names sort after the ones kept:
  // with 18 to 37 present the next is 38, and an empty folder starts at 1.
  long next = 1;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(folder, ec)) {
    long n = 0;
    if (std::sscanf(e.path().filename().string().c_str(), "attempt-%ld-", &n) == 1 && n >= next)
      next = n + 1;
  }
  return next;
}

// Called through GameScene::onLevelStart. It closes the previous attempt, then takes down the
// clock, gift, boosters and coins now, because play will change them before the first input writes
// the header.
void levelStarted(int chapter, int level) {
  Recorder* r = recorder();
  if (!r) return;
  closeAttempt(*r);
  ReplayFile f;
  f.chapter = chapter;
  f.level = level;
  f.seed = ox::clock().now();
  f.width = r->width;
  f.height = r->height;
  f.giftKind = DialogGift::type_gift;
  f.giftNum = DialogGift::type_num;
  f.giftColor = DialogGift::type_color;
  // A negative count would mean "not said" in a ReplayFile and be left out of the header, so it is
  // raised to 0.
  for (int b = 0; b < 3; ++b) f.boosters[b] = std::max(0, DataLevel::getMagicNum(b));
  f.coins = std::max(0, DataLevel::getUsrCoins());
  ox::makeDirectories(r->folder);
  char name[64];
  std::snprintf(name, sizeof name, "attempt-%06ld-%d-%d.txt", nextNumber(r->folder), chapter,
                level);
  r->path = r->folder + "/" + name;
  // The file is written with the attempt's first input: a level left untouched (stepped past
  // with the arrow keys) keeps none and pushes no attempt out.
  r->header = replayHeader(f);
  r->startFrame = ox::Director::getInstance()->getTotalFrames();
}

// Returns true when the attempt's file is ready for an event. The first call for an attempt
// creates the file; later ones return at once.
bool openAttempt(Recorder& r) {
  if (r.file) return true;
  if (r.header.empty()) return false;
  // The header is taken out before the file is opened. If opening fails, both are then empty and
  // the rest of the attempt is dropped without another try or log line.
  const std::string header = std::move(r.header);
  // A moved-from string has no guaranteed content, and an empty header is what marks the state.
  r.header.clear();
  lastPath() = r.path;
  r.file = ox::openFileToWrite(r.path, "w");
  if (!r.file) {
    ox::log("replays: cannot write %s; this attempt is not kept", r.path.c_str());
    return false;
  }
  std::fputs(header.c_str(), r.file);
  std::fflush(r.file);
  // Done after the new file exists, so it counts among those kept.
  prune(r.folder);
  return true;
}

// Looks only at the direct children of the running scene, as the level is one of its layers.
bool inLevel() {
  ox::Scene* s = ox::Director::getInstance()->getRunningScene();
  if (!s) return false;
  for (ox::Node* c : s->getChildren())
    if (dynamic_cast<GameScene*>(c)) return true;
  return false;
}

// Called by the event dispatcher for input. The checks run from cheapest to final: an attempt must
// be waiting or open, the level still on screen and the hour not over; only then is the file
// created.
void observed(ox::EventDispatcher::InputKind kind, ox::Vec2 p, ox::KeyCode key) {
  Recorder* r = recorder();
  if (!r || (!r->file && r->header.empty())) return;
  if (!inLevel()) {  // the attempt ended: back in the menus
    closeAttempt(*r);
    return;
  }
  // Counted from 1: for a level that started on total frame 500, input on frame 500 is frame 1 and
  // input on frame 560 is frame 61.
  const long frame = long(ox::Director::getInstance()->getTotalFrames() - r->startFrame + 1);
  // The same limit parseReplay enforces: frame 216000 is still written, 216001 closes the attempt.
  if (frame > kMaxReplayFrames) {  // what a replay may hold: the attempt ends on the file here
    ox::log("replays: %s reached an hour of play; the rest of the attempt is not kept",
            r->path.c_str());
    closeAttempt(*r);
    return;
  }
  if (!openAttempt(*r)) return;
  using K = ox::EventDispatcher::InputKind;
  // Any kind other than down, move or up is recorded as a key.
  ox::ScriptEvent e{frame,
                    {kind == K::Down   ? ox::InputEvent::Down
                     : kind == K::Move ? ox::InputEvent::Move
                     : kind == K::Up   ? ox::InputEvent::Up
                                       : ox::InputEvent::Key,
                     p, key}};
  std::fprintf(r->file, "%s\n", scriptLine(e).c_str());
  // Flushed after each event, so a crash loses none of the lines already written.
  std::fflush(r->file);
}

}  // namespace

// Removes an earlier recorder first, so there is one at a time. The size is stored once and goes
// into every header written until the next install.
void ReplayRecorder::install(const std::string& folder, int width, int height) {
  uninstall();
  auto* r = new Recorder();
  r->folder = folder;
  r->width = width;
  r->height = height;
  recorder() = r;
  GameScene::onLevelStart = &levelStarted;
  ox::Director::getInstance()->getEventDispatcher()->setInputObserver(&observed);
}

// Does nothing when no recorder is installed, so it may be called twice. Both callbacks are
// detached before the Recorder they use is deleted.
void ReplayRecorder::uninstall() {
  Recorder* r = recorder();
  if (!r) return;
  closeAttempt(*r);
  GameScene::onLevelStart = nullptr;
  ox::Director::getInstance()->getEventDispatcher()->setInputObserver(nullptr);
  delete r;
  recorder() = nullptr;
}

// Empty until some attempt has had its first input. The reference is to the shared string, so its
// text changes when the next attempt opens; copy it to keep it.
const std::string& ReplayRecorder::lastFile() {
  return lastPath();
}
