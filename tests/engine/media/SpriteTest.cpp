// Sprite sheets into the frame cache, and sprites made from frames, files and textures.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/media/BMFont.h"
#include "engine/media/Sprite.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/media/TextureCache.h"

namespace {

class SpriteSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    paths_ = ox::FileUtils::instance().searchPaths();
    ox::FileUtils::instance().addSearchPath(ORCH_FIXTURE_DIR "/engine", true);
    ox::setLogToStderr(false);
    ox::clearLogCapture();
    cache().removeSpriteFrames();
  }
  void TearDown() override {
    ox::AutoreleasePool::instance().drain();
    cache().removeSpriteFrames();
    ox::TextureCache::instance().removeAllTextures();
    ox::setLogToStderr(true);
    ox::FileUtils::instance().setSearchPaths(paths_);
  }
  std::vector<std::string> paths_;
  static ox::SpriteFrameCache& cache() { return ox::SpriteFrameCache::instance(); }
};

TEST_F(SpriteSheetTest, LoadsFramesWithRectOffsetRotationAndSize) {
  ASSERT_TRUE(cache().addSpriteFramesWithFile("sheet.plist")) << ox::logCapture();
  EXPECT_TRUE(cache().isSpriteFramesWithFileLoaded("sheet.plist"));
  ox::SpriteFrame* trim = cache().getSpriteFrameByName("trim.png");
  ASSERT_NE(trim, nullptr);
  EXPECT_EQ(trim->getRect(), ox::Rect(0, 0, 4, 4));
  EXPECT_EQ(trim->getOffset(), ox::Vec2(2, -2));
  EXPECT_EQ(trim->getOriginalSize(), ox::Size(8, 8));
  ox::SpriteFrame* turned = cache().getSpriteFrameByName("turned.png");
  ASSERT_NE(turned, nullptr);
  EXPECT_TRUE(turned->isRotated());
  // Without a decoder the page still has its size.
  EXPECT_EQ(turned->getTexture()->getContentSize(), ox::Size(16, 8));
  EXPECT_EQ(cache().size(), 4u);
  cache().removeSpriteFramesFromFile("sheet.plist");
  EXPECT_EQ(cache().size(), 0u);
}

TEST_F(SpriteSheetTest, MalformedSheetsReportAndKeepGoing) {
  struct Case {
    const char* file;
    const char* expect;
  } cases[] = {
      {"truncated.plist", "truncated.plist:"},
      {"badrect.plist", "badrect.plist: frame 'blue.png': bad rectangle '{{12,0},{4}}'"},
      {"nothere.plist", "nothere.plist: sprite sheet not found"},
      {"sheet.png", "sheet.png:"},
  };
  for (const auto& c : cases) {
    ox::clearLogCapture();
    EXPECT_FALSE(cache().addSpriteFramesWithFile(c.file)) << c.file;
    EXPECT_NE(ox::logCapture().find(c.expect), std::string::npos) << ox::logCapture();
  }
  // The good frames of the sheet with one bad rectangle are there.
  EXPECT_NE(cache().getSpriteFrameByName("red.png"), nullptr);
}

TEST_F(SpriteSheetTest, MissingFrameWarnsAndGivesNoSprite) {
  cache().addSpriteFramesWithFile("sheet.plist");
  EXPECT_EQ(ox::Sprite::createWithSpriteFrameName("candy9.png"), nullptr);
  EXPECT_NE(ox::logCapture().find("my-warning : candy9.png is not exist.\n"), std::string::npos);
  ox::Sprite* s = ox::Sprite::createWithSpriteFrameName("red.png");
  ASSERT_NE(s, nullptr);
  s->setSpriteFrame("nope.png");  // keeps its frame
  EXPECT_EQ(s->getSpriteFrame(), cache().getSpriteFrameByName("red.png"));
}

TEST_F(SpriteSheetTest, ContentSizeIsTheOriginalSizeAndTheQuadSitsAtTheTrimOffset) {
  cache().addSpriteFramesWithFile("sheet.plist");
  ox::Sprite* s = ox::Sprite::createWithSpriteFrameName("trim.png");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getContentSize(), ox::Size(8, 8));
  EXPECT_EQ(s->getAnchorPoint(), ox::Vec2(0.5f, 0.5f));
  auto q = s->getQuad();
  EXPECT_EQ(q[0].pos, ox::Vec2(4, 0));  // (8-4)/2 + 2, (8-4)/2 - 2
  EXPECT_EQ(q[2].pos, ox::Vec2(8, 4));
  EXPECT_EQ(q[0].uv, ox::Vec2(0, 0.5f));
  EXPECT_EQ(q[2].uv, ox::Vec2(0.25f, 0));
  s->setFlippedX(true);
  q = s->getQuad();
  EXPECT_EQ(q[0].pos, ox::Vec2(0, 0));
  EXPECT_EQ(q[0].uv, ox::Vec2(0.25f, 0.5f));
}

