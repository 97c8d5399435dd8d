// Label_TimerCandy: the countdown on a timer bomb, counting completed moves.
#include "game/goals/Label_TimerCandy.h"

#include <cstdio>

#include "engine/media/Label.h"
#include "game/shell/Flag.h"

// Takes one off every bomb's countdown per finished move, although all of them share a single
// raised flag. Each countdown compares its handledMove with moveNo so that it counts a move once,
// however many frames the flag stays up. When handled reaches running, the last one lowers the
// flag and advances the serial for the next move.
int Label_TimerCandy::running = 0;
int Label_TimerCandy::handled = 0;
unsigned Label_TimerCandy::moveNo = 1;

namespace {
constexpr const char* kFont = "fnt/fnt_tar.fnt";
constexpr float kShare = 0.65f;
}  // namespace

Label_TimerCandy* Label_TimerCandy::makeBMF(ox::Node* parent, ox::Vec2 position, int value) {
  auto* n = new Label_TimerCandy();
  ox::autoreleased(n);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", value);
  n->count = value;
  n->setUp(parent, position, kFont, buf);
  if (n->label) {
    const float ps = parent && parent->getScale() > 0 ? parent->getScale() : 1.0f;
    // Cancels the piece's scale: on a parent at 0.5 the label gets 1.3 and appears at 0.65.
    n->label->setScale(kShare / ps);
    n->label->setPositionY(n->label->getPositionY() -
                           kShare * 0.5f * n->label->getContentSize().height);
  }
  n->scheduleUpdate();
  return n;
}

void Label_TimerCandy::update(float) {
  if (!Flag::flag_update_everymove || handledMove == moveNo) return;
  handledMove = moveNo;
  --count;
  if (count >= 0 && label) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", count);
    label->setString(buf);
  }
  if (++handled >= running) {
    Flag::flag_update_everymove = false;
    handled = 0;
    ++moveNo;
  }
}

void Label_TimerCandy::onEnter() {
  HudLabel::onEnter();
  ++running;
}

void Label_TimerCandy::onExit() {
  HudLabel::onExit();
  --running;
  // A countdown that leaves after counting the raised move is taken out of both totals, so those
  // remaining still get their turn.
  if (Flag::flag_update_everymove && handledMove == moveNo && handled > 0) --handled;
}

void Label_TimerCandy::resetForLevel() {
  Flag::flag_update_everymove = false;
  handled = 0;
  ++moveNo;
}
