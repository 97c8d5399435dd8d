// Whole numbers given by people (command lines), read within bounds, with messages for people.
#pragma once

#include <string>

namespace ox {

// `text` as a message shows it: its first 40 characters and "..." when it is longer.
std::string shownInMessage(const std::string& text);

// The seeds a headless run takes: the virtual clock's first second (68 years of seconds).
constexpr long kMaxSeed = 2147483647L;
// The frames a headless run may last: one day of play at 60 frames a second.
constexpr long kMaxFrames = 60L * 60 * 60 * 24;

// Reads `text` as a whole decimal number from `min` to `max`. False with
// "NAME: expected a whole number from MIN to MAX, got 'TEXT'" in `error`. The bounds lie within
// plus or minus 10^17.
bool readWholeNumber(const std::string& name, const std::string& text, long min, long max,
                     long& out, std::string& error);

}  // namespace ox
