// The four layout passes. Sums are computed in 64 bits and stored through StoreGeometry, so that
// a structogram beyond the records' range saturates instead of wrapping round. The CASE
// slope, its label fitting and the page fit are computed in extended reals.
#include "layout/layout.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "layout/column_walk.h"
#include "layout/layout_error.h"
#include "layout/real_math.h"
#include "model/object_kind.h"
#include "ui/pointer.h"
#include "ui/pointer_shapes.h"

namespace zelm {
namespace {

constexpr int kCellTextLine = 10;  // character-cell line pitch
constexpr int kCellCharWidth = 8;
constexpr int kMaxCellLine = 255;  // tab expansion cuts a line here
constexpr long double kMinSlope = 4.0L;
constexpr long double kMaxSlope = 10.0L;
constexpr long double kMmPerInch = 25.4L;

void VectorFactor(LayoutContext& ctx, double factor) {
  LayoutRun* run = ctx.run;
  if (run != nullptr && run->metrics == LayoutRun::Metrics::kVector && run->vectorFactor == factor)
    return;
  SetTextFactor(ctx.text, factor, ctx.system, ctx.printer, ctx.defaults, TextMetrics::kVector);
  if (run == nullptr) return;
  // A NaN factor never compares equal and is set every time.
  run->metrics = LayoutRun::Metrics::kVector;
  run->vectorFactor = factor;
}

void ResetFactor(LayoutContext& ctx) {
  LayoutRun* run = ctx.run;
  if (run != nullptr && run->metrics == LayoutRun::Metrics::kAsSettings) return;
  SetTextFactor(ctx.text, 1.0, ctx.system, ctx.printer, ctx.defaults, TextMetrics::kAsSettings);
  if (run != nullptr) run->metrics = LayoutRun::Metrics::kAsSettings;
}

// Length of a line in character cells after tab expansion (cut at 255).
int CellLength(std::string_view line, int tabWidth) {
  int length = 0;
  for (char c : line) {
    ++length;
    if (c == '\t' && tabWidth > 0)
      while (length % tabWidth != 0) ++length;
    if (length >= kMaxCellLine) return kMaxCellLine;
  }
  return length;
}

int NameLength(const StrukObject* box) {
  const ObjectName* name = box->record.Name();
  return name == nullptr ? 0 : static_cast<int>(name->size());
}

std::string_view NameView(const StrukObject* box) {
  const ObjectName* name = box->record.Name();
  return name == nullptr ? std::string_view{} : name->view();
}

double NameSizeOf(const StrukObject* box) {
  const double* size = box->record.NameSize();
  return size == nullptr ? 1.0 : *size;
}

// The height of the name line of ROOT, PROCEDURE and EXIT, in screen and in output units.
struct NameLine {
  int screen;
  int out;
};

NameLine NameLineOf(LayoutContext& ctx, const StrukObject* box) {
  VectorFactor(ctx, NameSizeOf(box));
  int out = ctx.text.lineHeight;
  return {ctx.PrintImage() ? out : kCellTextLine, out};
}

StrukObject* NextColumn(StrukObject* head) { return head->rightColumn; }

// A non-negative quarter, as the head depth of an IF wants it.
int Quarter(int v) { return std::max(v, 0) / 4; }

// The depth T of an IF head: room for the condition and for both branch labels.
struct IfHead {
  int screen;
  int out;
};

IfHead IfHeadDepth(const StrukObject* box) {
  const ObjectRecord& r = box->record;
  const StrukObject* thenHead = box->firstChild;
  const StrukObject* elseHead = thenHead != nullptr ? thenHead->rightColumn : nullptr;
  auto label = [](const StrukObject* x, bool out) {
    if (x == nullptr) return 0;
    return out ? Quarter(x->record.textWidthOut) + x->record.textHeightOut
               : Quarter(x->record.textWidth) + x->record.textHeight;
  };
  int t = std::max(Quarter(r.textWidth) + r.textHeight + 6,
                   std::max(label(thenHead, false), label(elseHead, false)) + 6);
  int tOut = std::max(Quarter(r.textWidthOut) + r.textHeightOut + 6,
                      std::max(label(thenHead, true), label(elseHead, true)) + 6);
  return {t, tOut};
}

long long RoundDiv(int a, double slope) {
  return Round(static_cast<long double>(a) / static_cast<long double>(slope));
}

// ---- pass 1 ---------------------------------------------------------------------------------

BoxSizes Column1(LayoutContext& ctx, StrukObject* head, bool remeasure) {
  return WalkColumn1(ctx, head, remeasure);
}

void StoreColumnSize(ColumnGeometry& g, const BoxSizes& c) {
  g.width = StoreGeometry(c.width);
  g.height = StoreGeometry(c.height);
  g.widthOut = StoreGeometry(c.widthOut);
  g.heightOut = StoreGeometry(c.heightOut);
}

void PageFit(LayoutContext& ctx, StrukObject* root, BoxSizes& size) {
  if (!ctx.PrintImage() || ctx.printer.fitMode != static_cast<std::uint8_t>(FitMode::kSmallToWidth))
    return;
  const long double e = ctx.printer.enlargement;
  if (!(e > 0.0L)) return;
  RasterDensities d = DensitiesForRaster(ctx.driver);
  long long m = Round((static_cast<long double>(ctx.printer.leftMm) + ctx.printer.rightMm) /
                      kMmPerInch * d.horizontal);
  long long avail = static_cast<long long>(ctx.driver.pageWidth) - m;
  const RootFields* rf = root->record.RootPart();
  if (rf != nullptr && rf->rotateName) {
    if (Round(size.height * e) < avail) {
      size.height = static_cast<int>(std::clamp<long long>(Trunc(avail / e), 0, 1 << 30));
      size.heightOut = size.height;
    }
  } else if (Round(size.width * e) < avail) {
    size.width = static_cast<int>(std::clamp<long long>(Trunc(avail / e), 0, 1 << 30));
    size.widthOut = size.width;
  }
}

BoxSizes Root1(LayoutContext& ctx, StrukObject* box, bool remeasure) {
  ObjectRecord& r = box->record;
  RootFields* rf = r.RootPart();
  const int m = ctx.HeaderMargin();
  BoxSizes c = Column1(ctx, box->firstChild, remeasure);
  if (rf != nullptr) StoreColumnSize(rf->body, c);

  BoxSizes s;
  VectorFactor(ctx, NameSizeOf(box));
  int nameLineOut = ctx.text.lineHeight;
  s.heightOut = c.heightOut + nameLineOut;
  s.widthOut = std::max<int>(r.textWidthOut, TextWidth(ctx.text, NameView(box)));
  if (!ctx.PrintImage()) {
    s.height = c.height + kCellTextLine;
    s.width = std::max<int>(r.textWidth, kCellCharWidth * NameLength(box));
  } else {
    s.height = s.heightOut;
    s.width = s.widthOut;
  }
  s.width += 3 + m;
  s.widthOut += 3 + m;
  s.height += r.textHeight + 25;
  s.heightOut += r.textHeightOut + 25;
  s.width = std::max(s.width, c.width + 32);
  s.widthOut = std::max(s.widthOut, c.widthOut + 32);
  ResetFactor(ctx);
  PageFit(ctx, box, s);
  return s;
}

BoxSizes Procedure1(LayoutContext& ctx, StrukObject* box) {
  const ObjectRecord& r = box->record;
  const int m = ctx.HeaderMargin();
  BoxSizes s;
  s.width = r.textWidth + 38;
  s.widthOut = r.textWidthOut + 38;
  VectorFactor(ctx, NameSizeOf(box));
  s.heightOut = ctx.text.lineHeight;
  int nOut = TextWidth(ctx.text, NameView(box)) + 3;
  int n = nOut;
  if (!ctx.PrintImage()) {
    s.height = kCellTextLine;
    n = kCellCharWidth * NameLength(box) + 3;
  } else {
    s.height = s.heightOut;
  }
  n += m;
  nOut += m;
  s.width = std::max<long long>(s.width, n);
  s.height += r.textHeight + 28;
  s.widthOut = std::max<long long>(s.widthOut, nOut);
  s.heightOut += r.textHeightOut + 28;
  ResetFactor(ctx);
  return s;
}

BoxSizes Exit1(LayoutContext& ctx, StrukObject* box) {
  const ObjectRecord& r = box->record;
  BoxSizes s;
  VectorFactor(ctx, NameSizeOf(box));
  s.widthOut = std::max<int>(r.textWidthOut, TextWidth(ctx.text, NameView(box)));
  s.heightOut = ctx.text.lineHeight;
  if (!ctx.PrintImage()) {
    s.width = std::max<int>(r.textWidth, kCellCharWidth * NameLength(box));
    s.height = kCellTextLine;
  } else {
    s.width = s.widthOut;
    s.height = s.heightOut;
  }
  s.width += 35;
  s.widthOut += 35;
  s.height += r.textHeight + 9;
  s.heightOut += r.textHeightOut + 9;
  ResetFactor(ctx);
  return s;
}

BoxSizes Loop1(LayoutContext& ctx, StrukObject* box, bool remeasure) {
  ObjectRecord& r = box->record;
  const int m = ctx.HeaderMargin();
  BoxSizes c = Column1(ctx, box->firstChild, remeasure);
  if (ColumnGeometry* body = r.Body()) StoreColumnSize(*body, c);
  BoxSizes s;
  if (r.kind == ObjectKind::kFor) {
    const ForFields* ff = r.ForPart();
    int t2w = ff != nullptr ? ff->text2Width : 0;
    int t2h = ff != nullptr ? ff->text2Height : 0;
    int t2wOut = ff != nullptr ? ff->text2WidthOut : 0;
    int t2hOut = ff != nullptr ? ff->text2HeightOut : 0;
    s.width = std::max<long long>(c.width + 16, std::max<int>(r.textWidth, t2w) + 3 + m);
    s.widthOut =
        std::max<long long>(c.widthOut + 16, std::max<int>(r.textWidthOut, t2wOut) + 3 + m);
    s.height = c.height + r.textHeight + t2h + 12;
    s.heightOut = c.heightOut + r.textHeightOut + t2hOut + 12;
  } else {
    s.width = std::max<long long>(c.width + 16, r.textWidth + 3 + m);
    s.widthOut = std::max<long long>(c.widthOut + 16, r.textWidthOut + 3 + m);
    s.height = c.height + r.textHeight + 6;
    s.heightOut = c.heightOut + r.textHeightOut + 6;
  }
  return s;
}

BoxSizes If1(LayoutContext& ctx, StrukObject* box, bool remeasure) {
  ObjectRecord& r = box->record;
  IfFields* f = r.IfPart();
  StrukObject* thenHead = box->firstChild;
  BoxSizes ct = Column1(ctx, thenHead, remeasure);
  BoxSizes ce = Column1(ctx, thenHead != nullptr ? thenHead->rightColumn : nullptr, remeasure);
  if (f != nullptr) {
    StoreColumnSize(f->thenColumn, ct);
    StoreColumnSize(f->elseColumn, ce);
  }
  IfHead head = IfHeadDepth(box);
  BoxSizes s;
  s.height = std::max(ct.height, ce.height) + head.screen;
  s.heightOut = std::max(ct.heightOut, ce.heightOut) + head.out;
  s.width = std::max<long long>(ct.width + ce.width - 1, 4 * (r.textHeight + 6) + r.textWidth + 6);
  s.widthOut = std::max<long long>(ct.widthOut + ce.widthOut - 1,
                                   4 * (r.textHeightOut + 6) + r.textWidthOut + 6);
  return s;
}

// Column table of a CASE or PARALLEL, or null when the record has none.
ColumnsFields* ColumnsOf(StrukObject* box) {
  ColumnsFields* f = box->record.ColumnsPart();
  return (f != nullptr && !f->columns.IsNull()) ? f : nullptr;
}

// Lays out the first kMaxColumns child columns into the column table. Returns their number.
int Columns1(LayoutContext& ctx, StrukObject* box, bool remeasure, ColumnsFields* f) {
  if (box->firstChild == nullptr) {
    ctx.Report(kLayoutColumnAbsent1);
    if (f != nullptr) f->columnCount = 0;
    return 0;
  }
  int k = 0;
  for (StrukObject* col = box->firstChild; col != nullptr && k < kMaxColumns;
       col = NextColumn(col), ++k) {
    BoxSizes c = Column1(ctx, col, remeasure);
    if (f != nullptr) StoreColumnSize(f->columns[k], c);
  }
  if (f != nullptr) f->columnCount = static_cast<std::int16_t>(k);
  return k;
}

BoxSizes Parallel1(LayoutContext& ctx, StrukObject* box, bool remeasure) {
  ColumnsFields* f = ColumnsOf(box);
  int n = Columns1(ctx, box, remeasure, f);
  BoxSizes s{1, 0, 1, 0};
  int maxH = 0, maxHOut = 0;
  for (int k = 0; f != nullptr && k < n; ++k) {
    s.width += f->columns[k].width - 1;
    s.widthOut += f->columns[k].widthOut - 1;
    maxH = std::max<int>(maxH, f->columns[k].height);
    maxHOut = std::max<int>(maxHOut, f->columns[k].heightOut);
  }
  s.height = maxH + 32;
  s.heightOut = maxHOut + 32;
  return s;
}

BoxSizes Case1(LayoutContext& ctx, StrukObject* box, bool remeasure) {
  ObjectRecord& r = box->record;
  ColumnsFields* f = ColumnsOf(box);
  int n = Columns1(ctx, box, remeasure, f);
  int sumW = 1, sumWOut = 1, maxH = 0, maxHOut = 0;
  for (int k = 0; f != nullptr && k < n; ++k) {
    sumW += f->columns[k].width - 1;
    sumWOut += f->columns[k].widthOut - 1;
    maxH = std::max<int>(maxH, f->columns[k].height);
    maxHOut = std::max<int>(maxHOut, f->columns[k].heightOut);
  }
  const int t = r.textWidth, h = r.textHeight;
  // A text of no height would divide by zero: it leans the diagonal as far as the columns ask.
  long double slope =
      h > 0 ? static_cast<long double>(sumW - t) / h : (sumW > t ? kMaxSlope : kMinSlope);
  if (slope > kMaxSlope) slope = kMaxSlope;
  if (slope < kMinSlope) slope = kMinSlope;
  if (f != nullptr) f->slope = static_cast<double>(slope);
  slope = static_cast<double>(slope);  // the record keeps a double; compute with what it holds

  // Widen the box until every branch label fits under the diagonal.
  int acc = 1, accOut = 1;
  int k = 0;
  for (StrukObject* col = box->firstChild; col != nullptr && f != nullptr && k < n;
       col = NextColumn(col), ++k) {
    const ObjectRecord& x = col->record;
    long double need = (x.textHeight + 6) + (x.textWidth + 6) / slope;
    long double have = (sumW - acc) / slope;
    if (have <= need) sumW += static_cast<int>(Round((need - have) * slope));
    acc += f->columns[k].width - 1;
    long double needOut = (x.textHeightOut + 6) + (x.textWidthOut + 6) / slope;
    long double haveOut = (sumWOut - accOut) / slope;
    if (haveOut <= needOut) sumWOut += static_cast<int>(Round((needOut - haveOut) * slope));
    accOut += f->columns[k].widthOut - 1;
  }

  // Widen it further until the selector text fits above the diagonal.
  BoxSizes s;
  s.width = std::max<int>(sumW, static_cast<int>(Round((t + 6) + (h + 6) * slope)));
  if (s.width > sumW && f != nullptr && n > 0)
    f->columns[n - 1].width = StoreGeometry(f->columns[n - 1].width + s.width - sumW);
  s.height = maxH + static_cast<int>(Round(s.width / slope));
  s.widthOut = std::max<int>(
      sumWOut, static_cast<int>(Round((r.textWidthOut + 6) + (r.textHeightOut + 6) * slope)));
  if (s.widthOut > sumWOut && f != nullptr && n > 0)
    f->columns[n - 1].widthOut = StoreGeometry(f->columns[n - 1].widthOut + s.widthOut - sumWOut);
  s.heightOut = maxHOut + static_cast<int>(Round(s.widthOut / slope));
  return s;
}

void StoreBoxSize(ObjectRecord& r, const BoxSizes& s) {
  r.boxWidth = StoreGeometry(s.width);
  r.boxHeight = StoreGeometry(s.height);
  r.boxWidthOut = StoreGeometry(s.widthOut);
  r.boxHeightOut = StoreGeometry(s.heightOut);
}

void Measure(LayoutContext& ctx, StrukObject* box) {
  ObjectRecord& r = box->record;
  if (r.kind == ObjectKind::kParallel) return;
  TextExtents e = MeasureText(ctx, r.textRotated, r.text, r.textSize);
  r.textWidth = e.width;
  r.textHeight = e.height;
  r.textWidthOut = e.widthOut;
  r.textHeightOut = e.heightOut;
  // The kind first: the kind's fields lie on a line of the box that a statement never needs.
  if (r.kind != ObjectKind::kFor) return;
  if (ForFields* ff = r.ForPart()) {
    TextExtents e2 = MeasureText(ctx, ff->text2Rotated, ff->text2, ff->text2Size);
    ff->text2Width = e2.width;
    ff->text2Height = e2.height;
    ff->text2WidthOut = e2.widthOut;
    ff->text2HeightOut = e2.heightOut;
  }
}

// ---- passes 2 and 4 -------------------------------------------------------------------------

}  // namespace

// Pass 3's figures of the columns that a box's pass 2 walked, in the order it walked them.
struct FusedColumns {
  BoxSizes first;
  BoxSizes second;
  long long maxH = 0;
  long long maxHOut = 0;
  int taken = 0;

