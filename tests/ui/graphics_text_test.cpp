// Graphics text and pixel helpers against exact pixels: the output mode chosen per graphics
// mode, 8 × 8 text horizontal and vertical with its cutting rules and backgrounds, the line
// lengths and clipping of the direct modes and of the graphics layer, and clipped lines.
#include "ui/graphics_text.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "ui_test_support.h"

namespace zelm {
namespace {

using testing::MakeTestUi;
using testing::TestUi;

// A colour that no test here draws with, so that even a background painted in 0 shows up as a
// change.
constexpr int kPrefill = 3;

// Resets the view port to the whole screen so that the bar reaches each pixel. Tests therefore
// call it before they set a view port of their own.
void Prefill(TestUi& t) {
  Graphics& g = t.p().graphics;
  g.SetViewPort(0, 0, g.GetMaxX(), g.GetMaxY(), true);
  g.SetFillStyle(kSolidFill, kPrefill);
  g.Bar(0, 0, g.GetMaxX(), g.GetMaxY());
}

// Bit 7 of a pattern byte is the leftmost pixel, hence the shift by 7 - col.
bool PatternBit(unsigned char c, int row, int col) {
  return (BiosCharacterSet()[c][row] >> (7 - col)) & 1;
}

// The pixels that differ from the prefill colour.
std::set<std::pair<int, int>> Changed(TestUi& t) {
  std::set<std::pair<int, int>> changed;
  const Graphics& g = t.p().graphics;
  for (int y = 0; y < g.Height(); ++y) {
    for (int x = 0; x < g.Width(); ++x) {
      // Positions are absolute screen pixels, whatever view port is set, so expected values must
      // include the port's origin.
      if (g.RawPixel(x, y) != kPrefill) changed.insert({x, y});
    }
  }
  return changed;
}

TEST(UiOutputMode, ChosenFromDriverColoursAndPlaneSize) {
  struct Case {
    GraphicsMode mode;
    int output;
  };
  // The planar path needs 16 colours and a plane that fits. 1024 × 768 / 8 is 98304 bytes and goes
  // to the graphics layer, as do 256 colours and a user driver.
  const Case cases[] = {
      {kVgaHi, kOutputPlanar},
      {kSuperVga, kOutputPlanar},  // 800 × 600 / 8 = 60000 bytes still fit
      {kEgaHi, kOutputPlanar},
      {GraphicsMode{kVga, 5, 1024, 768, 16, 10000}, kOutputGraphicsLayer},
      {GraphicsMode{kVga, 6, 640, 480, 256, 10000}, kOutputGraphicsLayer},
      {kHercMonoHi, kOutputHercules},
      {GraphicsMode{kFirstUserDriver, 0, 640, 480, 16, 10000}, kOutputGraphicsLayer},
  };
  for (const auto& c : cases) {
    auto t = MakeTestUi({}, c.mode);
    EXPECT_EQ(t.u().output.mode, c.output) << c.mode.width << "x" << c.mode.height;
    EXPECT_EQ(t.u().output.right, c.mode.width - 1);
    // The text limits are the last positions where a whole cell of 8 pixels fits: 480 - 8 = 472
    // here, and 720 - 8 = 712 across the Hercules screen.
    EXPECT_EQ(t.u().output.textBottom, c.mode.height - 8);
  }
  auto herc = MakeTestUi({}, kHercMonoHi);
  EXPECT_EQ(herc.u().output.textRight, 712);
  EXPECT_EQ(herc.u().output.textBottom, 340);
  // The start colours differ by mode: Hercules begins with 0 on 1, VGA with 15 on 0.
  EXPECT_EQ(GetDrawColor(herc.u()), 0);
  EXPECT_EQ(GetTextBackground(herc.u()), 1);
  auto vga = MakeTestUi();
  EXPECT_EQ(GetDrawColor(vga.u()), 15);
  EXPECT_EQ(GetTextBackground(vga.u()), 0);
}

TEST(UiOutputMode, InitGraphicsThroughTheDriverFilesAndGraphError) {
  auto t = MakeTestUi();
  int driver = kVga, mode = 2;
  InitGraphics(t.u(), driver, mode, ZELM_PROGRAM_DIR);
  EXPECT_EQ(ReadGraphError(t.u()), kGrOk);
  EXPECT_EQ(t.u().output.mode, kOutputPlanar);
  // Both variables are set again so that the second call makes the same request, whatever the
  // first left in them; only the directory differs.
  driver = kVga;
  mode = 2;
  InitGraphics(t.u(), driver, mode, std::string(ZELM_TEST_SOURCE_DIR) + "/no_such_dir");
  // A failed start must not keep the planar mode that the first call chose.
  EXPECT_EQ(t.u().output.mode, kOutputGraphicsLayer);
  EXPECT_EQ(ReadGraphError(t.u()), kGrFileNotFound);
  EXPECT_EQ(ReadGraphError(t.u()), kGrOk);  // reading clears it
}

TEST(UiCharText, HorizontalCellsWithOpaqueAndTransparentBackground) {
  for (const int background : {1, kTransparent}) {
    auto t = MakeTestUi();
    Prefill(t);
    SetDrawColor(t.u(), 14);
    SetTextBackground(t.u(), background);
    DrawCharText(t.u(), 13, 20, "Ag");  // cells need not start on a byte boundary
    for (int k = 0; k < 2; ++k) {
      const unsigned char c = "Ag"[k];
      for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
          // A set pattern bit takes the draw colour; a clear one takes the background, or keeps
          // the prefill when the background is transparent.
          const int expected = PatternBit(c, row, col) ? 14
                               : background == kTransparent ? kPrefill
                                                            : background;
          ASSERT_EQ(t.p().graphics.RawPixel(13 + 8 * k + col, 20 + row), expected)
              << background << " " << k << " " << row << "," << col;
        }
      }
    }
    std::size_t setBits = 0;
    for (unsigned char c : {'A', 'g'}) {
      for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) setBits += PatternBit(c, row, col);
      }
    }
    // The loop above looks only inside the cells, so this count catches stray pixels around them.
    // An opaque background paints two full cells, 2 × 64 = 128 pixels.
    EXPECT_EQ(Changed(t).size(), background == kTransparent ? setBits : 128u);
  }
}

