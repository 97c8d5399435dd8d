// DialogVideo's host calls.
#include "game/dialogs/DialogVideo.h"

#include "game/shell/ADUtil.h"
#include "host/bridge/HostBridge.h"

bool DialogVideo::can_Play_Video() {
  return ADUtil::flag_hasAD && HostBridge::instance().callStaticBool("can_PlayVideo", "()Z");
}

void DialogVideo::play_Video() {
  if (ADUtil::flag_hasAD) HostBridge::instance().callStaticVoid("play_Video", "()V");
}
