// The print field: band allocation (also under a memory shortage), pixel access with rotation,
// dots with thickness and the lines on raster devices.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zelm
