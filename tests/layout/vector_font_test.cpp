// LoadFont: what a good file gives, every refusal with its error number, reloading, and damaged
// or truncated files (which must be refused or drawn without reading outside the file).
#include "layout/vector_font.h"

#include <gtest/gtest.h>

#include <functional>

#include "font_fixture.h"
#include "layout/vector_text.h"

namespace zelm {
namespace {

using testing::BuildFontFile;
using testing::FixtureFont;
using testing::kDraw;
using testing::kMove;
using testing::RecordingSink;
using testing::TempDir;
using testing::WriteFile;

// Three glyphs from 'A': A is 9 wide, B 12, C 5; B is a single line.
FixtureFont ThreeGlyphs() {
  FixtureFont f;
  f.first = 'A';
  f.glyphs = {{9, {{kMove, 0, 0}, {kDraw, 4, 10}, {kDraw, 8, 0}}},
              {12, {{kMove, 1, 0}, {kDraw, 1, 10}}},
              {5, {}}};
  return f;
}

TEST(LoadFontTest, ReadsHeaderTablesAndDescriptions) {
  TempDir dir;
  FixtureFont f = ThreeGlyphs();
  f.description1 = std::string(75, 'x');  // longer than the 70 characters kept
  f.headerSize = 0x70;
  f.description2 = "Zweite Zeile";
  f.name = "ABCD";
  f.top = 20;
  f.bottom = -7;
  WriteFile(dir / "T.CHR", BuildFontFile(f));

  VectorFont font;
  ASSERT_EQ(LoadFont(font, (dir / "T.CHR").string()), kOk);
  EXPECT_TRUE(font.loaded);
  EXPECT_EQ(font.fileName, (dir / "T.CHR").string());
  EXPECT_EQ(font.description1, std::string(70, 'x'));
  EXPECT_EQ(font.description2, "Zweite Zeile");
  EXPECT_EQ(font.fontName, "ABCD");
  EXPECT_EQ(font.count, 3);
  EXPECT_EQ(font.first, 'A');
  EXPECT_EQ(font.top, 20);
  EXPECT_EQ(font.bottom, -7);
  EXPECT_EQ(font.Height(), 28);
  EXPECT_EQ(font.Width('A'), 9);
  EXPECT_EQ(font.Width('B'), 12);
  EXPECT_EQ(font.Width('C'), 5);
  // Outside the font: the first character's width and strokes.
  EXPECT_EQ(font.Width('Z'), 9);
  EXPECT_EQ(font.Width(' '), 9);
  EXPECT_EQ(font.Strokes('Z').data(), font.Strokes('A').data());
  // Tab unit: the widest of 'A'..'_', those outside the font counting as 'A'.
  EXPECT_EQ(font.tabUnit, 12);
}

TEST(LoadFontTest, FileOfExactlyTheLimitLoadsOneMoreByteIsRefused) {
  TempDir dir;
  std::vector<std::uint8_t> bytes = BuildFontFile(ThreeGlyphs());
  auto padTo = [&](std::size_t size) {
    std::vector<std::uint8_t> b = bytes;
    b.resize(size, 0);
    // Keep header size + data size equal to the file size.
    std::size_t at = std::find(b.begin(), b.end(), 26) - b.begin();
    std::size_t data = size - (b[at + 1] | (b[at + 2] << 8));
    b[at + 7] = data & 0xFF;
    b[at + 8] = (data >> 8) & 0xFF;
    return b;
  };
  WriteFile(dir / "MAX.CHR", padTo(kFontMaxFileSize));
  WriteFile(dir / "BIG.CHR", padTo(kFontMaxFileSize + 1));
  VectorFont font;
  EXPECT_EQ(LoadFont(font, (dir / "MAX.CHR").string()), kOk);
  EXPECT_EQ(LoadFont(font, (dir / "BIG.CHR").string()), kFontTooLarge);
  EXPECT_FALSE(font.loaded);
}

struct RefusalCase {
  const char* name;
  std::function<std::vector<std::uint8_t>(std::vector<std::uint8_t>)> damage;
  ErrorCode expected;
};

std::size_t TextEnd(const std::vector<std::uint8_t>& b) {
  return std::find(b.begin(), b.end(), 26) - b.begin();
}

TEST(LoadFontTest, RefusesDamagedFilesWithTheirErrorNumbers) {
  const RefusalCase cases[] = {
      {"empty file", [](auto) { return std::vector<std::uint8_t>{}; }, kFontNoTextEnd},
      {"no byte 26 in the first 128 bytes",
       [](auto b) {
         std::size_t at = TextEnd(b);
         b[at] = ' ';
         b.insert(b.begin() + 4, 128, 'x');
         return b;
       },
       kFontNoTextEnd},
      {"byte 26 at position 128",
       [](auto b) {
         std::vector<std::uint8_t> out(128, 'x');
         out.push_back(26);
         out.insert(out.end(), b.begin() + TextEnd(b) + 1, b.end());
         return out;
       },
       kFontNoTextEnd},
      {"file ends right after byte 26",
       [](auto b) {
         b.resize(TextEnd(b) + 1);
         return b;
       },
       kFontBadSize},
      {"data size one too small",
       [](auto b) {
         b[TextEnd(b) + 7] -= 1;
         return b;
       },
       kFontBadSize},
      {"truncated by one byte",
       [](auto b) {
         b.pop_back();
         return b;
       },
       kFontBadSize},
      {"header size beyond the file, data size adjusted",
       [](auto b) {
         std::size_t at = TextEnd(b);
         std::size_t header = b.size() - 4;
         b[at + 1] = header & 0xFF;
         b[at + 2] = header >> 8;
         b[at + 7] = 4;
         b[at + 8] = 0;
         return b;
       },
       kFontBadSize},
      {"count larger than the tables",
       [](auto b) {
         std::size_t header = b[TextEnd(b) + 1] | (b[TextEnd(b) + 2] << 8);
         b[header + 1] = 200;
         return b;
       },
       kFontBadSize},
      {"stroke offset beyond the file",
       [](auto b) {
         std::size_t header = b[TextEnd(b) + 1] | (b[TextEnd(b) + 2] << 8);
         b[header + 5] = 0xF0;
         b[header + 6] = 0x7F;
         return b;
       },
       kFontBadSize},
      {"character offset beyond the file",
       [](auto b) {
         std::size_t header = b[TextEnd(b) + 1] | (b[TextEnd(b) + 2] << 8);
         b[header + 16 + 2] = 0xFF;  // offset of the second character
         return b;
       },
       kFontBadSize},
  };
  TempDir dir;
  std::vector<std::uint8_t> good = BuildFontFile(ThreeGlyphs());
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(dir / "F.CHR", c.damage(good));
    VectorFont font;
    EXPECT_EQ(LoadFont(font, (dir / "F.CHR").string()), c.expected);
    EXPECT_FALSE(font.loaded);
    EXPECT_TRUE(font.fileName.empty());
  }
}

TEST(LoadFontTest, RefusesWhatCannotBeOpenedOrAllocated) {
  TempDir dir;
  WriteFile(dir / "F.CHR", BuildFontFile(ThreeGlyphs()));
  std::filesystem::create_directory(dir / "DIR.CHR");
  VectorFont font;
  EXPECT_EQ(LoadFont(font, (dir / "MISSING.CHR").string()), kFontCannotOpen);
  EXPECT_EQ(LoadFont(font, (dir / "DIR.CHR").string()), kFontCannotOpen);

  CountingHeap heap;
  std::size_t size = std::filesystem::file_size(dir / "F.CHR");
  heap.SetBudget(size - 1);
  EXPECT_EQ(LoadFont(font, (dir / "F.CHR").string(), heap), kFontNoMemory);
  heap.SetBudget(0);
  heap.FailRequest(1);
  EXPECT_EQ(LoadFont(font, (dir / "F.CHR").string(), heap), kFontNoMemory);
  EXPECT_FALSE(font.loaded);
  EXPECT_EQ(heap.LiveBlocks(), 0u);

  EXPECT_EQ(LoadFont(font, (dir / "F.CHR").string(), heap), kOk);
  EXPECT_EQ(heap.LiveBytes(), size);
  // The block goes back to its heap when the next load replaces it.
  EXPECT_EQ(LoadFont(font, (dir / "MISSING.CHR").string(), heap), kFontCannotOpen);
  EXPECT_EQ(LoadFont(font, (dir / "F.CHR").string()), kOk);
  EXPECT_EQ(heap.LiveBlocks(), 0u);
}

TEST(LoadFontTest, SameFileIsNotReadAgainButIsAfterAFailedLoad) {
  TempDir dir;
  std::string path = (dir / "F.CHR").string();
  WriteFile(dir / "F.CHR", BuildFontFile(ThreeGlyphs()));
  VectorFont font;
  ASSERT_EQ(LoadFont(font, path), kOk);

  // Damaged on disk: a second load of the same path does not read it.
  WriteFile(dir / "F.CHR", {1, 2, 3});
  EXPECT_EQ(LoadFont(font, path), kOk);
  EXPECT_TRUE(font.loaded);
  EXPECT_EQ(font.Width('B'), 12);

  // After a failed load nothing is loaded, and the same path is read again (and now refused)
  // instead of being reported as loaded.
  EXPECT_EQ(LoadFont(font, (dir / "MISSING.CHR").string()), kFontCannotOpen);
  EXPECT_EQ(LoadFont(font, path), kFontNoTextEnd);
  EXPECT_FALSE(font.loaded);
}

// Every prefix of a good file, and the file with any single byte of its headers and tables
// replaced, is either refused or loads into a font whose every character can be measured and
// drawn. Run under the sanitizers this shows that nothing is read outside the file.
TEST(LoadFontTest, TruncatedAndCorruptedFilesAreSafe) {
  TempDir dir;
  FixtureFont f = ThreeGlyphs();
  f.glyphs[2].strokes = {{kMove, 2, 2}, {kDraw, -3, 60}, {1, 5, 5}, {kDraw, 0, 0}};
  std::vector<std::uint8_t> good = BuildFontFile(f);
  std::string path = (dir / "F.CHR").string();

  auto exercise = [&](const std::vector<std::uint8_t>& bytes) {
    WriteFile(dir / "F.CHR", bytes);
    VectorText text;
    ErrorCode code = LoadFont(text.font, path);
    EXPECT_TRUE(code == kOk || (code >= kFontNoMemory && code <= kFontTooLarge)) << code;
    if (code != kOk) return 0;
    RecordingSink sink;
    text.scale = 2.0;
    std::string all;
    for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
    DrawText(text, sink, 100, 100, all);
    sink.layout.vertical = true;
    DrawText(text, sink, 100, 100, all);
    return 1;
  };

  int loaded = 0;
  for (std::size_t n = 0; n < good.size(); ++n)
    loaded += exercise(std::vector<std::uint8_t>(good.begin(), good.begin() + n));
  EXPECT_EQ(loaded, 0) << "a truncated file was accepted";

  for (std::size_t i = 0; i < good.size(); ++i)
    for (std::uint8_t value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
      std::vector<std::uint8_t> bytes = good;
      bytes[i] = value;
      exercise(bytes);
    }
}

}  // namespace
}  // namespace zelm
