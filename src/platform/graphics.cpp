// The software framebuffer and its BGI operations. Everything is drawn in absolute screen
// coordinates after adding the view port origin; Plot and the span fill are the only writers,
// and both clip against the current clip rectangle (the view port when clipping is on, the
// screen otherwise).
#include "platform/graphics.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>
#include <numbers>

#include "platform/bios.h"
#include "platform/files.h"
#include "platform/mouse.h"

namespace zelm {
namespace {

// A mode file lists a few modes; anything larger is no mode file.
constexpr std::size_t kMaxModeFileBytes = std::size_t(1) << 20;
// Indexed by line style. SetLineStyle reads an entry for the styles it accepts except kUserBitLn,
// which brings its own pattern.
constexpr std::uint16_t kLinePatterns[4] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};

// Indexed by fill style; kUserFill has no row here and must be diverted to userFill_ before the
// lookup. A row is chosen by y & 7 and a bit by x & 7, the most significant bit being the leftmost
// pixel.
constexpr FillPattern kFillPatterns[12] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // empty
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // solid
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // line
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // light slash
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // slash
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // back slash
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  // light back slash
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // cross hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // interleave
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // close dots
};

constexpr std::array<std::uint8_t, 16> kDefaultPalette = {0, 1, 2,  3,  4,  5,  6,  7,
                                                          8, 9, 10, 11, 12, 13, 14, 15};

void Normalize(int& a, int& b) {
  if (a > b) std::swap(a, b);
}

}  // namespace

// Written as 0xRRGGBB: entry 1, 0x0000AA, is blue and entry 4, 0xAA0000, is red. SetPalette and
// SetBkColor mask their values to 0..15, the range of this table.
const std::array<std::uint32_t, 16> kEgaColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

Graphics::Graphics() {
  // Gives the object a mode, a pixel buffer and default settings before InitGraph is called, so
  // drawing calls have a buffer to index. OpenMode also marks the graphics as open, which has to
  // be undone afterwards.
  OpenMode(kVgaHi);
  open_ = false;
}

// --- Drivers and modes ----------------------------------------------------------------------

void Graphics::DetectGraph(int& driver, int& mode) const {
  driver = kVga;
  mode = kVgaHi.mode;
}

int Graphics::InstallUserDriver(std::string_view name) {
  // A name installed before gets its old number back. Numbers are kFirstUserDriver plus the index
  // in userDrivers_, the same sum InitGraph reverses to find the name, so the order of the list
  // must not change.
  for (std::size_t i = 0; i < userDrivers_.size(); ++i)
    if (userDrivers_[i] == name) return kFirstUserDriver + int(i);
  userDrivers_.emplace_back(name);
  return kFirstUserDriver + int(userDrivers_.size()) - 1;
}

// Picks a driver file, reads and parses it, and opens the mode it lists under the requested
// number. OpenMode comes last, so a failure on the way leaves the previous mode, pixels and open
// state as they were. Errors are both returned and kept for GraphResult.
GraphError Graphics::InitGraph(int& driver, int& mode, std::string_view driverPath,
                               const Files& files) {
  auto fail = [this](GraphError e) {
    error_ = e;
    return e;
  };
  // Detection overwrites the caller's driver and mode, and the rest continues as if these had been
  // passed in.
  if (driver == kDetect) DetectGraph(driver, mode);
  std::string fileName;
  if (driver >= kFirstUserDriver && driver < kFirstUserDriver + int(userDrivers_.size()))
    fileName = userDrivers_[driver - kFirstUserDriver] + ".BGI";
  else
    fileName = StandardDriverFile(driver);
  if (fileName.empty()) return fail(kGrInvalidDriver);

  // The file name is built in one fixed spelling; FindDataFile lets it match a file on disk that
  // is written in another case.
  const std::string path = files.FindDataFile(Files::Join(driverPath, fileName));
  std::string text;
  if (files.ReadRegularFile(path, text, kMaxModeFileBytes) != kOk) return fail(kGrFileNotFound);
  std::vector<GraphicsMode> modes;
  if (GraphError e = ParseModeFile(text, driver, modes); e != kGrOk) return fail(e);
  for (const GraphicsMode& m : modes) {
    if (m.mode == mode) {
      OpenMode(m);
      return kGrOk;
    }
  }
  return fail(kGrInvalidMode);
}

void Graphics::OpenMode(const GraphicsMode& mode) {
  mode_ = mode;
  // One byte per pixel, row after row, all set to 0. GraphDefaults resets the drawing state but
  // does not clear the picture, so it has to happen here.
  pixels_.assign(std::size_t(mode.width) * std::size_t(mode.height), 0);
  open_ = true;
  error_ = kGrOk;
  GraphDefaults();
}

void Graphics::CloseGraph() {
  // Mode and pixels are kept, so calls that read or draw after closing still index a buffer of the
  // right size.
  open_ = false;
  Touch();
}

// Reading the error also clears it: a second call without a new failure in between returns kGrOk,
// so a caller that needs the value twice must store it.
int Graphics::GraphResult() {
  const int e = error_;
  error_ = kGrOk;
  return e;
}

