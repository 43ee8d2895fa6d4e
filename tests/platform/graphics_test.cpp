// Pixel-exact tests of the framebuffer graphics on tiny screens. Pictures are written one row a
// line, a pixel as its colour in hex, "." for 0.
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform/files.h"
#include "platform/mouse.h"

namespace zelm {
namespace {

// kAspectBase stands for square pixels, so a circle gets the same radius in both directions.
// Screens of a few pixels keep the expected pictures readable.
GraphicsMode Tiny(int w, int h, int colours = 16) { return {kVga, 2, w, h, colours, kAspectBase}; }

// Turns the framebuffer into the same text form that Pic builds, so that a failure prints both
// pictures. RawPixel takes screen coordinates, whatever view port is set.
std::string Dump(const Graphics& g) {
  std::string out;
  for (int y = 0; y < g.Height(); ++y) {
    for (int x = 0; x < g.Width(); ++x) {
      const int c = g.RawPixel(x, y);
      out += c == 0 ? '.' : "0123456789ABCDEF"[c & 15];
    }
    out += '\n';
  }
  return out;
}

// Joins picture rows given one per argument.
std::string Pic(std::initializer_list<const char*> rows) {
  std::string out;
  // Each row ends in a newline, the last one too, exactly as in Dump.
  for (const char* r : rows) (out += r) += '\n';
  return out;
}

// The end points are relative to the view port's upper left corner, while the expected picture
// shows the whole screen.
struct LineCase {
  const char* name;
  ViewPortSettings view;
  int x1, y1, x2, y2;
  std::string expected;
};

// With the port at 2,1 to 5,4, a line from -5,1 to 10,1 lies on screen row 2 from -3 to 12 and is
// cut to columns 2 to 5. Without clipping the offset still applies: -3,0 to 9,0 becomes -1 to 11
// on row 1, and only the screen cuts it.
TEST(GraphicsLine, DrawsAndClipsAtEveryEdge) {
  const ViewPortSettings full{0, 0, 7, 5, true};
  const ViewPortSettings inner{2, 1, 5, 4, true};
  const ViewPortSettings noClip{2, 1, 5, 4, false};
  const LineCase cases[] = {
      {"horizontal", full, 1, 1, 6, 1,
       Pic({"........", ".FFFFFF.", "........", "........", "........", "........"})},
      {"reversed diagonal", full, 5, 5, 0, 0,
       Pic({"F.......", ".F......", "..F.....", "...F....", "....F...", ".....F.."})},
      {"clipped left and right", inner, -5, 1, 10, 1,
       Pic({"........", "........", "..FFFF..", "........", "........", "........"})},
      {"clipped top and bottom", inner, 1, -3, 1, 9,
       Pic({"........", "...F....", "...F....", "...F....", "...F....", "........"})},
      {"entirely outside", inner, 5, 0, 9, 0,
       Pic({"........", "........", "........", "........", "........", "........"})},
      {"no clipping: only the screen edge", noClip, -3, 0, 9, 0,
       Pic({"........", "FFFFFFFF", "........", "........", "........", "........"})},
  };
  for (const LineCase& c : cases) {
    // A new object for each case keeps view port and colour from leaking into the next. No colour
    // is set, so the F in the pictures is the starting colour 15.
    Graphics g;
    g.OpenMode(Tiny(8, 6));
    g.SetViewPort(c.view.left, c.view.top, c.view.right, c.view.bottom, c.view.clip);
    g.Line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Dump(g), c.expected) << c.name;
  }
}

// The screen is 16 pixels wide, so one row shows a whole 16-bit line pattern. 0x8001 lights its
// first and last pixel. The pattern argument counts only for kUserBitLn; the other styles pass 0
// and still draw their own.
TEST(GraphicsLine, StylesAndThickness) {
  struct Case {
    int style;
    std::uint16_t pattern;
    int thickness;
    std::string expected;
  } cases[] = {
      {kSolidLn, 0, kNormWidth, Pic({"................", "FFFFFFFFFFFFFFFF", "................"})},
      {kDottedLn, 0, kNormWidth, Pic({"................", "FF..FF..FF..FF..", "................"})},
      {kDashedLn, 0, kNormWidth, Pic({"................", "FFFFF...FFFFF...", "................"})},
      {kCenterLn, 0, kNormWidth, Pic({"................", "FFFFFF...FFFF...", "................"})},
      {kUserBitLn, 0x8001, kNormWidth,
       Pic({"................", "F..............F", "................"})},
      {kDottedLn, 0, kThickWidth,
       Pic({"FF..FF..FF..FF..", "FF..FF..FF..FF..", "FF..FF..FF..FF.."})},
  };
  for (const Case& c : cases) {
    Graphics g;
    g.OpenMode(Tiny(16, 3));
    g.SetLineStyle(c.style, c.pattern, c.thickness);
    EXPECT_EQ(g.GraphResult(), kGrOk);
    // The line runs on the middle row, so a thick line has room for one more row on either side.
    // The three rows show the pattern in step, not shifted against each other.
    g.Line(0, 1, 15, 1);
    EXPECT_EQ(Dump(g), c.expected) << "style " << c.style << " thickness " << c.thickness;
  }
  Graphics g;
  // Thickness 2 is neither of the two permitted widths and has to be reported.
  g.SetLineStyle(kSolidLn, 0, 2);
  EXPECT_EQ(g.GraphResult(), kGrError);
}

// A screen with a pattern of every colour, to see that XOR restores whatever was there.
void Scramble(Graphics& g) {
  auto px = g.MutablePixels();
  // The term i / 5 makes the rows differ. On a 16-pixel-wide screen i * 7 alone would repeat in
  // each row, as 16 * 7 = 112 is a multiple of 16; with it, row 1 starts at (112 + 3) & 15 = 3
  // instead of 0.
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = std::uint8_t((i * 7 + i / 5) & 15);
}

// Two XORs with the same colour cancel, but only if both passes touch exactly the same pixels
// equally often. Each operation therefore starts from the same state in both passes.
TEST(GraphicsXor, DrawingTwiceRestoresTheScreen) {
  struct Op {
    const char* name;
    void (*draw)(Graphics&);
  } ops[] = {
      {"line", [](Graphics& g) { g.Line(-2, 3, 20, 9); }},
      {"rectangle", [](Graphics& g) { g.Rectangle(1, 1, 10, 8); }},
      {"thick rectangle",
       [](Graphics& g) {
         // Style changes belong to the operation, so that the second pass makes them again.
         g.SetLineStyle(kSolidLn, 0, kThickWidth);
         g.Rectangle(2, 2, 12, 9);
       }},
      {"dotted line",
       [](Graphics& g) {
         g.SetLineStyle(kDottedLn, 0, kNormWidth);
         g.Line(0, 0, 15, 11);
       }},
      {"closed polygon",
       [](Graphics& g) {
         // DrawPoly is handed a closed outline by repeating the first point. That shared point
         // must not upset the restoring.
         const Point pts[] = {{1, 1}, {12, 2}, {6, 10}, {1, 1}};
         g.DrawPoly(pts);
       }},
      {"line to",
       [](Graphics& g) {
         // The start is set inside the operation because LineTo moves the current position; a
         // second pass without it would begin at 15,0.
         g.MoveTo(0, 0);
         g.LineTo(8, 8);
         g.LineTo(15, 0);
       }},
  };
  for (const Op& op : ops) {
    Graphics g;
    g.OpenMode(Tiny(16, 12));
    Scramble(g);
    const std::string before = Dump(g);
    g.SetWriteMode(kXorPut);
    g.SetColor(9);
    op.draw(g);
    // Without this check an operation that draws nothing would pass the test.
    EXPECT_NE(Dump(g), before) << op.name;
    // Brings back the style the first pass started with.
    g.SetLineStyle(kSolidLn, 0, kNormWidth);
    op.draw(g);
    EXPECT_EQ(Dump(g), before) << op.name;
  }
}

// Were each side to draw its own end points, a corner would be hit twice and 15 ^ 15 would leave a
// hole. Each corner pixel may therefore be drawn only once, or an odd number of times.
TEST(GraphicsXor, RectangleAndPolygonKeepTheirCorners) {
  Graphics g;
  g.OpenMode(Tiny(6, 5));
  g.SetWriteMode(kXorPut);
  g.Rectangle(0, 0, 5, 4);
  EXPECT_EQ(Dump(g), Pic({"FFFFFF", "F....F", "F....F", "F....F", "FFFFFF"}));
  Graphics p;
  p.OpenMode(Tiny(6, 5));
  p.SetWriteMode(kXorPut);
  // The same outline given as a polygon has to produce the same picture as Rectangle.
  const Point pts[] = {{0, 0}, {5, 0}, {5, 4}, {0, 4}, {0, 0}};
  p.DrawPoly(pts);
  EXPECT_EQ(Dump(p), Dump(g));
}

// The outlines lie one pixel outside, on and one pixel inside the given rectangle: 0,0 to 8,7,
// then 1,1 to 7,6, then 2,2 to 6,5. Only columns 3 to 5 of rows 3 and 4 stay empty.
TEST(GraphicsRectangle, ThickIsThreeNestedOutlines) {
  Graphics g;
  g.OpenMode(Tiny(9, 8));
  g.SetColor(3);
  g.SetLineStyle(kSolidLn, 0, kThickWidth);
  g.Rectangle(1, 1, 7, 6);
  EXPECT_EQ(Dump(g), Pic({"333333333", "333333333", "333333333", "333...333", "333...333",
                          "333333333", "333333333", "333333333"}));
}

// A bar has no border and uses the fill colour alone. Corners may come in either order. In the
// clipped case -9 to 9 becomes -7 to 11 across and -8 to 10 down on the screen, of which the port
// keeps columns 2 to 5 and rows 1 and 2.
TEST(GraphicsBar, FillPatternsAndClipping) {
  struct Case {
    const char* name;
    int pattern;
    ViewPortSettings view;
    int l, t, r, b;
    std::string expected;
  } cases[] = {
      {"solid",
       kSolidFill,
       {0, 0, 7, 3, true},
       1,
       1,
       3,
       2,
       Pic({"........", ".444....", ".444....", "........"})},
      {"corners swapped",
       kSolidFill,
       {0, 0, 7, 3, true},
       3,
       2,
       1,
       1,
       Pic({"........", ".444....", ".444....", "........"})},
      {"line fill: two rows on, two off",
       kLineFill,
       {0, 0, 7, 3, true},
       0,
       0,
       7,
       3,
       Pic({"44444444", "44444444", "........", "........"})},
      {"close dots, aligned to the screen",
       kCloseDotFill,
       {0, 0, 7, 3, true},
       0,
       0,
       7,
       3,
       Pic({"4...4...", "........", "..4...4.", "........"})},
      {"clipped to the view port",
       kSolidFill,
       {2, 1, 5, 2, true},
       -9,
       -9,
       9,
       9,
       Pic({"........", "..4444..", "..4444..", "........"})},
  };
  for (const Case& c : cases) {
    Graphics g;
    g.OpenMode(Tiny(8, 4));
    g.SetViewPort(c.view.left, c.view.top, c.view.right, c.view.bottom, c.view.clip);
    // A fresh style for each case; the dots of kCloseDotFill sit at fixed screen columns, 0 and 4
    // on row 0 and 2 and 6 on row 2.
    g.SetFillStyle(c.pattern, 4);
    g.Bar(c.l, c.t, c.r, c.b);
    EXPECT_EQ(Dump(g), c.expected) << c.name;
  }
}

TEST(GraphicsBar, EmptyFillAndUserPatternPaintTheBackground) {
  Graphics g;
  g.OpenMode(Tiny(8, 2));
  g.SetFillStyle(kSolidFill, 7);
  g.Bar(0, 0, 7, 1);
  // The highest bit is the leftmost pixel. Row 0 with 0xF0 paints its first four pixels in colour
  // 2; row 1 with 0x0F has its first four bits clear, and these paint 0 over the 7 instead of
  // leaving it.
  g.SetFillPattern({0xF0, 0x0F, 0, 0, 0, 0, 0, 0}, 2);
  g.Bar(0, 0, 3, 1);
  // An empty fill ignores its colour 5 and paints the background.
  g.SetFillStyle(kEmptyFill, 5);
  g.Bar(6, 0, 7, 1);
  EXPECT_EQ(Dump(g), Pic({"222277..", "....77.."}));
}

TEST(GraphicsPixel, PutGetAndViewPortOffsets) {
  Graphics g;
  g.OpenMode(Tiny(8, 8));
  // The port starts at 2,3, so 3,3 lands on the screen at 5,6, its last pixel. The right and
  // bottom edges belong to the port.
  g.SetViewPort(2, 3, 5, 6, true);
  g.PutPixel(0, 0, 12);
  g.PutPixel(3, 3, 13);
  g.PutPixel(4, 0, 14);  // outside the port: clipped
  // 21 - 16 = 5 on a screen of 16 colours.
  g.PutPixel(1, 1, 21);  // colours wrap to the mode's range
  EXPECT_EQ(g.RawPixel(2, 3), 12);
  EXPECT_EQ(g.RawPixel(5, 6), 13);
  EXPECT_EQ(g.RawPixel(6, 3), 0);
  EXPECT_EQ(g.RawPixel(3, 4), 5);
  EXPECT_EQ(g.GetPixel(0, 0), 12);
  // Reading adds the port's offset but does not clip to the port: -2 + 2 and -3 + 3 give the pixel
  // at 0,0.
  EXPECT_EQ(g.GetPixel(-2, -3), 0);  // the screen's corner, relative to the port
  EXPECT_EQ(g.GetPixel(100, 0), 0);  // off the screen
}

// The hot spot 1,1 at position 10,10 puts the shape's upper left corner at 9,9. The screen mask is
// applied first, keeping or zeroing a pixel, then the cursor mask inverts. Only GetPixel shows the
// result; the framebuffer and saved images stay as drawn.
TEST(GraphicsPixel, ReadingReturnsThePointerWhileVisible) {
  Graphics g;
  g.OpenMode(Tiny(32, 32));
  Mouse m;
  // The mouse limits its position to this size, so it has to match the mode.
  m.SetScreenSize(32, 32);
  g.AttachPointer(&m);
  PointerShape s;
  s.hotSpotX = 1;
  s.hotSpotY = 1;
  s.screenMask.fill(0xFFFF);
  s.screenMask[0] = 0x3FFF;  // row 0: two pixels forced to 0
  s.cursorMask[1] = 0x8000;  // row 1: first pixel inverted
  m.SetShape(s);
  m.Reset();
  // Set once more after Reset, so that the test does not depend on the shape Reset leaves.
  m.SetShape(s);
  m.SetPosition(10, 10);
  g.SetFillStyle(kSolidFill, 6);
  g.Bar(0, 0, 31, 31);
  EXPECT_EQ(g.GetPixel(9, 9), 6) << "hidden pointer is not seen";
  m.Show();
  EXPECT_EQ(g.GetPixel(9, 9), 0) << "screen mask 0";
  EXPECT_EQ(g.GetPixel(10, 9), 0);
  EXPECT_EQ(g.GetPixel(11, 9), 6) << "screen mask 1 keeps the pixel";
  EXPECT_EQ(g.GetPixel(9, 10), 6 ^ 15) << "cursor mask inverts";
  EXPECT_EQ(g.RawPixel(9, 9), 6) << "the pointer is never in the framebuffer";
  std::vector<std::uint8_t> image(g.ImageSize(9, 9, 10, 10));
  g.GetImage(9, 9, 10, 10, image);
  // Byte 4 is the first pixel after the four-byte header, the one at 9,9 that the visible pointer
  // covers with 0.
  EXPECT_EQ(image[4], 6) << "saved rectangles never capture the pointer";
}

TEST(GraphicsCircle, RoundOnSquarePixelsAndSquashedByTheAspect) {
  Graphics g;
  g.OpenMode(Tiny(9, 9));
  g.SetColor(1);
  g.Circle(4, 4, 3);
  EXPECT_EQ(Dump(g), Pic({".........", "...111...", "..1...1..", ".1.....1.", ".1.....1.",
                          ".1.....1.", "..1...1..", "...111...", "........."}));
  Graphics e;
  // An aspect of 5000 halves the vertical radius, while the radius given to Circle stays the
  // horizontal one.
  e.OpenMode({kEga, 1, 9, 9, 16, 5000});
  e.SetColor(1);
  e.Circle(4, 4, 4);  // half the height: an ellipse 4 x 2
  EXPECT_EQ(Dump(e), Pic({".........", ".........", "..11111..", ".1.....1.", "1.......1",
                          ".1.....1.", "..11111..", ".........", "........."}));
}

// Angles run counter-clockwise from the right, in degrees, and y grows downward, so 90 degrees is
// the top of the picture.
TEST(GraphicsEllipse, ArcsFollowTheAngles) {
  // A quarter arc from 0 to 90 degrees is the upper right quarter only.
  Graphics g;
  g.OpenMode(Tiny(9, 9));
  g.SetColor(1);
  g.Ellipse(4, 4, 0, 90, 3, 3);
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) {
      // The loop only proves that nothing is drawn elsewhere. The two checks after it make sure
      // that the arc exists and includes both its end points, 7,4 at 0 degrees and 4,1 at 90.
      if (g.RawPixel(x, y)) {
        EXPECT_TRUE(x >= 4 && y <= 4) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(g.RawPixel(7, 4), 1);
  EXPECT_EQ(g.RawPixel(4, 1), 1);
  // Wrapping arcs (270 to 90 through 0) take the right half.
  Graphics w;
  w.OpenMode(Tiny(9, 9));
  w.SetColor(1);
  // 450 is 90 plus a full turn, so the arc runs from the bottom through the right to the top. The
  // point at 180 degrees, 1,4, must stay empty.
  w.Ellipse(4, 4, 270, 450, 3, 3);
  EXPECT_EQ(w.RawPixel(4, 7), 1);
  EXPECT_EQ(w.RawPixel(4, 1), 1);
  EXPECT_EQ(w.RawPixel(1, 4), 0);
}

// Two colours are at work: the border takes the drawing colour and the inside the fill colour.
// With radii 3 and 2 the border reaches columns 1 to 7 and rows 1 to 5.
TEST(GraphicsFill, FilledEllipseHasFillInsideAndTheColourOnItsBorder) {
  Graphics g;
  g.OpenMode(Tiny(9, 7));
  g.SetColor(1);
  g.SetFillStyle(kSolidFill, 2);
  g.FillEllipse(4, 3, 3, 2);
  EXPECT_EQ(Dump(g), Pic({".........", "...111...", "..12221..", ".1222221.", "..12221..",
                          "...111...", "........."}));
}

// FillPoly closes the outline itself, unlike DrawPoly, whose callers above repeat the first point.
// The border is drawn in the drawing colour over the filled area, so in the triangle the whole
// bottom row is 1.
TEST(GraphicsFill, FilledPolygonIsClosedAndFilled) {
  Graphics g;
  g.OpenMode(Tiny(8, 6));
  g.SetColor(1);
  g.SetFillStyle(kSolidFill, 2);
  const Point pts[] = {{0, 0}, {7, 0}, {7, 5}, {0, 5}};  // not closed by the caller
  g.FillPoly(pts);
  EXPECT_EQ(Dump(g), Pic({"11111111", "12222221", "12222221", "12222221", "12222221", "11111111"}));
  Graphics t;
  t.OpenMode(Tiny(7, 4));
  t.SetColor(1);
  t.SetFillStyle(kSolidFill, 2);
  const Point tri[] = {{3, 0}, {6, 3}, {0, 3}};
  t.FillPoly(tri);
  EXPECT_EQ(Dump(t), Pic({"...1...", "..121..", ".12221.", "1111111"}));
}

TEST(GraphicsFill, FloodFillStopsAtTheBorderAndTheViewPort) {
  Graphics g;
  g.OpenMode(Tiny(8, 6));
  g.SetColor(1);
  g.Rectangle(1, 1, 5, 4);
  g.SetFillStyle(kSolidFill, 3);
  // The last argument is the border colour. The fill takes over anything else it can reach,
  // whatever its colour.
  g.FloodFill(3, 2, 1);
  EXPECT_EQ(Dump(g), Pic({"........", ".11111..", ".13331..", ".13331..", ".11111..", "........"}));
  // A gap lets the fill out; the view port still bounds it.
  g.PutPixel(5, 2, 0);
  g.SetViewPort(0, 0, 6, 5, true);
  g.SetFillStyle(kSolidFill, 5);
  // The area filled with 3 before turns into 5, since only colour 1 stops the fill. It leaves
  // through the gap at 5,2 and surrounds the rectangle, but column 7 lies outside the port and
  // stays 0.
  g.FloodFill(3, 2, 1);
  EXPECT_EQ(Dump(g), Pic({"5555555.", "5111115.", "5155555.", "5155515.", "5111115.", "5555555."}));
  // Starting on a border pixel fills nothing.
  const std::string before = Dump(g);
  // The seed itself has the border colour.
  g.FloodFill(1, 1, 1);
  EXPECT_EQ(Dump(g), before);
}

TEST(GraphicsText, CharactersComeFromTheBiosSet) {
  Graphics g;
  g.OpenMode(Tiny(24, 8));
  g.SetColor(7);
  g.OutTextXY(0, 0, "A\x84\xDB");  // A, ä, full block
  const CharacterSet& set = BiosCharacterSet();
  for (int ch = 0; ch < 3; ++ch) {
    // The conversion to an unsigned byte is needed because 0x84 and 0xDB may be negative as char
    // and would index before the table.
    const std::uint8_t code = std::uint8_t("A\x84\xDB"[ch]);
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col)
        EXPECT_EQ(g.RawPixel(ch * 8 + col, row), (set[code][row] & (0x80 >> col)) ? 7 : 0)
            << "char " << ch << " at " << col << "," << row;
  }
}

// Centred text of two cells is 16 by 8, so at 20,12 it starts at 20 - 8 = 12 and 12 - 4 = 8. A
// cell that does not fit is left out whole: the second one at 28 would reach column 35 of a
// 32-pixel screen, and a cell at y = -1 is not drawn at all.
TEST(GraphicsText, JustificationDirectionAndClipping) {
  // The full block makes each cell's extent visible.
  struct Case {
    const char* name;
    int dir, horiz, vert, x, y;
    const char* text;
    int left, top, width, height;  // expected painted box, width 0 for nothing
  } cases[] = {
      {"left top", kHorizDir, kLeftText, kTopText, 4, 2, "\xDB\xDB", 4, 2, 16, 8},
      {"centre centre", kHorizDir, kCenterText, kCenterText, 20, 12, "\xDB\xDB", 12, 8, 16, 8},
      {"right bottom", kHorizDir, kRightText, kBottomText, 30, 20, "\xDB", 22, 12, 8, 8},
      {"vertical", kVertDir, kLeftText, kTopText, 2, 1, "\xDB\xDB", 2, 1, 8, 16},
      {"cell past the right edge is dropped", kHorizDir, kLeftText, kTopText, 20, 0, "\xDB\xDB", 20,
       0, 8, 8},
      {"cell past the top is dropped", kHorizDir, kLeftText, kTopText, 0, -1, "\xDB", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Graphics g;
    g.OpenMode(Tiny(32, 24));
    g.SetViewPort(0, 0, 31, 23, true);
    g.SetTextStyle(kDefaultFont, c.dir, 1);
    g.SetTextJustify(c.horiz, c.vert);
    g.SetColor(2);
    g.OutTextXY(c.x, c.y, c.text);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 32; ++x) {
        // Width and height 0 make this false for all pixels, which describes an empty screen.
        const bool inside =
            x >= c.left && x < c.left + c.width && y >= c.top && y < c.top + c.height;
        // Stops at the first wrong pixel, as one misplaced cell would otherwise report dozens.
        ASSERT_EQ(g.RawPixel(x, y), inside ? 2 : 0) << c.name << " at " << x << "," << y;
      }
  }
}

TEST(GraphicsText, VerticalTextReadsUpward) {
  Graphics g;
  g.OpenMode(Tiny(8, 16));
  g.SetTextStyle(kDefaultFont, kVertDir, 1);
  g.SetColor(1);
  g.OutTextXY(0, 0, "\xDF\xDC");  // upper half block, then lower half block
  // Turned counter-clockwise the upper half is the left half, and the first character is the
  // lower cell.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool lowerCell = y >= 8;
      // The first character's upper half turns into columns 0 to 3 of the lower cell, the second
      // one's lower half into columns 4 to 7 of the upper cell.
      const bool expected = lowerCell ? x < 4 : x >= 4;
      EXPECT_EQ(g.RawPixel(x, y) != 0, expected) << x << "," << y;
    }
}

