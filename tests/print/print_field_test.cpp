// The print field: band allocation (also under a memory shortage), pixel access with rotation,
// dots with thickness and the lines on raster devices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "print_world.h"

namespace zelm {
namespace {

using testing::PrintWorld;

TEST(PrintFieldTest, BandAndWorkLineSizes) {
  const struct {
    PrinterKind kind;
    int width, height;
    int bands;
    std::size_t bandBytes;
    std::size_t workLines;
    std::size_t workBytes;
  } cases[] = {
      {PrinterKind::kLaser, 10, 20, 3, 16, 1, 32},   {PrinterKind::kNeedle9, 10, 20, 3, 11, 3, 11},
      {PrinterKind::kNeedle24, 10, 20, 3, 11, 0, 0}, {PrinterKind::kTiff, 16, 8, 1, 16, 1, 32},
      {PrinterKind::kPcx, 17, 9, 2, 24, 1, 40},      {PrinterKind::kPlotter, 1, 1, 1, 2, 0, 0},
  };
  for (const auto& c : cases) {
    PrintField f;
    f.Allocate(c.kind, c.width, c.height);
    ASSERT_TRUE(f.allocated());
    EXPECT_EQ(f.bandCount(), c.bands);
    EXPECT_EQ(f.rows(), c.bands * 8);
    EXPECT_EQ(f.width(), c.width);
    EXPECT_EQ(f.bandBytes(), c.bandBytes);
    ASSERT_EQ(f.workLineCount(), c.workLines);
    if (c.workLines > 0) {
      EXPECT_EQ(f.workLine(0).size(), c.workBytes);
    }
  }
}

TEST(PrintFieldTest, MemoryShortage) {
  // Room for the work line, the band table and two of five bands: a field of 16 rows.
  PrintField f;
  f.memoryLimit = 32 + 5 * sizeof(void*) + 2 * 16;
  f.Allocate(PrinterKind::kLaser, 10, 40);
  ASSERT_TRUE(f.allocated());
  EXPECT_EQ(f.rows(), 16);
  EXPECT_EQ(f.bandCount(), 5);
  EXPECT_NE(f.band(1), nullptr);
  EXPECT_EQ(f.band(2), nullptr);
  f.Set(3, 20);  // beyond the rows held: ignored
  EXPECT_FALSE(f.Get(3, 20));

  // Not even band 0, or not the work line: nothing at all.
  for (std::size_t limit : {std::size_t(32 + 5 * sizeof(void*) + 15), std::size_t(31)}) {
    PrintField none;
    none.memoryLimit = limit;
    none.Allocate(PrinterKind::kLaser, 10, 40);
    EXPECT_FALSE(none.allocated());
    EXPECT_EQ(none.rows(), 0);
    EXPECT_EQ(none.workLineCount(), 0u);
  }
  // Sizes that make no field.
  PrintField empty;
  empty.Allocate(PrinterKind::kLaser, 0, 40);
  EXPECT_FALSE(empty.allocated());
}

TEST(PrintFieldTest, AllocateKeepsAnExistingFieldAndFreeResets) {
  PrintWorld w;
  w.Install(PrinterKind::kLaser);
  AllocateField(w.xp, 10, 20);
  SetFieldPixel(w.xp, 1, 1);
  AllocateField(w.xp, 50, 50);
  EXPECT_EQ(w.xp.field.width(), 10);
  EXPECT_TRUE(w.xp.field.Get(1, 1));
  FreeField(w.xp);
  EXPECT_FALSE(w.xp.field.allocated());
  EXPECT_EQ(w.xp.field.width(), 0);
  EXPECT_EQ(w.xp.field.rows(), 0);
}

TEST(PrintFieldTest, PixelsAndRotation) {
  PrintWorld w;
  w.Install(PrinterKind::kNeedle9);
  w.xp.rotated = true;
  w.xp.rotationWidth = 100;
  AllocateField(w.xp, 100, 40);
  ASSERT_EQ(w.xp.field.width(), 40);
  ASSERT_EQ(w.xp.field.rows(), 104);
  SetFieldPixel(w.xp, 5, 7);
  EXPECT_TRUE(w.xp.field.Get(7, 100 - 6));
  // The bit of row 94 in band 11: 94 mod 8 = 6, bit 1.
  EXPECT_EQ(w.xp.field.band(11)[7], 0x02);
  InvertFieldPixel(w.xp, 5, 7);
  EXPECT_FALSE(w.xp.field.Get(7, 94));
  InvertFieldPixel(w.xp, 5, 7);
  ClearFieldPixel(w.xp, 5, 7);
  EXPECT_FALSE(w.xp.field.Get(7, 94));

  w.xp.rotated = false;
  // Points on or beyond the edges are ignored.
  for (auto [x, y] : {std::pair{40, 0}, {0, 104}, {-1, 0}, {0, -1}}) SetFieldPixel(w.xp, x, y);
  for (int k = 0; k < w.xp.field.bandCount(); ++k)
    for (std::size_t x = 0; x < w.xp.field.bandBytes(); ++x) EXPECT_EQ(w.xp.field.band(k)[x], 0);
  SetFieldPixel(w.xp, 0, 0);
  SetFieldPixel(w.xp, 39, 103);
  EXPECT_EQ(w.xp.field.band(0)[0], 0x80);
  EXPECT_EQ(w.xp.field.band(12)[39], 0x01);
  ClearField(w.xp, 0);
  EXPECT_EQ(w.xp.field.band(0)[0], 0);
}

// The field as text: '#' for a set dot, one string per row.
std::vector<std::string> Rows(const PrintField& f, int width, int height) {
  std::vector<std::string> rows;
  for (int y = 0; y < height; ++y) {
    std::string r;
    for (int x = 0; x < width; ++x) r += f.Get(x, y) ? '#' : '.';
    rows.push_back(r);
  }
  return rows;
}

TEST(PrintFieldTest, DotsWithThicknessAndModes) {
  PrintWorld w;
  w.Install(PrinterKind::kLaser);
  AllocateField(w.xp, 8, 8);
  w.xp.lineThickness = 3;
  PlotDot(w.xp, 1, 1, kModeCopy, kRunVertical);
  PlotDot(w.xp, 5, 5, kModeOr, kRunHorizontal);
  w.xp.lineThickness = 4;  // centred by 4 div 2: two before, one after
  PlotDot(w.xp, 6, 2, kModeCopy, kRunVertical);
  EXPECT_EQ(Rows(w.xp.field, 8, 8),
            (std::vector<std::string>{".#....#.", ".#....#.", ".#....#.", "......#.", "........",
                                      "....###.", "........", "........"}));
  w.xp.lineThickness = 1;
  PlotDot(w.xp, 1, 1, kModeXor, kRunVertical);
  PlotDot(w.xp, 5, 5, kModeNot, kRunVertical);
  PlotDot(w.xp, 1, 2, 3, kRunVertical);  // other modes draw nothing
  EXPECT_EQ(Rows(w.xp.field, 8, 3), (std::vector<std::string>{".#....#.", "......#.", ".#....#."}));
  EXPECT_FALSE(w.xp.field.Get(5, 5));
}

TEST(PrintFieldTest, RasterLines) {
  PrintWorld w;
  w.Install(PrinterKind::kLaser);
  AllocateField(w.xp, 12, 8);
  DrawDeviceLine(w.xp, 0, 0, 11, 3, kModeCopy, 0, 0);  // flat
  DrawDeviceLine(w.xp, 9, 7, 11, 4, kModeCopy, 0, 0);  // steep, drawn backwards
  DrawDeviceLine(w.xp, 0, 7, 0, 4, kModeCopy, 0, 0);   // vertical
  DrawDeviceLine(w.xp, 5, 6, 2, 6, kModeCopy, 0, 0);   // horizontal
  EXPECT_EQ(
      Rows(w.xp.field, 12, 8),
      (std::vector<std::string>{"##..........", "..####......", "......####..", "..........##",
                                "#..........#", "#.........#.", "#.####....#.", "#........#.."}));
  // Thick horizontal and vertical lines: a horizontal line's dots are vertical runs.
  ClearField(w.xp, 0);
  w.xp.lineThickness = 3;
  DrawDeviceLine(w.xp, 1, 2, 4, 2, kModeCopy, 0, 0);
  DrawDeviceLine(w.xp, 8, 1, 8, 3, kModeCopy, 0, 0);
  EXPECT_EQ(Rows(w.xp.field, 12, 5),
            (std::vector<std::string>{"............", ".####..###..", ".####..###..",
                                      ".####..###..", "............"}));
  // Thickness 0 draws nothing on any device.
  ClearField(w.xp, 0);
  w.xp.lineThickness = 0;
  DrawDeviceLine(w.xp, 0, 0, 11, 7, kModeCopy, 0, 0);
  EXPECT_EQ(Rows(w.xp.field, 12, 8), std::vector<std::string>(8, "............"));
}

TEST(PrintFieldTest, RotatedLineLandsTurned) {
  PrintWorld w;
  w.Install(PrinterKind::kNeedle24);
  w.xp.rotated = true;
  w.xp.rotationWidth = 6;
  AllocateField(w.xp, 6, 4);  // turned: 4 columns, 8 rows
  DrawDeviceLine(w.xp, 0, 1, 5, 1, kModeCopy, 0, 0);
  EXPECT_EQ(Rows(w.xp.field, 4, 7),
            (std::vector<std::string>{".#..", ".#..", ".#..", ".#..", ".#..", ".#..", "...."}));
}

// The print field's lines dot by dot, as a model: every dot of a line is a run of `t` dots
// centred by t div 2 (vertical runs for flat lines, horizontal ones for steep lines), turned
// when rotated, and points outside the field are left out.
struct DotModel {
  int width, rows;
  bool rotated;
  int rotationWidth;
  std::vector<std::vector<bool>> dots;

