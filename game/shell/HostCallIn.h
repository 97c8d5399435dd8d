// The one native function the host activity calls: a coin reward.
#pragma once

extern "C" {
// Adds `coins` to the stored balance; a negative count or one that would overflow the balance
// changes nothing. The environment and object are the host's and are not used.
void Java_org_playhost_cpp_AppActivity_hasCoinReward(void* env, void* obj, int coins);
}