void Graphics::GetAspectRatio(int& xAspect, int& yAspect) const {
  xAspect = mode_.aspectX;
  yAspect = kAspectBase;
}

// Resets view port, colours, styles, write mode, text settings and current position. The pixels
// and a pending error_ stay as they are.
void Graphics::GraphDefaults() {
  view_ = {0, 0, GetMaxX(), GetMaxY(), true};
  colour_ = GetMaxColor();
  bkColour_ = 0;
  palette_ = kDefaultPalette;
  // The default palette maps index 1 to colour 1, a dark blue; in a two-colour mode the one
  // drawing colour becomes white instead.
  if (mode_.colours == 2) palette_[1] = 15;
  line_ = {};
  fill_ = {kSolidFill, GetMaxColor()};
  userFill_.fill(0xFF);
  writeMode_ = kCopyPut;
  text_ = {};
  cpX_ = cpY_ = 0;
  Touch();
}

// --- Colours and styles ---------------------------------------------------------------------

void Graphics::SetColor(int colour) {
  // The double remainder also brings negative numbers into range, because % keeps the sign in C++.
  // With 16 colours, -1 gives (-1 + 16) % 16 = 15 and 17 gives 1.
  colour_ = ((colour % mode_.colours) + mode_.colours) % mode_.colours;
}

// The background is palette entry 0, so no pixel is rewritten: everything stored as 0 takes the
// new colour through the palette. The value is an EGA colour, 0 to 15, even in a mode with fewer
// colours.
void Graphics::SetBkColor(int colour) {
  bkColour_ = colour & 15;
  palette_[0] = std::uint8_t(bkColour_);
  Touch();
}

void Graphics::SetPalette(int index, int egaColour) {
  if (index < 0 || index >= 16) {
    error_ = kGrError;
    return;
  }
  palette_[index] = std::uint8_t(egaColour & 15);
  Touch();
}

void Graphics::SetLineStyle(int style, std::uint16_t pattern, int thickness) {
  if (style < kSolidLn || style > kUserBitLn ||
      (thickness != kNormWidth && thickness != kThickWidth)) {
    error_ = kGrError;
    return;
  }
  line_.style = style;
  // The pattern argument counts for kUserBitLn alone; for the other styles it is ignored. A
  // rejected call above leaves the whole line style unchanged.
  line_.pattern = style == kUserBitLn ? pattern : kLinePatterns[style];
  line_.thickness = thickness;
}

void Graphics::SetFillStyle(int pattern, int colour) {
  if (pattern < kEmptyFill || pattern > kUserFill) {
    error_ = kGrError;
    return;
  }
  fill_.pattern = pattern;
  fill_.colour = ((colour % mode_.colours) + mode_.colours) % mode_.colours;
}

// The pattern stays in userFill_ when another style is chosen later, so SetFillStyle(kUserFill,
// colour) brings it back. SetFillStyle also wraps the colour into the mode's range.
void Graphics::SetFillPattern(const FillPattern& pattern, int colour) {
  userFill_ = pattern;
  SetFillStyle(kUserFill, colour);
}

void Graphics::SetWriteMode(int mode) {
  if (mode != kCopyPut && mode != kXorPut) {
    error_ = kGrError;
    return;
  }
  // The write mode is read by RawLine and DrawPoly, so it affects lines, rectangles and polygon
  // outlines. Arcs, ellipses, fills and text overwrite whatever it says, and PutImage has its own
  // operator.
  writeMode_ = mode;
}

// --- View port ------------------------------------------------------------------------------

void Graphics::SetViewPort(int left, int top, int right, int bottom, bool clip) {
  // The corners are absolute screen coordinates, not relative to the current view port. Keeping
  // them on the screen is a rule other code depends on: ClearViewPort and HSpanFill index the
  // buffer with them without a further check.
  if (left < 0 || top < 0 || right > GetMaxX() || bottom > GetMaxY() || left > right ||
      top > bottom) {
    error_ = kGrError;
    return;
  }
  view_ = {left, top, right, bottom, clip};
  cpX_ = cpY_ = 0;
}

void Graphics::ClearViewPort() {
  // Clears the whole view port, borders included, whether or not clipping is on. The index needs
  // no test because SetViewPort accepts no rectangle beyond the screen.
  for (int y = view_.top; y <= view_.bottom; ++y)
    std::fill_n(pixels_.begin() + std::ptrdiff_t(y) * mode_.width + view_.left,
                view_.right - view_.left + 1, std::uint8_t(0));
  cpX_ = cpY_ = 0;
  Touch();
}

void Graphics::ClearDevice() {
  std::fill(pixels_.begin(), pixels_.end(), std::uint8_t(0));
  // The view port stays in force, so the current position returns to its top left corner, not to
  // that of the screen.
  cpX_ = cpY_ = 0;
  Touch();
}

// --- Pixels ---------------------------------------------------------------------------------

bool Graphics::InClip(int ax, int ay) const {
  // The screen test applies with clipping off as well. Plot and PutImage rely on it for a valid
  // index into pixels_.
  if (ax < 0 || ay < 0 || ax >= mode_.width || ay >= mode_.height) return false;
  if (!view_.clip) return true;
  return ax >= view_.left && ax <= view_.right && ay >= view_.top && ay <= view_.bottom;
}

