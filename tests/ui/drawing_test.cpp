// Dialog drawing operations against exact pixels: frame styles and title strips in both output
// paths, 3-D buttons, group boxes and the three icon operations.
#include "ui/drawing.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "ui_test_support.h"

namespace zelm {
namespace {

using testing::MakeTestUi;
using testing::TestUi;
using PixelMap = std::map<std::pair<int, int>, int>;

// Maps each drawn position to its colour, so comparing two maps finds missing, misplaced and
// wrongly coloured pixels at once. It relies on a screen that starts as 0, and drawing in colour 0
// stays invisible to it.
PixelMap NonZero(TestUi& t) {
  PixelMap pixels;
  const Graphics& g = t.p().graphics;
  for (int y = 0; y < g.Height(); ++y) {
    for (int x = 0; x < g.Width(); ++x) {
      if (g.RawPixel(x, y) != 0) pixels[{x, y}] = g.RawPixel(x, y);
    }
  }
  return pixels;
}

// The outline lies inside w × h: from x 10 a width of 30 ends at column 39. The corners are
// written twice, which the map absorbs.
void AddRect(PixelMap& m, int x, int y, int w, int h, int colour) {
  for (int i = 0; i < w; ++i) m[{x + i, y}] = m[{x + i, y + h - 1}] = colour;
  for (int i = 0; i < h; ++i) m[{x, y + i}] = m[{x + w - 1, y + i}] = colour;
}

TEST(UiDrawing, FrameStylesInBothOutputPaths) {
  struct Case {
    int style;
    std::vector<int> insets;
  };
  // Each inset is the distance of one nested rectangle from the outer edge. Style 5 with 0, 2, 3
  // is a single line, a gap of one pixel and a double line.
  const Case cases[] = {{0, {}},        {1, {0}},       {2, {0, 1}},   {3, {0, 1, 2}},
                        {4, {0, 2}},    {5, {0, 2, 3}}, {6, {0, 1, 3}}};
  for (const bool direct : {true, false}) {
    for (const auto& c : cases) {
      auto t = MakeTestUi();
      // Only the output path is switched; the expected picture stays the same for both.
      if (!direct) t.u().output.mode = kOutputGraphicsLayer;
      DrawFrame(t.u(), 10, 20, 30, 16, "", c.style, 9, 14);
      PixelMap expected;
      // An inset moves all four sides, so the size shrinks by twice its value: inset 2 gives 26 ×
      // 12 at (12, 22).
      for (int d : c.insets) AddRect(expected, 10 + d, 20 + d, 30 - 2 * d, 16 - 2 * d, 9);
      EXPECT_EQ(NonZero(t), expected) << "style " << c.style << (direct ? " direct" : " layer");
    }
  }
}

TEST(UiDrawing, FrameTitleStripAndCentring) {
  auto t = MakeTestUi();
  DrawFrame(t.u(), 100, 50, 64, 20, "AB", 1, 4, 15);
  const Graphics& g = t.p().graphics;
  // The strip covers y - 8 … y across the width; the title is centred, (64 - 16) / 2 from x.
  int titlePixels = 0;
  for (int y = 42; y <= 50; ++y) {
    for (int x = 100; x < 164; ++x) {
      const int p = g.RawPixel(x, y);
      EXPECT_TRUE(p == 4 || p == 15) << x << "," << y;
      if (p == 15) {
        ++titlePixels;
        // Two characters are 16 pixels wide, so the title may only touch columns 124 to 139.
        EXPECT_TRUE(x >= 124 && x < 140 && y >= 43 && y < 51) << x << "," << y;
      }
    }
  }
  // Without this count a strip with no title at all would pass the loop above.
  EXPECT_GT(titlePixels, 10);
  EXPECT_EQ(g.RawPixel(100, 41), 0);

  auto centred = MakeTestUi();
  // A position of -1 asks for centring: (640 - 100) / 2 = 270 and (480 - 50) / 2 = 215.
  DrawFrame(centred.u(), -1, -1, 100, 50, "", 1, 7, 7);
  PixelMap expected;
  AddRect(expected, 270, 215, 100, 50, 7);
  EXPECT_EQ(NonZero(centred), expected);
}

TEST(UiDrawing, Button3DBevels) {
  struct Case {
    int face;
    bool pressed;
    int topLeft, bottomRight;
  };
  // Pressing swaps the two edge colours. A bright face such as 12 takes 4 as its dark edge, a dark
  // one such as 2 takes 10 as its light edge.
  const Case cases[] = {
      {7, false, 15, 8}, {7, true, 8, 15}, {12, false, 15, 4}, {2, false, 10, 8},
  };
  for (const auto& c : cases) {
    auto t = MakeTestUi();
    // Unlike the frame's width and height, 40 and 25 are the button's far corner, which is why
    // (40, 25) itself carries the border colour 1.
    DrawButton3D(t.u(), 10, 10, 40, 25, c.pressed, 1, c.face);
    const Graphics& g = t.p().graphics;
    EXPECT_EQ(g.RawPixel(10, 10), 1);
    EXPECT_EQ(g.RawPixel(40, 25), 1);
    EXPECT_EQ(g.RawPixel(11, 11), c.topLeft) << c.face << c.pressed;
    EXPECT_EQ(g.RawPixel(30, 11), c.topLeft);
    EXPECT_EQ(g.RawPixel(11, 20), c.topLeft);
    EXPECT_EQ(g.RawPixel(39, 24), c.bottomRight);
    EXPECT_EQ(g.RawPixel(30, 24), c.bottomRight);
    EXPECT_EQ(g.RawPixel(39, 15), c.bottomRight);
    EXPECT_EQ(g.RawPixel(20, 18), 0);  // the face itself is left alone
  }
}

TEST(UiDrawing, GroupBoxLeavesAGapForItsTitle) {
  auto t = MakeTestUi();
  // The colour byte holds two colours: 3 in the high half for the gap, 10 in the low half for the
  // box line.
  DrawGroupBox(t.u(), 20, 40, 120, 50, "Sound", 0x3A, 14);
  const Graphics& g = t.p().graphics;
  EXPECT_EQ(g.RawPixel(20, 40), 10);
  EXPECT_EQ(g.RawPixel(35, 40), 10);
  // The title (rows 36..43) crosses the gap line; everywhere else the gap has its own colour.
  for (int x = 36; x <= 20 + 8 * 5 + 24; ++x) {
    EXPECT_TRUE(g.RawPixel(x, 40) == 3 || g.RawPixel(x, 40) == 14) << x;
  }
  EXPECT_EQ(g.RawPixel(36, 40), 3);
  EXPECT_EQ(g.RawPixel(84, 40), 3);
  // Five characters take 40 pixels, so the gap runs from 36 to 84 and the box line resumes at 85.
  EXPECT_EQ(g.RawPixel(20 + 8 * 5 + 25, 40), 10);
  EXPECT_EQ(g.RawPixel(139, 89), 10);
  int title = 0;
  for (int y = 36; y < 44; ++y) {
    for (int x = 40; x < 80; ++x) title += g.RawPixel(x, y) == 14;
  }
  EXPECT_GT(title, 20);
}

TEST(UiDrawing, IconsPlanesShadowsAndSilhouettes) {
  // The highest bit of a row word is the leftmost pixel, so bit n is pixel 31 - n: bits 20 to 23
  // become pixels 8 to 11.
  Icon icon;
  icon.plane[0] = 0x80000001u;   // leftmost and rightmost pixel
  icon.plane[5] = 0x00F00000u;   // pixels 8..11
  IconPlane second{};
  second[0] = 0xC0000000u;       // pixel 0 is in both planes, pixel 1 only here
  second[7] = 0x00000002u;       // pixel 30
  icon.second = second;

  auto t = MakeTestUi();
  DrawIcon(t.u(), 100, 200, icon, 12, 5);
  // Pixel 0 is set in both planes and must show 12: the first plane's colour wins over the
  // second's.
  PixelMap expected{{{100, 200}, 12}, {{131, 200}, 12}, {{101, 200}, 5}, {{130, 207}, 5},
                    {{108, 205}, 12}, {{109, 205}, 12}, {{110, 205}, 12}, {{111, 205}, 12}};
  EXPECT_EQ(NonZero(t), expected);

  auto shadow = MakeTestUi();
  // The offset 3 moves the shadow down only: row 0 lands on y 3 and row 5 on y 8, with the columns
  // unchanged.
  DrawIconShadow(shadow.u(), 0, 0, icon.plane, 3, 8);
  EXPECT_EQ(NonZero(shadow), (PixelMap{{{0, 3}, 8}, {{31, 3}, 8}, {{8, 8}, 8}, {{9, 8}, 8},
                                        {{10, 8}, 8}, {{11, 8}, 8}}));

  auto drag = MakeTestUi();
  Graphics& g = drag.p().graphics;
  // On black, inverting with 8 would look the same as painting 8. Over colour 3 the result is 11,
  // which tells them apart.
  g.SetFillStyle(kSolidFill, 3);
  g.Bar(0, 0, 200, 200);
  const std::vector<std::uint8_t> before(g.Pixels().begin(), g.Pixels().end());
  DrawIconSilhouette(drag.u(), 50, 60, icon.plane);
  // Row 0 has only its two end pixels set, yet all 32 columns change: the silhouette fills each
  // row from its first to its last set pixel.
  for (int x = 50; x <= 81; ++x) EXPECT_EQ(g.RawPixel(x, 60), 3 ^ 8) << x;
  for (int x = 58; x <= 61; ++x) EXPECT_EQ(g.RawPixel(x, 65), 3 ^ 8) << x;
  EXPECT_EQ(g.RawPixel(57, 65), 3);
  EXPECT_EQ(g.RawPixel(50, 61), 3);  // empty rows are skipped
  // The write mode must be back to copying, or later drawing would combine with the screen.
  EXPECT_EQ(g.GetWriteMode(), kCopyPut);
  // Drawing again at the same place undoes the first: (3 ^ 8) ^ 8 is 3. A dragged icon thus needs
  // no saved background.
  DrawIconSilhouette(drag.u(), 50, 60, icon.plane);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), g.Pixels().begin()));
}

}  // namespace
}  // namespace zelm
