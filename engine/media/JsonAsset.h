// JSON asset files: reading with clear messages, and small checked accessors for the loaders.
//
// The accessors throw JsonFormatError with a message that names where in the document the problem
// is ("node 2: 'scale' must be two numbers"); a loader catches it and prefixes the file name.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Types.h"

namespace ox {

struct JsonFormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The deepest nesting of arrays and objects an asset may have.
constexpr int kMaxJsonDepth = 64;

// Parses text (comments allowed); on a syntax error fills error with "FILE:LINE: what is wrong";
// a document nested deeper than kMaxJsonDepth is refused as it is read.
bool parseJsonText(const std::string& text, const std::string& file, nlohmann::json& out,
                   std::string& error);
// Reads and parses an asset along the search paths; "FILE: no such file" when it is missing.
bool loadJsonAsset(const std::string& path, nlohmann::json& out, std::string& error);

namespace jsonc {
// `where` prefixes every message ("track 3", "bone 'lid'").
void onlyKeys(const nlohmann::json& obj, std::initializer_list<const char*> keys,
              const std::string& where);
const nlohmann::json& object(const nlohmann::json& v, const std::string& where);
const nlohmann::json& array(const nlohmann::json& v, const std::string& where);
float number(const nlohmann::json& v, const std::string& where);
int integer(const nlohmann::json& v, const std::string& where);
bool boolean(const nlohmann::json& v, const std::string& where);
std::string string(const nlohmann::json& v, const std::string& where);
Vec2 vec2(const nlohmann::json& v, const std::string& where);
Color3B color3(const nlohmann::json& v, const std::string& where);
// The member, or null when it is absent.
const nlohmann::json* find(const nlohmann::json& obj, const char* key);
[[noreturn]] void fail(const std::string& where, const std::string& what);
}  // namespace jsonc

}  // namespace ox
