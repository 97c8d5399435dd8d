// DialogVideo: the offer to continue a lost level for a video. For now only its host calls.
#pragma once

class DialogVideo {
 public:
  // ===== host calls =====
  // Whether the host has a rewarded video ready (false without ads or without an answer).
  static bool can_Play_Video();
  // Asks the host to play it; the grant does not wait for the outcome.
  static void play_Video();
  // ===== end of host calls =====
};
