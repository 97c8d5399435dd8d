// The settings store's typed values, the same over every back end (the SQLite file on the
// desktop, the browser's storage on the page): integers and booleans kept as whole numbers.
#include "engine/base/Settings.h"

#include <climits>

#include "engine/base/Log.h"

namespace ox {

void Settings::readAsDefault(const std::string& key, const std::string& why,
                             long long defaultValue) {
  if (!readAsDefault_.insert(key).second) return;
  log("settings: %s %s; %lld is used instead", key.c_str(), why.c_str(), defaultValue);
}

int Settings::getIntegerForKey(const std::string& key, int defaultValue) {
  return getIntegerForKey(key, defaultValue, INT_MIN, INT_MAX);
}

int Settings::getIntegerForKey(const std::string& key, int defaultValue, int lowest, int highest) {
  long long v = 0;
  switch (lookup(key, v)) {
    case Found::No:
      return defaultValue;
    case Found::NotANumber:
      readAsDefault(key, "is not a whole number", defaultValue);
      return defaultValue;
    case Found::Yes:
      break;
  }
  if (v < lowest || v > highest) {
    readAsDefault(key,
                  "holds " + std::to_string(v) + ", outside " + std::to_string(lowest) + " to " +
                      std::to_string(highest),
                  defaultValue);
    return defaultValue;
  }
  return static_cast<int>(v);
}

void Settings::setIntegerForKey(const std::string& key, int value) {
  store(key, value);
}

bool Settings::getBoolForKey(const std::string& key, bool defaultValue) {
  return getIntegerForKey(key, defaultValue ? 1 : 0, 0, 1) == 1;
}

void Settings::setBoolForKey(const std::string& key, bool value) {
  store(key, value ? 1 : 0);
}

bool Settings::hasKey(const std::string& key) {
  long long v;
  return lookup(key, v) != Found::No;
}

}  // namespace ox