TEST(GraphicsText, SizeWidthAndCurrentPosition) {
  Graphics g;
  g.OpenMode(Tiny(64, 16));
  g.SetTextStyle(kDefaultFont, kHorizDir, 2);
  // Three characters of 8 pixels at size 2 give 3 * 8 * 2 = 48.
  EXPECT_EQ(g.TextWidth("abc"), 48);
  EXPECT_EQ(g.TextHeight("abc"), 16);
  g.MoveTo(0, 0);
  g.OutText("\xDB");
  // OutText moves the current position by the width of the text, here 8 * 2 = 16. The block fills
  // 0 to 15 both ways and leaves column 16 alone.
  EXPECT_EQ(g.GetX(), 16);
  EXPECT_EQ(g.RawPixel(15, 15), 15);
  EXPECT_EQ(g.RawPixel(16, 0), 0);
  g.SetTextStyle(3, kHorizDir, 1);
  EXPECT_EQ(g.GraphResult(), kGrInvalidFontNum);
}

TEST(GraphicsImage, GetAndPutRoundTripsWithEveryOperation) {
  Graphics g;
  g.OpenMode(Tiny(12, 10));
  Scramble(g);
  const std::string original = Dump(g);
  // Both corners belong to the rectangle: 2 to 6 is five columns and 3 to 5 three rows, one byte a
  // pixel after a header of four bytes.
  ASSERT_EQ(g.ImageSize(2, 3, 6, 5), 4u + 5u * 3u);
  std::vector<std::uint8_t> image(g.ImageSize(2, 3, 6, 5));
  g.GetImage(2, 3, 6, 5, image);
  // The header holds width and height less one, as two words with the low byte first, so five
  // columns read as 4 and three rows as 2.
  EXPECT_EQ(image[0] | image[1] << 8, 4);
  EXPECT_EQ(image[2] | image[3] << 8, 2);

  g.SetFillStyle(kSolidFill, 9);
  // Wipes the screen with one colour, so that the pixels compared below can only come from
  // PutImage.
  g.Bar(0, 0, 11, 9);
  g.SetViewPort(0, 0, 11, 9, true);
  g.PutImage(2, 3, image, kPutCopy);
  for (int y = 3; y <= 5; ++y)
    for (int x = 2; x <= 6; ++x)
      EXPECT_EQ(g.RawPixel(x, y), image[4 + (y - 3) * 5 + (x - 2)]) << x << "," << y;

  // XOR put twice restores; OR, AND and NOT combine per pixel.
  Graphics h;
  h.OpenMode(Tiny(12, 10));
  Scramble(h);
  h.PutImage(1, 1, image, kPutXor);
  h.PutImage(1, 1, image, kPutXor);
  EXPECT_EQ(Dump(h), original);
  // Four-bit values show the truth table of each operation. kPutNot ignores the destination and
  // inverts the source within the mode's colours: 0110 becomes 1001.
  struct Op {
    int op;
    std::uint8_t dest, src, expected;
  } ops[] = {{kPutCopy, 0b1010, 0b0110, 0b0110},
             {kPutXor, 0b1010, 0b0110, 0b1100},
             {kPutOr, 0b1010, 0b0110, 0b1110},
             {kPutAnd, 0b1010, 0b0110, 0b0010},
             {kPutNot, 0b1010, 0b0110, 0b1001}};
  for (const Op& o : ops) {
    Graphics p;
    p.OpenMode(Tiny(2, 1));
    p.PutPixel(0, 0, o.dest);
    // A header of zeros means one pixel by one, as the sizes are stored less one.
    const std::uint8_t one[] = {0, 0, 0, 0, o.src};
    p.PutImage(0, 0, one, o.op);
    EXPECT_EQ(p.RawPixel(0, 0), o.expected) << "op " << o.op;
  }
  // On a two-colour screen only the lowest bit of an image's pixels counts.
  Graphics mono;
  mono.OpenMode(Tiny(2, 1, 2));
  // Two pixels in one row, 15 and 14; their lowest bits are 1 and 0.
  const std::uint8_t two[] = {1, 0, 0, 0, 15, 14};
  mono.PutImage(0, 0, two, kPutCopy);
  EXPECT_EQ(mono.RawPixel(0, 0), 1);
  EXPECT_EQ(mono.RawPixel(1, 0), 0);
}

