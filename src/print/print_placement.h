#pragma once
// The numbers of a print job, as pure functions of the driver, the printer settings and a
// structogram's printed extent: the enlargement after fitting, the working left margin of a
// centred structogram, where a structogram starts on the page and when it needs a new one, and
// how a structogram larger than the print field is cut into strips: layers ("Schicht") along
// the paper and columns ("Spalte") across it, with page breaks where a layer does not fit the
// rest of the page. The print job runs these plans; the tests read them as tables.
#include <vector>

#include "settings/records/printer_driver.h"
#include "settings/records/printer_settings.h"

namespace zelm {

// A structogram's printed extent in output units, before the enlargement. For a turned
// structogram `across` is its height and `along` its width.
struct PrintExtent {
  int across = 0;  // across the paper
  int along = 0;   // along the paper
};
PrintExtent ExtentOf(int boxWidthOut, int boxHeightOut, bool rotated);

// Millimetres to dots of a density, not rounded.
double MmToDots(double mm, int density);

// The first printable row of a page: Round(topMm ÷ 25.4 × densityFullVertical).
int PageTopY(const PrinterSettings& s, const PrinterDriver& d);
// The row below a page's last printable one: pageHeight - Round(bottomMm ÷ 25.4 × density).
int PageBottomY(const PrinterSettings& s, const PrinterDriver& d);
// The space between two structograms on one page, in dots.
int GapDots(const PrinterSettings& s, const PrinterDriver& d);

// Whether the driver's unprintable margins lie inside the margins of the settings.
bool MarginsFitDriver(const PrinterSettings& s, const PrinterDriver& d);

// The fitting of one structogram.
struct FitCheck {
  double enlargement = 1.0;        // E before any fitting (1.0 with "Immer automatisch")
  double leftMm = 0.0;             // the working left margin (moved right for a centred one)
  bool fits = true;                // the enlarged structogram with the margins fits the page
  bool askUser = false;            // "Bei Bedarf fragen" and it does not fit: ask before fitting
  bool fitNow = false;             // "Bei Bedarf automatisch" or "Immer automatisch": fit it
  double fittedEnlargement = 1.0;  // E after FitToPage
};
FitCheck CheckFit(const PrinterSettings& s, const PrinterDriver& d, PrintExtent extent,
                  double enlargement, bool centred);
// The enlargement that makes the structogram fill the page in one direction.
double FitToPage(const PrinterSettings& s, const PrinterDriver& d, PrintExtent extent);

// The printable width and height between the margins of the settings, in dots.
struct PrintableArea {
  int width = 0;
  int height = 0;
};
PrintableArea AvailableArea(const PrinterSettings& s, const PrinterDriver& d);

// Whether a structogram of widthDots × heightDots starting at currentY needs a new page first
// (never the first one of a page, and never with one structogram per page).
bool NeedsNewPage(const PrinterSettings& s, const PrinterDriver& d, int currentY, int widthDots,
                  int heightDots);

// The print field for a raster structogram, in the unturned form that AllocateField takes, and
// whether the structogram fits the page at all.
struct RasterField {
  int width = 0;
  int height = 0;
  bool fitsPage = true;
};
// maxBytes bounds the field: its extent along the paper is cut so that width × rows ÷ 8 stays
// within it (the strips then cover the rest).
RasterField RasterFieldSize(const PrinterSettings& s, const PrinterDriver& d, int boxWidthOut,
                            int boxHeightOut, bool rotated, double enlargement, long long maxBytes);
RasterField ImageFieldSize(int boxWidthOut, int boxHeightOut, bool rotated, double enlargement,
                           long long maxBytes);

// One strip of a structogram: drawn with the origin (along columns, along rows) and sent with
// `count` rows. A page break follows when pageBreak is set.
struct Strip {
  int column = 1;  // 1-based, as the progress panel shows them
  int layer = 1;
  int columnOrigin = 0;
  int rowOrigin = 0;
  int count = 0;
  bool pageBreak = false;  // page eject after this strip
  bool columnEnd = false;  // the last strip of a column
};
struct StripPlan {
  bool severalStrips = false;
  int columns = 1;
  int layers = 1;
  std::vector<Strip> strips;
};
// The strips of a raster structogram in a field of fieldWidth × fieldRows (as allocated, turned
// already). availHeight and pageUsed (rows this page already holds above the structogram) decide
// the page breaks of a structogram that does not fit the page.
StripPlan PlanRasterStrips(PrintExtent extent, double enlargement, int fieldWidth, int fieldRows,
                           bool fitsPage, int availHeight, int pageUsed);
// The layers of an image: one column, no page breaks.
StripPlan PlanImageStrips(PrintExtent extent, double enlargement, int fieldRows);

// The image of PCX and TIFF files: size in pixels and the header's resolutions.
struct ImageSize {
  int width = 0;
  int height = 0;
  int horizontalDpi = 0;
  int verticalDpi = 0;
};
// Truncated sizes for PCX, rounded ones for TIFF; the densities selected by the half switches,
// exchanged when rotated.
ImageSize ImageSizeFor(PrinterKind kind, const PrinterSettings& s, const PrinterDriver& d,
                       PrintExtent extent, double enlargement, bool rotated);

}  // namespace zelm
