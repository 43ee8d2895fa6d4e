// Fitting, placing and cutting structograms into strips, as tables of small structogram extents.
// The page: 1000 × 1500 dots at 100 dpi, margins of one inch (100 dots) on every side, 10 dots
// between two structograms.
#include "print/print_placement.h"

#include <gtest/gtest.h>

#include <numeric>

namespace zelm {
namespace {

PrinterDriver Page() {
  PrinterDriver d;
  d.kind = PrinterKind::kLaser;
  d.installed = true;
  d.pageWidth = 1000;
  d.pageHeight = 1500;
  d.densityFullHorizontal = d.densityFullVertical = 100;
  d.densityHalfHorizontal = d.densityHalfVertical = 50;
  return d;
}
PrinterSettings Margins(int fitMode = 0) {
  PrinterSettings s;
  s.leftMm = s.rightMm = s.topMm = s.bottomMm = 25.4;
  s.distanceMm = 2.54;
  s.fitMode = static_cast<std::uint8_t>(fitMode);
  return s;
}

TEST(PrintPlacement, PageNumbers) {
  const PrinterDriver d = Page();
  PrinterSettings s = Margins();
  EXPECT_EQ(PageTopY(s, d), 100);
  EXPECT_EQ(GapDots(s, d), 10);
  EXPECT_EQ(AvailableArea(s, d).width, 800);
  EXPECT_EQ(AvailableArea(s, d).height, 1300);
  EXPECT_TRUE(MarginsFitDriver(s, d));
  PrinterDriver tight = d;
  tight.marginBottom = 101;  // wider than the 100 dots of the settings
  EXPECT_FALSE(MarginsFitDriver(s, tight));
  tight.marginBottom = 100;
  EXPECT_TRUE(MarginsFitDriver(s, tight));
}

TEST(PrintPlacement, FitModes) {
  struct Case {
    int fitMode;
    int across, along;
    double e;
    double usedE;
    bool fits, ask, fitNow;
    double fittedE;
  };
  const Case cases[] = {
      {0, 300, 400, 2.0, 2.0, true, false, false, 800.0 / 300},
      {2, 300, 400, 2.0, 2.0, true, false, false, 800.0 / 300},
      {3, 300, 400, 2.0, 2.0, true, false, false, 800.0 / 300},
      // Always fitted, measured from E = 1.
      {4, 300, 400, 2.0, 1.0, true, false, true, 800.0 / 300},
      {4, 30, 40, 2.0, 1.0, true, false, true, 800.0 / 30},
      // 1000 dots wide with 200 of margins: does not fit.
      {0, 500, 400, 2.0, 2.0, false, false, false, 1.6},
      {1, 500, 400, 2.0, 2.0, false, false, false, 1.6},
      {2, 500, 400, 2.0, 2.0, false, true, false, 1.6},
      {3, 500, 400, 2.0, 2.0, false, false, true, 1.6},
      // Too high: the height decides the fitted enlargement.
      {3, 100, 700, 2.0, 2.0, false, false, true, 1300.0 / 700},
  };
  const PrinterDriver d = Page();
  for (const Case& c : cases) {
    const FitCheck f = CheckFit(Margins(c.fitMode), d, {c.across, c.along}, c.e, false);
    SCOPED_TRACE(testing::Message() << "mode " << c.fitMode << " " << c.across << "x" << c.along);
    EXPECT_DOUBLE_EQ(f.enlargement, c.usedE);
    EXPECT_EQ(f.fits, c.fits);
    EXPECT_EQ(f.askUser, c.ask);
    EXPECT_EQ(f.fitNow, c.fitNow);
    EXPECT_DOUBLE_EQ(f.fittedEnlargement, c.fittedE);
    EXPECT_DOUBLE_EQ(f.leftMm, 25.4);
  }
}

TEST(PrintPlacement, CentringMovesTheLeftMargin) {
  const PrinterDriver d = Page();
  // 200 dots wide on 800 printable: 600 narrower, so it moves right by 300 dots.
  const FitCheck f = CheckFit(Margins(), d, {100, 50}, 2.0, true);
  EXPECT_NEAR(MmToDots(f.leftMm, 100) - MmToDots(25.4, 100), 300.0, 1e-9);
  // Not with "Immer automatisch", and not when it is as wide as the printable width.
  EXPECT_DOUBLE_EQ(CheckFit(Margins(4), d, {100, 50}, 2.0, true).leftMm, 25.4);
  EXPECT_DOUBLE_EQ(CheckFit(Margins(), d, {400, 50}, 2.0, true).leftMm, 25.4);
}

TEST(PrintPlacement, NewPageBeforeAStructogram) {
  struct Case {
    bool onePerPage;
    int currentY, width, height;
    bool newPage;
  };
  const Case cases[] = {
      {false, 100, 800, 5000, false},  // the first on its page never asks for another
      {false, 700, 800, 600, false},   // 700 + 600 + 10 fits above the bottom margin at 1400
      {false, 700, 800, 690, false},  {false, 700, 800, 691, true},
      {false, 300, 801, 10, true},  // wider than the printable width
      {true, 700, 800, 691, false},
  };
  const PrinterDriver d = Page();
  for (const Case& c : cases) {
    PrinterSettings s = Margins();
    s.onePerPage = c.onePerPage;
    EXPECT_EQ(NeedsNewPage(s, d, c.currentY, c.width, c.height), c.newPage)
        << c.currentY << " " << c.height;
  }
}

TEST(PrintPlacement, FieldSizes) {
  const PrinterDriver d = Page();
  const PrinterSettings s = Margins();
  RasterField f = RasterFieldSize(s, d, 100, 50, false, 2.0, 1 << 30);
  EXPECT_EQ(f.width, 210);
  EXPECT_EQ(f.height, 110);
  EXPECT_TRUE(f.fitsPage);
  // Wider than the page: the field is the printable width; its rows are bounded by the budget.
  f = RasterFieldSize(s, d, 500, 50, false, 2.0, 801 * 9);
  EXPECT_EQ(f.width, 800);
  EXPECT_EQ(f.height, 72);
  EXPECT_FALSE(f.fitsPage);
  // Turned: the width of the record runs along the paper.
  f = RasterFieldSize(s, d, 50, 500, true, 2.0, 801 * 9);
  EXPECT_EQ(f.width, 72);
  EXPECT_EQ(f.height, 800);
  EXPECT_FALSE(RasterFieldSize(s, d, 100, 700, false, 2.0, 1 << 30).fitsPage);
  EXPECT_EQ(ImageFieldSize(100, 50, false, 2.0, 1 << 30).height, 110);
  EXPECT_EQ(ImageFieldSize(100, 5000, false, 2.0, 217 * 4).height, 32);
}

int Pages(const StripPlan& p) {
  return static_cast<int>(
      std::count_if(p.strips.begin(), p.strips.end(), [](const Strip& s) { return s.pageBreak; }));
}
int Rows(const StripPlan& p, int column) {
  int n = 0;
  for (const Strip& s : p.strips)
    if (s.column == column) n += s.count;
  return n;
}

TEST(PrintPlacement, StripPlans) {
  struct Case {
    const char* what;
    PrintExtent extent;
    int fieldWidth, fieldRows;
    bool fits;
    int pageUsed;
    bool several;
    int columns, layers, strips, pageBreaks, rowsPerColumn;
  };
  const Case cases[] = {
      {"one strip", {100, 100}, 210, 216, true, 0, false, 1, 1, 1, 0, 202},
      {"two columns", {500, 100}, 800, 216, false, 0, true, 2, 1, 2, 2, 202},
      {"layers on one page", {100, 500}, 210, 256, true, 0, true, 1, 4, 4, 0, 1002},
      {"layers over two pages", {100, 1000}, 210, 64, false, 0, true, 1, 32, 32, 2, 2002},
      {"columns and layers", {500, 1000}, 800, 512, false, 0, true, 2, 4, 10, 4, 2002},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const StripPlan p =
        PlanRasterStrips(c.extent, 2.0, c.fieldWidth, c.fieldRows, c.fits, 1300, c.pageUsed);
    EXPECT_EQ(p.severalStrips, c.several);
    EXPECT_EQ(p.columns, c.columns);
    EXPECT_EQ(p.layers, c.layers);
    EXPECT_EQ(static_cast<int>(p.strips.size()), c.strips);
    EXPECT_EQ(Pages(p), c.pageBreaks);
    for (int col = 1; col <= c.columns; ++col) EXPECT_EQ(Rows(p, col), c.rowsPerColumn) << col;
  }
}

TEST(PrintPlacement, AStructogramBeyondSixteenBitsIsPrintedToItsLastRow) {
  // 40 000 units along the paper at enlargement 2: 80 002 rows, far beyond 16-bit origins.
  const StripPlan p = PlanRasterStrips({100, 40000}, 2.0, 210, 4096, true, 1300, 0);
  EXPECT_TRUE(p.severalStrips);
  EXPECT_EQ(p.layers, 20);
  ASSERT_FALSE(p.strips.empty());
  EXPECT_EQ(Rows(p, 1), 80002);
  int expectedOrigin = 0;
  for (const Strip& s : p.strips) {
    EXPECT_EQ(s.rowOrigin, expectedOrigin);
    expectedOrigin += s.count;
  }
  EXPECT_EQ(p.strips.back().rowOrigin + p.strips.back().count, 80002);
}

TEST(PrintPlacement, PageBreakInsideALayer) {
  // 64 rows a strip on 1300 printable rows: after 20 strips 20 rows are left on the page; the
  // 21st layer is cut there, and shown again on the next page.
  const StripPlan p = PlanRasterStrips({100, 1000}, 2.0, 210, 64, false, 1300, 0);
  ASSERT_GE(p.strips.size(), 22u);
  EXPECT_EQ(p.strips[20].layer, 21);
  EXPECT_EQ(p.strips[20].count, 20);
  EXPECT_TRUE(p.strips[20].pageBreak);
  EXPECT_EQ(p.strips[21].layer, 21);
  EXPECT_EQ(p.strips[21].rowOrigin, 1300);
  EXPECT_EQ(p.strips[21].count, 64);
  EXPECT_EQ(p.strips.back().count, 62);
  EXPECT_TRUE(p.strips.back().pageBreak);  // the page is ejected at the column's end
  // Below another structogram that holds 1200 rows of the page, only 100 are left.
  const StripPlan below = PlanRasterStrips({100, 1000}, 2.0, 210, 512, false, 1300, 1200);
  EXPECT_EQ(below.strips[0].count, 100);
  EXPECT_TRUE(below.strips[0].pageBreak);
  EXPECT_EQ(below.strips[1].layer, 1);
  // The second column starts again at the top of the picture.
  const StripPlan cols = PlanRasterStrips({500, 100}, 2.0, 800, 216, false, 1300, 0);
  EXPECT_EQ(cols.strips[1].column, 2);
  EXPECT_EQ(cols.strips[1].columnOrigin, 800);
  EXPECT_EQ(cols.strips[1].rowOrigin, 0);
}

TEST(PrintPlacement, ImageLayersAndSizes) {
  const StripPlan p = PlanImageStrips({100, 500}, 2.0, 256);
  EXPECT_EQ(p.layers, 4);
  ASSERT_EQ(p.strips.size(), 4u);
  EXPECT_EQ(p.strips[3].rowOrigin, 768);
  EXPECT_EQ(p.strips[3].count, 234);
  EXPECT_EQ(PlanImageStrips({100, 50}, 2.0, 256).strips.size(), 1u);

  const PrinterDriver d = Page();
  PrinterSettings s = Margins();
  // 101 × 1.5 = 151.5 and 51 × 1.5 = 76.5: truncated for PCX, rounded (to even) for TIFF.
  ImageSize pcx = ImageSizeFor(PrinterKind::kPcx, s, d, {100, 50}, 1.5, false);
  ImageSize tiff = ImageSizeFor(PrinterKind::kTiff, s, d, {100, 50}, 1.5, false);
  EXPECT_EQ(pcx.width, 151);
  EXPECT_EQ(pcx.height, 76);
  EXPECT_EQ(tiff.width, 152);
  EXPECT_EQ(tiff.height, 76);
  s.halfHorizontal = true;
  PrinterDriver odd = d;
  odd.densityFullVertical = 120;
  const ImageSize turned = ImageSizeFor(PrinterKind::kTiff, s, odd, {100, 50}, 1.0, true);
  EXPECT_EQ(turned.horizontalDpi, 120);
  EXPECT_EQ(turned.verticalDpi, 50);
}

}  // namespace
}  // namespace zelm
