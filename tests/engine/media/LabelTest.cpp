// Bitmap fonts and label layout: pen advance, kerning, lines, alignment, malformed fonts.
#include <gtest/gtest.h>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/media/BMFont.h"
#include "engine/media/Label.h"
#include "engine/media/TextureCache.h"

namespace {

// The fixture runs each test against process-wide singletons: the file search path, the log
// capture, the font cache and the texture cache. Clearing the log first lets a test search it for
// its own messages, and emptying both caches afterwards makes the next test parse its font anew.
class LabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ox::FileUtils::instance().addSearchPath(ORCH_FIXTURE_DIR "/engine", true);
    ox::setLogToStderr(false);
    ox::clearLogCapture();
  }
  void TearDown() override {
    // Objects waiting in the pool are released before the font and texture caches are emptied.
    ox::AutoreleasePool::instance().drain();
    ox::BMFont::purgeCache();
    ox::TextureCache::instance().removeAllTextures();
    ox::setLogToStderr(true);
  }
};

TEST_F(LabelTest, ReadsGlyphsKerningAndPage) {
  ox::BMFont* f = ox::BMFont::load("font.fnt");
  ASSERT_NE(f, nullptr) << ox::logCapture();
  EXPECT_EQ(f->lineHeight(), 14);
  EXPECT_EQ(f->glyphCount(), 3u);
  ASSERT_NE(f->glyph('B'), nullptr);
  EXPECT_EQ(f->glyph('B')->x, 8);
  // Kerning belongs to an ordered pair: A followed by B is pulled together by 2, while the reverse
  // pair has no entry and gives 0.
  EXPECT_EQ(f->kerning('A', 'B'), -2);
  EXPECT_EQ(f->kerning('B', 'A'), 0);
  ASSERT_NE(f->page(0), nullptr);
  EXPECT_EQ(f->page(0)->getContentSize(), ox::Size(32, 16));
  EXPECT_EQ(ox::BMFont::load("font.fnt"), f);  // cached
}

// Width is that of the widest line and height is 14 per line. "AB\nA" has lines of 16 and 10, so
// it measures 16 by 28. "A B" is 10 + 5 + 8 = 23, the space being a glyph with its own advance.
// Empty text still counts as one line.
TEST_F(LabelTest, ContentSizeFollowsAdvanceKerningAndLines) {
  struct Case {
    const char* text;
    ox::Size size;
  } cases[] = {
      {"A", {10, 14}},          {"AB", {16, 14}},   // 10 - 2 + 8
      {"BA", {18, 14}},         {"A B", {23, 14}},  // no kerning across the space
      {"AB\nA", {16, 28}},      {"", {0, 14}},
      {"A?\xC3\xA9", {10, 14}},  // glyphs the font lacks take no room
  };
  for (const auto& c : cases) {
    ox::Label* l = ox::Label::createWithBMFont("font.fnt", c.text);
    EXPECT_EQ(l->getContentSize(), c.size) << c.text;
  }
}

// A fault tied to one line is reported with its number, counted from 1, while one that shows only
// over the whole font, such as a missing page, carries just the file name. Parsing takes the text
// directly, and the path passed with it names the font in messages.
TEST_F(LabelTest, MalformedFontsReportFileLineAndWhat) {
  struct Case {
    const char* text;
    const char* expect;
  } cases[] = {
      {"common lineHeight=14\npage id=0 file=\"font.png\"\nchar id=65 x=0 y=zero width=8 height=1 "
       "xoffset=0 yoffset=0 xadvance=1",
       "f.fnt:3: 'y' is 'zero', not a number"},
      {"common base=3\n", "f.fnt:1: 'lineHeight' missing"},
      {"common lineHeight=0\n", "f.fnt:1: 'lineHeight' must be above 0"},
      {"page id=0 file=\"font.png\"\n", "f.fnt: no 'common' line"},
      {"common lineHeight=4\n", "f.fnt: no page image"},
      {"common lineHeight=4\npage id=0 file=\"nothing.png\"", "page image 'nothing.png' cannot"},
      {"common lineHeight=4\npage id=0 file=\"font.png\nchar id=1", "f.fnt:2: unterminated quote"},
      {"common lineHeight=4\nglyph id=3\n", "f.fnt:2: unknown line 'glyph'"},
      {"common lineHeight=4 junk\n", "f.fnt:1: 'junk' is not key=value"},
      {"common lineHeight=4\npage id=0 file=\"font.png\"\nchar id=7 x=0 y=0 width=1 height=1 "
       "xoffset=0 yoffset=0 xadvance=1 page=3",
       "f.fnt: char 7 on a page that is not there"},
  };
  for (const auto& c : cases) {
    // A fresh string for each case keeps an earlier message from satisfying a later check.
    std::string error;
    EXPECT_EQ(ox::BMFont::parse(c.text, ORCH_FIXTURE_DIR "/engine/f.fnt", error), nullptr)
        << c.text;
    EXPECT_NE(error.find(c.expect), std::string::npos) << c.text << " gave: " << error;
  }
}

TEST_F(LabelTest, ABadFontGivesAnEmptyLabelAndOneLogLine) {
  // The same broken font is asked for three times so that the log can show whether the failure is
  // reported again.
  for (int i = 0; i < 3; ++i) {
    ox::Label* l = ox::Label::createWithBMFont("bad.fnt", "AB");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getContentSize(), ox::Size());
    EXPECT_EQ(l->getFont(), nullptr);
  }
  const std::string& log = ox::logCapture();
  EXPECT_NE(log.find("bad.fnt:4: 'y' is 'zero', not a number"), std::string::npos) << log;
  // The first and last match sit at the same place only if the message occurs once. Two failed
  // searches would also compare equal, so the check above has to come first.
  EXPECT_EQ(log.find("bad.fnt:4:"), log.rfind("bad.fnt:4:"));
  ox::Label* missing = ox::Label::createWithBMFont("fnt/none.fnt", "1");
  EXPECT_EQ(missing->getContentSize(), ox::Size());
  EXPECT_NE(ox::logCapture().find("fnt/none.fnt: font not found"), std::string::npos);
}

// The bytes C3 A9 join to 0xE9, and E2 82 AC to 0x20AC. A lead byte with nothing after it, or a
// continuation byte without a lead, comes out as its own value, and decoding goes on with the next
// byte.
TEST(Utf8, DecodesAndKeepsStrayBytes) {
  EXPECT_EQ(ox::decodeUtf8("a\xC3\xA9\xE2\x82\xAC"), (std::vector<uint32_t>{'a', 0xE9, 0x20AC}));
  EXPECT_EQ(ox::decodeUtf8("\xC3"), (std::vector<uint32_t>{0xC3}));
  EXPECT_EQ(ox::decodeUtf8("\x80z"), (std::vector<uint32_t>{0x80, 'z'}));
}

}  // namespace