  void Take(const BoxSizes& c) {
    if (taken == 0) first = c;
    if (taken == 1) second = c;
    maxH = std::max(maxH, c.height);
    maxHOut = std::max(maxHOut, c.heightOut);
    ++taken;
  }
};

namespace {

// Passes 2 and 4 over a column; in a run's pass 2 each box gets pass 3 right after its pass 2,
// and the owner collects the column's pass-3 figures.
void FitColumn(LayoutContext& ctx, StrukObject* head, int w, int h, int wOut, int hOut,
               bool exact) {
  FusedColumns* fused = !exact && ctx.run != nullptr ? ctx.run->fused : nullptr;
  if (fused == nullptr) return WalkColumnFit(ctx, head, w, h, wOut, hOut, exact);
  BoxSizes c;
  WalkColumnFit(ctx, head, w, h, wOut, hOut, false, &c);
  fused->Take(c);
}

void Root2(LayoutContext& ctx, StrukObject* box) {
  ObjectRecord& r = box->record;
  RootFields* rf = r.RootPart();
  if (rf == nullptr) return;
  NameLine n = NameLineOf(ctx, box);
  ResetFactor(ctx);
  ColumnGeometry& body = rf->body;
  body.width = StoreGeometry(r.boxWidth - 32);
  body.widthOut = StoreGeometry(r.boxWidthOut - 32);
  body.height = StoreGeometry(r.boxHeight - (n.screen + r.textHeight + 25));
  body.heightOut = StoreGeometry(r.boxHeightOut - (n.out + r.textHeightOut + 25));
  FitColumn(ctx, box->firstChild, body.width, body.height, body.widthOut, body.heightOut, false);
  body.xOffset = 16;
  body.yOffset = StoreGeometry(n.screen + r.textHeight + 9);
}

void Loop2(LayoutContext& ctx, StrukObject* box) {
  ObjectRecord& r = box->record;
  ColumnGeometry* body = r.Body();
  if (body == nullptr) return;
  int header = r.textHeight + 6;
  int yOffset = header;
  if (r.kind == ObjectKind::kRepeat) yOffset = 0;
  if (r.kind == ObjectKind::kFor) {
    const ForFields* ff = r.ForPart();
    int t2h = ff != nullptr ? ff->text2Height : 0;
    header = r.textHeight + t2h + 12;
    yOffset = t2h + 6;
  }
  body->width = StoreGeometry(r.boxWidth - 16);
  body->height = StoreGeometry(r.boxHeight - header);
  FitColumn(ctx, box->firstChild, body->width, body->height, body->widthOut, body->heightOut,
            false);
  body->xOffset = 16;
  body->yOffset = StoreGeometry(yOffset);
}

void If2(LayoutContext& ctx, StrukObject* box) {
  ObjectRecord& r = box->record;
  IfFields* f = r.IfPart();
  if (f == nullptr) return;
  ColumnGeometry& tc = f->thenColumn;
  ColumnGeometry& ec = f->elseColumn;
  int extra = r.boxWidth - (tc.width + ec.width - 1);
  int half = extra / 2;
  int rest = extra - half;
  int extraOut = r.boxWidthOut - (tc.widthOut + ec.widthOut - 1);
  int halfOut = extraOut / 2;
  int restOut = extraOut - halfOut;
  IfHead head = IfHeadDepth(box);
  int hc = r.boxHeight - head.screen;
  int hcOut = r.boxHeightOut - head.out;
  tc.height = ec.height = StoreGeometry(hc);
  tc.heightOut = ec.heightOut = StoreGeometry(hcOut);
  StrukObject* thenHead = box->firstChild;
  tc.width = StoreGeometry(tc.width + half);
  tc.widthOut = StoreGeometry(tc.widthOut + halfOut);
  FitColumn(ctx, thenHead, tc.width, hc, tc.widthOut, hcOut, false);
  ec.width = StoreGeometry(ec.width + rest);
  ec.widthOut = StoreGeometry(ec.widthOut + restOut);
  FitColumn(ctx, thenHead != nullptr ? thenHead->rightColumn : nullptr, ec.width, hc, ec.widthOut,
            hcOut, false);
  tc.xOffset = 0;
  tc.yOffset = StoreGeometry(r.boxHeight - tc.height);
  ec.xOffset = StoreGeometry(tc.width - 1);
  ec.yOffset = tc.yOffset;
}

// Sum of the column widths of a CASE or PARALLEL, 1 + sum(w - 1), in both units.
void ColumnSums(const ColumnsFields& f, int& s, int& sOut, int& maxH, int& maxHOut) {
  s = 1;
  sOut = 1;
  maxH = 0;
  maxHOut = 0;
  for (int k = 0; k < f.columnCount; ++k) {
    s += f.columns[k].width - 1;
    sOut += f.columns[k].widthOut - 1;
    maxH = std::max<int>(maxH, f.columns[k].height);
    maxHOut = std::max<int>(maxHOut, f.columns[k].heightOut);
  }
}

int UsableColumns(const ColumnsFields& f) { return std::clamp<int>(f.columnCount, 0, kMaxColumns); }

void Case2(LayoutContext& ctx, StrukObject* box) {
  ObjectRecord& r = box->record;
  ColumnsFields* f = ColumnsOf(box);
  if (f == nullptr) return;
  f->columnCount = static_cast<std::int16_t>(UsableColumns(*f));
  const int n = f->columnCount;
  int s, sOut, maxH, maxHOut;
  ColumnSums(*f, s, sOut, maxH, maxHOut);
  if (n > 0 && r.boxWidth > s) {
    f->columns[n - 1].width = StoreGeometry(f->columns[n - 1].width + r.boxWidth - s);
    r.boxHeight = StoreGeometry(maxH + RoundDiv(r.boxWidth, f->slope));
  }
  if (n > 0 && r.boxWidthOut > sOut) {
    f->columns[n - 1].widthOut = StoreGeometry(f->columns[n - 1].widthOut + r.boxWidthOut - sOut);
    r.boxHeightOut = StoreGeometry(maxHOut + RoundDiv(r.boxWidthOut, f->slope));
  }
  int acc = 1;
  StrukObject* col = box->firstChild;
  for (int k = 0; k < n; ++k, col = col != nullptr ? NextColumn(col) : nullptr) {
    ColumnGeometry& g = f->columns[k];
    g.xOffset = StoreGeometry(acc - 1);
    g.height = StoreGeometry(maxH);
    g.heightOut = StoreGeometry(maxHOut);
    g.yOffset = StoreGeometry(r.boxHeight - maxH);
    FitColumn(ctx, col, g.width, g.height, g.widthOut, g.heightOut, false);
    acc += g.width - 1;
  }
}

void Parallel2(LayoutContext& ctx, StrukObject* box) {
  ObjectRecord& r = box->record;
  ColumnsFields* f = ColumnsOf(box);
  if (f == nullptr) return;
  f->columnCount = static_cast<std::int16_t>(UsableColumns(*f));
  const int n = f->columnCount;
  int s, sOut, maxH, maxHOut;
  ColumnSums(*f, s, sOut, maxH, maxHOut);
  if (n > 0 && r.boxWidth > s)
    f->columns[n - 1].width = StoreGeometry(f->columns[n - 1].width + r.boxWidth - s);
  int acc = 1;
  StrukObject* col = box->firstChild;
  for (int k = 0; k < n; ++k, col = col != nullptr ? NextColumn(col) : nullptr) {
    ColumnGeometry& g = f->columns[k];
    g.xOffset = StoreGeometry(acc - 1);
    g.height = StoreGeometry(r.boxHeight - 32);
    g.yOffset = StoreGeometry(r.boxHeight - 16);  // provisional; pass 4 sets the final offset
    FitColumn(ctx, col, g.width, g.height, g.widthOut, g.heightOut, false);
    acc += g.width - 1;
  }
}

void Root4(LayoutContext& ctx, StrukObject* box) {
  ObjectRecord& r = box->record;
  RootFields* rf = r.RootPart();
  if (rf == nullptr) return;
  NameLine n = NameLineOf(ctx, box);
  ColumnGeometry& body = rf->body;
  body.height = StoreGeometry(r.boxHeight - (n.screen + r.textHeight + 25));
  body.heightOut = StoreGeometry(r.boxHeightOut - (n.out + r.textHeightOut + 25));
  ResetFactor(ctx);
  FitColumn(ctx, box->firstChild, body.width, body.height, body.widthOut, body.heightOut, true);
}

void Loop4(LayoutContext& ctx, StrukObject* box) {
  ObjectRecord& r = box->record;
  ColumnGeometry* body = r.Body();
  if (body == nullptr) return;
  int header = r.textHeight + 6;
  int headerOut = r.textHeightOut + 6;
  if (r.kind == ObjectKind::kFor) {
    const ForFields* ff = r.ForPart();
    header = r.textHeight + (ff != nullptr ? ff->text2Height : 0) + 12;
    headerOut = r.textHeightOut + (ff != nullptr ? ff->text2HeightOut : 0) + 12;
  }
  body->height = StoreGeometry(r.boxHeight - header);
  body->heightOut = StoreGeometry(r.boxHeightOut - headerOut);
  FitColumn(ctx, box->firstChild, body->width, body->height, body->widthOut, body->heightOut, true);
  if (r.kind == ObjectKind::kWhile) body->yOffset = StoreGeometry(r.textHeight + 6);
}

void If4(LayoutContext& ctx, StrukObject* box) {
  ObjectRecord& r = box->record;
  IfFields* f = r.IfPart();
  if (f == nullptr) return;
  IfHead head = IfHeadDepth(box);
  int hc = r.boxHeight - head.screen;
  int hcOut = r.boxHeightOut - head.out;
  StrukObject* thenHead = box->firstChild;
  FitColumn(ctx, thenHead, f->thenColumn.width, hc, f->thenColumn.widthOut, hcOut, true);
  FitColumn(ctx, thenHead != nullptr ? thenHead->rightColumn : nullptr, f->elseColumn.width, hc,
            f->elseColumn.widthOut, hcOut, true);
}

void Columns4(LayoutContext& ctx, StrukObject* box) {
  ObjectRecord& r = box->record;
  ColumnsFields* f = ColumnsOf(box);
  if (f == nullptr) return;
  const bool isCase = r.kind == ObjectKind::kCase;
  const int n = UsableColumns(*f);
  int height = r.boxHeight - 32, heightOut = r.boxHeightOut - 32;
  if (isCase) {
    height = r.boxHeight - static_cast<int>(RoundDiv(r.boxWidth, f->slope));
    heightOut = r.boxHeightOut - static_cast<int>(RoundDiv(r.boxWidthOut, f->slope));
  }
  int acc = 1;
  StrukObject* col = box->firstChild;
  for (int k = 0; k < n; ++k, col = col != nullptr ? NextColumn(col) : nullptr) {
    ColumnGeometry& g = f->columns[k];
    g.xOffset = StoreGeometry(acc - 1);
    g.height = StoreGeometry(height);
    g.heightOut = StoreGeometry(heightOut);
    g.yOffset = StoreGeometry(isCase ? r.boxHeight - height : 16);
    FitColumn(ctx, col, g.width, g.height, g.widthOut, g.heightOut, true);
    acc += g.width - 1;
  }
}

// ---- pass 3 ---------------------------------------------------------------------------------

BoxSizes Column3(LayoutContext& ctx, StrukObject* head) { return WalkColumn3(ctx, head); }

BoxSizes StoredSizes(const ObjectRecord& r) {
  return {r.boxWidth, r.boxHeight, r.boxWidthOut, r.boxHeightOut};
}

}  // namespace

TextExtents MeasureText(LayoutContext& ctx, bool rotated, const TextLines& text, double factor) {
  VectorFactor(ctx, factor);
  int n = 0, vecWidth = 0, cellWidth = 0;
  const bool cells = !ctx.PrintImage();
  for (const LineNode* line = text.First(); line != nullptr; line = line->next) {
    std::string_view s = line->line.View();
    ++n;
    vecWidth = std::max(vecWidth, TextWidth(ctx.text, s));
    if (cells) cellWidth = std::max(cellWidth, CellLength(s, ctx.system.tabWidth));
  }
  long long heightOut = static_cast<long long>(ctx.text.lineHeight) * n;
  long long widthOut = vecWidth;
  long long height = heightOut, width = widthOut;
  if (cells) {
    // An empty text has no lines and no height (not the -2 the cell formula would give).
    height = n > 0 ? kCellTextLine * n - 2 : 0;
    width = static_cast<long long>(kCellCharWidth) * cellWidth;
  }
  if (rotated) {
    std::swap(width, height);
    std::swap(widthOut, heightOut);
  }
  return {StoreGeometry(width), StoreGeometry(height), StoreGeometry(widthOut),
          StoreGeometry(heightOut)};
}

namespace {

BoxSizes Pass1Body(LayoutContext& ctx, StrukObject* box, bool remeasure) {
  if (box == nullptr) {
    ctx.Report(kLayoutBoxAbsent1);
    return {};
  }
  if (remeasure) Measure(ctx, box);
  ObjectRecord& r = box->record;
  box->layoutCache.kind = r.kind;
  BoxSizes s;
  switch (r.kind) {
    case ObjectKind::kUndefined:
    case ObjectKind::kAnweisung:
      s = {r.textWidth + 6, r.textHeight + 6, r.textWidthOut + 6, r.textHeightOut + 6};
      break;
    case ObjectKind::kRoot:
      s = Root1(ctx, box, remeasure);
      break;
    case ObjectKind::kProcedure:
      s = Procedure1(ctx, box);
      break;
    case ObjectKind::kExit:
      s = Exit1(ctx, box);
      break;
    case ObjectKind::kWhile:
    case ObjectKind::kRepeat:
    case ObjectKind::kFor:
      s = Loop1(ctx, box, remeasure);
      break;
    case ObjectKind::kIf:
      s = If1(ctx, box, remeasure);
      break;
    case ObjectKind::kCase:
      s = Case1(ctx, box, remeasure);
      break;
    case ObjectKind::kParallel:
      s = Parallel1(ctx, box, remeasure);
      break;
    case ObjectKind::kXIf:
    case ObjectKind::kXCase: {
      // A branch head has no height of its own but makes its column wide enough for its label.
      r.boxWidth = r.boxWidthOut = 0;
      r.boxHeight = r.boxHeightOut = 1;
      if (r.kind == ObjectKind::kXIf)
        return {4 * (r.textHeight + 6) + r.textWidth, 1, 4 * (r.textHeightOut + 6) + r.textWidthOut,
                1};
      return {r.textWidth + 6, 1, r.textWidthOut + 6, 1};
    }
    default:
      ctx.Report(kLayoutUnknownKind1);
      break;
  }
  StoreBoxSize(r, s);
  return s;
}

void Pass2Body(LayoutContext& ctx, StrukObject* box) {
  if (box == nullptr) {
    ctx.Report(kLayoutBoxAbsent2);
    return;
  }
  switch (box->layoutCache.kind) {
    case ObjectKind::kUndefined:
    case ObjectKind::kAnweisung:
    case ObjectKind::kProcedure:
    case ObjectKind::kExit:
    case ObjectKind::kXIf:
    case ObjectKind::kXCase:
      break;
    case ObjectKind::kRoot:
      Root2(ctx, box);
      break;
    case ObjectKind::kWhile:
    case ObjectKind::kRepeat:
    case ObjectKind::kFor:
      Loop2(ctx, box);
      break;
    case ObjectKind::kIf:
      If2(ctx, box);
      break;
    case ObjectKind::kCase:
      Case2(ctx, box);
      break;
    case ObjectKind::kParallel:
      Parallel2(ctx, box);
      break;
    default:
      ctx.Report(kLayoutUnknownKind2);
      break;
  }
}

// Pass 3 of the box; with `fused`, its columns already had pass 3 and their figures are there.
BoxSizes Pass3Body(LayoutContext& ctx, StrukObject* box, const FusedColumns* fused = nullptr) {
  const int taken = fused != nullptr ? fused->taken : 0;
  if (box == nullptr) {
    ctx.Report(kLayoutBoxAbsent3);
    return {};
  }
  ObjectRecord& r = box->record;
  switch (box->layoutCache.kind) {
    case ObjectKind::kUndefined:
    case ObjectKind::kAnweisung:
    case ObjectKind::kProcedure:
    case ObjectKind::kExit:
    case ObjectKind::kXIf:
    case ObjectKind::kXCase:
      break;
    case ObjectKind::kRoot: {
      BoxSizes c = taken > 0 ? fused->first : Column3(ctx, box->firstChild);
      NameLine n = NameLineOf(ctx, box);
      if (RootFields* rf = r.RootPart()) {
        rf->body.height = StoreGeometry(c.height);
        rf->body.heightOut = StoreGeometry(c.heightOut);
      }
      r.boxHeightOut = StoreGeometry(c.heightOut + n.out + r.textHeightOut + 25);
      r.boxHeight = StoreGeometry(c.height + n.screen + r.textHeight + 25);
      ResetFactor(ctx);
      break;
    }
    case ObjectKind::kWhile:
    case ObjectKind::kRepeat:
    case ObjectKind::kFor: {
      BoxSizes c = taken > 0 ? fused->first : Column3(ctx, box->firstChild);
      int extra = r.textHeight + 6, extraOut = r.textHeightOut + 6;
      if (const ForFields* ff = r.ForPart()) {
        extra += ff->text2Height + 6;
        extraOut += ff->text2HeightOut + 6;
      }
      if (ColumnGeometry* body = r.Body()) {
        body->height = StoreGeometry(c.height);
        body->heightOut = StoreGeometry(c.heightOut);
      }
      r.boxHeight = StoreGeometry(c.height + extra);
      r.boxHeightOut = StoreGeometry(c.heightOut + extraOut);
      break;
    }
    case ObjectKind::kIf: {
      StrukObject* thenHead = box->firstChild;
      BoxSizes ct = taken > 0 ? fused->first : Column3(ctx, thenHead);
      BoxSizes ce = taken > 1 ? fused->second
                              : Column3(ctx, thenHead != nullptr ? thenHead->rightColumn : nullptr);
      IfHead head = IfHeadDepth(box);
      r.boxHeight = StoreGeometry(std::max(ct.height, ce.height) + head.screen);
      r.boxHeightOut = StoreGeometry(std::max(ct.heightOut, ce.heightOut) + head.out);
      break;
    }
    case ObjectKind::kCase:
    case ObjectKind::kParallel: {
      ColumnsFields* f = ColumnsOf(box);
      int n = f != nullptr ? UsableColumns(*f) : 0;
      long long maxH = 0, maxHOut = 0;
      if (box->firstChild == nullptr) ctx.Report(kLayoutColumnAbsent3);
      StrukObject* col = box->firstChild;
      if (fused != nullptr && taken == n) {
        maxH = fused->maxH;
        maxHOut = fused->maxHOut;
        n = 0;
      }
      for (int k = 0; k < n; ++k, col = col != nullptr ? NextColumn(col) : nullptr) {
        BoxSizes c = Column3(ctx, col);
        maxH = std::max<long long>(maxH, c.height);
        maxHOut = std::max<long long>(maxHOut, c.heightOut);
      }
      if (r.kind == ObjectKind::kCase && f != nullptr) {
        r.boxHeight = StoreGeometry(maxH + RoundDiv(r.boxWidth, f->slope));
        r.boxHeightOut = StoreGeometry(maxHOut + RoundDiv(r.boxWidthOut, f->slope));
      } else {
        r.boxHeight = StoreGeometry(maxH + 32);
        r.boxHeightOut = StoreGeometry(maxHOut + 32);
      }
      break;
    }
    default:
      ctx.Report(kLayoutUnknownKind3);
      break;
  }
  return StoredSizes(r);
}

void Pass4Body(LayoutContext& ctx, StrukObject* box) {
  if (box == nullptr) {
    ctx.Report(kLayoutBoxAbsent4);
    return;
  }
  switch (box->layoutCache.kind) {
    case ObjectKind::kUndefined:
    case ObjectKind::kAnweisung:
    case ObjectKind::kProcedure:
    case ObjectKind::kExit:
    case ObjectKind::kXIf:
    case ObjectKind::kXCase:
      break;
    case ObjectKind::kRoot:
      Root4(ctx, box);
      break;
    case ObjectKind::kWhile:
    case ObjectKind::kRepeat:
    case ObjectKind::kFor:
      Loop4(ctx, box);
      break;
    case ObjectKind::kIf:
      If4(ctx, box);
      break;
    case ObjectKind::kCase:
    case ObjectKind::kParallel:
      Columns4(ctx, box);
      break;
    default:
      ctx.Report(kLayoutUnknownKind4);
      break;
  }
}

// Pass 2 of the box, every box below it getting pass 3 right after its own pass 2, then pass 3
// of the box. The codes of pass 3 wait for ReportDeferred.
BoxSizes Pass23Body(LayoutContext& ctx, StrukObject* box) {
  // Neither pass changes a box without columns.
  if (IsLeafKind(box->layoutCache.kind)) return StoredSizes(box->record);
  FusedColumns columns;
  FusedColumns* outer = ctx.run->fused;
  ctx.run->fused = &columns;
  Pass2Body(ctx, box);
  ctx.run->fused = outer;
  DeferredCodes wait(ctx);
  return Pass3Body(ctx, box, &columns);
}

// ---- keeping what did not change -------------------------------------------------------------
// A box's subtree ends a run as a function of its own texts and subtree, the sizes its owner
// gives it entering pass 2 and entering pass 4, and the settings. A run that may reuse keeps a
// box that did not change since the last run (with the same settings) as it is: pass 1 reports
// the remembered natural sizes; pass 2 keeps it when it enters with the sizes it entered with
// last time, pass 3 then reports the remembered sizes, and pass 4 keeps it when it enters as last
// time. When an entry differs, the box is laid out again from pass 1 on, its children again
// being kept where they can. The figures are remembered by every run, full or not.

using Sizes4 = std::array<std::int32_t, 4>;

Sizes4 RecordSizes(const ObjectRecord& r) {
  return {r.boxWidth, r.boxHeight, r.boxWidthOut, r.boxHeightOut};
}

void SetRecordSizes(ObjectRecord& r, const Sizes4& s) {
  r.boxWidth = s[0];
  r.boxHeight = s[1];
  r.boxWidthOut = s[2];
  r.boxHeightOut = s[3];
}

bool Keepable(const LayoutContext& ctx, const StrukObject* box) {
  const LayoutCache& c = box->layoutCache;
  return ctx.run->reuse && !c.changed && c.signature == ctx.run->signature;
}

BoxSizes Natural(const LayoutCache& c) {
  return {c.natural[0], c.natural[1], c.natural[2], c.natural[3]};
}

// Pass 1 on a box whose subtree holds the end of the last run: its natural sizes again, the
// children kept where they can be. The sizes its owner gave it are left in the record.
void RedoPass1(LayoutContext& ctx, StrukObject* box) {
  const Sizes4 entry = RecordSizes(box->record);
  LayoutCache& c = box->layoutCache;
  c.kept1 = false;
  Pass1Body(ctx, box, false);
  SetRecordSizes(box->record, entry);
}

// Pass 3 on a box kept in pass 2: the sizes it ended pass 3 with last time.
BoxSizes KeptSizes3(StrukObject* box) {
  const LayoutCache& c = box->layoutCache;
  const Sizes4 sizes{c.entry2[0], c.heights3[0], c.entry2[2], c.heights3[1]};
  SetRecordSizes(box->record, sizes);
  return {sizes[0], sizes[1], sizes[2], sizes[3]};
}

void Finish(LayoutContext& ctx, LayoutCache& c) {
  c.kept1 = c.kept2 = false;
  c.changed = false;
  c.signature = ctx.run->signature;
}

// Pass 4 of a box with columns that is not the last of its column, right after its pass 3 in a
// full run: it enters pass 4 with the sizes pass 3 left, as its owner's walk would give it. Its
// codes are held back (see LayoutRun::early4).
void EarlyPass4(LayoutContext& ctx, StrukObject* box) {
  LayoutCache& c = box->layoutCache;
  const bool holding = ctx.run->holdCodes;
  ctx.run->holdCodes = true;
  c.heights4 = {box->record.boxHeight, box->record.boxHeightOut};
  Pass4Body(ctx, box);
  Finish(ctx, c);
  c.done4 = true;
  ctx.run->holdCodes = holding;
}

// A fingerprint of every setting the layout reads besides the boxes: the metrics, the margin,
// the tab width, the text factor and font, and the page fit's printer figures.
std::uint64_t LayoutSignature(LayoutContext& ctx) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](std::uint64_t v) {
    for (int i = 0; i < 8; ++i, v >>= 8) {
      h ^= v & 0xFF;
      h *= 1099511628211ull;
    }
  };
  auto mixReal = [&mix](long double v) { mix(static_cast<std::uint64_t>(Round(v * 1e9L))); };
  const VectorFont& font = ctx.text.font;
  mix(font.loaded);
  mix(std::hash<std::string>{}(font.fileName));
  mix(static_cast<std::uint64_t>(font.first) << 32 | static_cast<std::uint32_t>(font.count));
  mix(static_cast<std::uint64_t>(font.top) << 32 | static_cast<std::uint32_t>(font.bottom));
  if (font.loaded) {
    std::uint64_t widths = 0;
    for (int c = 0; c < 256; ++c)
      widths = widths * 131 + static_cast<std::uint64_t>(font.Width(static_cast<unsigned char>(c)));
    mix(widths);
  }
  VectorFactor(ctx, 1.0);
  mix(static_cast<std::uint64_t>(ctx.text.lineHeight));
  ResetFactor(ctx);
  mix(ctx.PrintImage());
  mix(ctx.system.objectAligned);
  mix(static_cast<std::uint64_t>(ctx.system.tabWidth));
  mixReal(ctx.system.globalTextFactor);
  mix(ctx.printer.fitMode);
  mixReal(ctx.printer.enlargement);
  mixReal(ctx.printer.leftMm);
  mixReal(ctx.printer.rightMm);
  mix(static_cast<std::uint64_t>(ctx.driver.pageWidth));
  mix(static_cast<std::uint64_t>(DensitiesForRaster(ctx.driver).horizontal));
  return h == 0 ? 1 : h;
}

