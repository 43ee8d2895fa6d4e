// Drawing of laid-out structograms on the screen, in the page preview and into the print field.
// Every line goes through DrawLine, which maps structogram points to the target; every text line
// through DrawTextLine, which clips it to the visible characters on the screen. Boxes and
// columns that lie outside the view are skipped before anything of them is looked at, and a
// column stops once its next box starts below the view, so a redraw costs what is visible plus
// one step per column on the way there.
#include "layout/structogram_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "layout/column_walk.h"
#include "layout/draw_error.h"
#include "layout/real_math.h"
#include "model/object_kind.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "ui/graphics_text.h"
#include "ui/message_box.h"
#include "ui/pointer.h"
#include "ui/text_helpers.h"
#include "ui/ui_context.h"

namespace zelm {
namespace {

constexpr int kEscape = 27;
constexpr int kCellPitch = 10;
constexpr int kCellWidth = 8;
constexpr double kVerticalSlope = 9999.0;

// Halving of a distance that should not be negative: a text wider than its box sits at the left.
int Half(int v) { return v > 0 ? v / 2 : 0; }

bool OnScreen(const DrawContext& ctx) { return ctx.state.target == DrawTarget::kScreen; }
bool InPreview(const DrawContext& ctx) { return ctx.state.target == DrawTarget::kPreview; }
bool InPrint(const DrawContext& ctx) { return ctx.state.target == DrawTarget::kPrintField; }

// A structogram length in printer dots and back.
int ToDots(const DrawContext& ctx, long double v) {
  return static_cast<int>(Round(v * ctx.state.enlargement));
}
int FromDots(const DrawContext& ctx, long double v) {
  return ctx.state.enlargement > 0.0 ? static_cast<int>(Round(v / ctx.state.enlargement)) : 0;
}

// The scroll offsets in structogram units (the print field keeps them in dots).
int ViewX(const DrawContext& ctx) {
  return InPrint(ctx) ? FromDots(ctx, ctx.state.sx) : ctx.state.sx;
}
int ViewY(const DrawContext& ctx) {
  return InPrint(ctx) ? FromDots(ctx, ctx.state.sy) : ctx.state.sy;
}

// Whether culling applies: on the screen, and in the print field unless it is turned without
// the place its lines go to.
bool Culls(const DrawContext& ctx) {
  return OnScreen(ctx) || (InPrint(ctx) && (!ctx.state.turned || ctx.state.turnRef > 0));
}

// One line on the screen or in the preview, in view-port coordinates.
void ScreenLine(DrawContext& ctx, int x1, int y1, int x2, int y2) {
  if (ctx.ui.output.mode == kOutputGraphicsLayer)
    ctx.ui.platform.graphics.Line(x1, y1, x2, y2);
  else
    ViewLine(ctx.ui, x1, y1, x2, y2);
}

// The vector font's strokes on the screen (in view-port coordinates) or into the print field.
class TextStrokeSink final : public LineSink {
 public:
  TextStrokeSink(DrawContext& ctx, bool vertical) : ctx_(ctx), vertical_(vertical) {}
  void Line(int x1, int y1, int x2, int y2, int printX, int printY) override {
    if (InPrint(ctx_))
      ctx_.state.printField->Line(x1, y1, x2, y2, printX, printY);
    else
      ScreenLine(ctx_, x1, y1, x2, y2);
  }
  TextLayout CurrentTextLayout() const override { return {vertical_, false}; }

