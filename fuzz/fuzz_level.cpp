// Fuzz target: every reader accessor and the checker on any text. Neither may crash or hang, the
// checker's lines must be lines 1-7, and a file the checker passes must read as cells 0-80 only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/level/LevelChecker.h"
#include "game/level/Tools_ReadWrite.h"

namespace {

using R = Tools_ReadWrite;

void expectCells(const std::vector<int>& cells) {
  for (int c : cells)
    if (c < 0 || c > 80) __builtin_trap();
}

void expectPairCells(const std::vector<ox::Vec2>& pairs, bool both) {
  for (ox::Vec2 p : pairs)
    if (p.x < 0 || p.x > 80 || (both && (p.y < 0 || p.y > 80))) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16 * 1024) return 0;  // level files are a few hundred bytes
  const std::string text(reinterpret_cast<const char*>(data), size);

  LevelTarget target = R::parseTarget(text);
  R::BarrierLists barriers = R::parseBarrier(text);
  std::vector<int> invisible = R::parseInvisible(text);
  std::vector<ox::Vec2> doors = R::parseDoor(text);
  std::vector<int> right = R::parseStick(text, 1), down = R::parseStick(text, 2);
  std::vector<int> distop = R::parseDistop(text);
  std::vector<ox::Vec2> timers = R::parseTimer(text);
  R::getDataFromString(text);

  const int level = int(size % 6);
  std::vector<LevelProblem> problems = LevelChecker::check(text, 1, level);
  for (const LevelProblem& p : problems)
    if (p.line < 1 || p.line > 7 || p.message.empty()) __builtin_trap();
  if (problems.empty()) {
    expectCells(target.list_fruit_points);
    for (const std::vector<int>& l : barriers) expectCells(l);
    expectCells(invisible);
    expectPairCells(doors, true);
    expectCells(right);
    expectCells(down);
    expectCells(distop);
    expectPairCells(timers, false);
    if (target.XX_SIZE < 3 || target.XX_SIZE > 5 || target.num_usr_movetime < 1) __builtin_trap();
  }
  return 0;
}