void Run(LayoutContext& ctx, StrukObject* root, bool remeasure, bool reuse) {
  LayoutRun run;
  LayoutRun* outer = ctx.run;
  ctx.run = &run;
  run.signature = LayoutSignature(ctx);
  run.reuse = reuse;
  // A full run visits every box in the same order in each pass: pass 1 writes the order down
  // (fetching ahead along the last run's), the others fetch ahead along it. A run that keeps
  // parts visits only some boxes and walks by the links alone.
  LayoutTrail* trail = !reuse && root != nullptr ? &ctx.trail : nullptr;
  if (trail != nullptr) trail->Start(root, true, remeasure, !root->layoutCache.changed);
  if (trail == nullptr) ctx.trail.Outdate();
  LayoutPass1(ctx, root, remeasure);
  if (trail != nullptr) {
    trail->Stop();
    trail->Start(root, false, false);
  }
  // Passes 2 and 3 in one walk: a box's pass 3 follows its pass 2 (see PlainFit). A full run
  // gives most boxes with columns their pass 4 in the same walk.
  run.early4 = !reuse;
  LayoutPass23(ctx, root);
  ReportDeferred(ctx);
  if (trail != nullptr) trail->Stop();
  // Pass 4's walk now reaches only the boxes that are last in their columns, and passes over the
  // others. When an early pass 4 held back a code, the whole pass is walked once more, reporting
  // every code in its order: pass 4 is the same again on boxes that had it.
  const bool held = run.heldCodes;
  run.holdCodes = held;
  LayoutPass4(ctx, root);
  run.holdCodes = false;
  if (held) {
    run.early4 = false;
    LayoutPass4(ctx, root);
  }
  if (root != nullptr) root->layoutCache.hadError = run.error;
  ctx.run = outer;
  // This run set the text metrics behind the outer one's back.
  if (outer != nullptr) outer->metrics = LayoutRun::Metrics::kUnknown;
}

}  // namespace

