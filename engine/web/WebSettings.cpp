// The settings store in the browser: every key in the page's local storage under its own name,
// the value as a decimal integer. A write is in the storage when setItem returns; when it cannot
// be (storage full or switched off), the values live on for the visit and the store says so once.
#include <emscripten.h>

#include <memory>

#include "engine/base/Log.h"
#include "engine/base/Settings.h"

// clang-format off
// 0: no such key, 1: a whole number in *out, 2: a value that is not one ("", "1e10", "2.5",
// "abc"), which the store reads as its default. Numbers of more than 15 digits are not whole
// numbers a double keeps exactly; none is in range anyway.
EM_JS(int, orch_store_get, (const char* key, double* out), {
  try {
    var v = window.localStorage.getItem(UTF8ToString(key));
    if (v === null) return 0;
    if (!/^-?[0-9]{1,15}$/.test(v)) return 2;
    HEAPF64[out >> 3] = Number(v);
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
int& busyWait() {
  static int ms = Settings::kBusyWaitMs;
  return ms;
}
Settings::NotKeptListener& notKeptListener() {
  static Settings::NotKeptListener l;
  return l;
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

void Settings::setBusyWaitMs(int ms) {
  busyWait() = ms;  // nothing waits in the browser; kept for the same interface
}
int Settings::busyWaitMs() {
  return busyWait();
}

void Settings::setNotKeptListener(NotKeptListener listener) {
  notKeptListener() = std::move(listener);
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

// The page's storage has no transactions; the values set in one are written together when it
// ends, in one task of the page, which the browser keeps or loses as a whole.
void Settings::begin() {
  ++depth_;
}
void Settings::commit() {
  if (depth_ == 0 || --depth_ > 0) return;
  std::map<std::string, long long> values;
  values.swap(pending_);
  for (const auto& [key, value] : values) store(key, value);
}
void Settings::abandonTransaction(const std::string& why) {
  for (const auto& [key, value] : pending_) unsaved_[key] = value;
  pending_.clear();
  stopKeeping(why);
}

void Settings::stopKeeping(const std::string& why) {
  if (!notKept_.empty()) return;
  notKept_ = why;
  log("settings: the browser's storage %s; progress will not be kept", why.c_str());
  if (notKeptListener())
    notKeptListener()("Progress will not be saved: the browser's storage " + why);
}

Settings::Found Settings::lookup(const std::string& key, long long& value) {
  if (auto it = pending_.find(key); it != pending_.end()) {
    value = it->second;
    return Found::Yes;
  }
  if (auto it = unsaved_.find(key); it != unsaved_.end()) {
    value = it->second;
    return Found::Yes;
  }
  double v = 0;
  const int found = orch_store_get(key.c_str(), &v);
  if (found == 2) return Found::NotANumber;
  if (found != 1) return Found::No;
  value = static_cast<long long>(v);
  return Found::Yes;
}

void Settings::store(const std::string& key, long long value) {
  if (depth_ > 0) {
    pending_[key] = value;
    return;
  }
  if (kept() && orch_store_put(key.c_str(), static_cast<double>(value))) return;
  // Storage full or switched off (a private window): the values live on for this visit.
  unsaved_[key] = value;
  stopKeeping("cannot be written");
}

}  // namespace ox
