// LevelElements: what a level file holds, and which elements a level brings first.
#include "game/level/LevelElements.h"

#include "engine/base/FileUtils.h"
#include "game/level/LevelChecker.h"
#include "game/level/Tools_ReadWrite.h"

namespace levelelements {

namespace {

// Rows must stand in the order of Element: info() picks a row by the enum's value and does not
// look at its `element` field.
const ElementInfo kInfo[kElementCount] = {
    {Element::GoalFruit, "goal fruit", "fruit0.png", "Bring the fruit down\nto the arrows!", 0},
    {Element::Bricks, "bricks", "brick1.png", "Match fruit on bricks\nto break them.", 0},
    {Element::Locks, "locks", "lock.png", "A locked fruit cannot\nmove: match it!", 0},
    {Element::Ice, "ice", "ice_shang.png", "Match next to the ice\nto crack it.", 0},
    {Element::Creams, "creams", "cream3.png", "Match next to cream\nto melt it away.", 0},
    {Element::Coils, "coils", "wenxiang.png", "Match next to a coil\nto unwind it.", 0},
    {Element::Viruses, "viruses", "virus.png", "Viruses spread! Match\nnext to them.", 0},
    {Element::Shooters, "virus shooters", "virus_shooter.png",
     "A shooter fires a new\nvirus every turn.", 0},
    {Element::Creatures, "creatures", "moveable1.png", "Creatures jump! Match\nnext to them.", 0},
    {Element::Portals, "portals", "fx_swirl.png", "Fruit falls into a\nportal, out of its twin.",
     0x8a6aff},
    {Element::Walls, "walls", "stick.png", "No swap across\na wall.", 0},
    {Element::TimerBombs, "timer bombs", "candy0t.png", "Match a timer bomb\nbefore it hits 0!", 0},
};

// True when at least one list from `from` to `to`, both included, has an entry. The numbers are
// positions in BarrierLists, so `to` must stay below kBarrierLists.
bool any(const Tools_ReadWrite::BarrierLists& lists, int from, int to) {
  for (int k = from; k <= to; ++k)
    if (!lists[size_t(k)].empty()) return true;
  return false;
}

// Gives "" for a missing file, which the callers take, like an empty file, as a level that cannot
// be read.
std::string levelText(int chapter, int level) {
  const std::string name =
      "data" + std::to_string(chapter) + "/data" + std::to_string(level) + ".txt";
  auto& files = ox::FileUtils::instance();
  if (!files.isFileExist(name)) return {};
  return files.getStringFromFile(name, LevelChecker::kMaxFileBytes);
}

}  // namespace

const ElementInfo& info(Element e) {
  return kInfo[int(e)];
}

std::vector<Element> elementsOf(const std::string& text) {
  const LevelTarget goals = Tools_ReadWrite::parseTarget(text);
  const Tools_ReadWrite::BarrierLists lists = Tools_ReadWrite::parseBarrier(text);
  // Slots follow Element, not the file: coils are slot 5 and read lists 15-16, while viruses are
  // slot 6 and read list 11. A slot out of place would report another element.
  const bool has[kElementCount] = {
      goals.num_target_fruit0 > 0 || goals.num_target_fruit1 > 0,
      any(lists, 0, 1),
      any(lists, 2, 3),
      any(lists, 4, 5),
      any(lists, 6, 10),
      any(lists, 15, 16),
      any(lists, 11, 11),
      any(lists, 12, 12),
      any(lists, 13, 14),
      !Tools_ReadWrite::parseDoor(text).empty(),
      !Tools_ReadWrite::parseStick(text, 1).empty() ||
          !Tools_ReadWrite::parseStick(text, 2).empty(),
      !Tools_ReadWrite::parseTimer(text).empty(),
  };
  std::vector<Element> out;
  for (int k = 0; k < kElementCount; ++k)
    if (has[k]) out.push_back(Element(k));
  return out;
}

// Starts from all the level's elements and strikes out those found in earlier levels; what
// survives is new.
std::vector<Element> firstIn(int chapter, int level) {
  if (chapter < 1 || chapter > kChapters || level < 1 || level > kLevelsPerChapter) return {};
  const std::string text = levelText(chapter, level);
  if (text.empty()) return {};
  std::vector<Element> fresh = elementsOf(text);
  for (int c = 1; c <= chapter && !fresh.empty(); ++c) {
    // For level 2-3 this gives 48 in chapter 1 and 2 in chapter 2, so the level itself is not
    // scanned. For 1-1 it is 0, and everything the level brings stays.
    const int last = c == chapter ? level - 1 : kLevelsPerChapter;
    for (int l = 1; l <= last && !fresh.empty(); ++l) {
      const std::string before = levelText(c, l);
      // With a gap before the level, nothing proves an element new, so none is claimed.
      if (before.empty()) return {};
      for (Element e : elementsOf(before)) std::erase(fresh, e);
    }
  }
  return fresh;
}

std::vector<LevelId> firstLevels() {
  std::vector<LevelId> out(kElementCount);
  // Play order matters here: a slot whose chapter is still 0 is free, and the first level to fill
  // it keeps it.
  for (int c = 1; c <= kChapters; ++c)
    for (int l = 1; l <= kLevelsPerChapter; ++l) {
      const std::string text = levelText(c, l);
      // Slots filled so far are kept, unlike in firstIn, which gives up its whole answer.
      if (text.empty()) return out;
      for (Element e : elementsOf(text))
        if (out[size_t(e)].chapter == 0) out[size_t(e)] = {c, l};
    }
  return out;
}

}  // namespace levelelements