 private:
  DrawContext& ctx_;
  bool vertical_;
};

// The name-line height n of ROOT, PROCEDURE and EXIT at the current (name) text size.
int NameLine(const DrawContext& ctx) {
  if (!ctx.layout.PrintImage()) return kCellPitch;
  return InPrint(ctx) ? FromDots(ctx, ctx.layout.text.lineHeight) : ctx.layout.text.lineHeight;
}

// Round(font top x s), in structogram units.
int FontAscent(const DrawContext& ctx) {
  long double a = static_cast<long double>(ctx.layout.text.font.top) * ctx.layout.text.scale;
  return static_cast<int>(InPrint(ctx) ? Round(a / ctx.state.enlargement) : Round(a));
}

void SetSize(DrawContext& ctx, double factor) {
  LayoutContext& l = ctx.layout;
  SetTextFactor(l.text, factor, l.system, l.printer, l.defaults);
}

// One line of text with its reference point at (x, y) in structogram units: the base-line origin
// in the vector font, the top-left corner of the first cell in character cells. Vertical text
// reads upward and occupies y .. y + its width.
void DrawTextLine(DrawContext& ctx, int x, int y, std::string_view s, bool vertical) {
  if (InPreview(ctx) || s.empty()) return;
  const DrawState& st = ctx.state;
  LayoutContext& l = ctx.layout;
  if (InPrint(ctx)) {
    if (st.printField == nullptr) return;
    const int px = st.turned ? ToDots(ctx, x) + st.sx : ToDots(ctx, x) - st.sx;
    const int py = ToDots(ctx, y) - st.sy;
    st.printField->SetLineThickness(l.text.textPenWidth);
    TextStrokeSink sink(ctx, vertical);
    DrawText(l.text, sink, px, py, s, st.viewWidth, st.viewHeight);
    return;
  }
  const int left = st.sx, top = st.sy;
  const int right = st.sx + st.viewWidth, bottom = st.sy + st.viewHeight;
  if (!l.PrintImage()) {
    std::string cells = PrepareCellText(s, l.system.tabWidth);
    std::string_view v = cells;
    if (!vertical) {
      if (y < top || y > bottom || x > right) return;
      if (x < left) {
        const std::size_t drop = static_cast<std::size_t>((left - x) / kCellWidth + 1);
        if (drop >= v.size()) return;
        v.remove_prefix(drop);
        x += kCellWidth * static_cast<int>(drop);
      }
    } else {
      if (x < left || x - kCellWidth > right || y > bottom) return;
      if (y < top) {
        const std::size_t drop = static_cast<std::size_t>((top - y) / kCellWidth + 1);
        if (drop >= v.size()) return;
        v.remove_suffix(drop);
        y += kCellWidth * static_cast<int>(drop);
      }
    }
    DrawCharText(ctx.ui, x - st.sx, y - st.sy, v);
    return;
  }
  const VectorText& text = l.text;
  int width = 0;
  if (!vertical) {
    if (y < top || y - l.text.lineHeight > bottom || x > right) return;
    if (x < left) {
      const int drop = CharsFitting(text, s, left - x, width);
      if (drop >= static_cast<int>(s.size())) return;
      s.remove_prefix(static_cast<std::size_t>(drop));
      x += width;
    }
    const int keep = CharsFitting(text, s, right - x, width);
    s = s.substr(0, static_cast<std::size_t>(keep));
  } else {
    if (x < left || x - l.text.lineHeight > right || y > bottom) return;
    const int w = TextWidth(text, s);
    if (y + w < top) return;
    if (y + w > bottom) {
      // The first characters lie lowest: those below the view go, the rest stays in place.
      const int drop = CharsFitting(text, s, y + w - bottom, width);
      if (drop >= static_cast<int>(s.size())) return;
      s.remove_prefix(static_cast<std::size_t>(drop));
    }
    if (y < top) {
      // The last characters lie highest: keep the ones below the view's top, ending where the
      // whole line ended.
      const int wNow = TextWidth(text, s);
      const int keep = CharsFitting(text, s, y + wNow - top, width);
      s = s.substr(0, static_cast<std::size_t>(keep));
      y += wNow - width;
    }
  }
  TextStrokeSink sink(ctx, vertical);
  DrawText(text, sink, x - st.sx, y - st.sy, s);
}

// All lines of a text. Not turned: line i from the top, one line pitch apart. Turned: line i one
// line pitch further right, each ending at the bottom of the block.
void TextBlock(DrawContext& ctx, int x, int y, const TextLines& text, bool rotated,
               int blockHeight) {
  if (InPreview(ctx)) return;
  LayoutContext& l = ctx.layout;
  const bool cells = !l.PrintImage();
  const int ascent = cells ? 0 : FontAscent(ctx);
  const int pitch = l.text.lineHeight;
  if (rotated) SetCharTextStyle(ctx.ui, kDefaultFont, kVertDir, 1);
  int i = 0;
  for (const LineNode* node = text.First(); node != nullptr; node = node->next) {
    ++i;
    std::string_view s = node->line.View();
    if (s.empty()) continue;
    const int step = cells ? kCellPitch * (i - 1)
                           : (InPrint(ctx) ? FromDots(ctx, static_cast<long double>(i - 1) * pitch)
                                           : (i - 1) * pitch);
    if (!rotated) {
      DrawTextLine(ctx, x, y + ascent + step, s, false);
      continue;
    }
    int width = 0;
    if (cells)
      width = kCellWidth * static_cast<int>(PrepareCellText(s, l.system.tabWidth).size());
    else
      width = InPrint(ctx) ? FromDots(ctx, TextWidth(l.text, s)) : TextWidth(l.text, s);
    const int lineX = cells ? x + kCellPitch * i - 2 : x + ascent + step;
    DrawTextLine(ctx, lineX, y + blockHeight - width - (InPrint(ctx) ? 2 : 1), s, true);
  }
  if (rotated) SetCharTextStyle(ctx.ui, kDefaultFont, kHorizDir, 1);
}

void Name(DrawContext& ctx, int x, int y, std::string_view name) {
  if (name.empty()) return;
  const int down = ctx.layout.PrintImage() ? FontAscent(ctx) : 1;
  DrawTextLine(ctx, x, y + down, name, false);
}

void ProgressPanel(DrawContext& ctx) {
  const PrinterKind kind = ctx.layout.driver.kind;
  if (kind != PrinterKind::kPlotter && kind != PrinterKind::kPostScript &&
      !IsRasterImageKind(kind) && !IsVectorFileKind(kind))
    return;
  // The panel is drawn again only when its percentage changes: drawing it for every box of a
  // large structogram would cost more than the printing.
  const long long percent = PlotProgressPercent(ctx.state);
  if (percent == ctx.state.shownPercent) return;
  ctx.state.shownPercent = percent;
  HidePointer(ctx.ui);
  DrawMessagePanel(ctx.ui, 10, PlotProgressText(ctx.state));
  ShowPointer(ctx.ui);
}

// The height of the band below ViewY, and its width right of ViewX, whose boxes are drawn.
int BandHeight(const DrawContext& ctx, int viewHeight) {
  return InPrint(ctx) && ctx.state.bandHeight > 0 ? ctx.state.bandHeight : viewHeight;
}
int BandWidth(const DrawContext& ctx, int viewWidth) {
  return InPrint(ctx) && ctx.state.bandWidth > 0 ? ctx.state.bandWidth : viewWidth;
}

// The part of the structogram whose boxes are drawn, in its units. Turned in the print field,
// the paper's rows are the structogram's x from the right (see turnRef) and its columns the
// structogram's y; a margin of a few units keeps every box whose lines may reach the page.
struct DrawnBand {
  int left, top, right, bottom;
};
DrawnBand BandOf(const DrawContext& ctx, int viewWidth, int viewHeight) {
  const DrawState& st = ctx.state;
  const int vx = ViewX(ctx), vy = ViewY(ctx);
  if (InPrint(ctx) && st.turned && st.turnRef > 0) {
    const int right = FromDots(ctx, static_cast<long double>(st.turnRef) - st.sx) + 2;
    return {right - BandHeight(ctx, viewHeight) - 4, vy, right, vy + BandWidth(ctx, viewWidth)};
  }
  return {vx, vy, vx + BandWidth(ctx, viewWidth), vy + BandHeight(ctx, viewHeight)};
}

bool Outside(const DrawContext& ctx, int x, int y, int w, int h) {
  if (!Culls(ctx)) return false;
  const DrawnBand band = BandOf(ctx, ctx.state.viewWidth, ctx.state.viewHeight);
  return x > band.right || y > band.bottom || x + w < band.left || y + h < band.top;
}

void PollEscape(DrawContext& ctx) {
  if (!KeyWaiting(ctx.ui)) return;
  if (ReadKeyCode(ctx.ui) == kEscape) ctx.state.aborted = true;
}

// The boxes of the column from `head` that follow the first `above` of them, `b` the first.
long long BoxesFrom(const StrukObject* head, const StrukObject* b, long long above) {
  const long long all = IndexedColumnBoxes(head);
  if (all >= 0) return all - above;
  long long n = 0;
  for (; b != nullptr; b = b->below) ++n;
  return n;
}

void ColumnAt(DrawContext& ctx, StrukObject* head, int x, int y, ErrorCode& error) {
  DrawColumn(ctx, head, x, y, ctx.state.viewWidth, ctx.state.viewHeight, error);
}

// The k-th (0-based) child column head of a box, walking from `col`.
StrukObject* Next(StrukObject* col) { return col != nullptr ? col->rightColumn : nullptr; }

void Report(DrawContext& ctx, ErrorCode& error, ErrorCode code) {
  error = code;
  ctx.layout.Report(code);
}

void DrawKind(DrawContext& ctx, StrukObject* box, int x, int y, ErrorCode& error) {
  LayoutContext& l = ctx.layout;
  const ObjectRecord& r = box->record;
  const SystemSettings& sys = l.system;
  const int M = l.HeaderMargin();
  const int bw = r.boxWidth, bh = r.boxHeight, tw = r.textWidth, th = r.textHeight;
  const bool hc = sys.centreHorizontally, vc = sys.centreVertically;
  const int pX = ctx.state.viewWidth, pY = ctx.state.viewHeight;
  auto nameAt = [&](int nx, int ny) {
    const double* size = r.NameSize();
    const ObjectName* name = r.Name();
    SetSize(ctx, size != nullptr ? *size : 1.0);
    const int n = NameLine(ctx);
    if (name != nullptr) Name(ctx, nx, ny, name->view());
    SetSize(ctx, r.textSize);
    return n;
  };
  auto nameLine = [&]() {
    const double* size = r.NameSize();
    SetSize(ctx, size != nullptr ? *size : 1.0);
    const int n = NameLine(ctx);
    SetSize(ctx, r.textSize);
    return n;
  };
  auto loopHx = [&](int width) {
    if (!hc) return 0;
    return Half(bw - width - (l.system.objectAligned ? 6 : 22));
  };
  switch (r.kind) {
    case ObjectKind::kUndefined:
      if (!InPreview(ctx)) {
        DrawLine(ctx, x, y, x + bw - 1, y + bh - 1, 0, 0, 0, 0, pX, pY);
        DrawLine(ctx, x, y + bh - 1, x + bw - 1, y, 0, 0, 0, 0, pX, pY);
      }
      break;
    case ObjectKind::kAnweisung: {
      const int hx = hc ? Half(bw - tw - 6) : 0;
      const int vyo = vc ? Half(bh - th - 6) : 0;
      TextBlock(ctx, x + hx + 3, y + vyo + 3, r.text, r.textRotated, th);
      break;
    }
    case ObjectKind::kRoot: {
      const int n = nameAt(x + M, y + 3);
      TextBlock(ctx, x + M, y + 3 + n + 3, r.text, r.textRotated, th);
      if (const ColumnGeometry* body = r.Body())
        ColumnAt(ctx, box->firstChild, x + body->xOffset, y + body->yOffset, error);
      break;
    }
    case ObjectKind::kProcedure: {
      const int n = nameLine();
      DrawRectangle(ctx, x + 16, y + n + 6, bw - 32, bh - n - 22, pX, pY);
      nameAt(x + M, y + 3);
      const int hx = hc ? Half(bw - tw - 38) : 0;
      const int vyo = vc ? Half(bh - n - th - 28) : 0;
      TextBlock(ctx, x + hx + 19, y + vyo + n + 9, r.text, r.textRotated, th);
      break;
    }
    case ObjectKind::kExit: {
      const int mid = y + static_cast<int>(static_cast<unsigned>(bh) / 2);
      DrawFrameLine(ctx, x, mid, x + 29, y, pX, pY);
      DrawFrameLine(ctx, x, mid, x + 29, y + bh - 1, pX, pY);
      const int n = nameAt(x + 32, y + 3);
      const int hx = hc ? Half(bw - tw - 35) : 0;
      const int vyo = vc ? Half(bh - n - th - 10) : 0;
      TextBlock(ctx, x + hx + 32, y + vyo + n + 6, r.text, r.textRotated, th);
      break;
    }
    case ObjectKind::kWhile:
    case ObjectKind::kRepeat:
    case ObjectKind::kFor: {
      const int ty = r.kind == ObjectKind::kWhile ? y + 3 : y + bh - th - 4;
      TextBlock(ctx, x + M + loopHx(tw), ty, r.text, r.textRotated, th);
      if (const ForFields* ff = r.ForPart()) {
        SetSize(ctx, ff->text2Size);
        TextBlock(ctx, x + M + loopHx(ff->text2Width), y + 3, ff->text2, ff->text2Rotated,
                  ff->text2Height);
        SetSize(ctx, r.textSize);
      }
      if (const ColumnGeometry* body = r.Body())
        ColumnAt(ctx, box->firstChild, x + body->xOffset, y + body->yOffset, error);
      break;
    }
    case ObjectKind::kIf: {
      const IfFields* f = r.IfPart();
      if (f == nullptr) break;
      const int meetX = x + f->elseColumn.xOffset, meetY = y + f->thenColumn.yOffset;
      DrawFrameLine(ctx, x, y, meetX, meetY, pX, pY);
      DrawFrameLine(ctx, x + bw - 1, y, meetX, meetY, pX, pY);
      const int halfW = static_cast<int>(static_cast<unsigned>(bw) / 2);
      const int g =
          f->elseColumn.yOffset != 0
              ? static_cast<int>(Round(static_cast<long double>(f->elseColumn.xOffset - halfW) *
                                       (th + 6) / f->elseColumn.yOffset))
              : 0;
      TextBlock(ctx, x + halfW + g - static_cast<int>(static_cast<unsigned>(std::max(tw, 0)) / 2),
                y + 3, r.text, r.textRotated, th);
      StrukObject* thenHead = box->firstChild;
      ColumnAt(ctx, thenHead, x + f->thenColumn.xOffset, y + f->thenColumn.yOffset, error);
      ColumnAt(ctx, Next(thenHead), x + f->elseColumn.xOffset, y + f->elseColumn.yOffset, error);
      break;
    }
    case ObjectKind::kCase: {
      const ColumnsFields* f = r.ColumnsPart();
      if (f == nullptr || f->columns.IsNull() || !(f->slope > 0.0)) break;
      const double slope = f->slope;
      DrawFrameLine(ctx, x, y, x + bw - 1,
                    y + static_cast<int>(Round(bw / static_cast<long double>(slope))), pX, pY);
      const int n = std::min<int>(f->columnCount, kMaxColumns);
      if (n > 0) {
        const int y1 = f->columns[0].yOffset;
        int vyo = 0;
        if (vc)
          vyo = std::min(
              Half(y1 - th - 6),
              y1 - static_cast<int>(Round((tw + 6) / static_cast<long double>(slope))) - th - 6);
        TextBlock(ctx, x + bw - tw - 3, y + vyo + 3, r.text, r.textRotated, th);
      }
      StrukObject* col = box->firstChild;
      for (int k = 0; k < n; ++k, col = Next(col)) {
        const ColumnGeometry& c = f->columns[k];
        ColumnAt(ctx, col, x + c.xOffset, y + c.yOffset, error);
        if (ctx.state.aborted) return;
        DrawFrameLine(ctx, x + c.xOffset, y + c.yOffset, x + c.xOffset,
                      y + static_cast<int>(Round(c.xOffset / static_cast<long double>(slope))), pX,
                      pY);
      }
      break;
    }
    case ObjectKind::kParallel: {
      DrawFrameLine(ctx, x, y + 16, x + 16, y, pX, pY);
      DrawFrameLine(ctx, x + bw - 1, y + 16, x + bw - 17, y, pX, pY);
      DrawFrameLine(ctx, x, y + bh - 17, x + 16, y + bh - 1, pX, pY);
      DrawFrameLine(ctx, x + bw - 1, y + bh - 17, x + bw - 17, y + bh - 1, pX, pY);
      const ColumnsFields* f = r.ColumnsPart();
      if (f == nullptr || f->columns.IsNull()) break;
      const int n = std::min<int>(f->columnCount, kMaxColumns);
      StrukObject* col = box->firstChild;
      for (int k = 0; k < n; ++k, col = Next(col))
        ColumnAt(ctx, col, x + f->columns[k].xOffset, y + f->columns[k].yOffset, error);
      break;
    }
    case ObjectKind::kXIf: {
      // The yes label sits at the left of the left column, the no label at the right of the right.
      const int lx = box->leftColumn == nullptr ? x + 3 : x + bw - tw - 4;
      TextBlock(ctx, lx, y - th - 2, r.text, r.textRotated, th);
      break;
    }
    case ObjectKind::kXCase:
      TextBlock(ctx, x + 3, y - th - 2, r.text, r.textRotated, th);
      break;
    default:
      Report(ctx, error, kDrawUnknownKind);
      break;
  }
}

}  // namespace

long long PlotProgressPercent(const DrawState& st) {
  return st.total > 0
             ? static_cast<long long>(Round(static_cast<long double>(st.counter) * 100 / st.total))
             : 100;
}

std::string PlotProgressText(const DrawState& st) {
  const long long percent = PlotProgressPercent(st);
  char digits[24];
  std::snprintf(digits, sizeof digits, "%3lld", percent);
  std::string text = "Plotte aktuelles Struktogramm!|(Abbruch mit ESC)||\xAF";
  text += st.name;
  text += "\xAE||";
  text += digits;
  text += "% der Objekte fertig";
  return text;
}

void DrawLine(DrawContext& ctx, int x1, int y1, int x2, int y2, int dx1, int dy1, int dx2, int dy2,
              int printX, int printY) {
  DrawState& st = ctx.state;
  switch (st.target) {
    case DrawTarget::kScreen:
      ScreenLine(ctx, x1 - st.sx + dx1, y1 - st.sy + dy1, x2 - st.sx + dx2, y2 - st.sy + dy2);
      break;
    case DrawTarget::kPreview: {
      if (st.turned) {
        const int t1 = x1, t2 = x2;
        x1 = y1;
        y1 = st.previewP - t1;
        x2 = y2;
        y2 = st.previewP - t2;
      }
      const RasterDensities d = DensitiesForRaster(ctx.layout.driver);
      const long double f = static_cast<long double>(st.enlargement) / d.vertical;
      ScreenLine(ctx, static_cast<int>(Round(x1 * f * st.previewZx)),
                 static_cast<int>(Round(y1 * f * st.previewZy)),
                 static_cast<int>(Round(x2 * f * st.previewZx)),
                 static_cast<int>(Round(y2 * f * st.previewZy)));
      break;
    }
    case DrawTarget::kPrintField: {
      if (st.printField == nullptr) return;
      auto px = [&](int x) { return st.turned ? ToDots(ctx, x) + st.sx : ToDots(ctx, x) - st.sx; };
      auto py = [&](int y) { return ToDots(ctx, y) - st.sy; };
      st.printField->SetLineThickness(
          static_cast<int>(Round(ctx.layout.printer.lineThicknessFactor)));
      st.printField->Line(px(x1) + dx1, py(y1) + dy1, px(x2) + dx2, py(y2) + dy2, printX, printY);
      break;
    }
  }
}

void DrawFrameLine(DrawContext& ctx, int x1, int y1, int x2, int y2, int printX, int printY) {
  DrawLine(ctx, x1, y1, x2, y2, 0, 0, 0, 0, printX, printY);
  if (InPreview(ctx)) return;
  const int adx = std::abs(x2 - x1), ady = std::abs(y2 - y1);
  const double m = adx == 0 ? kVerticalSlope : static_cast<double>(ady) / adx;
  // Vertical lines run downward, horizontal ones rightward.
  if (m >= 1.0 ? y1 > y2 : x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  if (!ctx.layout.system.thickFrames) return;
  if (OnScreen(ctx)) {
    if (m < 1.0)
      DrawLine(ctx, x1, y1, x2, y2, 0, -1, 0, -1, printX, printY);
    else
      DrawLine(ctx, x1, y1, x2, y2, -1, 0, -1, 0, printX, printY);
    return;
  }
  const PrinterDriver& driver = ctx.layout.driver;
  if (driver.kind == PrinterKind::kPlotter && UpperCase(driver.fullVerticalSeq) != "JA") {
    DrawLine(ctx, x1, y1, x2, y2, 0, 0, 0, 0, printX, printY);
    return;
  }
  const double e = ctx.state.enlargement;
  const double lf = ctx.layout.printer.lineThicknessFactor;
  const long long n = lf > 0.0 ? Round(e / lf) : 0;
  const int corner = static_cast<int>(Round(e));
  for (long long i = 1; i <= n; ++i) {
    const int shift = -static_cast<int>(Round(static_cast<long double>(i) * lf));
    int dx1 = 0, dy1 = 0, dx2 = 0, dy2 = 0;
    if (m >= 1.0)
      dx1 = dx2 = shift;
    else
      dy1 = dy2 = shift;
    if (ctx.state.frameMode) {
      if (m >= kVerticalSlope) dy1 -= corner;
      if (m <= 0.01) dx1 -= corner;
    }
    DrawLine(ctx, x1, y1, x2, y2, dx1, dy1, dx2, dy2, printX, printY);
  }
}

void DrawRectangle(DrawContext& ctx, int x, int y, int width, int height, int printX, int printY) {
  const bool saved = ctx.state.frameMode;
  ctx.state.frameMode = true;
  const int r = x + width - 1, b = y + height - 1;
  DrawFrameLine(ctx, r, y, r, b, printX, printY);
  DrawFrameLine(ctx, x, y, r, y, printX, printY);
  DrawFrameLine(ctx, r, b, x, b, printX, printY);
  DrawFrameLine(ctx, x, b, x, y, printX, printY);
  ctx.state.frameMode = saved;
}

void DrawTextBlock(DrawContext& ctx, int x, int y, const TextLines& text, bool rotated,
                   int blockHeight, int printX, int printY) {
  ctx.state.viewWidth = printX;
  ctx.state.viewHeight = printY;
  SetDrawColor(ctx.ui, ctx.layout.system.symbolFg);
  TextBlock(ctx, x, y, text, rotated, blockHeight);
}

void DrawName(DrawContext& ctx, int x, int y, std::string_view name, int printX, int printY) {
  ctx.state.viewWidth = printX;
  ctx.state.viewHeight = printY;
  Name(ctx, x, y, name);
}

void DrawColumn(DrawContext& ctx, StrukObject* head, int x, int y, int viewWidth, int viewHeight,
                ErrorCode& error) {
  DrawState& st = ctx.state;
  st.viewWidth = viewWidth;
  st.viewHeight = viewHeight;
  if (head == nullptr) {
    Report(ctx, error, kDrawNoColumn);
    return;
  }
  if (st.aborted) return;
  const bool branch = IsBranchHead(head->kind());
  const DrawnBand band = BandOf(ctx, viewWidth, viewHeight);
  if (!branch && Culls(ctx) && (x > band.right || y > band.bottom)) return;
  // Every box of a laid-out column is as wide as the column (a branch head's label too): a
  // column left of the view has nothing to show, and is not walked box by box on the screen. The
  // print field looks at such a column's boxes of the page's rows, because each one counts
  // towards the progress shown while plotting.
  if (OnScreen(ctx) && x + head->record.boxWidth < ViewX(ctx)) return;
  // Whole stretches of a long column that end above the view (or the page's share) are stepped
  // over at once (a branch head's label lies above its column, so it is above the view as well);
  // their boxes count as looked at.
  StrukObject* start = head;
  long long above = 0;  // the boxes of the column above `b`
  if (Culls(ctx)) {
    long long top = y;
    start = SkipColumnTo(head, top, band.top, &above);
    if (start != head && branch && InPrint(ctx)) {
      // The print field hands every line of a branch head to the device, wherever it lies, as
      // when the column is walked box by box.
      DrawObject(ctx, head, x, y, viewWidth, viewHeight, error);
      PollEscape(ctx);
      st.counter += above - 1;
    } else {
      st.counter += above;
    }
    y = static_cast<int>(top);
  }
  const int bottom = band.bottom;
  for (StrukObject* b = start; b != nullptr && !st.aborted; b = b->below, ++above) {
    // Boxes further down start below the view: nothing more of this column shows. The print
    // field counts them all the same (from the column's index when it has one).
    if (b != head && Culls(ctx) && y > bottom) {
      if (InPrint(ctx)) st.counter += BoxesFrom(head, b, above);
      break;
    }
    // A box that ends above the view shows nothing either: the next one is looked at at once.
    if (OnScreen(ctx) && y + b->record.boxHeight < ViewY(ctx)) {
      y += b->record.boxHeight - 1;
      continue;
    }
    DrawObject(ctx, b, x, y, viewWidth, viewHeight, error);
    PollEscape(ctx);
    y += b->record.boxHeight - 1;
  }
}

void DrawObject(DrawContext& ctx, StrukObject* box, int x, int y, int viewWidth, int viewHeight,
                ErrorCode& error) {
  DrawState& st = ctx.state;
  st.viewWidth = viewWidth;
  st.viewHeight = viewHeight;
  if (box == nullptr) {
    Report(ctx, error, kDrawNoBox);
    return;
  }
  if (st.aborted) return;
  if (InPrint(ctx)) {
    ++st.counter;
    ProgressPanel(ctx);
  }
  const ObjectRecord& r = box->record;
  if (!IsBranchHead(r.kind) && Outside(ctx, x, y, r.boxWidth, r.boxHeight)) return;
  SetDrawColor(ctx.ui, ctx.layout.system.symbolFg);
  if (OnScreen(ctx) || InPreview(ctx))
    ctx.ui.platform.graphics.SetLineStyle(kSolidLn, 0xFFFF, kNormWidth);
  DrawRectangle(ctx, x, y, r.boxWidth, r.boxHeight, viewWidth, viewHeight);
  SetSize(ctx, r.textSize);
  DrawKind(ctx, box, x, y, error);
}

long long CountObjects(LayoutContext& ctx, const StrukObject* root) {
  if (root == nullptr) return 0;
  long long count = 1;
  switch (root->record.kind) {
    case ObjectKind::kRoot:
    case ObjectKind::kWhile:
    case ObjectKind::kRepeat:
    case ObjectKind::kFor:
    case ObjectKind::kIf:
    case ObjectKind::kCase:
    case ObjectKind::kParallel:
      for (const StrukObject* col = root->firstChild; col != nullptr; col = col->rightColumn)
        for (const StrukObject* b = col; b != nullptr; b = b->below) count += CountObjects(ctx, b);
      break;
    case ObjectKind::kUndefined:
    case ObjectKind::kAnweisung:
    case ObjectKind::kProcedure:
    case ObjectKind::kExit:
    case ObjectKind::kXIf:
    case ObjectKind::kXCase:
      break;
    default:
      ctx.Report(kDrawUnknownKind);
      break;
  }
  return count;
}

DrawResult DrawStructogram(DrawContext& ctx, StrukObject* root, int viewWidth, int viewHeight) {
  DrawState& st = ctx.state;
  DrawResult result;
  st.aborted = false;
  st.viewWidth = viewWidth;
  st.viewHeight = viewHeight;
  if (root == nullptr) {
    Report(ctx, result.error, kDrawNoRoot);
    return result;
  }
  if (const RootFields* rf = root->record.RootPart()) {
    st.turned = rf->rotateName;
    st.centred = rf->centerName;
  }
  // The count feeds only the progress panel of printing; a screen redraw does not walk the
  // whole tree for it.
  if (!InPrint(ctx) || !st.totalCounted)
    st.total = InPrint(ctx) ? CountObjects(ctx.layout, root) : 0;
  st.counter = 0;
  st.shownPercent = -1;
  st.frameMode = false;
  if (OnScreen(ctx) || InPreview(ctx)) SetCharTextStyle(ctx.ui, kDefaultFont, kHorizDir, 1);
  const int origin = OnScreen(ctx) ? 2 : 1;
  DrawObject(ctx, root, origin, origin, viewWidth, viewHeight, result.error);
  result.aborted = st.aborted;
  return result;
}

}  // namespace zelm