// The colour is stored as given, so callers pass one already reduced to the mode's range, as
// SetColor, SetFillStyle and PutPixel do. In XOR mode the same call made twice restores the pixel.
void Graphics::Plot(int ax, int ay, int colour, bool xorMode) {
  if (!InClip(ax, ay)) return;
  std::uint8_t& p = pixels_[std::size_t(ay) * mode_.width + ax];
  p = xorMode ? std::uint8_t(p ^ colour) : std::uint8_t(colour);
  Touch();
}

void Graphics::PlotFill(int ax, int ay) {
  const FillPattern& pat = fill_.pattern == kUserFill ? userFill_ : kFillPatterns[fill_.pattern];
  const bool on = (pat[ay & 7] & (0x80 >> (ax & 7))) != 0;
  Plot(ax, ay, on ? fill_.colour : 0, false);
}

// Fills one row, both ends included, and clips the span once instead of testing each pixel.
// Cleared pattern bits write 0, so a fill also erases what was beneath it.
void Graphics::HSpanFill(int ax1, int ax2, int ay) {
  Normalize(ax1, ax2);
  int lo = 0, hi = mode_.width - 1;
  if (view_.clip) {
    if (ay < view_.top || ay > view_.bottom) return;
    lo = view_.left;
    hi = view_.right;
  }
  // Needed when clipping is off, since the view port test above is skipped then and the row might
  // lie outside the buffer.
  if (ay < 0 || ay >= mode_.height) return;
  ax1 = std::max(ax1, lo);
  ax2 = std::min(ax2, hi);
  if (ax1 > ax2) return;
  const FillPattern& pat = fill_.pattern == kUserFill ? userFill_ : kFillPatterns[fill_.pattern];
  // The pattern is anchored to the screen, not to the shape, so fills that touch each other join
  // without a seam. For x = 10 the bit is 0x80 >> 2 = 0x20.
  const std::uint8_t row = pat[ay & 7];
  std::uint8_t* p = pixels_.data() + std::size_t(ay) * mode_.width;
  for (int x = ax1; x <= ax2; ++x)
    p[x] = (row & (0x80 >> (x & 7))) ? std::uint8_t(fill_.colour) : std::uint8_t(0);
  Touch();
}

void Graphics::PutPixel(int x, int y, int colour) {
  Plot(x + view_.left, y + view_.top, ((colour % mode_.colours) + mode_.colours) % mode_.colours,
       false);
}

// Off the screen the result is 0; the clip rectangle plays no part. With a pointer attached the
// pixel is passed through ComposePixel, whereas GetImage reads the buffer alone.
int Graphics::GetPixel(int x, int y) const {
  const int ax = x + view_.left, ay = y + view_.top;
  if (ax < 0 || ay < 0 || ax >= mode_.width || ay >= mode_.height) return 0;
  const std::uint8_t under = pixels_[std::size_t(ay) * mode_.width + ax];
  if (pointer_ == nullptr) return under;
  return pointer_->ComposePixel(ax, ay, under, std::uint8_t(GetMaxColor()));
}

// --- Lines ----------------------------------------------------------------------------------

// Bresenham from (ax1, ay1) to (ax2, ay2), both ends included; the line pattern runs from the
// first point, one bit per pixel, most significant bit first. A vertical or horizontal line is
// walked only where it can be visible (the frame of a tall structogram runs far beyond the
// screen); the pattern keeps its phase from the first point.
void Graphics::RawLine(int ax1, int ay1, int ax2, int ay2, bool styled) {
  const bool xorMode = writeMode_ == kXorPut;
  if (ax1 == ax2 || ay1 == ay2) {
    const bool vertical = ax1 == ax2;
    const long long from = vertical ? ay1 : ax1, to = vertical ? ay2 : ax2;
    const long long step = from <= to ? 1 : -1;
    // The range is cut to one pixel beyond either edge of the screen, and Plot drops that extra
    // pixel. A line wholly outside ends with lo > hi: from -50 to -10 gives lo = -1 and hi = -10.
    const long long lo = std::max<long long>(std::min(from, to), -1);
    const long long hi =
        std::min<long long>(std::max(from, to), vertical ? mode_.height : mode_.width);
    if (lo > hi) return;
    const long long first = step > 0 ? lo : hi, last = step > 0 ? hi : lo;
    for (long long v = first;; v += step) {
      // Counted from the original first point, not from where the walk starts. A line from -100 to
      // the right begins at v = -1 with i = 99, so it uses pattern bit 99 & 15 = 3, as it would
      // without the cut.
      const long long i = (v - from) * step;
      if (!styled || (line_.pattern & (0x8000u >> (i & 15)))) {
        if (vertical)
          Plot(ax1, static_cast<int>(v), colour_, xorMode);
        else
          Plot(static_cast<int>(v), ay1, colour_, xorMode);
      }
      if (v == last) break;
    }
    return;
  }
  const long long dx = std::abs(static_cast<long long>(ax2) - ax1);
  const long long dy = std::abs(static_cast<long long>(ay2) - ay1);
  const int sx = ax1 < ax2 ? 1 : -1, sy = ay1 < ay2 ? 1 : -1;
  long long err = dx - dy;
  int x = ax1, y = ay1;
  for (long long i = 0;; ++i) {
    if (!styled || (line_.pattern & (0x8000u >> (i & 15)))) Plot(x, y, colour_, xorMode);
    if (x == ax2 && y == ay2) break;
    // Both tests below use this one saved value, so a step can go sideways and down at once. From
    // (0, 0) to (3, 1), err starts at 2 and the pixels are (0, 0), (1, 0), (2, 1) and (3, 1).
    const long long e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += sx;
    }
    if (e2 < dx) {
      err += dx;
      y += sy;
    }
  }
}