BoxSizes LayoutPass1(LayoutContext& ctx, StrukObject* box, bool remeasure) {
  if (box != nullptr) ctx.trail.Visit(box);
  if (box == nullptr || ctx.run == nullptr) return Pass1Body(ctx, box, remeasure);
  LayoutCache& c = box->layoutCache;
  c.done4 = false;
  if (Keepable(ctx, box)) {
    c.kept1 = true;
    c.kept2 = false;
    c.kind = box->record.kind;
    // What pass 1 would have stored; the subtree stays as the last run left it.
    if (IsBranchHead(box->record.kind))
      SetRecordSizes(box->record, {0, 1, 0, 1});
    else
      StoreBoxSize(box->record, Natural(c));
    return Natural(c);
  }
  // A kept run measures only the texts that may have changed (or were measured with other
  // settings); they alone can measure differently.
  const bool measure =
      remeasure && (!ctx.run->reuse || c.changed || c.signature != ctx.run->signature);
  c.kept1 = c.kept2 = false;
  const BoxSizes s = Pass1Body(ctx, box, measure);
  c.natural = {s.width, s.height, s.widthOut, s.heightOut};
  return s;
}

void LayoutPass2(LayoutContext& ctx, StrukObject* box) {
  if (box != nullptr) ctx.trail.Visit(box);
  if (box == nullptr || ctx.run == nullptr) return Pass2Body(ctx, box);
  LayoutCache& c = box->layoutCache;
  const Sizes4 entry = RecordSizes(box->record);
  if (c.kept1) {
    if (entry == c.entry2) {
      c.kept2 = true;
      return;
    }
    RedoPass1(ctx, box);
  }
  c.entry2 = entry;
  // Alone, pass 2 walks the columns without pass 3.
  FusedColumns* outer = ctx.run->fused;
  ctx.run->fused = nullptr;
  Pass2Body(ctx, box);
  ctx.run->fused = outer;
}

