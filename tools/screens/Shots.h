// Shots: the documentation's screenshots, in groups; each group starts from a fresh studio.
#pragma once

#include <string>
#include <vector>

namespace screens {

class Studio;

struct ShotGroup {
  const char* name;  // chapters, levels, effects, hud, boosters, lessons, offers, gift
  const char* what;  // the files it writes
  void (*take)(Studio&);
};

// Every group, in the order the tool takes them.
const std::vector<ShotGroup>& shotGroups();

}  // namespace screens