// A line of the current style and thickness; thick lines are three parallel lines, offset
// across the line's major direction.
void Graphics::StyledLine(int x1, int y1, int x2, int y2) {
  const int ax1 = x1 + view_.left, ay1 = y1 + view_.top;
  const int ax2 = x2 + view_.left, ay2 = y2 + view_.top;
  if (line_.thickness == kThickWidth) {
    // A line at exactly 45 degrees counts as horizontal and is offset in y. The three lines have
    // the same length and each starts the pattern afresh, so dashes stay side by side.
    const bool horizontal = std::abs(ax2 - ax1) >= std::abs(ay2 - ay1);
    for (int o = -1; o <= 1; ++o) {
      if (horizontal)
        RawLine(ax1, ay1 + o, ax2, ay2 + o, true);
      else
        RawLine(ax1 + o, ay1, ax2 + o, ay2, true);
    }
  } else {
    RawLine(ax1, ay1, ax2, ay2, true);
  }
}

void Graphics::MoveTo(int x, int y) {
  cpX_ = x;
  cpY_ = y;
}

void Graphics::MoveRel(int dx, int dy) {
  cpX_ += dx;
  cpY_ += dy;
}

void Graphics::Line(int x1, int y1, int x2, int y2) { StyledLine(x1, y1, x2, y2); }

void Graphics::LineTo(int x, int y) {
  // Drawn before the position moves, because the old position is the start of the line. The
  // position advances even when the line is clipped away entirely.
  StyledLine(cpX_, cpY_, x, y);
  cpX_ = x;
  cpY_ = y;
}

void Graphics::LineRel(int dx, int dy) { LineTo(cpX_ + dx, cpY_ + dy); }

// The four sides do not overlap, so that an XOR rectangle keeps its corners; a thick one is
// three nested rectangles.
void Graphics::Rectangle(int left, int top, int right, int bottom) {
  Normalize(left, right);
  Normalize(top, bottom);
  const int thickness = line_.thickness;
  // StyledLine would otherwise triple each side again. The real thickness is put back at the end,
  // so an early return added in between would lose it.
  line_.thickness = kNormWidth;
  const int from = thickness == kThickWidth ? -1 : 0, to = thickness == kThickWidth ? 1 : 0;
  for (int o = from; o <= to; ++o) {
    const int l = left + o, t = top + o, r = right - o, b = bottom - o;
    // A small rectangle has no room for the inner one of a thick outline: with left equal to
    // right, o = 1 gives l > r.
    if (l > r || t > b) continue;
    StyledLine(l, t, r, t);
    if (b != t) StyledLine(l, b, r, b);
    // The upright sides leave out the rows drawn by the top and bottom sides, so they exist from
    // three rows on. With top 10 and bottom 12 they cover row 11 alone.
    if (b - t >= 2) {
      StyledLine(l, t + 1, l, b - 1);
      if (r != l) StyledLine(r, t + 1, r, b - 1);
    }
  }
  line_.thickness = thickness;
}

void Graphics::Bar(int left, int top, int right, int bottom) {
  Normalize(left, right);
  Normalize(top, bottom);
  // All four sides are included and no outline is added: Bar(0, 0, 9, 4) fills 5 rows of 10
  // pixels.
  for (int y = top; y <= bottom; ++y)
    HSpanFill(left + view_.left, right + view_.left, y + view_.top);
}

// --- Circles and ellipses -------------------------------------------------------------------