BoxSizes LayoutPass23(LayoutContext& ctx, StrukObject* box) {
  if (box == nullptr || ctx.run == nullptr) {
    LayoutPass2(ctx, box);
    return LayoutPass3(ctx, box);
  }
  ctx.trail.Visit(box);
  LayoutCache& c = box->layoutCache;
  const Sizes4 entry = RecordSizes(box->record);
  if (c.kept1) {
    if (entry == c.entry2) {
      // Kept in pass 2 and so in pass 3.
      c.kept2 = true;
      return KeptSizes3(box);
    }
    RedoPass1(ctx, box);
  }
  c.entry2 = entry;
  const BoxSizes s = Pass23Body(ctx, box);
  c.heights3 = {box->record.boxHeight, box->record.boxHeightOut};
  if (ctx.run->early4 && box->below != nullptr && !IsLeafKind(c.kind) &&
      c.kind != ObjectKind::kRoot)
    EarlyPass4(ctx, box);
  return s;
}

BoxSizes LayoutPass3(LayoutContext& ctx, StrukObject* box) {
  if (box != nullptr) ctx.trail.Visit(box);
  if (box == nullptr || ctx.run == nullptr) return Pass3Body(ctx, box);
  LayoutCache& c = box->layoutCache;
  if (c.kept2) return KeptSizes3(box);
  const BoxSizes s = Pass3Body(ctx, box);
  c.heights3 = {box->record.boxHeight, box->record.boxHeightOut};
  return s;
}

