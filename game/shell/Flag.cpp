// Flag statics with their start values, the level-start reset and the small helpers.
//
// Sections: statics; star bar and stars; sprites; turn protocol; moves; press feedback; host button
// area; level start.
#include "game/shell/Flag.h"

#include "engine/actions/ActionInterval.h"
#include "engine/media/Sprite.h"
#include "engine/scene/Node.h"
#include "game/turn/MoveBonus.h"
#include "host/bridge/HostBridge.h"

// ===== statics =====
float Flag::WIN_W = 0;
float Flag::WIN_H = 0;
float Flag::scaleY = 1.0f;
bool Flag::beSmallPhone = true;
float Flag::scale_change = 1.0f;
float Flag::Len = 0;
int Flag::Y_button = 0;

int Flag::CURRENT_CHARPTER = 1;
int Flag::CURRENT_CHARPTER_RECORD = 1;
float Flag::scrollPercent = 0;

bool Flag::flag_mode_move = true;
int Flag::num_usr_movetime = 0;
int Flag::num_target_movetime = 0;
int Flag::num_target_score = 0;
int Flag::XX_SIZE = 5;
int Flag::num_target_brick = 0;
int Flag::num_target_candy0 = 0, Flag::num_target_candy1 = 0, Flag::num_target_candy2 = 0,
    Flag::num_target_candy3 = 0;
int Flag::num_target_fruit0 = 0, Flag::num_target_fruit1 = 0;
std::vector<int> Flag::list_fruit_points;
int Flag::num_target_cream = 0;
int Flag::num_target_king = 0;
bool Flag::be_fruit_type = false;
bool Flag::flag_brick_y = false;

int Flag::num_usr_score = 0;
int Flag::num_usr_score_record = 0;
int Flag::num_usr_brick = 0;
int Flag::num_usr_candy0 = 0, Flag::num_usr_candy1 = 0, Flag::num_usr_candy2 = 0,
    Flag::num_usr_candy3 = 0;
int Flag::num_usr_fruit0 = 0, Flag::num_usr_fruit1 = 0;
int Flag::num_usr_cream = 0;
int Flag::num_usr_king = 0;

float Flag::userprog = 0;
float Flag::step_left = 0;
int Flag::flag_boom_swaptimes = 0;
int Flag::TIME_OF_FAIL = 0;

bool Flag::FLAG_TOUCH_SWAP_EN = true;
// The turn flags start idle, the same state resetForLevel gives them, so no check is pending
// before the first level.
int Flag::Flag_En_Check_Crush = kCrushIdle;
int Flag::Flag_En_Check_Fall = kFallIdle;
int Flag::FLAG_SWAPCRSUH_OCCUR = kSwapNone;
bool Flag::FLAG_KING_CRUSH_EN = false;
bool Flag::FLAG_OTHERS = false;
bool Flag::FLAG_IS_CRUSHING = false;
bool Flag::flag_sp_boomming = false;
bool Flag::flag_sp_making = false;
bool Flag::flag_en_makefall = false;
bool Flag::flag_touch_start = false;

bool Flag::flag_update_score = false;
bool Flag::flag_update_movetime = false;
bool Flag::flag_update_everymove = false;
bool Flag::flag_update_prog = false;
bool Flag::flag_update_target = false;
bool Flag::flag_update_magic = false;
bool Flag::flag_update_coin = false;

ox::Vec2 Flag::p_Target;
ox::Vec2 Flag::p_Target_brick;
ox::Vec2 Flag::p_Target_cream;
ox::Vec2 Flag::p_Target_candy0, Flag::p_Target_candy1, Flag::p_Target_candy2, Flag::p_Target_candy3;
ox::Vec2 Flag::p_Target_f0, Flag::p_Target_f1;
bool Flag::flag_isgame = false;
ox::Vec2 Flag::vec_delta;

bool Flag::flag_en_sound = true;
bool Flag::flag_en_music = true;
bool Flag::flag_has_native = false;
bool Flag::flag_has_pop = false;

bool Flag::flag_Locked_And_Test = false;
bool Flag::flag_auto_test = false;
bool Flag::flag_with_number_index = false;
bool Flag::flag_with_number_rc = false;
// ===== end of statics =====

// --- star bar and stars

float Flag::getUserProg() {
  // The bar position from the previous call picks the formula, so the result depends on history as
  // well as on the score. With a goal of 1000 and a score of 1240, a call starting from 0 gives
  // 1240 / 4000 = 0.31; the next call takes the second formula and gives 1240 / 8000 + 0.3 =
  // 0.455.
  const double S = num_usr_score;
  const double T = num_target_score;
  // Applies to the last two stretches alone: during the move bonus their divisors are a quarter of
  // the usual size, so points move the bar four times as fast there.
  const double m = MoveBonus::flag_movebonus ? 1 : 4;
  const float p = userprog;
  float next;
  if (T <= 0) {
    // No score goal: the bar is full as soon as anything scores.
    next = S > 0 ? 1.0f : 0.0f;
  } else if (p <= 0.3f) {
    next = float(S / (4 * T));
  } else if (p <= 0.6f) {
    next = float(S / (8 * T) + 0.3);
  } else if (p <= 0.9f) {
    // For a goal of 1000 this is 48000 in normal play and 12000 during the move bonus.
    long long D = static_cast<long long>(8 * T * 1.5 * m);
    next = D > 0 ? float(S / double(D) + 0.6) : 1.0f;
  } else {
    long long D = static_cast<long long>(16 * T * m);
    next = D > 0 ? float(S / double(D) + 0.9) : 1.0f;
  }
  if (next >= 1.0f) next = 1.0f;
  userprog = next;
  return userprog;
}

