// The numbers of a print job. All conversions from millimetres divide by 25.4 and multiply by a
// density of the driver; Round goes to the even neighbour at halves.
#include "print/print_placement.h"

#include <algorithm>
#include <climits>

#include "layout/real_math.h"

namespace zelm {
namespace {

constexpr double kMmPerInch = 25.4;

// Rounding happens once, after the conversion, so margins are added in millimetres before they
// come here. At 300 dots per inch 3 mm gives 35.43 and so 35 dots; two such margins summed first
// give 70.87 and so 71, not 70.
int RoundDots(double mm, int density) { return static_cast<int>(Round(MmToDots(mm, density))); }

// Half the int range is the limit, so two clamped values can still be added without overflow.
int ClampInt(long long v) {
  return static_cast<int>(std::clamp<long long>(v, INT_MIN / 2, INT_MAX / 2));
}

// The margins of the settings in dots of the raster's horizontal density.
struct MarginDots {
  int width = 0;
  int height = 0;
};
MarginDots Margins(const PrinterSettings& s, const PrinterDriver& d) {
  const int h = DensitiesForRaster(d).horizontal;
  return {RoundDots(s.leftMm + s.rightMm, h), RoundDots(s.topMm + s.bottomMm, h)};
}

// The rows of a field of `width` columns that fit in maxBytes, whole bands, at least one band.
int RowsWithin(int width, long long maxBytes) {
  // A band is 8 rows at one byte per column, with the width rounded up to a multiple of 8 plus one
  // more byte. Width 100 gives 105 bytes, so 1000 bytes hold 9 bands or 72 rows. The lower limit
  // of 1 keeps the division valid for a negative width.
  const long long bandBytes = std::max(1, (width + 7) / 8 * 8 + 1);
  const long long bands = std::max<long long>(1, maxBytes / bandBytes);
  return ClampInt(bands * 8);
}

}  // namespace

PrintExtent ExtentOf(int boxWidthOut, int boxHeightOut, bool rotated) {
  return rotated ? PrintExtent{boxHeightOut, boxWidthOut} : PrintExtent{boxWidthOut, boxHeightOut};
}

double MmToDots(double mm, int density) { return mm / kMmPerInch * density; }

int PageTopY(const PrinterSettings& s, const PrinterDriver& d) {
  return RoundDots(s.topMm, d.densityFullVertical);
}

int PageBottomY(const PrinterSettings& s, const PrinterDriver& d) {
  return d.pageHeight - RoundDots(s.bottomMm, d.densityFullVertical);
}

int GapDots(const PrinterSettings& s, const PrinterDriver& d) {
  return RoundDots(s.distanceMm, d.densityFullVertical);
}

// The comparison uses unrounded dots at full density, whatever raster is chosen; a margin exactly
// equal to the driver's passes.
bool MarginsFitDriver(const PrinterSettings& s, const PrinterDriver& d) {
  return !(d.marginLeft > MmToDots(s.leftMm, d.densityFullHorizontal) ||
           d.marginRight > MmToDots(s.rightMm, d.densityFullHorizontal) ||
           d.marginTop > MmToDots(s.topMm, d.densityFullVertical) ||
           d.marginBottom > MmToDots(s.bottomMm, d.densityFullVertical));
}

// The tighter direction decides. With 2200 by 3000 dots free and an extent of 1100 by 2000 the
// factors are 2 and 1.5, so the result is 1.5. It can exceed 1, and an extent of zero counts as 1
// to avoid dividing by it.
double FitToPage(const PrinterSettings& s, const PrinterDriver& d, PrintExtent extent) {
  const MarginDots m = Margins(s, d);
  const double ex = static_cast<double>(d.pageWidth - m.width) / std::max(1, extent.across);
  const double ey = static_cast<double>(d.pageHeight - m.height) / std::max(1, extent.along);
  return std::min(ex, ey);
}

FitCheck CheckFit(const PrinterSettings& s, const PrinterDriver& d, PrintExtent extent,
                  double enlargement, bool centred) {
  FitCheck fit;
  const auto mode = static_cast<FitMode>(s.fitMode);
  // In kAlwaysAuto the given enlargement is ignored and the fit is tested at 1.0; the factor to
  // print with is then fittedEnlargement, since fitNow is set below in every case.
  fit.enlargement = mode == FitMode::kAlwaysAuto ? 1.0 : enlargement;
  fit.leftMm = s.leftMm;
  const int h = DensitiesForRaster(d).horizontal;
  const long long w = Round(extent.across * fit.enlargement);
  const long long ht = Round(extent.along * fit.enlargement);
  const MarginDots m = Margins(s, d);
  // Half the free width is turned back into millimetres and added to the left margin. With 2400
  // dots of page, 200 of margins, a width of 1000 and 300 dots per inch, 600 dots or 50.8 mm are
  // added.
  if (centred && mode != FitMode::kAlwaysAuto && w < d.pageWidth - m.width)
    fit.leftMm = s.leftMm + (d.pageWidth - m.width - w) / 2.0 / h * kMmPerInch;
  fit.fits = !(m.width + w > d.pageWidth || m.height + ht > d.pageHeight);
  fit.askUser = mode == FitMode::kAskWhenNeeded && !fit.fits;
  fit.fitNow = (mode == FitMode::kAutoWhenNeeded && !fit.fits) || mode == FitMode::kAlwaysAuto;
  fit.fittedEnlargement = FitToPage(s, d, extent);
  return fit;
}

PrintableArea AvailableArea(const PrinterSettings& s, const PrinterDriver& d) {
  const int v = d.densityFullVertical;
  return {d.pageWidth - RoundDots(s.leftMm + s.rightMm, v),
          d.pageHeight - RoundDots(s.topMm + s.bottomMm, v)};
}

bool NeedsNewPage(const PrinterSettings& s, const PrinterDriver& d, int currentY, int widthDots,
                  int heightDots) {
  // At the top of a page the answer must be no, or a structogram taller than the page would eject
  // an empty page first.
  if (s.onePerPage || currentY == PageTopY(s, d)) return false;
  // The gap counts towards the space needed. With the bottom at 3000, currentY 2000 and a gap of
  // 100, a height of 900 still fits and 901 does not.
  return PageBottomY(s, d) < static_cast<long long>(heightDots) + currentY + GapDots(s, d) ||
         AvailableArea(s, d).width < widthDots;
}

RasterField RasterFieldSize(const PrinterSettings& s, const PrinterDriver& d, int boxWidthOut,
                            int boxHeightOut, bool rotated, double enlargement,
                            long long maxBytes) {
  const PrintableArea avail = AvailableArea(s, d);
  const PrintExtent e = ExtentOf(boxWidthOut, boxHeightOut, rotated);
  int across = ClampInt(Trunc((e.across + 5) * static_cast<long double>(enlargement)));
  int along = ClampInt(Trunc((e.along + 5) * static_cast<long double>(enlargement)));
  RasterField f;
  // One dot of excess is tolerated. Beyond that the field shrinks to the available width, and
  // PlanRasterStrips covers the rest in further columns.
  if (e.across * enlargement > avail.width + 1) {
    across = std::max(1, avail.width);
    f.fitsPage = false;
  }
  if (e.along * enlargement > avail.height + 1) f.fitsPage = false;
  // This must follow the narrowing above, because the rows that fit in memory depend on the final
  // width.
  along = std::min(along, RowsWithin(across, maxBytes));
  f.width = rotated ? along : across;
  f.height = rotated ? across : along;
  return f;
}

// The page size plays no part here: the full width is kept and only the rows are cut to the memory
// limit, which is why PlanImageStrips needs layers but no columns.
RasterField ImageFieldSize(int boxWidthOut, int boxHeightOut, bool rotated, double enlargement,
                           long long maxBytes) {
  const PrintExtent e = ExtentOf(boxWidthOut, boxHeightOut, rotated);
  const int across = ClampInt(Trunc((e.across + 5) * static_cast<long double>(enlargement)));
  const int along = std::min(ClampInt(Trunc((e.along + 5) * static_cast<long double>(enlargement))),
                             RowsWithin(across, maxBytes));
  RasterField f;
  f.width = rotated ? along : across;
  f.height = rotated ? across : along;
  return f;
}

StripPlan PlanRasterStrips(PrintExtent extent, double enlargement, int fieldWidth, int fieldRows,
                           bool fitsPage, int availHeight, int pageUsed) {
  StripPlan plan;
  const long double e = enlargement;
  const long long alongDots = Round(extent.along * e);
  const long long acrossDots = Round(extent.across * e);
  const long long alongEnd = Round((extent.along + 1) * e);
  // A field without columns or rows gives a plan with no strips, which also keeps the divisions
  // and loops below from running with zero.
  if (fieldWidth < 1 || fieldRows < 1) return plan;
  plan.severalStrips = alongDots > fieldRows || acrossDots > fieldWidth;
  if (!plan.severalStrips) {
    Strip one;
    one.count = ClampInt(std::min<long long>(alongEnd, fieldRows));
    one.columnEnd = true;
    plan.strips.push_back(one);
    return plan;
  }
  plan.columns = ClampInt(Trunc(extent.across * e) / fieldWidth + 1);
  plan.layers = ClampInt(Trunc(extent.along * e) / fieldRows + 1);
  int column = 1;
  // Columns form the outer loop, so a column is sent through all its layers before the next one
  // starts. The lower limit of 1 gives even an empty extent one pass.
  for (long long cx = 0; cx < std::max<long long>(acrossDots, 1); cx += fieldWidth, ++column) {
    int layer = 1;
    for (long long ry = 0; ry < std::max<long long>(alongDots, 1);) {
      Strip st;
      st.column = column;
      st.layer = layer;
      st.columnOrigin = ClampInt(cx);
      st.rowOrigin = ClampInt(ry);
      long long count = std::min<long long>(fieldRows, alongEnd - ry);
      const long long room = static_cast<long long>(availHeight) - pageUsed;
      // A page with no room at all is only broken when a fresh page has some.
      if (!fitsPage && room < count && (room > 0 || pageUsed > 0)) {
        // The strip is cut to the room left, and the layer number stays the same for its
        // remainder. With 1000 rows available, a field of 600 and 1300 rows to send, the strips
        // are 600 rows, 400 with a page break, then 300 on the new page. With no room left, a
        // strip of 0 rows only carries the break.
        count = std::max<long long>(room, 0);
        st.pageBreak = true;
      }
      st.count = ClampInt(count);
      ry += count;
      if (st.pageBreak) {
        pageUsed = 0;
      } else {
        pageUsed += st.count;
        ++layer;
      }
      plan.strips.push_back(st);
      // Without this exit ry would stop advancing and the loop would never end.
      if (count <= 0 && !st.pageBreak) break;  // an empty extent: nothing more to send
    }
    plan.strips.back().columnEnd = true;
    if (!fitsPage) {
      // The page is ejected at the end of each column.
      plan.strips.back().pageBreak = true;
      pageUsed = 0;
    }
  }
  return plan;
}

StripPlan PlanImageStrips(PrintExtent extent, double enlargement, int fieldRows) {
  StripPlan plan;
  const long double e = enlargement;
  const long long alongDots = Round(extent.along * e);
  const long long alongEnd = Round((extent.along + 1) * e);
  if (fieldRows < 1) return plan;
  plan.severalStrips = alongDots > fieldRows;
  plan.layers = plan.severalStrips ? ClampInt(Trunc(extent.along * e) / fieldRows + 1) : 1;
  int layer = 1;
  long long ry = 0;
  // The body runs at least once, so back() below is valid. Each further pass advances by at least
  // one row, because fieldRows is at least 1 and alongEnd is not below alongDots.
  do {
    Strip st;
    st.layer = layer++;
    st.rowOrigin = ClampInt(ry);
    st.count = ClampInt(std::min<long long>(fieldRows, alongEnd - ry));
    ry += st.count;
    plan.strips.push_back(st);
  } while (plan.severalStrips && ry < alongDots);
  plan.strips.back().columnEnd = true;
  return plan;
}

ImageSize ImageSizeFor(PrinterKind kind, const PrinterSettings& s, const PrinterDriver& d,
                       PrintExtent extent, double enlargement, bool rotated) {
  const long double e = enlargement;
  ImageSize img;
  const long double w = (extent.across + 1) * e, h = (extent.along + 1) * e;
  // PCX cuts the fraction off, the other kinds round it: an extent of 100 at 1.5 gives 151.5, so
  // 151 for PCX and 152 otherwise.
  img.width = ClampInt(kind == PrinterKind::kPcx ? Trunc(w) : Round(w));
  img.height = ClampInt(kind == PrinterKind::kPcx ? Trunc(h) : Round(h));
  int hd = s.halfHorizontal ? d.densityHalfHorizontal : d.densityFullHorizontal;
  int vd = s.halfVertical ? d.densityHalfVertical : d.densityFullVertical;
  // Width and height follow the extent as passed in; rotation only exchanges the densities here.
  if (rotated) std::swap(hd, vd);
  img.horizontalDpi = hd;
  img.verticalDpi = vd;
  return img;
}

}  // namespace zelm
