// The settings store's typed values, the same over every back end (the SQLite file on the
// desktop, the browser's storage on the page): integers and booleans kept as whole numbers.
#include "engine/base/Settings.h"

namespace ox {

int Settings::getIntegerForKey(const std::string& key, int defaultValue) {
  long long v;
  return lookup(key, v) ? static_cast<int>(v) : defaultValue;
}

void Settings::setIntegerForKey(const std::string& key, int value) {
  store(key, value);
}

bool Settings::getBoolForKey(const std::string& key, bool defaultValue) {
  long long v;
  return lookup(key, v) ? v != 0 : defaultValue;
}

void Settings::setBoolForKey(const std::string& key, bool value) {
  store(key, value ? 1 : 0);
}

bool Settings::hasKey(const std::string& key) {
  long long v;
  return lookup(key, v);
}

}  // namespace ox
