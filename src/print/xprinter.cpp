// The print-field unit: the output channel, pixel access, dots and lines on every device kind,
// and the left margin (see xprinter.h). The output of the field is in field_output.cpp.
#include "print/xprinter.h"

#include <algorithm>
#include <cstdlib>

#include "layout/real_math.h"
#include "print/escapes.h"

namespace zelm {
namespace {

bool RasterKind(PrinterKind k) {
  return k == PrinterKind::kLaser || k == PrinterKind::kNeedle24 || k == PrinterKind::kNeedle9 ||
         IsRasterImageKind(k);
}

bool NeedleKind(PrinterKind k) { return k == PrinterKind::kNeedle24 || k == PrinterKind::kNeedle9; }

std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return u;
}

// A point of the drawing in field coordinates.
void MapPoint(const XPrinter& xp, int& x, int& y) {
  if (!xp.rotated) return;
  const int t = x;
  x = y;
  y = xp.rotationWidth - t - 1;
}

// The field operation of a write mode; false for a mode that draws nothing.
bool FieldOpOf(int mode, FieldOp& op) {
  switch (mode) {
    case kModeCopy:
    case kModeOr:
      op = FieldOp::kSet;
      return true;
    case kModeXor:
      op = FieldOp::kInvert;
      return true;
    case kModeNot:
      op = FieldOp::kClear;
      return true;
    default:
      return false;
  }
}

// A rectangle of the drawing (columns x0 .. x1, rows y0 .. y1) in field coordinates.
void MapRect(const XPrinter& xp, int& x0, int& y0, int& x1, int& y1) {
  if (!xp.rotated) return;
  const int left = x0, right = x1;
  x0 = y0;
  x1 = y1;
  y0 = xp.rotationWidth - right - 1;
  y1 = xp.rotationWidth - left - 1;
}

// A thick dot is a run of t dots from -(t div 2) to t - 1 - (t div 2) around its own; a
// horizontal or vertical line is therefore one rectangle of dots, each touched once, whatever
// the write mode.
void StraightLine(XPrinter& xp, FieldOp op, int x0, int y0, int x1, int y1) {
  MapRect(xp, x0, y0, x1, y1);
  xp.field.ApplyRect(op, x0, y0, x1, y1);
}

void RasterLine(XPrinter& xp, int x1, int y1, int x2, int y2, int mode) {
  FieldOp op{};
  if (!FieldOpOf(mode, op)) return;
  const int t = std::max(xp.lineThickness, 1);
  const int lead = t / 2;
  if (x1 == x2) {
    StraightLine(xp, op, x1 - lead, std::min(y1, y2), x1 - lead + t - 1, std::max(y1, y2));
    return;
  }
  if (y1 == y2) {
    StraightLine(xp, op, std::min(x1, x2), y1 - lead, std::max(x1, x2), y1 - lead + t - 1);
    return;
  }
  // A slanted line: nothing to do when none of its dots can reach the field (a strip of a
  // large picture receives every line of the drawing).
  int bx0 = std::min(x1, x2) - lead, by0 = std::min(y1, y2) - lead;
  int bx1 = std::max(x1, x2) - lead + t - 1, by1 = std::max(y1, y2) - lead + t - 1;
  MapRect(xp, bx0, by0, bx1, by1);
  if (!xp.field.Touches(bx0, by0, bx1, by1)) return;
  const bool turned = xp.rotated;
  const int turn = xp.rotationWidth - 1;
  PrintField& field = xp.field;
  auto dot = [&](int x, int y) {
    if (turned)
      field.Apply(op, y, turn - x);
    else
      field.Apply(op, x, y);
  };
  const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const int sx = x2 > x1 ? 1 : -1, sy = y2 > y1 ? 1 : -1;
  int x = x1, y = y1;
  if (dx < dy) {
    // Steep: each dot a horizontal run.
    int error = 2 * dx - dy;
    for (int i = 0; i <= dy; ++i) {
      for (int j = 0; j < t; ++j) dot(x + j - lead, y);
      if (error < 1) {
        error += 2 * dx;
      } else {
        error += 2 * dx - 2 * dy;
        x += sx;
      }
      y += sy;
    }
  } else {
    // Flat: each dot a vertical run.
    int error = 2 * dy - dx;
    for (int i = 0; i <= dx; ++i) {
      for (int j = 0; j < t; ++j) dot(x, y + j - lead);
      if (error < 1) {
        error += 2 * dy;
      } else {
        error += 2 * dy - 2 * dx;
        y += sy;
      }
      x += sx;
    }
  }
}

void Rotate(const XPrinter& xp, int& x, int& y, int rotationRef) {
  if (!xp.rotated) return;
  const int t = x;
  x = y;
  y = rotationRef - t;
}

// Cuts the line a = a1 … a2 (b along with it) to a = 0 … last; false when none of it is there.
bool ClipAxis(int& a1, int& b1, int& a2, int& b2, int last) {
  if (a1 > a2) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  if (a2 < 0 || a1 > last) return false;
  if (a1 == a2) return true;
  // The b of the line at a, rounded to the nearest dot.
  const long long da = a2 - a1, db = b2 - b1;
  auto bAt = [&](long long a) {
    const long long n = db * (a - a1);
    return static_cast<int>(b1 + (2 * n + (n >= 0 ? da : -da)) / (2 * da));
  };
  if (a1 < 0) {
    b1 = bAt(0);
    a1 = 0;
  }
  if (a2 > last) {
    b2 = bAt(last);
    a2 = last;
  }
  return true;
}

// The part of a line (in page dots from the structogram's place, turned as printed) on the
// page's share: columns 0 … clipColumns - 1 across, rows 0 … clipRows - 1 along. False when
// none of it is. Notes how far across and along the line reached.
bool ClipToPage(XPrinter& xp, int& x1, int& y1, int& x2, int& y2) {
  xp.acrossMax = std::max<long long>(xp.acrossMax, std::max(x1, x2));
  xp.alongMax = std::max<long long>(xp.alongMax, std::max(y1, y2));
  if (xp.clipRows > 0 && !ClipAxis(y1, x1, y2, x2, xp.clipRows - 1)) return false;
  if (xp.clipColumns > 0 && !ClipAxis(x1, y1, x2, y2, xp.clipColumns - 1)) return false;
  return true;
}

void PlotterLine(XPrinter& xp, int x1, int y1, int x2, int y2, int rotationRef, int verticalRef) {
  if (xp.plotError != kOk) return;
  const PrinterDriver& d = xp.driver;
  Rotate(xp, x1, y1, rotationRef);
  Rotate(xp, x2, y2, rotationRef);
  if (!ClipToPage(xp, x1, y1, x2, y2)) return;
  const bool flat = std::abs(y2 - y1) < std::abs(x2 - x1);
  const bool video = d.marginYSeq == "VIDEO";
  auto toY = [&](int y) { return video ? verticalRef - y : y + d.pageHeight - verticalRef; };
  x1 += xp.leftOffset;
  x2 += xp.leftOffset;
  y1 = toY(y1);
  y2 = toY(y2);
  const std::string& sep = d.endGraphicsSeq;
  const std::string& term = d.halfVerticalSeq;
  std::string command;
  if (d.marginXSeq == "SINGLE_POS" && std::abs(x1 - xp.plotLastX) <= 1 &&
      std::abs(y1 - xp.plotLastY) <= 1) {
    command = sep + std::to_string(x2) + sep + std::to_string(y2);
  } else {
    command = term + "\r\n" + d.fullHorizontalSeq + std::to_string(x1) + sep + std::to_string(y1) +
              term + d.halfHorizontalSeq + std::to_string(x2) + sep + std::to_string(y2);
  }
  const ErrorCode sent = SendRaw(xp, command);
  xp.plotLastX = x2;
  xp.plotLastY = y2;
  if (sent != kOk) {
    xp.plotError = sent;
    return;
  }
  if (Upper(d.fullVerticalSeq) == "JA" || xp.lineThickness < 2) return;
  const int t = xp.lineThickness;
  for (int j = 0; j < t; ++j) {
    const int off = j - t / 2;
    const int ox = flat ? 0 : off, oy = flat ? off : 0;
    const std::string stroke = d.fullHorizontalSeq + std::to_string(x1 + ox) + sep +
                               std::to_string(y1 + oy) + term + d.halfHorizontalSeq +
                               std::to_string(x2 + ox) + sep + std::to_string(y2 + oy) + term;
    const ErrorCode e = SendLine(xp, stroke);
    if (e != kOk) {
      xp.plotError = e;
      return;
    }
  }
}

void PostScriptLine(XPrinter& xp, int x1, int y1, int x2, int y2, int rotationRef,
                    int verticalRef) {
  if (xp.plotError != kOk) return;
  const PrinterDriver& d = xp.driver;
  Rotate(xp, x1, y1, rotationRef);
  Rotate(xp, x2, y2, rotationRef);
  if (!ClipToPage(xp, x1, y1, x2, y2)) return;
  x1 += xp.leftOffset;
  x2 += xp.leftOffset;
  y1 = verticalRef - y1;
  y2 = verticalRef - y2;
  const std::string line = std::to_string(x1) + " " + std::to_string(y1) + " " + d.fullVerticalSeq +
                           " " + std::to_string(x2) + " " + std::to_string(y2) + " " +
                           d.halfVerticalSeq + " " + d.fullHorizontalSeq;
  xp.plotError = SendLine(xp, line);
  xp.plotLastX = x2;
  xp.plotLastY = y2;
}

}  // namespace

