// Flag: the game's shared state (fitting values, goals, counters, turn and refresh flags) and its
// small helpers (star bar, stars, move counting, press feedback, sound and music, host button
// area).
//
// Sections: screen fitting; navigation; goals and rules; achieved counters; progress and stars;
// turn protocol; refresh requests; goal panel geometry; settings and host state; developer
// switches; helpers; sound and music; level-start reset.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace ox {
class Node;
class Sprite;
}  // namespace ox

class Flag {
 public:
  // --- screen fitting (set once at launch, never reset)
  static float WIN_W;
  static float WIN_H;
  static float scaleY;
  static bool beSmallPhone;
  static float scale_change;
  static float Len;  // cell side, set at level start
  static int Y_button;

  // --- navigation
  static int CURRENT_CHARPTER;
  static int CURRENT_CHARPTER_RECORD;
  static float scrollPercent;

  // --- goals and rules (line 0 of the level file)
  static bool flag_mode_move;
  static int num_usr_movetime;
  static int num_target_movetime;
  static int num_target_score;
  static int XX_SIZE;
  static int num_target_brick;
  static int num_target_candy0, num_target_candy1, num_target_candy2, num_target_candy3;
  static int num_target_fruit0, num_target_fruit1;
  static std::vector<int> list_fruit_points;
  static int num_target_cream;
  static int num_target_king;
  static bool be_fruit_type;
  static bool flag_brick_y;

  // --- achieved counters
  static int num_usr_score;
  static int num_usr_score_record;
  static int num_usr_brick;
  static int num_usr_candy0, num_usr_candy1, num_usr_candy2, num_usr_candy3;
  static int num_usr_fruit0, num_usr_fruit1;
  static int num_usr_cream;
  static int num_usr_king;

  // --- progress and stars
  static float userprog;
  static float step_left;
  static int flag_boom_swaptimes;
  static int TIME_OF_FAIL;  // never reset

  // --- turn protocol
  // The game scene's update is the one loop of play; the rest of the game steers it through the
  // values below and it reacts on its next frame.
  //
  // Flag_En_Check_Crush: the crush check.
  //   kCrushIdle: nothing to check. Set by the turn loop once it has confirmed or dropped a check,
  //     and by the level-start reset.
  //   kCrushRequested: the board may have changed and must be settled. Set by a landed swap
  //     (GameSwap), a swap combination, and by requestCrushCheck() from anything that changes the
  //     board outside a swap (effects, blockers, goal flights, boosters, the timer, the touch
  //     slide); cleared by the turn loop, which confirms it or drops it.
  //   kCrushConfirmed: crushes resolved, falling may start. Set by the turn loop, which turns it
  //     back to kCrushIdle on the next frame as it starts the fall check.
  static constexpr int kCrushIdle = -1;
  static constexpr int kCrushRequested = 0;
  static constexpr int kCrushConfirmed = 2;
  //
  // Flag_En_Check_Fall: the fall check.
  //   kFallIdle: no fall check. Set by the turn loop at the end of a turn, and by the level-start
  //     reset.
  //   kFallRunning: pieces may fall. Set by the turn loop after a confirmed crush check, by a cell
  //     whose booming mark clears, by a diagonal slide and by the move bonus when it is done;
  //     cleared by the turn loop (to kFallSettled) once no fall is possible.
  //   kFallSettled: the board is still, the turn ends. Set by the turn loop, which ends the turn
  //     and turns it back to kFallIdle.
  static constexpr int kFallIdle = -1;
  static constexpr int kFallRunning = 0;
  static constexpr int kFallSettled = 2;
  //
  // FLAG_SWAPCRSUH_OCCUR: the outcome of the last swap.
  //   kSwapNone: no swap outcome pending. Set by the turn loop once it has used the outcome, and by
  //     the level-start reset.
  //   kSwapAccepted: the swap made a crush (or a combination). Set by GameSwap; cleared by the turn
  //     loop as it confirms the crush check.
  //   kSwapRejected: the swap made none and slides back. Set by GameSwap; cleared by the turn loop
  //     as it starts the slide back.
  static constexpr int kSwapNone = 0;
  static constexpr int kSwapAccepted = 1;
  static constexpr int kSwapRejected = 2;
  //
  // GameScene::pendingEnd: the end of the level waiting for its delay.
  //   kEndNone: play goes on. Set by the turn loop when the delay has passed and the win or loss
  //     is shown.
  //   kEndWinPending, kEndLossPending: set by the turn loop's game-state check (goals met; moves
  //     or time out, a timer bomb, no move left); cleared by the turn loop after the end delay.
  static constexpr int kEndNone = 0;
  static constexpr int kEndWinPending = 1;
  static constexpr int kEndLossPending = 2;

