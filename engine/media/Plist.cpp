// Property-list reader on pugixml, and the brace notations of sprite sheets.
#include "engine/media/Plist.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>

#include "engine/base/FileUtils.h"

namespace ox {

// --- values

double PlistValue::asNumber(double fallback) const {
  // Dates, data, lists, dictionaries and empty values have no numeric reading and give the
  // fallback.
  switch (type_) {
    case Type::Integer:
    case Type::Real:
      return number_;
    case Type::Bool:
      return number_;
    case Type::String: {
      char* end = nullptr;
      double v = std::strtod(text_.c_str(), &end);
      // strtod leaves end at the start when it finds no number. Text after a leading number is
      // ignored, so "12px" gives 12.
      return end != text_.c_str() ? v : fallback;
    }
    default:
      return fallback;
  }
}

bool PlistValue::asBool(bool fallback) const {
  switch (type_) {
    case Type::Bool:
    case Type::Integer:
    case Type::Real:
      return number_ != 0;
    case Type::String:
      // Exactly these three spellings are true. Any other string is false, and the fallback is not
      // used for it.
      return text_ == "true" || text_ == "YES" || text_ == "1";
    default:
      return fallback;
  }
}

// Searches in stored order, so the first of duplicate keys wins. The pointer leads into this
// value's own entries; a value that is not a dictionary has none and gives null.
const PlistValue* PlistValue::find(const std::string& key) const {
  for (const auto& [k, v] : dict_)
    if (k == key) return &v;
  return nullptr;
}

// A missing key gives a shared empty value, so lookups can be chained without a test at each step.
// Use find where absent and empty must be told apart.
const PlistValue& PlistValue::operator[](const std::string& key) const {
  static const PlistValue none;
  const PlistValue* v = find(key);
  return v ? *v : none;
}

PlistValue PlistValue::makeBool(bool v) {
  PlistValue p;
  p.type_ = Type::Bool;
  p.number_ = v ? 1 : 0;
  p.text_ = v ? "true" : "false";
  return p;
}

// Does no checking of its own: text without a number becomes 0. The reader runs isNumber first.
PlistValue PlistValue::makeNumber(Type type, const std::string& text) {
  PlistValue p;
  p.type_ = type;
  p.text_ = text;
  p.number_ = std::strtod(text.c_str(), nullptr);
  return p;
}

PlistValue PlistValue::makeString(Type type, std::string text) {
  PlistValue p;
  p.type_ = type;
  p.text_ = std::move(text);
  return p;
}

PlistValue PlistValue::makeArray(std::vector<PlistValue> items) {
  PlistValue p;
  p.type_ = Type::Array;
  p.array_ = std::move(items);
  return p;
}

PlistValue PlistValue::makeDict(std::vector<std::pair<std::string, PlistValue>> entries) {
  PlistValue p;
  p.type_ = Type::Dict;
  p.dict_ = std::move(entries);
  return p;
}

// --- reader

namespace {

// Keeps references to the text and file name, so both must outlive it. The first failure fills
// error, and each level of value() then returns false without changing it.
struct Reader {
  const std::string& text;
  const std::string& file;
  std::string error;

  int lineOf(ptrdiff_t offset) const {
    if (offset < 0) return 1;
    size_t end = std::min(size_t(offset), text.size());
    int line = 1;
    for (size_t i = 0; i < end; ++i)
      if (text[i] == '\n') ++line;
    return line;
  }
  bool fail(pugi::xml_node at, const std::string& msg) {
    error = file + ":" + std::to_string(lineOf(at.offset_debug())) + ": " + msg;
    return false;
  }

