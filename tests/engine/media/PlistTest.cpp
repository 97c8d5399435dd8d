// Property lists: values, brace notations and malformed documents.
#include "engine/media/Plist.h"

#include <gtest/gtest.h>

namespace {

using ox::PlistValue;

// Values are reachable both by position, in document order, and by key. Looking up an absent key
// yields a null value instead of failing, so lookups can be chained.
TEST(Plist, ReadsEveryValueKindInOrder) {
  const char* doc = R"(<?xml version="1.0"?>
<plist version="1.0"><dict>
  <key>name</key><string>fruit</string>
  <key>count</key><integer>42</integer>
  <key>speed</key><real>-1.5</real>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>list</key><array><integer>1</integer><string>two</string><dict/></array>
</dict></plist>)";
  PlistValue v;
  std::string error;
  ASSERT_TRUE(ox::parsePlist(doc, "a.plist", v, error)) << error;
  ASSERT_TRUE(v.isDict());
  ASSERT_EQ(v.entries().size(), 6u);
  EXPECT_EQ(v.entries()[0].first, "name");
  EXPECT_EQ(v["name"].asString(), "fruit");
  EXPECT_EQ(v["count"].asNumber(), 42);
  EXPECT_EQ(v["speed"].asNumber(), -1.5);
  EXPECT_TRUE(v["on"].asBool());
  // The fallback is true here, so a false result can only come from the document.
  EXPECT_FALSE(v["off"].asBool(true));
  ASSERT_EQ(v["list"].items().size(), 3u);
  EXPECT_EQ(v["list"].items()[1].asString(), "two");
  EXPECT_TRUE(v["list"].items()[2].isDict());
  EXPECT_TRUE(v["missing"].isNull());
  // "name" holds a string, and a key looked up in something that is not a dictionary gives null as
  // well.
  EXPECT_TRUE(v["name"]["deeper"].isNull());
  EXPECT_EQ(v["missing"].asNumber(7), 7);
}

TEST(Plist, MalformedDocumentsSayFileLineAndWhat) {
  struct Case {
    const char* text;
    const char* expect;  // a part of the message
  } cases[] = {
      {"<plist><dict><key>a</key><string>x</string>", "t.plist:1: "},
      {"<plist><dict>\n<key>a</key>\n</dict></plist>", "t.plist:2: key 'a' has no value"},
      {"<plist><dict>\n<string>a</string></dict></plist>", "t.plist:2: <key> expected"},
      {"<plist><dict><key>n</key>\n\n<integer>4x</integer></dict></plist>",
       "t.plist:3: <integer> holds '4x', not a number"},
      {"<plist><dict><key>n</key><float>1</float></dict></plist>", "unknown element <float>"},
      {"<dict/>", "t.plist: not a property list"},
      {"<plist></plist>", "t.plist: empty property list"},
      {"", "t.plist:1: "},
  };
  for (const auto& c : cases) {
    PlistValue v;
    std::string error;
    EXPECT_FALSE(ox::parsePlist(c.text, "t.plist", v, error)) << c.text;
    EXPECT_NE(error.find(c.expect), std::string::npos) << c.text << " gave: " << error;
  }
}

TEST(Plist, BraceNotations) {
  ox::Rect r;
  ASSERT_TRUE(ox::parsePlistRect("{{2,3},{60,61}}", r));
  EXPECT_EQ(r, ox::Rect(2, 3, 60, 61));
  ox::Vec2 p;
  ASSERT_TRUE(ox::parsePlistPoint("{-1.5, 2}", p));
  EXPECT_EQ(p, ox::Vec2(-1.5f, 2));
  // Each text is wrong for both parsers, so one list serves the two. A well-formed point could not
  // be added here, because the point parser would accept it. "{1,2,3}" has one number too many for
  // a point, and "{{1,2},{3}}" lacks the height of a rectangle.
  for (const char* bad : {"", "{1}", "{{1,2},{3}}", "{1,2,3}", "{a,b}"}) {
    EXPECT_FALSE(ox::parsePlistRect(bad, r)) << bad;
    EXPECT_FALSE(ox::parsePlistPoint(bad, p)) << bad;
  }
}

}  // namespace