void LayoutPass4(LayoutContext& ctx, StrukObject* box) {
  const bool early = ctx.run != nullptr && ctx.run->early4;
  // Early passes 4 run within the walk of passes 2 and 3, which the trail follows.
  if (box != nullptr && !early) ctx.trail.Visit(box);
  if (box == nullptr || ctx.run == nullptr) return Pass4Body(ctx, box);
  LayoutCache& c = box->layoutCache;
  if (c.done4) {
    c.done4 = false;
    if (early) return;
  }
  const Sizes4 entry = RecordSizes(box->record);
  if (c.kept2) {
    const Sizes4 last{c.entry2[0], c.heights4[0], c.entry2[2], c.heights4[1]};
    if (entry == last) {
      Finish(ctx, c);
      return;
    }
    // Entering pass 4 otherwise than last time: the subtree goes through passes 1 to 3 again
    // from the sizes it entered pass 2 with.
    SetRecordSizes(box->record, c.entry2);
    RedoPass1(ctx, box);
    c.kept2 = false;
    Pass23Body(ctx, box);
    ReportDeferred(ctx);
    SetRecordSizes(box->record, entry);
  }
  c.heights4 = {entry[1], entry[3]};
  Pass4Body(ctx, box);
  Finish(ctx, c);
}

void LayoutStructogram(LayoutContext& ctx, StrukObject* root, bool remeasure) {
  Run(ctx, root, remeasure, false);
}

void RelayoutStructogram(LayoutContext& ctx, StrukObject* root) {
  const bool reuse = root != nullptr && !root->layoutCache.hadError;
  Run(ctx, root, true, reuse);
}

void RelayoutActive(LayoutContext& ctx, StructogramStack& stack) {
  RelayoutStructogram(ctx, stack.active);
}

void LayoutActive(LayoutContext& ctx, StructogramStack& stack, bool remeasure) {
  LayoutStructogram(ctx, stack.active, remeasure);
}

void LayoutAll(LayoutContext& ctx, StructogramStack& stack, Ui* ui) {
  if (ui != nullptr) SetPointerShape(*ui, PointerShapeId::kHourglass);
  StrukObject* previous = stack.active;
  for (StrukObject* root = stack.stackHead; root != nullptr; root = root->below) {
    stack.active = root;
    LayoutActive(ctx, stack, true);
  }
  stack.active = previous;
  if (ui != nullptr) SetPointerShape(*ui, PointerShapeId::kArrow);
}

}  // namespace zelm