XPrinter::XPrinter(PrinterDriver& driverRecord, PrinterSettings& settingsRecord,
                   PrinterPorts& ports, const Files& fileSystem, Ui& uiContext,
                   PrintDialogs& dialogBoxes)
    : driver(driverRecord),
      settings(settingsRecord),
      files(fileSystem),
      ui(uiContext),
      dialogs(dialogBoxes),
      port_(ports) {}

ErrorCode OpenDiskOutput(XPrinter& xp, std::string_view fileName, ErrorCode* cause) {
  if (xp.disk_.IsOpen()) return kRedirectionAlreadyOpen;
  // The reason goes to the caller, which shows one box for the failure.
  const ErrorCode created = xp.disk_.Create(xp.files, fileName, true);
  if (cause != nullptr) *cause = created;
  if (created != kOk) return kRedirectionNotCreated;
  return kOk;
}

ErrorCode CloseDiskOutput(XPrinter& xp) {
  if (!xp.disk_.IsOpen()) return kOk;
  return xp.disk_.Close();
}

void DiscardDiskOutput(XPrinter& xp) {
  if (xp.disk_.IsOpen()) xp.disk_.Discard();
}

ErrorCode SendRaw(XPrinter& xp, std::string_view bytes, bool rasterData) {
  // The redirection file gathers its bytes into blocks itself.
  if (xp.disk_.IsOpen()) return xp.disk_.Write(bytes);
  if (!rasterData || bytes.find('\x1A') == std::string_view::npos) return xp.port_.Write(bytes);
  std::string copy(bytes);
  for (char& c : copy)
    if (c == '\x1A') c = '\x1B';
  return xp.port_.Write(copy);
}