TEST(GraphicsImage, PutIsClippedAndGetBeyondTheScreenReadsZero) {
  Graphics g;
  g.OpenMode(Tiny(6, 4));
  std::vector<std::uint8_t> image(g.ImageSize(0, 0, 2, 1));
  g.SetFillStyle(kSolidFill, 8);
  g.Bar(0, 0, 5, 3);
  g.GetImage(-1, -1, 1, 0, image);  // one column and row off the screen
  EXPECT_EQ(image[4], 0);
  // The rows are three pixels wide, so row 1 starts at byte 4 + 3 = 7. Its first pixel is column
  // -1 and off the screen; byte 8 is the screen's pixel 0,0.
  EXPECT_EQ(image[5 + 3], 8);
  g.ClearDevice();
  std::vector<std::uint8_t> solid(4 + 9, 3);
  // The header of a 3 by 3 image, each side stored less one.
  solid[0] = 2, solid[1] = 0, solid[2] = 2, solid[3] = 0;
  g.SetViewPort(1, 1, 4, 2, true);
  // With the port at 1,1 the image covers screen columns 3 to 5 and rows 0 to 2. The port, which
  // ends at 4,2, leaves columns 3 and 4 of rows 1 and 2.
  g.PutImage(2, -1, solid, kPutCopy);  // runs past the port's right and top edges
  EXPECT_EQ(Dump(g), Pic({"......", "...33.", "...33.", "......"}));
  g.SetViewPort(1, 1, 4, 2, false);
  g.PutImage(2, -1, solid, kPutCopy);  // only the screen clips now
  EXPECT_EQ(Dump(g), Pic({"...333", "...333", "...333", "......"}));
}

