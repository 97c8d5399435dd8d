// The host's coin reward call-in.
#include "game/shell/HostCallIn.h"

#include "engine/base/Log.h"
#include "game/level/DataLevel.h"

// Credits coins granted by the host through DataLevel, logging when the balance refuses them.
extern "C" void Java_org_playhost_cpp_AppActivity_hasCoinReward(void*, void*, int coins) {
  if (!DataLevel::addUsrCoins(coins)) ox::log("coin reward of %d refused", coins);
}
