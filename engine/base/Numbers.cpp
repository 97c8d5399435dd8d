// Bounded whole numbers from the command line.
#include "engine/base/Numbers.h"

namespace ox {

std::string shownInMessage(const std::string& text) {
  constexpr size_t kShown = 40;
  if (text.size() <= kShown) return text;
  // Built at its full size first: GCC 12 takes the short string's copy on return for a write out
  // of bounds when the text is cut and extended in place.
  std::string shown;
  shown.reserve(kShown + 3);
  shown.append(text, 0, kShown).append("...");
  return shown;
}

bool readWholeNumber(const std::string& name, const std::string& text, long min, long max,
                     long& out, std::string& error) {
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
    if (-value < min && negative) ok = false;
  }
  if (ok) value = negative ? -value : value;
  if (!ok || value < min || value > max) {
    std::string shown = shownInMessage(text);
    error = name + ": expected a whole number from " + std::to_string(min) + " to " +
            std::to_string(max) + ", got '" + shown + "'";
    return false;
  }
  out = value;
  return true;
}

}  // namespace ox