TEST(GraphicsViewPort, InvalidPortsAreRefusedAndClearingStaysInside) {
  Graphics g;
  g.OpenMode(Tiny(6, 4));
  g.SetFillStyle(kSolidFill, 1);
  g.Bar(0, 0, 5, 3);
  // Left of the screen, one past its right edge, left beyond right, top beyond bottom, and one
  // past the bottom edge.
  const int invalid[][4] = {{-1, 0, 3, 3}, {0, 0, 6, 3}, {3, 0, 2, 3}, {0, 2, 5, 1}, {0, 0, 5, 4}};
  for (const auto& v : invalid) {
    g.SetViewPort(v[0], v[1], v[2], v[3], true);
    EXPECT_EQ(g.GraphResult(), kGrError);
    // A refused port leaves the former one in force, here the whole screen with right edge 5.
    EXPECT_EQ(g.GetViewSettings().right, 5);
  }
  g.SetViewPort(1, 1, 3, 2, true);
  g.ClearViewPort();
  EXPECT_EQ(Dump(g), Pic({"111111", "1...11", "1...11", "111111"}));
  // Clears the whole screen although the smaller port is still set.
  g.ClearDevice();
  EXPECT_EQ(Dump(g), Pic({"......", "......", "......", "......"}));
}

// Gives each test an empty directory of its own for driver files it writes itself.
class GraphicsInit : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("zelm_graphics_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
  }
  std::filesystem::path dir_;
  Files files_;
};

