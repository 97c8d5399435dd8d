// The settings store in the browser: every key in the page's local storage under its own name,
// the value as a decimal integer. A write is in the storage when setItem returns.
#include <emscripten.h>

#include <memory>

#include "engine/base/Log.h"
#include "engine/base/Settings.h"

// clang-format off
EM_JS(int, orch_store_get, (const char* key, double* out), {
  try {
    var v = window.localStorage.getItem(UTF8ToString(key));
    if (v === null) return 0;
    var n = Number(v);
    if (!Number.isFinite(n)) return 0;
    HEAPF64[out >> 3] = Math.trunc(n);
    return 1;
  } catch (e) {
    return 0;
  }
});
EM_JS(int, orch_store_put, (const char* key, double value), {
  try {
    window.localStorage.setItem(UTF8ToString(key), String(value));
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

namespace ox {

namespace {
std::unique_ptr<Settings>& shared() {
  static std::unique_ptr<Settings> s;
  return s;
}
}  // namespace

Settings& Settings::instance() {
  auto& s = shared();
  if (!s) s = std::make_unique<Settings>("localStorage");
  return *s;
}

void Settings::reopen(const std::string&) {
  shared().reset();
}

Settings::Settings(const std::string& path) : path_(path) {}

Settings::~Settings() = default;

bool Settings::open() {
  return true;
}
void Settings::close() {
  db_ = nullptr;  // no database in the browser
  get_ = put_ = nullptr;
}
void Settings::moveAside(const char*) {}

bool Settings::lookup(const std::string& key, long long& value) {
  double v = 0;
  if (!orch_store_get(key.c_str(), &v)) return false;
  value = static_cast<long long>(v);
  return true;
}

void Settings::store(const std::string& key, long long value) {
  if (!orch_store_put(key.c_str(), static_cast<double>(value)))
    log("settings: cannot store %s in the browser's storage", key.c_str());
}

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