int Flag::getStarRate() {
  // Uses the bar position stored by the last getUserProg call, so that has to run after the final
  // score change. A bar at 0.5 earns one star; step_left of 0.7 adds two and makes three, while
  // 0.4 adds one. The sum is capped at 3, and without a bonus a result of 0 is raised to 1.
  const float p = userprog;
  int stars = p < 0.3f ? 0 : p < 0.6f ? 1 : p < 0.9f ? 2 : 3;
  if (step_left > 0.6f) {
    stars = stars + 2 > 3 ? 3 : stars + 2;
  } else if (step_left > 0.3f) {
    stars = stars + 1 > 3 ? 3 : stars + 1;
  } else if (stars == 0) {
    stars = 1;
  }
  return stars;
}

// --- sprites

ox::Sprite* Flag::getSprite(const std::string& name) {
  return ox::Sprite::createWithSpriteFrameName(name);
}

ox::Sprite* Flag::getSpriteByTex(const std::string& name) {
  return ox::Sprite::create(name);
}

// --- turn protocol

void Flag::requestCrushCheck() {
  Flag_En_Check_Crush = kCrushRequested;
  FLAG_OTHERS = true;
}

// --- moves

void Flag::freshMoves() {
  flag_update_everymove = true;
  // Counted in both modes, whereas the remaining moves below go down in move mode alone and stop
  // at 0.
  ++flag_boom_swaptimes;
  if (flag_mode_move) {
    if (num_usr_movetime > 0) --num_usr_movetime;
    flag_update_movetime = true;
  }
}

// --- press feedback

void Flag::pressedAction(ox::Node* node) {
  pressedAction(node, true, 1.1f);
}

// The type of the second argument selects the overload: a bool lands here, a float in the
// shrinking version. An int or a double literal is ambiguous between them and does not compile, so
// write 1.0f rather than 1.0.
void Flag::pressedAction(ox::Node* node, bool sound) {
  pressedAction(node, sound, 1.1f);
}

void Flag::pressedAction(ox::Node* node, bool sound, float factor) {
  // A node that is already running an action is left alone, without a sound. Otherwise a second
  // press could read a half-grown scale, say 1.05, as the resting size and leave the node there.
  if (!node || node->getNumberOfRunningActions() > 0) return;
  float s = node->getScale();
  node->runAction(
      ox::Sequence::create(ox::ScaleTo::create(0.1f, factor * s), ox::ScaleTo::create(0.1f, s)));
  if (sound) playSound(0);
}

void Flag::pressedAction(ox::Node* node, float scale) {
  if (!node) return;
  // Cuts off whatever the node is doing, so the current scale may be an in-between value. That is
  // why the caller passes the resting scale instead of having it read from the node.
  node->stopAllActions();
  node->runAction(ox::Sequence::create(ox::ScaleTo::create(0.1f, 0.9f * scale),
                                       ox::ScaleTo::create(0.1f, scale)));
  playSound(0);
}

// --- host button area

int Flag::get_Y_Button() {
  // The signature string means no arguments and an int result; name and signature must both match
  // the host's static method.
  return HostBridge::instance().callStaticInt("get_Y_Button", "()I");
}

// --- level start

void Flag::resetForLevel() {
  // Clears goals, counters and turn state before a new level is read. Values not listed here, such
  // as XX_SIZE, TIME_OF_FAIL, FLAG_KING_CRUSH_EN and the sound settings, pass through unchanged,
  // so a new per-level field needs its own line.
  flag_mode_move = true;
  num_usr_movetime = 0;
  num_target_movetime = 0;
  num_target_score = 0;
  num_target_brick = 0;
  num_target_candy0 = num_target_candy1 = num_target_candy2 = num_target_candy3 = 0;
  num_target_fruit0 = num_target_fruit1 = 0;
  list_fruit_points.clear();
  num_target_cream = 0;
  num_target_king = 0;
  be_fruit_type = false;
  flag_brick_y = false;

  num_usr_score = 0;
  num_usr_score_record = 0;
  num_usr_brick = 0;
  num_usr_candy0 = num_usr_candy1 = num_usr_candy2 = num_usr_candy3 = 0;
  num_usr_fruit0 = num_usr_fruit1 = 0;
  num_usr_cream = 0;
  num_usr_king = 0;

  userprog = 0;
  step_left = 0;
  flag_boom_swaptimes = 0;

  FLAG_TOUCH_SWAP_EN = true;
  // Returning the checks to idle keeps a request left over from the previous level from acting on
  // the new board.
  Flag_En_Check_Crush = kCrushIdle;
  Flag_En_Check_Fall = kFallIdle;
  FLAG_SWAPCRSUH_OCCUR = kSwapNone;
  FLAG_OTHERS = false;
  FLAG_IS_CRUSHING = false;
  flag_sp_boomming = false;
  flag_sp_making = false;
  flag_touch_start = false;
  MoveBonus::flag_movebonus = false;
  MoveBonus::is_movebonus_doing = false;

  flag_update_magic = true;
  // Needs the fitting values from launch. A width of 480 gives (480 - 22.08) / 8.6, about 53.2
  // units per cell; on a small phone with scaleY 0.8 that shrinks to about 42.6.
  Len = (WIN_W - 0.046f * WIN_W) / 8.6f;
  if (beSmallPhone) Len *= scaleY;
  vec_delta = ox::Vec2();
}
