// The fonts that the build generates from the Hershey fonts (SANS.CHR, SERIF.CHR, SCRIPT.CHR in
// the program directory): they load, their metrics are those a reader relies on, the composed
// German letters carry their marks in the right place, and a pangram drawn at three sizes and
// turned by 90 degrees matches the golden picture that was looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <string>

#include "font_fixture.h"
#include "font_raster.h"
#include "layout/vector_text.h"

namespace zelm {
namespace {

using testing::GreyImage;
using testing::RasterSink;
using testing::RecordingSink;

// Code page 437.
constexpr unsigned char kAe = 0x84, kOe = 0x94, kUe = 0x81, kAeCap = 0x8E, kOeCap = 0x99,
                        kUeCap = 0x9A, kSharpS = 0xE1;

const char* const kFaces[] = {"SANS", "SERIF", "SCRIPT"};

std::string FontPath(const std::string& face) {
  return (std::filesystem::path(ZELM_PROGRAM_DIR) / (face + ".CHR")).string();
}

// The extent of the strokes of one character drawn at scale 1 with its origin at (0, 0), in
// font units with y upward.
struct Extent {
  int lines = 0;
  int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
};

Extent CharExtent(const VectorText& text, unsigned char c) {
  RecordingSink sink;
  DrawText(text, sink, 0, 0, std::string(1, static_cast<char>(c)));
  Extent e;
  e.lines = static_cast<int>(sink.lines.size());
  for (const auto& l : sink.lines)
    for (auto [x, y] : {std::pair{l.x1, l.y1}, std::pair{l.x2, l.y2}}) {
      e.minX = std::min(e.minX, x);
      e.maxX = std::max(e.maxX, x);
      e.minY = std::min(e.minY, -y);
      e.maxY = std::max(e.maxY, -y);
    }
  return e;
}

class GeneratedFontTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_EQ(LoadFont(text_.font, FontPath(GetParam())), kOk) << FontPath(GetParam());
    text_.scale = 1.0;
  }
  VectorText text_;
};

TEST_P(GeneratedFontTest, MetricsAreThoseAReaderReliesOn) {
  const VectorFont& font = text_.font;
  EXPECT_EQ(font.fontName.substr(0, 4), std::string(GetParam()).substr(0, 4));
  EXPECT_FALSE(font.description1.empty());
  EXPECT_EQ(font.first, 32);
  EXPECT_GE(font.first + font.count - 1, static_cast<int>(kSharpS));
  EXPECT_GT(font.top, 0);
  EXPECT_LT(font.bottom, 0);
  EXPECT_GT(font.top, -font.bottom);  // capitals are taller than descenders
  EXPECT_LT(font.Width('i'), font.Width('W'));
  EXPECT_GT(font.Width(' '), 0);
  EXPECT_GT(font.tabUnit, 0);
  // Every printable ASCII character has strokes and an advance width.
  for (int c = 33; c < 127; ++c) {
    EXPECT_GT(CharExtent(text_, c).lines, 0) << char(c);
    EXPECT_GT(font.Width(c), 0) << char(c);
  }
  // Capitals reach the top line and stand on the base line; descenders reach the bottom line.
  Extent h = CharExtent(text_, 'H');
  EXPECT_NEAR(h.maxY, font.top, 1);
  EXPECT_NEAR(h.minY, 0, 1);
  EXPECT_NEAR(CharExtent(text_, 'p').minY, font.bottom, 1);
}