  void Dot(int x, int y, int mode) {
    if (rotated) {
      const int t = x;
      x = y;
      y = rotationWidth - t - 1;
    }
    if (x < 0 || y < 0 || x >= width || y >= rows) return;
    std::vector<bool>::reference d = dots[std::size_t(y)][std::size_t(x)];
    if (mode == kModeCopy || mode == kModeOr) d = true;
    if (mode == kModeXor) d = !d;
    if (mode == kModeNot) d = false;
  }
  void Run(int x, int y, int t, bool vertical, int mode) {
    t = std::max(t, 1);
    for (int j = 0; j < t; ++j) {
      if (vertical)
        Dot(x, y + j - t / 2, mode);
      else
        Dot(x + j - t / 2, y, mode);
    }
  }
  void Line(int x1, int y1, int x2, int y2, int t, int mode) {
    if (t == 0) return;
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
    // A vertical line (or a single point) is steep: horizontal runs.
    const bool steep = dx < dy || dx == 0;
    int x = x1, y = y1;
    int error = steep ? 2 * dx - dy : 2 * dy - dx;
    for (int i = 0; i <= (steep ? dy : dx); ++i) {
      Run(x, y, t, !steep, mode);
      if (error < 1) {
        error += steep ? 2 * dx : 2 * dy;
      } else {
        error += steep ? 2 * dx - 2 * dy : 2 * dy - 2 * dx;
        (steep ? x : y) += steep ? sx : sy;
      }
      (steep ? y : x) += steep ? sy : sx;
    }
  }
};

// Lines of every direction, thickness and write mode, partly or wholly outside a field whose
// sides are no multiple of eight, upright and turned: the field holds exactly the model's dots.
TEST(PrintFieldTest, LinesEqualTheDotByDotModel) {
  std::mt19937 random(17);
  auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  const int modes[] = {kModeCopy, kModeOr, kModeXor, kModeNot};
  for (const bool rotated : {false, true}) {
    for (int round = 0; round < 40; ++round) {
      PrintWorld w;
      w.Install(PrinterKind::kLaser);
      const int width = between(1, 70), height = between(1, 45);
      w.xp.rotated = rotated;
      w.xp.rotationWidth = rotated ? width : 0;
      AllocateField(w.xp, width, height);
      const PrintField& f = w.xp.field;
      DotModel model{f.width(), f.rows(), rotated, width,
                     std::vector<std::vector<bool>>(std::size_t(f.rows()),
                                                    std::vector<bool>(std::size_t(f.width())))};
      for (int i = 0; i < 30; ++i) {
        int x1 = between(-10, width + 10), y1 = between(-10, height + 10);
        int x2 = x1, y2 = y1;
        switch (between(0, 3)) {
          case 0:  // horizontal
            x2 = between(-10, width + 10);
            break;
          case 1:  // vertical
            y2 = between(-10, height + 10);
            break;
          default:
            x2 = between(-10, width + 10);
            y2 = between(-10, height + 10);
        }
        const int t = between(0, 6), mode = modes[between(0, 3)];
        w.xp.lineThickness = t;
        DrawDeviceLine(w.xp, x1, y1, x2, y2, mode, 0, 0);
        model.Line(x1, y1, x2, y2, t, mode);
        if (between(0, 4) == 0) {
          // A single dot of the drawing code.
          const int px = between(-3, width + 3), py = between(-3, height + 3);
          const bool vertical = between(0, 1) == 0;
          PlotDot(w.xp, px, py, mode, vertical ? kRunVertical : kRunHorizontal);
          model.Run(px, py, t, vertical, mode);
        }
      }
      int wrong = 0;
      for (int y = 0; y < f.rows(); ++y)
        for (int x = 0; x < f.width(); ++x)
          wrong += f.Get(x, y) != model.dots[std::size_t(y)][std::size_t(x)];
      ASSERT_EQ(wrong, 0) << "rotated " << rotated << ", round " << round << ", " << width << " x "
                          << height;
    }
  }
}

}  // namespace
}  // namespace zelm