TEST_F(GraphicsInit, ShippedModeFilesOpenEveryNamedMode) {
  struct Case {
    int driver, mode, width, height, colours;
  } cases[] = {{kVga, 2, 640, 480, 16},
               {kVga, 4, 800, 600, 16},
               {kEga, 1, 640, 350, 16},
               {kHercMono, 0, 720, 348, 2},
               {kDetect, 0, 640, 480, 16}};
  for (const Case& c : cases) {
    Graphics g;
    // InitGraph takes both by reference and may change them, so the table's values are copied.
    int driver = c.driver, mode = c.mode;
    ASSERT_EQ(g.InitGraph(driver, mode, ZELM_PROGRAM_DIR, files_), kGrOk) << c.driver;
    EXPECT_EQ(g.GetMaxX(), c.width - 1);
    EXPECT_EQ(g.GetMaxY(), c.height - 1);
    EXPECT_EQ(g.GetMaxColor(), c.colours - 1);
    EXPECT_TRUE(g.IsOpen());
  }
  Graphics g;
  // Registering only gives out a number. The file for that name is looked for later, when
  // InitGraph is called with it.
  const int ext = g.InstallUserDriver("SVGA");
  EXPECT_EQ(ext, kFirstUserDriver);
  int driver = ext, mode = 2;
  ASSERT_EQ(g.InitGraph(driver, mode, ZELM_PROGRAM_DIR, files_), kGrOk);
  EXPECT_EQ(g.Width(), 1280);
  EXPECT_EQ(g.Height(), 1024);
}

