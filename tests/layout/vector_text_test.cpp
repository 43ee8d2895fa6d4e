// The current text size, measuring (TextWidth, CharsFitting) and drawing (DrawText) in the
// vector font, on a small font whose glyphs and widths the tests choose.
#include "layout/vector_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "font_fixture.h"

namespace zelm {
namespace {

using testing::BuildFontFile;
using testing::FixtureFont;
using testing::FixtureGlyph;
using testing::kDraw;
using testing::kEnd;
using testing::kMove;
using testing::kMoveAlt;
using testing::RecordedLine;
using testing::RecordingSink;
using testing::TempDir;
using testing::WriteFile;

// Codes 32..127. Every character is 6 wide except ' ' (4), 'i' (2) and 'W' (12), so the tab
// unit is 12. The space carries a dot so that codes outside the font show up when drawn.
// 'L' is an L of height 10 and foot 6; 'M' exercises the opcodes; 'N' negative coordinates;
// the last two characters, 126 and 127, are short lines of length 1 and 2.
FixtureFont TextFont(int top = 10, int bottom = -3) {
  FixtureFont f;
  f.first = 32;
  // Only these two fields change the font height, which is top - bottom + 1: 10 and -3 give 14.
  // The strokes stay the same for every height the tests ask for.
  f.top = top;
  f.bottom = bottom;
  for (int code = 32; code < 128; ++code) f.glyphs.push_back({6, {}});
  // Indexes by code minus 32, so it is valid only for characters from the space upward. It returns
  // a reference, so the lines below edit the blank glyphs in place.
  auto at = [&](char c) -> FixtureGlyph& { return f.glyphs[c - 32]; };
  at(' ') = {4, {{kMove, 1, 1}, {kDraw, 1, 1}}};
  at('i').width = 2;
  at('W').width = 12;
  at('L').strokes = {{kMove, 0, 10}, {kDraw, 0, 0}, {kDraw, 6, 0}};
  // Coordinates are chosen so that each opcode shows: the alternative move must leave a gap
  // between (2,2) and (5,5), and the draw to (9,9) would appear as an extra line if the end opcode
  // were ignored.
  at('M').strokes = {{kMove, 0, 0}, {kDraw, 2, 2}, {kMoveAlt, 5, 5},
                     {kDraw, 6, 6}, {kEnd, 0, 0},  {kDraw, 9, 9}};
  at('N').strokes = {{kMove, -3, -2}, {kDraw, 5, -2}};
  f.glyphs[126 - 32].strokes = {{kMove, 0, 0}, {kDraw, 1, 0}};
  f.glyphs[127 - 32].strokes = {{kMove, 0, 0}, {kDraw, 2, 0}};
  return f;
}

// Every test starts with T.CHR (height 14) loaded, a global factor of 1 and sizes taken from the
// font. Tests that need other settings change the members and then call Size again.
class VectorTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir_ / "T.CHR", BuildFontFile(TextFont()));
    ASSERT_EQ(LoadFont(text_.font, Path("T.CHR")), kOk);
    system_.printImageOff = false;
    system_.globalTextFactor = 1.0;
  }
  std::string Path(const std::string& name) { return (dir_ / name).string(); }
  // Sizes are worked out from the settings as they stand at this call, so a test changes system_
  // or printer_ first.
  void Size(double factor) { SetTextFactor(text_, factor, system_, printer_, defaults_); }

  TempDir dir_;
  VectorText text_;
  SystemSettings system_;
  PrinterSettings printer_;
  DefaultTexts defaults_;
};