  // The whole text must be used up, apart from trailing whitespace: "12 " passes and "12px" does
  // not, and as an integer "1.5" stops at the dot and fails. The caller strips leading whitespace
  // beforehand.
  static bool isNumber(const char* s, bool integer) {
    if (!*s) return false;
    char* end = nullptr;
    if (integer)
      (void)std::strtoll(s, &end, 10);
    else
      (void)std::strtod(s, &end);
    while (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r') ++end;
    return end != s && *end == 0;
  }

  // Converts one element and, through recursion, everything inside it. out is assigned only once
  // the element is complete, so a failure further down leaves it unchanged.
  bool value(pugi::xml_node n, PlistValue& out, int depth) {
    // Bounds the recursion, so that a deeply nested file gives an error instead of exhausting the
    // stack. The root is depth 0.
    if (depth > 64) return fail(n, "nesting too deep");
    const char* name = n.name();
    if (!std::strcmp(name, "dict")) {
      std::vector<std::pair<std::string, PlistValue>> entries;
      pugi::xml_node c = n.first_child();
      for (; c; c = c.next_sibling()) {
        // Comments and stray text between the entries are passed over.
        if (c.type() != pugi::node_element) continue;
        if (std::strcmp(c.name(), "key") != 0)
          return fail(c, std::string("<key> expected in <dict>, found <") + c.name() + ">");
        std::string key = c.child_value();
        // The value is the next element after the key, whatever lies between them.
        pugi::xml_node v = c.next_sibling();
        while (v && v.type() != pugi::node_element) v = v.next_sibling();
        if (!v) return fail(c, "key '" + key + "' has no value");
        PlistValue pv;
        if (!value(v, pv, depth + 1)) return false;
        // Duplicate keys are all stored in file order.
        entries.emplace_back(std::move(key), std::move(pv));
        // Jumps onto the value, so the loop's own step moves on to the next key; otherwise the
        // value would be taken for a key and refused.
        c = v;
      }
      out = PlistValue::makeDict(std::move(entries));
      return true;
    }
    if (!std::strcmp(name, "array")) {
      std::vector<PlistValue> items;
      for (pugi::xml_node c : n.children()) {
        if (c.type() != pugi::node_element) continue;
        PlistValue pv;
        if (!value(c, pv, depth + 1)) return false;
        items.push_back(std::move(pv));
      }
      out = PlistValue::makeArray(std::move(items));
      return true;
    }
    if (!std::strcmp(name, "string")) {
      out = PlistValue::makeString(PlistValue::Type::String, n.child_value());
      return true;
    }
    if (!std::strcmp(name, "date") || !std::strcmp(name, "data")) {
      // Kept as the raw text of the element; neither dates nor data are decoded.
      out = PlistValue::makeString(
          !std::strcmp(name, "date") ? PlistValue::Type::Date : PlistValue::Type::Data,
          n.child_value());
      return true;
    }
    if (!std::strcmp(name, "integer") || !std::strcmp(name, "real")) {
      // Only two names reach this point, so the first letter tells them apart.
      bool integer = name[0] == 'i';
      const char* t = n.child_value();
      while (*t == ' ' || *t == '\n' || *t == '\t' || *t == '\r') ++t;
      if (!isNumber(t, integer))
        return fail(n, std::string("<") + name + "> holds '" + t + "', not a number");
      out = PlistValue::makeNumber(integer ? PlistValue::Type::Integer : PlistValue::Type::Real, t);
      return true;
    }
    if (!std::strcmp(name, "true") || !std::strcmp(name, "false")) {
      out = PlistValue::makeBool(name[0] == 't');
      return true;
    }
    return fail(n, std::string("unknown element <") + name + ">");
  }
};

// Nesting is not checked, only the numbers: "{{2,3},{4,5}}" with a count of 4 gives 2, 3, 4, 5. A
// failure may leave out partly filled, which is why the callers below pass a local array.
bool parseNumbers(const std::string& s, float* out, int count) {
  // Braces and commas are separators; exactly `count` numbers must appear.
  int found = 0;
  const char* p = s.c_str();
  while (*p) {
    if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
      ++p;
      continue;
    }
    char* end = nullptr;
    double v = std::strtod(p, &end);
    // Stops at text that is not a number, and at one number too many before it could be written
    // past the end of out.
    if (end == p || found == count) return false;
    out[found++] = float(v);
    p = end;
  }
  return found == count;
}

}  // namespace

bool parsePlist(const std::string& text, const std::string& file, PlistValue& out,
                std::string& error) {
  pugi::xml_document doc;
  pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size());
  // Made before the parse result is tested, because the syntax error message needs lineOf too.
  Reader rd{text, file, {}};
  if (!r) {
    error = file + ":" + std::to_string(rd.lineOf(r.offset)) + ": " + r.description();
    return false;
  }
  pugi::xml_node plist = doc.child("plist");
  if (!plist) {
    error = file + ": not a property list (no <plist> element)";
    return false;
  }
  pugi::xml_node root;
  // The first element inside <plist> is the root; elements after it are not looked at.
  for (pugi::xml_node c : plist.children())
    if (c.type() == pugi::node_element) {
      root = c;
      break;
    }
  if (!root) {
    error = file + ": empty property list";
    return false;
  }
  if (!rd.value(root, out, 0)) {
    error = rd.error;
    return false;
  }
  return true;
}

bool loadPlistFile(const std::string& path, PlistValue& out, std::string& error) {
  // Syntax errors name the full path that was found, while a missing file is reported under the
  // name asked for.
  std::string full = FileUtils::instance().fullPathForFilename(path);
  std::string text;
  if (!FileUtils::instance().readAsset(path, text, error, "not found")) return false;
  return parsePlist(text, full, out, error);
}

// out changes only on success, here and in the two functions below.
bool parsePlistPoint(const std::string& s, Vec2& out) {
  float v[2];
  if (!parseNumbers(s, v, 2)) return false;
  out = {v[0], v[1]};
  return true;
}

bool parsePlistSize(const std::string& s, Size& out) {
  float v[2];
  if (!parseNumbers(s, v, 2)) return false;
  out = {v[0], v[1]};
  return true;
}

// Expects x, y, width and height in this order, with or without inner braces.
bool parsePlistRect(const std::string& s, Rect& out) {
  float v[4];
  if (!parseNumbers(s, v, 4)) return false;
  out = Rect(v[0], v[1], v[2], v[3]);
  return true;
}

}  // namespace ox