  static bool FLAG_TOUCH_SWAP_EN;
  static int Flag_En_Check_Crush;
  static int Flag_En_Check_Fall;
  static int FLAG_SWAPCRSUH_OCCUR;
  static bool FLAG_KING_CRUSH_EN;
  static bool FLAG_OTHERS;
  static bool FLAG_IS_CRUSHING;
  static bool flag_sp_boomming;
  static bool flag_sp_making;
  static bool flag_en_makefall;
  static bool flag_touch_start;

  // --- refresh requests (the display redraws and clears the flag)
  static bool flag_update_score;
  static bool flag_update_movetime;
  static bool flag_update_everymove;
  static bool flag_update_prog;
  static bool flag_update_target;
  static bool flag_update_magic;
  static bool flag_update_coin;

  // --- goal panel geometry
  static ox::Vec2 p_Target;
  static ox::Vec2 p_Target_brick;
  static ox::Vec2 p_Target_cream;
  static ox::Vec2 p_Target_candy0, p_Target_candy1, p_Target_candy2, p_Target_candy3;
  static ox::Vec2 p_Target_f0, p_Target_f1;
  static bool flag_isgame;
  static ox::Vec2 vec_delta;

  // --- settings and host state
  static bool flag_en_sound;
  static bool flag_en_music;
  static bool flag_has_native;
  static bool flag_has_pop;

  // --- developer switches (off; nothing sets them)
  static bool flag_Locked_And_Test;
  static bool flag_auto_test;
  static bool flag_with_number_index;
  static bool flag_with_number_rc;

  // --- helpers
  // Asks the turn loop for a crush check after a change to the board outside a swap: sets
  // Flag_En_Check_Crush to kCrushRequested and FLAG_OTHERS.
  static void requestCrushCheck();
  // A sprite of a loaded sheet's frame; null (after the warning "my-warning : NAME is not
  // exist.") when the frame is not loaded.
  static ox::Sprite* getSprite(const std::string& name);
  // A sprite of an image file.
  static ox::Sprite* getSpriteByTex(const std::string& name);
  // Recomputes the star bar position from the score and returns it.
  static float getUserProg();
  // Stars for the level just won: 1, 2 or 3.
  static int getStarRate();
  // Counts one valid move.
  static void freshMoves();
  // Press feedback: grow to 1.1x and back, with the click sound.
  static void pressedAction(ox::Node* node);
  static void pressedAction(ox::Node* node, bool sound);
  static void pressedAction(ox::Node* node, bool sound, float factor);
  // Press feedback that shrinks to 0.9x around `scale`, always with the click sound.
  static void pressedAction(ox::Node* node, float scale);
  // The host's button-area top in pixels (0 when the host has no answer).
  static int get_Y_Button();

  // --- sound and music
  // One play of effect `id` (0-43) when sounds are on.
  static void playSound(int id);
  // 0: menu track, 1: level track, looped; when music is on.
  static void playMusic(int kind);
  static void stopMusic();
  // The file an effect id plays, or nullptr for an id without one.
  static const char* soundFile(int id);

  // --- level-start reset (called by the game scene's constructor)
  static void resetForLevel();
};