namespace {

// Offsets of the outline of an axis-aligned ellipse with radii a, b (midpoint algorithm), each
// pixel once.
std::vector<Point> EllipseOutline(int a, int b) {
  std::vector<Point> pts;
  // With a radius of 0 the ellipse shrinks to a straight line through the centre. The other loop
  // then adds just the centre again, which the removal of duplicates below takes out.
  if (a <= 0 || b <= 0) {
    for (int x = -a; x <= a; ++x) pts.push_back({x, 0});
    for (int y = -b; y <= b; ++y) pts.push_back({0, y});
  } else {
    const long a2 = long(a) * a, b2 = long(b) * b;
    auto add4 = [&pts](int x, int y) {
      pts.push_back({x, y});
      pts.push_back({-x, y});
      pts.push_back({x, -y});
      pts.push_back({-x, -y});
    };
    // Region 1: slope above -1.
    long x = 0, y = b;
    long d1 = b2 - a2 * b + a2 / 4;
    long dx = 2 * b2 * x, dy = 2 * a2 * y;
    // dx and dy are 2 * b2 * x and 2 * a2 * y, kept up to date by addition; while dx is smaller, x
    // advances every step and y now and then. For a = b = 2 this region gives (0, 2) and (1, 2),
    // the next one (2, 1) and (2, 0), before mirroring.
    while (dx < dy) {
      add4(int(x), int(y));
      ++x;
      dx += 2 * b2;
      if (d1 < 0) {
        d1 += dx + b2;
      } else {
        --y;
        dy -= 2 * a2;
        d1 += dx - dy + b2;
      }
    }
    // Region 2.
    long d2 = long(b2 * (x * x + x) + b2 / 4 + a2 * (y - 1) * (y - 1) - a2 * b2);
    // Here y goes down every step and d2 decides whether x moves too. It is the ellipse equation
    // taken at (x + 1/2, y - 1), halfway between the two candidates for the next row; a positive
    // value means outside, so x stays.
    while (y >= 0) {
      add4(int(x), int(y));
      --y;
      dy -= 2 * a2;
      if (d2 > 0) {
        d2 += a2 - dy;
      } else {
        ++x;
        dx += 2 * b2;
        d2 += dx - dy + a2;
      }
    }
  }
  // add4 yields points on the axes twice, since -0 equals 0; sorting brings the copies together
  // for std::unique. FillEllipse also depends on this order, rows from top to bottom and x rising
  // within a row.
  std::sort(pts.begin(), pts.end(),
            [](const Point& p, const Point& q) { return p.y != q.y ? p.y < q.y : p.x < q.x; });
  pts.erase(std::unique(pts.begin(), pts.end(),
                        [](const Point& p, const Point& q) { return p.x == q.x && p.y == q.y; }),
            pts.end());
  return pts;
}

// True when the outline point (dx, dy) of an ellipse with radii a, b lies in the arc from start
// to end degrees (counter-clockwise, 0 = east, y grows downward on screen).
bool InArc(int dx, int dy, int a, int b, int start, int end) {
  if (end - start >= 360) return true;
  // Scaling dy by a and dx by b gives the angle of the ellipse's parameter, not the one seen on
  // screen. With a = 100 and b = 50, 45 degrees is near the point (71, -35).
  double t = std::atan2(-double(dy) * std::max(a, 1), double(dx) * std::max(b, 1)) * 180.0 /
             std::numbers::pi;
  if (t < 0) t += 360.0;
  double s = std::fmod(double(start), 360.0);
  if (s < 0) s += 360.0;
  // The end may pass 360, and t is lifted by a full turn when it lies before the start. For an arc
  // from 350 to 370, a point at 5 degrees becomes 365 and is inside, while one at 20 becomes 380
  // and is not.
  double e = s + (end - start);
  if (t < s) t += 360.0;
  return t <= e + 1e-9;
}

}  // namespace

void Graphics::ArcPoints(int x, int y, int startAngle, int endAngle, int xr, int yr, bool thick) {
  // An arc from 350 to 10 crosses east, so its end becomes 370 and the span stays positive for
  // InArc.
  if (endAngle < startAngle) endAngle += 360;
  const int cx = x + view_.left, cy = y + view_.top;
  const int from = thick ? -1 : 0, to = thick ? 1 : 0;
  for (int o = from; o <= to; ++o) {
    const int a = xr + o, b = yr + o;
    // A thick arc is three outlines with both radii changed by -1, 0 and 1; for a radius of 0 the
    // innermost one does not exist.
    if (a < 0 || b < 0) continue;
    for (const Point& p : EllipseOutline(a, b))
      if (InArc(p.x, p.y, a, b, startAngle, endAngle)) Plot(cx + p.x, cy + p.y, colour_, false);
  }
}

void Graphics::Circle(int x, int y, int radius) {
  // Corrects for pixels that are not square. Where aspectX is half of kAspectBase, a radius of 100
  // becomes 100 pixels across and 50 down.
  const int yr = int(std::lround(double(radius) * mode_.aspectX / kAspectBase));
  ArcPoints(x, y, 0, 360, radius, yr, line_.thickness == kThickWidth);
}

void Graphics::Arc(int x, int y, int startAngle, int endAngle, int radius) {
  const int yr = int(std::lround(double(radius) * mode_.aspectX / kAspectBase));
  ArcPoints(x, y, startAngle, endAngle, radius, yr, line_.thickness == kThickWidth);
}

void Graphics::Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) {
  ArcPoints(x, y, startAngle, endAngle, xRadius, yRadius, line_.thickness == kThickWidth);
}

void Graphics::FillEllipse(int x, int y, int xRadius, int yRadius) {
  const int cx = x + view_.left, cy = y + view_.top;
  // Interior: every row between the outline's leftmost and rightmost pixel.
  const auto outline = EllipseOutline(std::abs(xRadius), std::abs(yRadius));
  // Points i to j - 1 share one row, and as they are sorted by x the first and last are its two
  // ends. The outline is drawn afterwards, over the edge pixels of the fill.
  for (std::size_t i = 0; i < outline.size();) {
    std::size_t j = i;
    while (j < outline.size() && outline[j].y == outline[i].y) ++j;
    HSpanFill(cx + outline[i].x, cx + outline[j - 1].x, cy + outline[i].y);
    i = j;
  }
  ArcPoints(x, y, 0, 360, std::abs(xRadius), std::abs(yRadius), line_.thickness == kThickWidth);
}