// Text is cut by whole cells, and only the cell's start is compared with the limits. At x 5 the
// cells start at 105, 113, 121 and 129; the next would start at 137, past 132, so the last painted
// column is 136.
TEST(UiCharText, CutsAtTheViewPort) {
  struct Case {
    const char* name;
    int x, y;
    const char* text;
    int firstX, lastX;  // columns painted (opaque background), -1 for nothing
  };
  // View port (100, 50)–(139, 99): text limits 132 and 92 in absolute pixels.
  const Case cases[] = {
      {"whole cells only", 5, 0, "ABCDEFG", 105, 136},
      {"first cell past the right edge", 33, 0, "A", -1, -1},
      {"last cell that fits", 32, 0, "AB", 132, 139},
      {"first cell past the bottom", 0, 43, "A", -1, -1},
      {"negative position counts as far off", -101, 0, "A", -1, -1},
      {"left of the port but on the screen", -8, 0, "A", 92, 99},
      {"empty text", 0, 0, "", -1, -1},
  };
  for (const auto& c : cases) {
    auto t = MakeTestUi();
    Prefill(t);
    // The cases' positions are relative to this port. -8 becomes column 92, still on the screen
    // and painted although left of the port, while -101 becomes -1 and paints nothing.
    SetOutputViewPort(t.u(), 100, 50, 139, 99, true);
    SetDrawColor(t.u(), 15);
    SetTextBackground(t.u(), 0);
    DrawCharText(t.u(), c.x, c.y, c.text);
    const auto changed = Changed(t);
    if (c.firstX < 0) {
      EXPECT_TRUE(changed.empty()) << c.name;
      continue;
    }
    ASSERT_FALSE(changed.empty()) << c.name;
    int minX = 10000, maxX = -1;
    for (const auto& [x, y] : changed) {
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
    }
    EXPECT_EQ(minX, c.firstX) << c.name;
    EXPECT_EQ(maxX, c.lastX) << c.name;
    // One line of text is 8 rows high, so an opaque run from 105 to 136 must change exactly 32 × 8
    // = 256 pixels.
    EXPECT_EQ(changed.size(), static_cast<std::size_t>((c.lastX - c.firstX + 1) * 8)) << c.name;
  }
}

