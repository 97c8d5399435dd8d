// Playing ahead in the browser, where no process can be forked: the program's whole state is its
// linear memory (the C++ stack, the statics, the heap up to its break; the files it reads do not
// change), so a copy of that memory is taken, the move played and judged, and the copy put back.
// The game then stands exactly where it stood, as the desktop's forked copy leaves its parent.
#include <emscripten.h>
#include <unistd.h>

#include <cstdint>

#include "game/turn/PlayDriver.h"
#include "tools/bot/Lookahead.h"

// clang-format off
// One buffer, kept between moves and grown as the memory in use grows.
EM_JS(void, orch_ahead_save, (uint32_t top), {
  if (!Module.orchAheadBuf || Module.orchAheadBuf.length < top)
    Module.orchAheadBuf = new Uint8Array(top + (top >> 3));
  Module.orchAheadBuf.set(HEAPU8.subarray(0, top));
  Module.orchAheadTop = top;
});
EM_JS(void, orch_ahead_restore, (), {
  HEAPU8.set(Module.orchAheadBuf.subarray(0, Module.orchAheadTop));
});
EM_JS(void, orch_ahead_keep, (double v), { Module.orchAheadValue = v; });
EM_JS(double, orch_ahead_value, (), { return Module.orchAheadValue; });
// clang-format on

namespace bot {

bool playAhead(const std::function<void()>& act, const std::function<double()>& judge,
               double& value) {
  orch_ahead_save(uint32_t(reinterpret_cast<uintptr_t>(sbrk(0))));
  PlayDriver::onBoardFault = nullptr;  // the game checks the board when it plays the move
  act();
  // The judgement is kept outside the memory that is put back.
  orch_ahead_keep(judge());
  orch_ahead_restore();
  value = orch_ahead_value();
  return true;
}

}  // namespace bot