// --- Polygons -------------------------------------------------------------------------------

// Each segment after the first leaves out its first pixel, and a closed outline its last, so
// that no vertex is drawn twice (an XOR polygon keeps its corners).
void Graphics::DrawPoly(std::span<const Point> points) {
  if (points.empty()) return;
  if (points.size() == 1) {
    StyledLine(points[0].x, points[0].y, points[0].x, points[0].y);
    return;
  }
  const bool closed = points.size() > 2 && points.front().x == points.back().x &&
                      points.front().y == points.back().y;
  const bool xorMode = writeMode_ == kXorPut;
  // In copy mode a shared vertex just gets the same colour again, so whole segments can be drawn
  // one by one.
  if (!xorMode || line_.thickness == kThickWidth) {
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
      StyledLine(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
    return;
  }
  // XOR mode: collect the pixels first so that shared vertices are flipped once.
  std::vector<std::uint8_t> before;
  std::vector<Point> pixels;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const int ax1 = points[i].x + view_.left, ay1 = points[i].y + view_.top;
    const int ax2 = points[i + 1].x + view_.left, ay2 = points[i + 1].y + view_.top;
    const int dx = std::abs(ax2 - ax1), dy = std::abs(ay2 - ay1);
    const int sx = ax1 < ax2 ? 1 : -1, sy = ay1 < ay2 ? 1 : -1;
    int err = dx - dy, x = ax1, y = ay1;
    for (int k = 0;; ++k) {
      // k counts a skipped pixel as well, so the line pattern keeps the phase it would have with
      // the vertex drawn. The pattern starts anew with every segment.
      const bool skipFirst = k == 0 && i > 0;
      const bool skipLast = closed && i + 2 == points.size() && x == ax2 && y == ay2;
      if (!skipFirst && !skipLast && (line_.pattern & (0x8000u >> (k & 15))))
        pixels.push_back({x, y});
      if (x == ax2 && y == ay2) break;
      const int e2 = 2 * err;
      if (e2 > -dy) {
        err -= dy;
        x += sx;
      }
      if (e2 < dx) {
        err += dx;
        y += sy;
      }
    }
  }
  // Removing duplicates also covers segments that cross or retrace each other: a pixel hit several
  // times is flipped once, where an even number of flips would make it vanish.
  std::sort(pixels.begin(), pixels.end(),
            [](const Point& p, const Point& q) { return p.y != q.y ? p.y < q.y : p.x < q.x; });
  pixels.erase(std::unique(pixels.begin(), pixels.end(),
                           [](const Point& p, const Point& q) { return p.x == q.x && p.y == q.y; }),
               pixels.end());
  for (const Point& p : pixels) Plot(p.x, p.y, colour_, true);
}

// Scan-line fill, even-odd rule, with the vertices at pixel centres: a row takes the pixels
// between each pair of crossings (an edge counts from its upper end, not its lower one); then
// the closed outline.
void Graphics::FillPoly(std::span<const Point> points) {
  if (points.size() < 2) return;
  int minY = points[0].y, maxY = points[0].y;
  for (const Point& p : points) {
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  const std::size_t n = points.size();
  std::vector<double> xs;
  for (int y = minY; y <= maxY; ++y) {
    xs.clear();
    const double sy = y;
    for (std::size_t i = 0; i < n; ++i) {
      const Point& p = points[i];
      const Point& q = points[(i + 1) % n];
      // A horizontal edge has no single crossing, and the division below would be by zero. The
      // edges that join it supply the crossings. This also drops the empty closing edge when the
      // first point is repeated at the end.
      if (p.y == q.y) continue;
      const double y1 = std::min(p.y, q.y), y2 = std::max(p.y, q.y);
      // Counting the upper end and not the lower one makes a vertex passed on the way down count
      // once, so the crossings of a row come in pairs. The lowest row therefore gets no fill and
      // is left to the outline.
      if (sy < y1 || sy >= y2) continue;
      xs.push_back(p.x + (sy - p.y) * double(q.x - p.x) / double(q.y - p.y));
    }
    std::sort(xs.begin(), xs.end());
    for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
      // Rounding inward keeps the span within the polygon: crossings at 2.5 and 7.5 fill pixels 3
      // to 7.
      const int xa = int(std::ceil(xs[k])), xb = int(std::floor(xs[k + 1]));
      if (xa <= xb) HSpanFill(xa + view_.left, xb + view_.left, y + view_.top);
    }
  }
  std::vector<Point> closed(points.begin(), points.end());
  if (closed.front().x != closed.back().x || closed.front().y != closed.back().y)
    closed.push_back(closed.front());
  DrawPoly(closed);
}