TEST(UiCharText, VerticalTextReadsUpwardAndLosesItsFirstCharacters) {
  auto t = MakeTestUi();
  Prefill(t);
  // With the limit at 40, cells may start at rows 30 and 38 but not at 46, which leaves room for
  // two of the three characters.
  SetOutputViewPort(t.u(), 0, 0, 99, 47, true);  // text bottom limit 40
  SetCharTextStyle(t.u(), kDefaultFont, kVertDir, 1);
  SetDrawColor(t.u(), 15);
  SetTextBackground(t.u(), 0);
  DrawCharText(t.u(), 20, 30, "ABC");
  // Two cells fit: C at the top (rows 30..37), B below it (38..45); A is lost.
  const char expected[] = {'C', 'B'};
  for (int j = 0; j < 2; ++j) {
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        // Turned counter-clockwise: pattern row r is column X - 8 + r, read from the bottom.
        const int px = 12 + row;
        // The cell lies to the left of the given x, 20, in columns 12 to 19. Pattern row 0, column
        // 0 of the C lands at (12, 37), the bottom left of its cell.
        const int py = 30 + 8 * j + 7 - col;
        ASSERT_EQ(t.p().graphics.RawPixel(px, py), PatternBit(expected[j], row, col) ? 15 : 0)
            << j << " " << row << "," << col;
      }
    }
  }
  EXPECT_EQ(Changed(t).size(), 128u);
  // Cells left of the view port: nothing.
  auto left = MakeTestUi();
  Prefill(left);
  SetCharTextStyle(left.u(), kDefaultFont, kVertDir, 1);
  // A vertical cell reaches 8 columns to the left, so x 7 would begin at column -1 and nothing is
  // drawn.
  DrawCharText(left.u(), 7, 0, "A");
  EXPECT_TRUE(Changed(left).empty());
}

TEST(UiCharText, HerculesBackgroundIsTheOppositeOfTheColour) {
  auto t = MakeTestUi({}, kHercMonoHi);
  SetDrawColor(t.u(), 0);
  // The background 5 has no effect on the pixels: with draw colour 0 the clear bits come out as 1.
  SetTextBackground(t.u(), 5);
  DrawCharText(t.u(), 0, 0, "A");
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 8; ++col) {
      ASSERT_EQ(t.p().graphics.RawPixel(col, row), PatternBit('A', row, col) ? 0 : 1);
    }
  }
}

TEST(UiCharText, GraphicsLayerTextPaintsNoBackground) {
  auto t = MakeTestUi({}, GraphicsMode{kVga, 5, 1024, 768, 16, 10000});
  // The test only means something on the graphics layer, which this mode selects by its size.
  ASSERT_EQ(t.u().output.mode, kOutputGraphicsLayer);
  Prefill(t);
  SetDrawColor(t.u(), 15);
  SetTextBackground(t.u(), 0);
  DrawCharText(t.u(), 10, 10, "A");
  const auto changed = Changed(t);
  EXPECT_FALSE(changed.empty());
  // A background pixel painted in 0 would differ from the prefill, land in the changed set and
  // fail here.
  for (const auto& [x, y] : changed) EXPECT_EQ(t.p().graphics.RawPixel(x, y), 15);
}

// A direct line of length n has n pixels; the layer draws both end points and gets n + 1, except
// that length 0 draws nothing in either. From x -5 with length 8, the direct line covers -5 to 2
// and keeps 3 pixels, the layer's reaches 3 and keeps 4. A 5 × 4 outline has 2 × 5 + 2 × 4 - 4 =
// 14 pixels directly, and 18 as the layer's 6 × 5.
TEST(UiLines, LengthsAndClippingPerMode) {
  struct Case {
    const char* name;
    bool direct;
    char op;  // 'h' HLine, 'v' VLine, 'r' OutlineRect
    int x, y, n, h;
    std::size_t pixels;
  };
  // View port (10, 10)–(59, 39) with clipping.
  const Case cases[] = {
      {"HLine 10", true, 'h', 0, 0, 10, 0, 10},
      {"HLine 10 through the layer", false, 'h', 0, 0, 10, 0, 11},
      {"HLine 0", true, 'h', 0, 0, 0, 0, 0},
      {"HLine 0 through the layer", false, 'h', 0, 0, 0, 0, 0},
      {"HLine cut at the right", true, 'h', 45, 5, 20, 0, 5},
      {"HLine below the bottom", true, 'h', 0, 30, 5, 0, 0},
      {"HLine from left of the port loses its first pixels", true, 'h', -5, 5, 8, 0, 3},
      {"HLine from left of the port through the layer", false, 'h', -5, 5, 8, 0, 4},
      {"HLine wholly left of the port", true, 'h', -20, 5, 8, 0, 0},
      {"HLine above the port", true, 'h', 0, -3, 8, 0, 0},
      {"VLine 10", true, 'v', 0, 0, 10, 0, 10},
      {"VLine on the last row", true, 'v', 3, 29, 10, 0, 1},
      {"VLine right of the port", true, 'v', 50, 0, 10, 0, 0},
      {"VLine from above the port loses its first pixels", true, 'v', 3, -5, 8, 0, 3},
      {"VLine wholly above the port", true, 'v', 3, -20, 8, 0, 0},
      {"VLine left of the port", true, 'v', -1, 0, 8, 0, 0},
      {"VLine through the layer", false, 'v', 0, 0, 10, 0, 11},
      {"OutlineRect", true, 'r', 0, 0, 5, 4, 14},
      {"OutlineRect through the layer", false, 'r', 0, 0, 5, 4, 18},
  };
  for (const auto& c : cases) {
    auto t = MakeTestUi();
    // The mode is forced on an ordinary VGA screen, so both paths face the same port and prefill.
    if (!c.direct) t.u().output.mode = kOutputGraphicsLayer;
    Prefill(t);
    SetOutputViewPort(t.u(), 10, 10, 59, 39, true);
    SetDrawColor(t.u(), 12);
    switch (c.op) {
      case 'h': HLine(t.u(), c.x, c.y, c.n); break;
      case 'v': VLine(t.u(), c.x, c.y, c.n); break;
      default: OutlineRect(t.u(), c.x, c.y, c.n, c.h); break;
    }
    const auto changed = Changed(t);
    EXPECT_EQ(changed.size(), c.pixels) << c.name;
    for (const auto& [x, y] : changed) {
      EXPECT_EQ(t.p().graphics.RawPixel(x, y), 12) << c.name;
      // The count alone would accept a line of the right length in the wrong place, so each pixel
      // is also held to the port.
      EXPECT_TRUE(x >= 10 && x <= 59 && y >= 10 && y <= 39) << c.name << " " << x << "," << y;
    }
  }
  // The direct OutlineRect is not clipped to the view port.
  auto t = MakeTestUi();
  Prefill(t);
  SetOutputViewPort(t.u(), 10, 10, 59, 39, true);
  // The port's origin still applies: the rectangle starts at (55, 35) and ends at (74, 54), beyond
  // the port's (59, 39). All 2 × 20 + 2 × 20 - 4 = 76 pixels appear.
  OutlineRect(t.u(), 45, 25, 20, 20);
  EXPECT_EQ(Changed(t).size(), 76u);
  EXPECT_NE(t.p().graphics.RawPixel(74, 54), kPrefill);
}

