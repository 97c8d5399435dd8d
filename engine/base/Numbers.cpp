// Bounded whole numbers from the command line.
#include "engine/base/Numbers.h"

namespace ox {

// Reads an optional minus and decimal digits by hand, setting out only on success and error only
// on failure.
bool readWholeNumber(const std::string& name, const std::string& text, long min, long max,
                     long& out, std::string& error) {
  // The length includes the sign and leading zeros, so twenty zeros are refused.
  bool ok = !text.empty() && text.size() <= 19;
  size_t i = 0;
  bool negative = false;
  if (ok && text[0] == '-') {
    negative = true;
    i = 1;
    ok = text.size() > 1;
  }
  long value = 0;
  for (; ok && i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') {
      ok = false;
      break;
    }
    value = value * 10 + (text[i] - '0');
    if (value > max && !negative) ok = false;  // stops early, before any overflow
    // With a minimum of -5, "-12" passes at -1 and stops at -12.
    if (-value < min && negative) ok = false;
  }
  if (ok) value = negative ? -value : value;
  // The loop checks one bound only; "5" with a minimum of 10 is refused here.
  if (!ok || value < min || value > max) {
    std::string shown = text.size() > 40 ? text.substr(0, 40) + "..." : text;
    error = name + ": expected a whole number from " + std::to_string(min) + " to " +
            std::to_string(max) + ", got '" + shown + "'";
    return false;
  }
  out = value;
  return true;
}

}  // namespace ox
