// JSON asset reading and checked accessors.
#include "engine/media/JsonAsset.h"

#include <cmath>
#include <cstring>

#include "engine/base/FileUtils.h"

namespace ox {

// Returns true with the document in out, or false with one finished message in error. The catch
// blocks go from the depth error through syntax errors to whatever else the library throws;
// parse_error derives from the library's exception, so swapping the last two would lose the line
// number.
bool parseJsonText(const std::string& text, const std::string& file, nlohmann::json& out,
                   std::string& error) {
  // Arrays and objects nested deeper than any asset needs are refused as they are read: a small
  // file of brackets would otherwise take gigabytes of values.
  const nlohmann::json::parser_callback_t depthCheck = [](int depth, nlohmann::json::parse_event_t,
                                                          nlohmann::json&) {
    // Throwing is what ends the parse here: returning false would only drop the value and let the
    // reader go on through the rest of the text.
    if (depth > kMaxJsonDepth) {
      throw JsonFormatError("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    }
    return true;
  };
  try {
    out = nlohmann::json::parse(text, depthCheck, true, true);
    return true;
  } catch (const JsonFormatError& e) {
    // The throw came before the assignment, so out still held the caller's old value; it becomes
    // JSON null.
    out = nullptr;
    error = file + ": " + e.what();
    return false;
  } catch (const nlohmann::json::parse_error& e) {
    // Count lines up to the failing byte; the library's own text follows "column N: ".
    size_t upto = std::min<size_t>(e.byte ? e.byte - 1 : 0, text.size());
    // The byte position counts from 1. For "{\n  x}" the failing byte is 5, so the first four
    // characters are scanned, one newline is found and the line is 2.
    int line = 1;
    for (size_t i = 0; i < upto; ++i)
      if (text[i] == '\n') ++line;
    std::string what = e.what();
    auto colon = what.find(": ");
    if (colon != std::string::npos) what = what.substr(colon + 2);
    // Text with nothing but whitespace gets a plain message in place of the library's one about
    // unexpected input.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) what = "the file is empty";
    error = file + ":" + std::to_string(line) + ": " + what;
    return false;
  } catch (const nlohmann::json::exception& e) {
    // A number the reader cannot hold (1e400) and the like: the library's text after "] ".
    std::string what = e.what();
    auto bracket = what.find("] ");
    error = file + ": " + (bracket != std::string::npos ? what.substr(bracket + 2) : what);
    return false;
  }
}

bool loadJsonAsset(const std::string& path, nlohmann::json& out, std::string& error) {
  std::string text;
  if (!FileUtils::instance().readAsset(path, text, error, "no such file")) return false;
  return parseJsonText(text, path, out, error);
}

namespace jsonc {

void fail(const std::string& where, const std::string& what) {
  throw JsonFormatError(where.empty() ? what : where + ": " + what);
}

// The pointer leads into obj and lasts only as long as that member does. A value that is not an
// object gives null too.
const nlohmann::json* find(const nlohmann::json& obj, const char* key) {
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

// Catches misspelt keys that a loader would otherwise silently ignore. Pass obj through object()
// first: key() on an array element throws the library's exception, which a handler for
// JsonFormatError does not catch.
void onlyKeys(const nlohmann::json& obj, std::initializer_list<const char*> keys,
              const std::string& where) {
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    if (!known) fail(where, "unknown key '" + it.key() + "'");
  }
}

const nlohmann::json& object(const nlohmann::json& v, const std::string& where) {
  if (!v.is_object()) fail(where, "must be an object");
  return v;
}

const nlohmann::json& array(const nlohmann::json& v, const std::string& where) {
  if (!v.is_array()) fail(where, "must be a list");
  return v;
}

float number(const nlohmann::json& v, const std::string& where) {
  if (!v.is_number()) fail(where, "must be a number");
  double d = v.get<double>();
  // The bound is tested on the double, before narrowing to float.
  if (!std::isfinite(d) || std::fabs(d) > 1e9) fail(where, "number out of range");
  return static_cast<float>(d);
}

int integer(const nlohmann::json& v, const std::string& where) {
  if (!v.is_number()) fail(where, "must be a whole number");
  double d = v.get<double>();
  // 3.0 counts as whole and 3.5 does not. The limit of 1e9 lies inside the range of a 32-bit int,
  // so the cast below cannot overflow.
  if (d != std::floor(d) || std::fabs(d) > 1e9) fail(where, "must be a whole number");
  return static_cast<int>(d);
}

bool boolean(const nlohmann::json& v, const std::string& where) {
  if (!v.is_boolean()) fail(where, "must be true or false");
  return v.get<bool>();
}

std::string string(const nlohmann::json& v, const std::string& where) {
  if (!v.is_string()) fail(where, "must be a string");
  return v.get<std::string>();
}

Vec2 vec2(const nlohmann::json& v, const std::string& where) {
  // The size is checked before indexing, because reading past the end of a const array is
  // undefined in the library.
  if (!v.is_array() || v.size() != 2) fail(where, "must be two numbers");
  return {number(v[0], where), number(v[1], where)};
}

Color3B color3(const nlohmann::json& v, const std::string& where) {
  if (!v.is_array() || v.size() != 3) fail(where, "must be three numbers 0-255");
  uint8_t c[3];
  for (int i = 0; i < 3; ++i) {
    int n = integer(v[i], where);
    // Checked before narrowing: 256 stored in a uint8_t would wrap to 0.
    if (n < 0 || n > 255) fail(where, "must be three numbers 0-255");
    c[i] = static_cast<uint8_t>(n);
  }
  return {c[0], c[1], c[2]};
}

}  // namespace jsonc
}  // namespace ox