TEST_F(SpriteSheetTest, SpritesFromFilesAndTextures) {
  ox::Sprite* s = ox::Sprite::create("white4.png");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getContentSize(), ox::Size(4, 4));
  EXPECT_EQ(s->getTexture(), ox::TextureCache::instance().addImage("white4.png"));
  EXPECT_EQ(ox::Sprite::create("absent.png"), nullptr);
  EXPECT_NE(ox::logCapture().find("absent.png: image not found"), std::string::npos);
  s->setTexture(ox::Texture::createSolid(10, 6, {1, 2, 3, 4}));
  EXPECT_EQ(s->getContentSize(), ox::Size(10, 6));
  s->setTextureRect(ox::Rect(2, 2, 3, 3));
  EXPECT_EQ(s->getContentSize(), ox::Size(3, 3));
}

// A picture asked for by its file name comes from a loaded sheet's frame of that name (one
// texture for the whole sheet, so one batch); without such a frame, from the file. Font pages too,
// their glyphs moved to where the page sits on the sheet.
TEST_F(SpriteSheetTest, PicturesAndFontPagesByFileNameComeFromALoadedSheet) {
  ox::RefPtr<ox::Texture> page(ox::Texture::create(64, 32));
  ox::Texture* file = ox::TextureCache::instance().addImage("white4.png");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(ox::Sprite::create("white4.png")->getTexture(), file);

  cache().addSpriteFrame(ox::SpriteFrame::createWithTexture(page, ox::Rect(8, 4, 4, 4)),
                         "white4.png");
  cache().addSpriteFrame(ox::SpriteFrame::createWithTexture(page, ox::Rect(20, 10, 32, 16)),
                         "font.png");
  ox::Sprite* s = ox::Sprite::create("white4.png");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getTexture(), page.get());
  EXPECT_EQ(s->getContentSize(), ox::Size(4, 4));
  EXPECT_EQ(s->getQuad()[0].uv, ox::Vec2(8.0f / 64, 8.0f / 32));
  ox::Sprite* later = ox::Sprite::create();
  later->setTexture("white4.png");
  EXPECT_EQ(later->getSpriteFrame(), cache().getSpriteFrameByName("white4.png"));

  ox::BMFont* font = ox::BMFont::load("font.fnt");
  ASSERT_NE(font, nullptr) << ox::logCapture();
  EXPECT_EQ(font->page(0), page.get());
  ASSERT_NE(font->glyph('B'), nullptr);
  EXPECT_EQ(font->glyph('B')->x, 8 + 20);
  EXPECT_EQ(font->glyph('B')->y, 0 + 10);
  ox::BMFont::purgeCache();

  // A frame too small for the glyphs, or turned, leaves the font on its own page.
  for (ox::SpriteFrame* f :
       {ox::SpriteFrame::createWithTexture(page, ox::Rect(20, 10, 12, 16)),
        ox::SpriteFrame::create(page, ox::Rect(20, 10, 32, 16), true, {}, ox::Size(32, 16))}) {
    cache().addSpriteFrame(f, "font.png");
    font = ox::BMFont::load("font.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_NE(font->page(0), page.get());
    EXPECT_EQ(font->glyph('B')->x, 8);
    ox::BMFont::purgeCache();
  }
}

TEST(ImageSize, ReadsPngAndJpegHeadersAndRejectsOthers) {
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\x02\0\0\0\x30", 24);
  ox::DecodedImage img;
  std::string error;
  ASSERT_TRUE(ox::readImageSize(png, img, error)) << error;
  EXPECT_EQ(img.width, 258);
  EXPECT_EQ(img.height, 48);
  // SOI, an APP0 segment of 4 bytes, then SOF0 with height 3 and width 5.
  std::string jpg("\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xC0\x00\x0B\x08\x00\x03\x00\x05", 17);
  ASSERT_TRUE(ox::readImageSize(jpg, img, error)) << error;
  EXPECT_EQ(img.width, 5);
  EXPECT_EQ(img.height, 3);
  for (std::string bad : {std::string("GIF89a"), png.substr(0, 20), jpg.substr(0, 8)})
    EXPECT_FALSE(ox::readImageSize(bad, img, error));
}

// An image is refused on its header's word, before any decoder would make room for its pixels:
// a 1 MB file may declare 16384 x 16384 (1 GB of pixels).
TEST(ImageSize, ImagesDeclaringMorePixelsThanAnyAssetAreRefused) {
  auto png = [](uint32_t w, uint32_t h) {
    std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t v : {w, h})
      for (int shift : {24, 16, 8, 0}) s += char((v >> shift) & 0xff);
    return s + std::string(5, '\0');
  };
  struct Case {
    uint32_t w, h;
    bool ok;
  } cases[] = {
      {4096, 4096, true},  {16384, 1024, true},   {1024, 16384, true},
      {4097, 4096, false}, {16384, 16384, false}, {16385, 1, false},
  };
  for (const Case& c : cases) {
    ox::DecodedImage img;
    std::string error;
    EXPECT_EQ(ox::readImageSize(png(c.w, c.h), img, error), c.ok) << c.w << "x" << c.h;
    if (!c.ok) {
      EXPECT_EQ(error, "the image declares " + std::to_string(c.w) + " x " + std::to_string(c.h) +
                           " pixels, more than the 16777216 (4096 x 4096) an image may have");
    }
  }
}

}  // namespace