TEST_P(GeneratedFontTest, UmlautsAndSharpSAreComposed) {
  const struct {
    unsigned char composed;
    char base;
  } letters[] = {{kAe, 'a'}, {kOe, 'o'}, {kUe, 'u'}, {kAeCap, 'A'}, {kOeCap, 'O'}, {kUeCap, 'U'}};
  for (const auto& l : letters) {
    SCOPED_TRACE(::testing::Message() << "code " << int(l.composed));
    Extent base = CharExtent(text_, l.base);
    Extent composed = CharExtent(text_, l.composed);
    EXPECT_GT(composed.lines, base.lines);
    EXPECT_EQ(text_.font.Width(l.composed), text_.font.Width(l.base));
    // The dots sit above the letter, and not higher than a line's height allows.
    EXPECT_GT(composed.maxY, base.maxY + 1);
    EXPECT_EQ(composed.minY, base.minY);
    EXPECT_LT(composed.maxY, text_.font.top + text_.font.Height() / 4);
  }
  // ß rises to the height of capitals and stands on the base line.
  Extent sharp = CharExtent(text_, kSharpS);
  EXPECT_GT(sharp.lines, 8);
  EXPECT_NEAR(sharp.maxY, text_.font.top, 2);
  EXPECT_NEAR(sharp.minY, 0, 1);
  EXPECT_GT(text_.font.Width(kSharpS), text_.font.Width('i'));
}

INSTANTIATE_TEST_SUITE_P(Faces, GeneratedFontTest, ::testing::ValuesIn(kFaces),
                         [](const auto& info) { return std::string(info.param); });

// Draws the sample picture of one face: the pangram and the special letters at three sizes,
// and the pangram turned by 90 degrees (in two lines) along the right edge.
GreyImage SamplePicture(const std::string& face) {
  const std::string pangram =
      "Zw\x94lf Boxk\x84mpfer jagen Viktor quer \x81"
      "ber den gro\xE1"
      "en Sylter Deich";
  const std::string letters =
      "\x8E\x99\x9A \x84\x94\x81 \xE1 \x82\x8A\x88\x85\x83\x87\xA4 \x80\x90\xA5\x8F \xA8\xAD "
      "\xF8 \xF1 \xE6 \xFD \xAE\xAF";
  const std::string ascii = "0123456789 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
  const std::string greek = "\xE0\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xED\xEE";

  SystemSettings system;
  system.printImageOff = false;
  system.globalTextFactor = 0.3;
  PrinterSettings printer;
  DefaultTexts defaults;
  VectorText text;
  EXPECT_EQ(LoadFont(text.font, FontPath(face)), kOk);

  RasterSink sink(1200, 600);
  int y = 6;
  auto line = [&](double factor, const std::string& s) {
    SetTextFactor(text, factor, system, printer, defaults);
    int top = ScaleFontUnits(text.font.top, StrokeScale(text));
    DrawText(text, sink, 8, y + top, s);
    y += text.lineHeight + 4;
  };
  for (double factor : {1.0, 2.0}) {
    line(factor, pangram);
    line(factor, letters);
    line(factor, ascii + "  " + greek);
  }
  line(3.5, "Zw\x94lf Boxk\x84mpfer jagen Viktor");
  line(3.5,
       "quer \x81"
       "ber den gro\xE1"
       "en Sylter Deich");
  line(3.5, letters);
  line(3.5, greek);

  SetTextFactor(text, 2.0, system, printer, defaults);
  sink.layout.vertical = true;
  DrawText(text, sink, 1140, 20, "Zw\x94lf Boxk\x84mpfer jagen Viktor");
  DrawText(text, sink, 1140 + text.lineHeight, 20,
           "quer \x81"
           "ber den gro\xE1"
           "en Sylter Deich");

  return {sink.width(), sink.height(), sink.pixels()};
}

TEST(GeneratedFontPictureTest, PangramMatchesTheGoldenPictures) {
  for (const char* face : kFaces) {
    SCOPED_TRACE(face);
    GreyImage actual = SamplePicture(face);
    std::string lower(face);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string golden = std::string(ZELM_TEST_SOURCE_DIR) + "/golden/font_" + lower + ".png";
    std::string actualPath =
        std::string(ZELM_TEST_SOURCE_DIR) + "/golden/font_" + lower + ".actual.png";
    GreyImage expected;
    bool same = testing::ReadPng(golden, expected) && expected.width == actual.width &&
                expected.height == actual.height && expected.pixels == actual.pixels;
    if (!same) {
      ASSERT_TRUE(testing::WritePng(actualPath, actual));
      ADD_FAILURE() << "picture differs from " << golden << "; the actual one is " << actualPath;
    } else {
      std::filesystem::remove(actualPath);
    }
  }
}

}  // namespace
}  // namespace zelm