// Fills the 4-connected region around (x, y) that is bounded by pixels of colour `border` (and
// by the clip rectangle) with the fill pattern.
void Graphics::FloodFill(int x, int y, int border) {
  const int ax = x + view_.left, ay = y + view_.top;
  if (!InClip(ax, ay)) return;
  const int w = mode_.width;
  int lo = 0, hi = w - 1, top = 0, bottom = mode_.height - 1;
  if (view_.clip) {
    lo = std::max(lo, view_.left);
    hi = std::min(hi, view_.right);
    top = std::max(top, view_.top);
    bottom = std::min(bottom, view_.bottom);
  }
  auto isBorder = [&](int px, int py) { return pixels_[std::size_t(py) * w + px] == border; };
  // Starting on a border pixel fills nothing.
  if (isBorder(ax, ay)) return;
  // Marks what the search has reached. Painting waits until the search is done, because a fill in
  // the border colour would otherwise look like a border to isBorder.
  std::vector<std::uint8_t> seen(pixels_.size(), 0);
  struct Span {
    int x, y;
  };
  std::vector<Span> stack{{ax, ay}};
  std::vector<std::pair<int, int>> rows;  // collected spans, painted afterwards
  std::vector<int> spanY;
  while (!stack.empty()) {
    const Span s = stack.back();
    stack.pop_back();
    // A start point may have been covered by another span since it was pushed, so it is tested
    // again when taken off the stack.
    if (seen[std::size_t(s.y) * w + s.x] || isBorder(s.x, s.y)) continue;
    int l = s.x, r = s.x;
    while (l > lo && !isBorder(l - 1, s.y) && !seen[std::size_t(s.y) * w + l - 1]) --l;
    while (r < hi && !isBorder(r + 1, s.y) && !seen[std::size_t(s.y) * w + r + 1]) ++r;
    for (int i = l; i <= r; ++i) seen[std::size_t(s.y) * w + i] = 1;
    rows.push_back({l, r});
    spanY.push_back(s.y);
    for (int ny : {s.y - 1, s.y + 1}) {
      if (ny < top || ny > bottom) continue;
      bool inRun = false;
      for (int i = l; i <= r; ++i) {
        const bool open = !isBorder(i, ny) && !seen[std::size_t(ny) * w + i];
        // One start point per run of open pixels is enough, as the span widens to both sides when
        // it is popped. If columns 3 to 5 and 8 to 9 are open, 3 and 8 are pushed.
        if (open && !inRun) stack.push_back({i, ny});
        inRun = open;
      }
    }
  }
  for (std::size_t i = 0; i < rows.size(); ++i) HSpanFill(rows[i].first, rows[i].second, spanY[i]);
}

// --- Text -----------------------------------------------------------------------------------

void Graphics::SetTextStyle(int font, int direction, int charSize) {
  if (font != kDefaultFont) {
    error_ = kGrInvalidFontNum;
    return;
  }
  text_.font = font;
  text_.direction = direction == kVertDir ? kVertDir : kHorizDir;
  // Sizes out of range are adjusted without an error, 0 to 1 and 12 to 10, unlike an unknown font,
  // which is refused and changes nothing.
  text_.charSize = std::clamp(charSize, 1, 10);
}

void Graphics::SetTextJustify(int horiz, int vert) {
  if (horiz < kLeftText || horiz > kRightText || vert < kBottomText || vert > kTopText) {
    error_ = kGrError;
    return;
  }
  text_.horiz = horiz;
  text_.vert = vert;
}

// The length along the text, whatever its direction: five characters at size 2 measure 80, and
// TextHeight gives 16. For vertical text OutTextXY swaps the two roles.
int Graphics::TextWidth(std::string_view s) const { return int(s.size()) * 8 * text_.charSize; }

int Graphics::TextHeight(std::string_view) const { return 8 * text_.charSize; }

// One character cell at absolute (ax, ay). With clipping on a character is drawn only when its
// whole cell lies inside the view port, as the BGI does with its bitmap font.
void Graphics::DrawChar(int ax, int ay, std::uint8_t c) {
  const int s = text_.charSize, cell = 8 * s;
  if (view_.clip && (ax < view_.left || ay < view_.top || ax + cell - 1 > view_.right ||
                     ay + cell - 1 > view_.bottom))
    return;
  const CharPattern& pat = BiosCharacterSet()[c];
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 8; ++col) {
      if (!(pat[row] & (0x80 >> col))) continue;
      // Vertical text is turned 90 degrees counter-clockwise: the top row becomes the left
      // column and the text reads upward.
      const int px = text_.direction == kVertDir ? row : col;
      // The glyph's top left pixel lands at the bottom left, and its top right pixel, col 7, at
      // the top left. Each set bit becomes a square of s by s pixels; cleared bits draw nothing,
      // so the background shows through.
      const int py = text_.direction == kVertDir ? 7 - col : row;
      for (int i = 0; i < s; ++i)
        for (int j = 0; j < s; ++j) Plot(ax + px * s + j, ay + py * s + i, colour_, false);
    }
  }
}