// A relative assets folder, and one made of symbolic links, find a sheet in a subfolder and the
// page image beside it.
TEST_F(SpriteSheetTest, RelativeAndLinkedFoldersFindTheSheetAndItsPage) {
  namespace fs = std::filesystem;
  auto& files = ox::FileUtils::instance();
  const std::vector<std::string> paths = files.searchPaths();
  const fs::path cwd = fs::current_path();
  const fs::path root = fs::temp_directory_path() / ("orch-linked-" + std::to_string(getpid()));
  fs::create_directories(root / "links" / "sub");
  for (const char* f : {"sheet.plist", "sheet.png"})
    fs::create_symlink(fs::path(ORCH_FIXTURE_DIR "/engine") / f, root / "links" / "sub" / f);
  fs::current_path(root);
  for (const std::string& folder : {std::string("links"), (root / "links").string()}) {
    SCOPED_TRACE(folder);
    cache().removeSpriteFrames();
    ox::TextureCache::instance().removeAllTextures();
    files.setSearchPaths({folder});
    EXPECT_TRUE(cache().addSpriteFramesWithFile("sub/sheet.plist")) << ox::logCapture();
    EXPECT_NE(cache().getSpriteFrameByName("trim.png"), nullptr);
  }
  fs::current_path(cwd);
  files.setSearchPaths(paths);
  fs::remove_all(root);
}

// Without a decoder only an image's size is read, from its first bytes when it is there and from
// the whole file when it lies further in (a JPEG whose frame header follows a long segment).
TEST_F(SpriteSheetTest, AnImagesSizeIsFoundWhereverItLies) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("orch-size-" + std::to_string(getpid()));
  fs::create_directories(dir);
  auto jpeg = [](size_t padding, bool frame) {
    std::string b = "\xFF\xD8";
    for (size_t left = padding; left > 0;) {  // comment segments of at most 65,533 bytes
      const size_t n = std::min<size_t>(left, 65533);
      b += "\xFF\xFE";
      b += char((n + 2) >> 8);
      b += char((n + 2) & 0xFF);
      b += std::string(n, 'x');
      left -= n;
    }
    if (frame) b += std::string("\xFF\xC0\x00\x11\x08\x00\x30\x00\x50", 9);  // 80 x 48
    return b + std::string(16, '\0');
  };
  struct Case {
    const char* name;
    std::string bytes;
    int width, height;  // 0: no texture
  } cases[] = {
      {"near.jpg", jpeg(100, true), 80, 48},
      {"far.jpg", jpeg(200000, true), 80, 48},
      {"none.jpg", jpeg(200000, false), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (dir / c.name).string();
    std::ofstream(path, std::ios::binary) << c.bytes;
    ox::Texture* t = ox::TextureCache::instance().addImage(path);
    if (c.width == 0) {
      EXPECT_EQ(t, nullptr);
      // What the whole file says, not its first bytes (which end inside the long segment).
      EXPECT_NE(ox::logCapture().find("broken JPEG marker"), std::string::npos) << ox::logCapture();
    } else {
      ASSERT_NE(t, nullptr) << ox::logCapture();
      EXPECT_EQ(t->width(), c.width);
      EXPECT_EQ(t->height(), c.height);
    }
  }
  fs::remove_all(dir);
}

// An asset whose name finds something other than a file it can read is logged for what it is,
// never as missing: a folder, a fifo (never opened: it would wait for a writer), a file over the
// 64 MB every asset stays under. Images, fonts and timelines alike.
TEST_F(SpriteSheetTest, AnAssetThatIsNotAReadableFileIsNamedForWhatItIs) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("orch-assets-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  ox::FileUtils::instance().addSearchPath(dir.string(), true);
  struct Kind {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::string says;  // after the path
  } kinds[] = {
      {"folder", [](const fs::path& p) { fs::create_directories(p); }, " is a folder, not a file"},
      {"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       " is a fifo (a named pipe), not a file"},
      {"over-size",
       [](const fs::path& p) {
         std::ofstream(p).close();
         fs::resize_file(p, ox::kMaxFileBytes + 1);
       },
       ": is larger than 64 MB, too big to be read"},
  };
  struct Loader {
    const char* file;
    std::function<void(const std::string&)> load;
  } loaders[] = {
      {"a.png", [](const std::string& n) { EXPECT_EQ(ox::Sprite::create(n), nullptr); }},
      {"a.fnt", [](const std::string& n) { EXPECT_EQ(ox::BMFont::load(n), nullptr); }},
  };
  for (const Kind& k : kinds)
    for (const Loader& l : loaders) {
      SCOPED_TRACE(std::string(l.file) + " as a " + k.name);
      const std::string name = std::string(k.name) + "-" + l.file;
      k.make(dir / name);
      ox::clearLogCapture();
      l.load(name);
      const std::string& log = ox::logCapture();
      EXPECT_NE(log.find((dir / name).string() + k.says), std::string::npos) << log;
      EXPECT_EQ(log.find("not found"), std::string::npos) << log;
    }
  fs::remove_all(dir);
}