TEST(UiViewLine, ClipsAndDrawsWithBothEndPoints) {
  using Pixels = std::set<std::pair<int, int>>;
  struct Case {
    const char* name;
    int x1, y1, x2, y2;
    Pixels expected;
  };
  // Shared by the two cases that run in opposite directions: clipping at column 0 leaves the same
  // 51 pixels either way.
  Pixels horizontal;
  for (int x = 0; x <= 50; ++x) horizontal.insert({x, 10});
  const Case cases[] = {
      {"left of the port", -50, 10, -10, 20, {}},
      {"clipped at the left edge", -50, 10, 50, 10, horizontal},
      {"right to left", 50, 10, -50, 10, horizontal},
      {"shallow", 0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {"steep, drawn from the left end", 2, 4, 0, 0, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
      {"one point", 7, 7, 7, 7, {{7, 7}}},
      {"diagonal clipped at the top", 5, -5, 10, 0, {{10, 0}}},
      {"below the port", 0, 500, 100, 600, {}},
  };
  for (const auto& c : cases) {
    auto t = MakeTestUi();
    Prefill(t);
    SetDrawColor(t.u(), 9);
    // Halves round away from the starting end, so the direction shows in the pixels. The shallow
    // line is at 0.5 in column 1 and takes row 1; the steep one is given from its right end but
    // must match a line begun at (0, 0).
    ViewLine(t.u(), c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Changed(t), c.expected) << c.name;
  }
  // Relative to a view port: the clipped line keeps the port's edges.
  auto t = MakeTestUi();
  Prefill(t);
  SetOutputViewPort(t.u(), 100, 100, 109, 109, true);
  // Both ends lie outside the port of 10 × 10, and only the steps 0 to 9 of the diagonal remain.
  ViewLine(t.u(), -5, -5, 20, 20);
  Pixels diagonal;
  for (int i = 0; i < 10; ++i) diagonal.insert({100 + i, 100 + i});
  EXPECT_EQ(Changed(t), diagonal);
  // Every clipped end point stays on the line: a long line ends exactly at its end point.
  auto end = MakeTestUi();
  Prefill(end);
  ViewLine(end.u(), 3, 5, 600, 77);
  const auto pixels = Changed(end);
  EXPECT_TRUE(pixels.count({3, 5}));
  EXPECT_TRUE(pixels.count({600, 77}));
  // The line is flatter than 45 degrees and so has one pixel in each column: 600 - 3 + 1 = 598.
  EXPECT_EQ(pixels.size(), 598u);
}

}  // namespace
}  // namespace zelm
