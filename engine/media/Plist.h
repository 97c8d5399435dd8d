// XML property lists (sprite sheets, particle systems) read into a small value tree.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Types.h"

namespace ox {

class PlistValue {
 public:
  enum class Type { Null, Bool, Integer, Real, String, Date, Data, Array, Dict };

  Type type() const { return type_; }
  bool isNull() const { return type_ == Type::Null; }
  bool isDict() const { return type_ == Type::Dict; }
  bool isArray() const { return type_ == Type::Array; }
  bool isString() const { return type_ == Type::String; }
  bool isNumber() const { return type_ == Type::Integer || type_ == Type::Real; }

  // Numbers, booleans and numeric strings as a number; `fallback` for anything else.
  double asNumber(double fallback = 0) const;
  // true/false, numbers (non-zero) and "true"/"YES" strings.
  bool asBool(bool fallback = false) const;
  // Strings, dates and data as written; numbers in their text form.
  const std::string& asString() const { return text_; }

  // Dictionary entries in file order; lookup of a missing key (or on a non-dictionary) gives null.
  const std::vector<std::pair<std::string, PlistValue>>& entries() const { return dict_; }
  const PlistValue* find(const std::string& key) const;
  const PlistValue& operator[](const std::string& key) const;
  bool has(const std::string& key) const { return find(key) != nullptr; }
  const std::vector<PlistValue>& items() const { return array_; }

  // Builders (the reader and tests).
  static PlistValue makeBool(bool v);
  static PlistValue makeNumber(Type type, const std::string& text);
  static PlistValue makeString(Type type, std::string text);
  static PlistValue makeArray(std::vector<PlistValue> items);
  static PlistValue makeDict(std::vector<std::pair<std::string, PlistValue>> entries);

 private:
  Type type_ = Type::Null;
  double number_ = 0;
  std::string text_;
  std::vector<PlistValue> array_;
  std::vector<std::pair<std::string, PlistValue>> dict_;
};

// Parses a property list document; its root value (normally a dictionary) goes to `out`. On
// malformed input returns false with `error` as "FILE:LINE: what is wrong".
bool parsePlist(const std::string& text, const std::string& file, PlistValue& out,
                std::string& error);
// Reads and parses a file found along the search paths ("FILE: not found" when missing).
bool loadPlistFile(const std::string& path, PlistValue& out, std::string& error);

// The brace notations of sheets: "{x,y}" and "{{x,y},{w,h}}"; false when malformed.
bool parsePlistPoint(const std::string& s, Vec2& out);
bool parsePlistSize(const std::string& s, Size& out);
bool parsePlistRect(const std::string& s, Rect& out);

}  // namespace ox