ErrorCode SendLine(XPrinter& xp, std::string_view bytes) {
  std::string line(bytes);
  line += "\r\n";
  return SendRaw(xp, line);
}

void AllocateField(XPrinter& xp, int width, int height) {
  if (xp.rotated) std::swap(width, height);
  xp.field.Allocate(xp.driver.kind, width, height);
}

void FreeField(XPrinter& xp) { xp.field.Free(); }

void ClearField(XPrinter& xp, std::uint8_t value) { xp.field.Clear(value); }

void SetFieldPixel(XPrinter& xp, int x, int y) {
  MapPoint(xp, x, y);
  xp.field.Set(x, y);
}

void ClearFieldPixel(XPrinter& xp, int x, int y) {
  MapPoint(xp, x, y);
  xp.field.ClearPixel(x, y);
}

void InvertFieldPixel(XPrinter& xp, int x, int y) {
  MapPoint(xp, x, y);
  xp.field.Invert(x, y);
}

void PlotDot(XPrinter& xp, int x, int y, int mode, int direction) {
  FieldOp op{};
  if (!FieldOpOf(mode, op)) return;
  const int t = std::max(xp.lineThickness, 1);
  const int lead = t / 2;
  if (direction == kRunVertical)
    StraightLine(xp, op, x, y - lead, x, y - lead + t - 1);
  else
    StraightLine(xp, op, x - lead, y, x - lead + t - 1, y);
}

void DrawDeviceLine(XPrinter& xp, int x1, int y1, int x2, int y2, int mode, int rotationRef,
                    int verticalRef) {
  if (xp.lineThickness == 0) return;
  const PrinterKind k = xp.driver.kind;
  if (RasterKind(k))
    RasterLine(xp, x1, y1, x2, y2, mode);
  else if (k == PrinterKind::kPlotter)
    PlotterLine(xp, x1, y1, x2, y2, rotationRef, verticalRef);
  else if (k == PrinterKind::kPostScript)
    PostScriptLine(xp, x1, y1, x2, y2, rotationRef, verticalRef);
  else if (IsVectorFileKind(k) && xp.vectorFile != nullptr) {
    MapPoint(xp, x1, y1);
    MapPoint(xp, x2, y2);
    if (!ClipToPage(xp, x1, y1, x2, y2)) return;
    xp.vectorFile->Line(x1, y1, x2, y2, xp.lineThickness);
  }
}

void SetLeftOffset(XPrinter& xp, double leftMarginMm) {
  const PrinterDriver& d = xp.driver;
  xp.leftMarginMm = leftMarginMm;
  long double offset = 0;
  if (NeedleKind(d.kind)) {
    offset = leftMarginMm / 25.4L * d.densityFullHorizontal - d.marginLeft;
  } else {
    const long double vertical = d.densityFullVertical != 0 ? d.densityFullVertical : 1;
    offset = (leftMarginMm / 25.4L - d.marginLeft / vertical) * d.densityMargin;
  }
  xp.leftOffset = Store16(Round(offset));
}

ErrorCode SendLeftMargin(XPrinter& xp) {
  const PrinterKind k = xp.driver.kind;
  if (!NeedleKind(k)) return kOk;
  // A margin left of the printer's own cannot be printed: no blank columns then.
  const int columns = xp.leftOffset > 0 ? xp.leftOffset : 0;
  ErrorCode e = SendRaw(xp, FillPlaceholder(xp.driver.fullHorizontalSeq, columns));
  if (e != kOk) return e;
  static const std::string kZeros(250, '\0');
  std::size_t remaining = std::size_t(columns) * (k == PrinterKind::kNeedle24 ? 3 : 1);
  while (remaining > 0) {
    const std::size_t n = std::min(remaining, kZeros.size());
    e = SendRaw(xp, std::string_view(kZeros).substr(0, n));
    if (e != kOk) return e;
    remaining -= n;
  }
  return kOk;
}

}  // namespace zelm