void Graphics::OutTextXY(int x, int y, std::string_view s) {
  if (s.empty()) return;
  const int cell = 8 * text_.charSize;
  const int len = int(s.size());
  const bool vertical = text_.direction == kVertDir;
  const int w = vertical ? cell : len * cell;
  const int h = vertical ? len * cell : cell;
  int left = x, top = y;
  // Left and top justification leave (x, y) as the top left corner of the text. Three characters
  // at size 2 are 48 wide, so centring them on x = 100 starts them at 76.
  if (text_.horiz == kCenterText) left = x - w / 2;
  if (text_.horiz == kRightText) left = x - w;
  if (text_.vert == kCenterText) top = y - h / 2;
  if (text_.vert == kBottomText) top = y - h;
  const int ax = left + view_.left, ay = top + view_.top;
  for (int i = 0; i < len; ++i) {
    const auto c = static_cast<std::uint8_t>(s[i]);
    if (vertical)
      DrawChar(ax, ay + (len - 1 - i) * cell, c);  // the first character lowest
    else
      DrawChar(ax + i * cell, ay, c);
  }
}

void Graphics::OutText(std::string_view s) {
  OutTextXY(cpX_, cpY_, s);
  // The position advances for horizontal, left-justified text alone, so that the next OutText
  // continues where this one ended. In the other settings it stays where it was.
  if (text_.direction == kHorizDir && text_.horiz == kLeftText) cpX_ += TextWidth(s);
}

// --- Images ---------------------------------------------------------------------------------

std::uint32_t Graphics::ImageSize(int left, int top, int right, int bottom) const {
  const std::uint32_t w = std::uint32_t(std::abs(right - left)) + 1;
  const std::uint32_t h = std::uint32_t(std::abs(bottom - top)) + 1;
  // Four bytes of header and one byte per pixel; the corners may come in either order.
  // ImageSize(0, 0, 9, 4) is 4 + 10 * 5 = 54.
  return 4 + w * h;
}

void Graphics::GetImage(int left, int top, int right, int bottom,
                        std::span<std::uint8_t> buffer) const {
  Normalize(left, right);
  Normalize(top, bottom);
  const int w = right - left + 1, h = bottom - top + 1;
  assert(buffer.size() >= ImageSize(left, top, right, bottom) && "image buffer too small");
  // The header holds width and height less one in 16 bits each, which limits both to 65536. Where
  // the assertion is compiled out, a buffer that is too small is left untouched.
  if (buffer.size() < ImageSize(left, top, right, bottom) || w > 65536 || h > 65536) return;
  // Low byte first: a width of 640 is stored as 639 = 0x027F, that is 0x7F and then 0x02. PutImage
  // reads it back the same way.
  buffer[0] = std::uint8_t((w - 1) & 0xFF);
  buffer[1] = std::uint8_t((w - 1) >> 8);
  buffer[2] = std::uint8_t((h - 1) & 0xFF);
  buffer[3] = std::uint8_t((h - 1) >> 8);
  std::uint8_t* out = buffer.data() + 4;
  for (int y = 0; y < h; ++y) {
    const int ay = top + y + view_.top;
    for (int x = 0; x < w; ++x) {
      const int ax = left + x + view_.left;
      *out++ = (ax >= 0 && ay >= 0 && ax < mode_.width && ay < mode_.height)
                   ? pixels_[std::size_t(ay) * mode_.width + ax]
                   : std::uint8_t(0);
    }
  }
}

void Graphics::PutImage(int x, int y, std::span<const std::uint8_t> image, int op) {
  if (image.size() < 4) return;
  const int w = (image[0] | image[1] << 8) + 1;
  const int h = (image[2] | image[3] << 8) + 1;
  // The size in the header is checked against the bytes really present before any pixel is read.
  // An image too short for the header itself is ignored above without setting an error.
  if (image.size() < std::size_t(4) + std::size_t(w) * std::size_t(h)) {
    error_ = kGrError;
    return;
  }
  // Pixels hold only the mode's colours, as display memory of that many planes would.
  const std::uint8_t mask = std::uint8_t(GetMaxColor());
  const std::uint8_t* in = image.data() + 4;
  for (int row = 0; row < h; ++row) {
    const int ay = y + row + view_.top;
    for (int col = 0; col < w; ++col) {
      const int ax = x + col + view_.left;
      const std::uint8_t s = std::uint8_t(in[std::size_t(row) * w + col] & mask);
      if (!InClip(ax, ay)) continue;
      std::uint8_t& d = pixels_[std::size_t(ay) * mode_.width + ax];
      // With 5 on the screen and 3 in the image, XOR gives 6, OR 7 and AND 1. Putting the same
      // image twice with XOR restores the screen.
      switch (op) {
        case kPutXor:
          d = std::uint8_t(d ^ s);
          break;
        case kPutOr:
          d = std::uint8_t(d | s);
          break;
        case kPutAnd:
          d = std::uint8_t(d & s);
          break;
        case kPutNot:
          // The inverted image replaces the pixel, whatever was there. The mask cuts off the high
          // bits that ~ sets: 3 in a mode of 16 colours becomes 12.
          d = std::uint8_t(~s & mask);
          break;
        default:
          d = s;
          break;
      }
    }
  }
  Touch();
}

}  // namespace zelm