TEST_F(GraphicsInit, ErrorsForMissingFilesModesAndBadFiles) {
  // A DRIVER line opens a section, and the mode lines below it give mode number, width, height,
  // colours and aspect. Only kVga has a section in this file.
  Write("egavga.bgi", "DRIVER 9\n2 640 480 16 10000\n");  // found despite its case
  // Too few values for a mode line, so the last check expects the driver to be refused although
  // its file is there.
  Write("BAD.BGI", "0 640 480\n");
  Graphics g;
  int driver = kVga, mode = 2;
  EXPECT_EQ(g.InitGraph(driver, mode, dir_.string(), files_), kGrOk);
  // The second row uses the same file as kVga but finds no section of its own, which counts as a
  // missing mode and not as a missing file.
  struct Case {
    const char* name;
    int driver, mode;
    GraphError expected;
  } cases[] = {{"mode not in the file", kVga, 4, kGrInvalidMode},
               {"other driver's section", kEga, 1, kGrInvalidMode},
               {"driver file missing", kHercMono, 0, kGrFileNotFound},
               {"unknown driver number", 42, 0, kGrInvalidDriver}};
  for (const Case& c : cases) {
    int d = c.driver, m = c.mode;
    EXPECT_EQ(g.InitGraph(d, m, dir_.string(), files_), c.expected) << c.name;
    EXPECT_EQ(g.GraphResult(), c.expected) << c.name;
    // The first call already took the error, so one report cannot be mistaken for the result of a
    // later operation.
    EXPECT_EQ(g.GraphResult(), kGrOk) << "reading clears the error";
  }
  const int bad = g.InstallUserDriver("BAD");
  int d = bad, m = 0;
  EXPECT_EQ(g.InitGraph(d, m, dir_.string(), files_), kGrInvalidDriver);
}

}  // namespace
}  // namespace zelm