// The expected values follow (units x k + 64) / 128 rounded down. 3 x 64 gives 256 / 128 = 2, and
// -3 x 64 gives -128 / 128 = -1. Rounding down matters below zero: -2 x 64 gives -64 / 128, which
// must become -1 and not 0.
TEST(FixedPointTest, ScalesWithHalfBitRounding) {
  struct Case {
    int units, k, expected;
  };
  const Case cases[] = {
      {10, 128, 10}, {1, 64, 1},   {3, 64, 2},   {1, 63, 0},      {0, 999, 0}, {5, 1280, 50},
      {-1, 64, 0},   {-3, 64, -1}, {-2, 64, -1}, {-10, 128, -10}, {7, 38, 2},  {255, 1, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScaleFontUnits(c.units, c.k), c.expected) << c.units << " x " << c.k << " / 128";

  VectorText text;
  // The scale becomes a whole number of 128ths: 0.3 x 128 = 38.4 gives 38. Exact halves go to the
  // even neighbour, so 64.5 gives 64 and 65.5 gives 66.
  for (auto [s, k] : {std::pair{1.0, 128},
                      {0.3, 38},
                      {64.5 / 128, 64},
                      {65.5 / 128, 66},
                      {10.0, 1280},
                      {0.0, 0}}) {
    text.scale = s;
    EXPECT_EQ(StrokeScale(text), k) << s;
  }
}

// The scale is the absolute factor times the global factor, held at 10. Line height is the scaled
// font height plus one: 14 x 2.5 = 35 gives 36. The pen is scale times thickness factor, halves
// rounded to even and at least 1: 1.5 x 3 = 4.5 gives 4.
TEST_F(VectorTextTest, SetTextFactorClampsAndSetsTheDerivedSizes) {
  struct Case {
    const char* name;
    bool printImage;
    TextMetrics metrics;
    double factor, global, lineThickness;
    double scale;
    int lineHeight, defaultWidth, defaultHeight, branchWidth, pen;
  };
  // H = 14; "*" and the branch text "?" are 6 wide in font units.
  const Case cases[] = {
      {"plain", true, TextMetrics::kAsSettings, 1.0, 1.0, 1.0, 1.0, 15, 6, 15, 6, 1},
      {"factor 20 is 10", true, TextMetrics::kAsSettings, 20.0, 1.0, 1.0, 10.0, 141, 60, 141, 60,
       10},
      {"global 4 x factor 3 is 10", true, TextMetrics::kAsSettings, 3.0, 4.0, 1.0, 10.0, 141, 60,
       141, 60, 10},
      {"negative factor counts as positive", true, TextMetrics::kAsSettings, -2.0, 1.0, 1.0, 2.0,
       29, 12, 29, 12, 2},
      {"pen 2.5 rounds to even", true, TextMetrics::kAsSettings, 2.5, 1.0, 1.0, 2.5, 36, 15, 36, 15,
       2},
      {"pen below one is one", true, TextMetrics::kAsSettings, 0.3, 1.0, 1.0, 0.3, 5, 2, 5, 2, 1},
      {"pen with thickness factor", true, TextMetrics::kAsSettings, 1.5, 1.0, 3.0, 1.5, 22, 9, 22,
       9, 4},
      {"vector metrics while PrintImage is off", false, TextMetrics::kVector, 1.0, 0.5, 1.0, 0.5, 8,
       3, 8, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The table states the setting positively while the field is its negation. The last case turns
    // it off and still expects font sizes, because kVector overrides the setting.
    system_.printImageOff = !c.printImage;
    system_.globalTextFactor = c.global;
    printer_.lineThicknessFactor = c.lineThickness;
    SetTextFactor(text_, c.factor, system_, printer_, defaults_, c.metrics);
    EXPECT_DOUBLE_EQ(text_.scale, c.scale);
    EXPECT_EQ(text_.lineHeight, c.lineHeight);
    EXPECT_EQ(defaults_.defaultWidth, c.defaultWidth);
    EXPECT_EQ(defaults_.defaultHeight, c.defaultHeight);
    EXPECT_EQ(defaults_.branchWidth, c.branchWidth);
    EXPECT_EQ(defaults_.branchHeight, c.defaultHeight);
    EXPECT_EQ(text_.textPenWidth, c.pen);
  }
}

TEST_F(VectorTextTest, WithPrintImageOffOnlyCellMetricsChange) {
  // Sets a scale of 0.7 while the font sizes still apply; the loop then checks that no later
  // factor replaces it.
  Size(0.7);
  system_.printImageOff = true;
  // The branch width follows this text: five characters of 8 pixels make the 40 expected below,
  // where a single character would give 8.
  SetCaseBranchText(defaults_, "sonst");
  for (double factor : {0.1, 1.0, 25.0}) {
    Size(factor);
    EXPECT_EQ(text_.lineHeight, 10);
    EXPECT_EQ(defaults_.defaultWidth, 8);
    EXPECT_EQ(defaults_.defaultHeight, 10);
    EXPECT_EQ(defaults_.branchWidth, 40);
    EXPECT_EQ(defaults_.branchHeight, 10);
    EXPECT_DOUBLE_EQ(text_.scale, 0.7);
  }
}

TEST_F(VectorTextTest, LineHeightIsCappedAtThousandPixels) {
  WriteFile(dir_ / "TALL.CHR", BuildFontFile(TextFont(63, -64)));
  ASSERT_EQ(LoadFont(text_.font, Path("TALL.CHR")), kOk);
  Size(10.0);
  // Height 128 x 10 = 1280 is cut to 1000 before the extra pixel is added, so the largest line
  // height is 1001.
  EXPECT_EQ(text_.lineHeight, 1001);
  Size(7.0);
  EXPECT_EQ(text_.lineHeight, 897);  // 128 x 7 = 896
}

// A tab moves on to the next multiple of T, not by a fixed amount: "A\t" goes from 6 to 96, and a
// second "A" ends at 102. With a tab width of 0 there are no stops and the tab adds nothing, so
// "A\tA" is 12.
TEST_F(VectorTextTest, TextWidthSumsAdvancesAndTabs) {
  struct Case {
    std::string text;
    double factor;
    int tabWidth;
    int expected;
  };
  // T = tab width x tab unit = 8 x 12 = 96 font units.
  const Case cases[] = {
      {"", 1.0, 8, 0},       {"A", 1.0, 8, 6},      {"AW", 1.0, 8, 18}, {"AW", 0.5, 8, 9},
      {"iii", 1.0, 8, 6},    {"\t", 1.0, 8, 96},    {"\t", 0.5, 8, 48}, {"A\t", 1.0, 8, 96},
      {"A\tA", 1.0, 8, 102}, {"\t\t", 1.0, 8, 192}, {"\t", 1.0, 2, 24}, {"A\tA", 1.0, 0, 12},
      {"\xC8", 1.0, 8, 4},  // outside the font: as wide as the first character
  };
  for (const Case& c : cases) {
    system_.tabWidth = static_cast<std::uint8_t>(c.tabWidth);
    Size(c.factor);
    EXPECT_EQ(TextWidth(text_, c.text), c.expected) << "'" << c.text << "' at " << c.factor;
  }
  // A text object that never loaded a font measures everything as 0.
  VectorText none;
  EXPECT_EQ(TextWidth(none, "AW"), 0);
}

// Characters are taken while the width so far is below the limit, so the last one may overshoot.
// For "AAAA" and 13, the width 12 is still below, a third character is taken and the result is 18.
// A limit of exactly 12 stops at two.
TEST_F(VectorTextTest, CharsFittingStopsWhereTheWidthIsReached) {
  struct Case {
    std::string text;
    int maxWidth;
    int count, width;
  };
  const Case cases[] = {
      {"AAAA", 12, 2, 12}, {"AAAA", 13, 3, 18}, {"AAAA", 100, 4, 24}, {"WA", 1, 1, 12},
      {"A\tA", 7, 2, 96},  {"", 10, 0, 0},      {"AA", 0, 0, 0},      {"AA", -5, 0, 0},
  };
  Size(1.0);
  for (const Case& c : cases) {
    // Starts at a value no text can have, which proves that the width is also written when no
    // character is taken.
    int width = -1;
    EXPECT_EQ(CharsFitting(text_, c.text, c.maxWidth, width), c.count)
        << c.text << " " << c.maxWidth;
    EXPECT_EQ(width, c.width) << c.text << " " << c.maxWidth;
  }
}

// Screen y grows downward while font y grows upward, so a point (dx, dy) lands on (x + dx, y -
// dy): the top of the L at (0, 10) is drawn at (100, 40). Centring moves the start left by half
// the text width, here 12 / 2 = 6, from 100 to 94.
TEST_F(VectorTextTest, DrawsHorizontalTextFromItsBaseLineOrigin) {
  struct Case {
    const char* name;
    std::string text;
    double factor;
    bool centred;
    std::vector<RecordedLine> lines;
  };
  const Case cases[] = {
      {"two L",
       "LL",
       1.0,
       false,
       {{100, 40, 100, 50, 7, 9},
        {100, 50, 106, 50, 7, 9},
        {106, 40, 106, 50, 7, 9},
        {106, 50, 112, 50, 7, 9}}},
      {"half size", "L", 0.5, false, {{100, 45, 100, 50, 7, 9}, {100, 50, 103, 50, 7, 9}}},
      {"centred",
       "LL",
       1.0,
       true,
       {{94, 40, 94, 50, 7, 9},
        {94, 50, 100, 50, 7, 9},
        {100, 40, 100, 50, 7, 9},
        {100, 50, 106, 50, 7, 9}}},
      {"tab at the start advances a whole step",
       "\tL",
       1.0,
       false,
       {{196, 40, 196, 50, 7, 9}, {196, 50, 202, 50, 7, 9}}},
      {"opcode 1 moves, opcode 0 ends",
       "M",
       1.0,
       false,
       {{100, 50, 102, 48, 7, 9}, {105, 45, 106, 44, 7, 9}}},
      {"negative coordinates", "N", 0.5, false, {{99, 51, 103, 51, 7, 9}}},
      {"codes outside the font draw the first character",
       "\x05\xF0",
       1.0,
       false,
       {{101, 49, 101, 49, 7, 9}, {105, 49, 105, 49, 7, 9}}},
      {"the last two characters of the font draw their own strokes",
       "\x7E\x7F",
       1.0,
       false,
       {{100, 50, 101, 50, 7, 9}, {106, 50, 108, 50, 7, 9}}},
      {"blank glyphs draw nothing", "AB", 1.0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Size(c.factor);
    RecordingSink sink;
    sink.layout.centred = c.centred;
    // The 7 and 9 are passed through to each recorded line; the vertical test leaves them out and
    // expects 0 and 0.
    DrawText(text_, sink, 100, 50, c.text, 7, 9);
    // Compares the whole list, so a surplus line or a different drawing order fails too.
    EXPECT_EQ(sink.lines, c.lines);
  }
}

// For "LL" the width is 12, so the first origin is at y 50 + 12 = 62 and the second at 56. The top
// of the first stem, (0, 10), lands on (100 - 10 - 1, 62) = (89, 62). With the leading tab the
// origin starts at 152 and moves up by 97 to 55.
TEST_F(VectorTextTest, DrawsVerticalTextReadingUpward) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<RecordedLine> lines;
  };
  // A stroke point (dx, dy) of a character with origin (ox, oy) lands on (ox - dy - 1, oy - dx);
  // the first character's origin is at y + TextWidth.
  const Case cases[] = {
      {"two L",
       "LL",
       {{89, 62, 99, 62, 0, 0},
        {99, 62, 99, 56, 0, 0},
        {89, 56, 99, 56, 0, 0},
        {99, 56, 99, 50, 0, 0}}},
      // TextWidth("\tL") = 96 + 6, while the vertical tab advances 96 - (-1 mod 96) = 97.
      {"tab at the start", "\tL", {{89, 55, 99, 55, 0, 0}, {99, 55, 99, 49, 0, 0}}},
  };
  Size(1.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingSink sink;
    sink.layout.vertical = true;
    sink.layout.centred = true;  // centring applies to horizontal text only
    DrawText(text_, sink, 100, 50, c.text);
    EXPECT_EQ(sink.lines, c.lines);
  }
}

// The two calls separate the cases: a loaded font with empty text, then text without a font.
TEST_F(VectorTextTest, DrawsNothingWithoutFontOrText) {
  RecordingSink sink;
  Size(1.0);
  DrawText(text_, sink, 10, 10, "");
  VectorText none;
  DrawText(none, sink, 10, 10, "LL");
  EXPECT_TRUE(sink.lines.empty());
}

TEST_F(VectorTextTest, LoadFontAndRelayoutReportsOrLaysOut) {
  WriteFile(dir_ / "TALL.CHR", BuildFontFile(TextFont(20, -7)));  // H = 28, twice T.CHR's
  std::vector<ErrorCode> reported;
  int layouts = 0;
  // The first hook receives the error code of a failed load, the second runs the layout after a
  // successful one. Both write to the locals above by reference.
  FontRelayoutHooks hooks{[&](ErrorCode code) { reported.push_back(code); }, [&] { ++layouts; }};

  // The font loaded by SetUp is dropped by this failure, which the next load relies on. The error
  // is reported once and no layout runs.
  EXPECT_EQ(LoadFontAndRelayout(text_, system_, Path("NONE.CHR"), true, hooks), kFontCannotOpen);
  EXPECT_EQ(reported, std::vector<ErrorCode>{kFontCannotOpen});
  EXPECT_EQ(layouts, 0);

  // The failed load left no font: keepHeight has no old height to keep.
  system_.globalTextFactor = 0.3;
  EXPECT_EQ(LoadFontAndRelayout(text_, system_, Path("T.CHR"), true, hooks), kOk);
  EXPECT_DOUBLE_EQ(system_.globalTextFactor, 0.3);
  EXPECT_EQ(layouts, 1);

  // With keepHeight false the global factor stays at 0.3 although the new font is twice as high.
  EXPECT_EQ(LoadFontAndRelayout(text_, system_, Path("TALL.CHR"), false, hooks), kOk);
  EXPECT_DOUBLE_EQ(system_.globalTextFactor, 0.3);
  EXPECT_EQ(layouts, 2);
  EXPECT_EQ(reported.size(), 1u);
}

// The global factor is multiplied by old height / new height, 14 / 55. For 1.0 x 2.0 the line
// height is 29 before; afterwards the scale is about 0.509, and 55 x 0.509 = 28 gives 29 again.
// The largest product, 2.7 x 3.0 = 8.1, stays below the limit of 10, so clamping does not disturb
// the comparison.
TEST_F(VectorTextTest, KeepHeightKeepsTheLineHeightWhenTheFontGrows) {
  WriteFile(dir_ / "TALL.CHR", BuildFontFile(TextFont(41, -13)));  // H = 55
  for (double global : {0.3, 1.0, 2.7}) {
    for (double factor : {0.5, 1.0, 2.0, 3.0}) {
      SCOPED_TRACE(::testing::Message() << global << " x " << factor);
      // A new object for each pass, because the load below replaces the small font with the tall
      // one.
      VectorText text;
      ASSERT_EQ(LoadFont(text.font, Path("T.CHR")), kOk);
      // Set again for each pass, since keeping the height changes this setting.
      system_.globalTextFactor = global;
      SetTextFactor(text, factor, system_, printer_, defaults_);
      int before = text.lineHeight;
      // Empty hooks are accepted: a successful load works without a layout callback.
      ASSERT_EQ(LoadFontAndRelayout(text, system_, Path("TALL.CHR"), true, {}), kOk);
      // The same factor is applied again so that the line height is worked out from the new font
      // and the changed global factor.
      SetTextFactor(text, factor, system_, printer_, defaults_);
      // One pixel of difference is allowed because both line heights are rounded to whole pixels.
      EXPECT_NEAR(text.lineHeight, before, 1);
      EXPECT_NEAR(system_.globalTextFactor, global * 14 / 55, 1e-12);
    }
  }
}

}  // namespace
}  // namespace zelm
