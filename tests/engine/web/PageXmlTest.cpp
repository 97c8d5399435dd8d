// The browser build's XML reader against the library it stands in for: every generated property
// list reads to the same tree, the notations the lists may use read alike, and broken documents
// are refused by both.
#include <gtest/gtest.h>

#include <filesystem>
#include <pugixml.hpp>
#include <string>

#include "engine/base/FileUtils.h"

// The page's reader, under a name of its own so that both live in this program.
#define pugi pagexml
#include "engine/web/compat/pugixml.hpp"
#undef pugi

namespace {

// The element tree with its texts, one line a node, for comparing.
template <class Node>
void dump(Node n, int depth, std::string& out) {
  for (Node c = n.first_child(); c; c = c.next_sibling()) {
    std::string type = std::to_string(int(c.type()));
    if (std::string(c.name()).empty() && std::string(c.value()).empty()) continue;
    if (c.name()[0] == 0) {
      out += std::string(size_t(depth), ' ') + "text:" + c.value() + "\n";
      continue;
    }
    out += std::string(size_t(depth), ' ') + "<" + c.name() + "> " + c.child_value() + "\n";
    dump(c, depth + 1, out);
  }
}

std::string withLibrary(const std::string& text, bool& ok) {
  pugi::xml_document doc;
  ok = bool(doc.load_buffer(text.data(), text.size()));
  std::string out;
  if (ok) dump(pugi::xml_node(doc), 0, out);
  return out;
}

std::string withPage(const std::string& text, bool& ok) {
  pagexml::xml_document doc;
  ok = bool(doc.load_buffer(text.data(), text.size()));
  std::string out;
  if (ok) dump(pagexml::xml_node(doc), 0, out);
  return out;
}

TEST(PageXml, EveryGeneratedPropertyListReadsAlike) {
  int lists = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(ORCH_ASSET_DIR)) {
    if (e.path().extension() != ".plist") continue;
    std::string text;
    ASSERT_TRUE(ox::readWholeFile(e.path().string(), text));
    bool okLib = false, okPage = false;
    std::string lib = withLibrary(text, okLib), page = withPage(text, okPage);
    ASSERT_TRUE(okLib) << e.path();
    EXPECT_TRUE(okPage) << e.path();
    EXPECT_EQ(page, lib) << e.path();
    ++lists;
  }
  EXPECT_GT(lists, 5);
}

TEST(PageXml, NotationsReadAlike) {
  const char* docs[] = {
      "<?xml version=\"1.0\"?><!DOCTYPE plist PUBLIC \"-//x//y\" \"z.dtd\"><plist version=\"1.0\">"
      "<dict><key>a</key><string>b</string></dict></plist>",
      "<plist><dict><key>a&amp;b &lt;c&gt; &quot;d&quot; &apos;e&apos;</key><real>1.5</real>"
      "</dict></plist>",
      "<plist><array><string>&#65;&#x42;&#233;</string><true/><false /></array></plist>",
      "<plist><!-- a comment --><array><string><![CDATA[x < y & z]]></string></array></plist>",
      "<plist>\n  <dict>\n    <key>k</key>\n    <integer> 12 </integer>\n  </dict>\n</plist>\n",
      "<plist><dict><key>empty</key><string></string><key>e2</key><string/></dict></plist>",
      "<plist><array><dict a='1' b=\"2\"/></array></plist>",
      "<plist><string>a &bogus; b & c</string></plist>",  // unknown references stay as written
  };
  for (const char* d : docs) {
    bool okLib = false, okPage = false;
    std::string lib = withLibrary(d, okLib), page = withPage(d, okPage);
    ASSERT_TRUE(okLib) << d;
    EXPECT_TRUE(okPage) << d;
    EXPECT_EQ(page, lib) << d;
  }
}

TEST(PageXml, BrokenDocumentsAreRefusedWithAnOffset) {
  const char* docs[] = {
      "<plist><dict></plist>",      // mismatched end
      "<plist><dict>",              // never closed
      "<plist><string>a</string>",  // document ends inside an element
      "<plist><!-- open comment </plist>",
      "<plist></dict></plist>",
      "<plist a=1></plist>",  // attribute without quotes
  };
  for (const char* d : docs) {
    std::string text = d;
    pugi::xml_document lib;
    pagexml::xml_document page;
    EXPECT_FALSE(lib.load_buffer(text.data(), text.size())) << d;
    pagexml::xml_parse_result r = page.load_buffer(text.data(), text.size());
    EXPECT_FALSE(r) << d;
    EXPECT_GE(r.offset, 0) << d;
    EXPECT_LE(size_t(r.offset), text.size()) << d;
    EXPECT_STRNE(r.description(), "") << d;
  }
}

}  // namespace
