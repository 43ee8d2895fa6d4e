// Graphics text and pixel helpers (see graphics_text.h). Modes 0 and 1 write palette indices
// straight into the platform's framebuffer, with the clipping rules of the direct path; mode -1
// calls the graphics layer.
#include "ui/graphics_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/platform.h"
#include "ui/ui_context.h"

namespace zelm {

namespace {

constexpr int kCell = 8;
// A colour plane of a planar mode must fit one 64 KB segment.
constexpr std::uint32_t kPlaneLimit = 65535;
// Clipping moves the outside point onto an edge at most twice per point; more rounds only come
// from rounding and are cut off.
constexpr int kMaxClipRounds = 8;

bool DirectMode(const OutputState& out) { return out.mode == kOutputHercules || out.mode == kOutputPlanar; }

// Reduces a colour to what a pixel can hold: one bit in Hercules mode, four bits in planar mode,
// so colour 17 becomes 1 in both.
int PixelValue(const OutputState& out, int colour) {
  return out.mode == kOutputHercules ? (colour & 1) : (colour & 15);
}

// Direct framebuffer writes; everything outside the screen is dropped.
class DirectCanvas {
 public:
  // The span doesn't own the pixels. Each drawing call builds its own canvas and drops it on
  // return, so none is kept across a change of the graphics mode.
  explicit DirectCanvas(Graphics& graphics)
      : pixels_(graphics.MutablePixels()), width_(graphics.Width()), height_(graphics.Height()) {}
  // Takes absolute screen coordinates. The view port offset and the view port's clipping are the
  // caller's job.
  void Put(int x, int y, int value) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = static_cast<std::uint8_t>(value);
  }

 private:
  std::span<std::uint8_t> pixels_;
  int width_;
  int height_;
};

void DrawCell(DirectCanvas& canvas, int ax, int ay, const CharPattern& pattern, bool vertical,
              int fg, int bg) {
  for (int r = 0; r < kCell; ++r) {
    for (int c = 0; c < kCell; ++c) {
      // Bit 7 is the leftmost pixel of a pattern row.
      const bool set = (pattern[r] >> (7 - c)) & 1;
      // A negative background means transparent: unset pixels keep what is on the screen.
      if (!set && bg < 0) continue;
      // Turned counter-clockwise, the top row becomes the left column and reads upward.
      const int px = vertical ? ax + r : ax + c;
      // The pattern's top left pixel lands at (ax, ay + 7) and its top right pixel at (ax, ay).
      const int py = vertical ? ay + 7 - c : ay + r;
      canvas.Put(px, py, set ? fg : bg);
    }
  }
}

// One bit for each edge the point lies beyond: 1 left, 2 top, 4 right, 8 bottom. The edges
// themselves count as inside, which gives 0. A bit common to both ends of a line means that the
// whole line lies beyond that edge.
int Outcode(const OutputState& out, std::int64_t x, std::int64_t y) {
  int code = 0;
  if (x < out.left) code |= 1;
  if (x > out.right) code |= 4;
  if (y < out.top) code |= 2;
  if (y > out.bottom) code |= 8;
  return code;
}

void Bresenham(DirectCanvas& canvas, int x1, int y1, int x2, int y2, int value) {
  // Drawing from left to right leaves only the direction of y to choose, through sy.
  if (x2 < x1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int dx = x2 - x1;
  const int dy = std::abs(y2 - y1);
  const int sy = y2 < y1 ? -1 : 1;
  if (dy < dx) {
    int error = -dx;
    int y = y1;
    for (int x = x1; x <= x2; ++x) {
      canvas.Put(x, y, value);
      // The error starts at -dx, and y steps once it reaches 0. With dx = 4 and dy = 1 it goes
      // from -4 to -2 to 0, so y steps after the second pixel and the rows are 0, 0, 1, 1, 1.
      error += 2 * dy;
      if (error >= 0) {
        y += sy;
        error -= 2 * dx;
      }
    }
  } else {
    // Steep lines take one step in y per pixel, with x following the error. Exact diagonals come
    // here too and step in x every time, and a single point (dx = dy = 0) gives one pixel.
    int error = -dy;
    int x = x1;
    for (int i = 0, y = y1; i <= dy; ++i, y += sy) {
      canvas.Put(x, y, value);
      error += 2 * dx;
      if (error >= 0) {
        ++x;
        error -= 2 * dy;
      }
    }
  }
}

}  // namespace

void InitGraphics(Ui& ui, int& driver, int& mode, std::string_view driverPath) {
  // Set before the start, so that after a failure no drawing call takes the direct path into the
  // framebuffer. The result is kept for ReadGraphError.
  ui.output.mode = kOutputGraphicsLayer;
  ui.output.storedError = ui.platform.InitGraph(driver, mode, driverPath);
  if (ui.output.storedError != kGrOk) return;
  ChooseOutputMode(ui);
}

void ChooseOutputMode(Ui& ui) {
  Graphics& g = ui.platform.graphics;
  OutputState& out = ui.output;
  const int maxX = g.GetMaxX();
  const int maxY = g.GetMaxY();
  const int driver = g.Mode().driver;
  // The graphics layer is the fallback; a branch below switches to direct writes only when the
  // driver, the colours and the size all fit.
  out.mode = kOutputGraphicsLayer;
  out.patterns = &BiosCharacterSet();
  out.direction = 0;
  if (driver == kHercMono) {
    if (g.GetMaxColor() < 2) {
      // The mode must be set before SetDrawColor, which reduces the colour according to it.
      out.mode = kOutputHercules;
      out.screenWidth = maxX + 1;
      out.bytesPerRow = (maxX + 1) / 8;
      SetOutputViewPort(ui, 0, 0, maxX, maxY, true);
      SetDrawColor(ui, 0);
      out.background = 1;
    }
  } else if (driver == kEga || driver == kVga) {
    // One bit per pixel and plane: 640 × 480 needs 38400 bytes and fits, 1024 × 768 needs 98304
    // and stays with the graphics layer.
    const std::uint32_t plane =
        static_cast<std::uint32_t>(maxX + 1) * static_cast<std::uint32_t>(maxY + 1) / 8;
    if (g.GetMaxColor() == 15 && plane < kPlaneLimit) {
      out.mode = kOutputPlanar;
      out.screenWidth = maxX + 1;
      out.bytesPerRow = (maxX + 1) / 8;
      SetDrawColor(ui, 15);
      out.background = 0;
      SetOutputViewPort(ui, 0, 0, maxX, maxY, true);
    }
  }
  // Both direct branches have set the view port already; this covers the cases that fell through.
  if (out.mode == kOutputGraphicsLayer) SetOutputViewPort(ui, 0, 0, maxX, maxY, true);
}

// A stored start error is handed out once and takes precedence. The layer's own result is fetched
// in either case.
int ReadGraphError(Ui& ui) {
  const int stored = ui.output.storedError;
  ui.output.storedError = kGrOk;
  const int current = ui.platform.graphics.GraphResult();
  return stored != kGrOk ? stored : current;
}

void SetOutputViewPort(Ui& ui, int x1, int y1, int x2, int y2, bool clip) {
  Graphics& g = ui.platform.graphics;
  g.SetViewPort(x1, y1, x2, y2, clip);
  // The graphics layer refuses an invalid port; keep whatever it holds now.
  const ViewPortSettings view = g.GetViewSettings();
  OutputState& out = ui.output;
  out.left = view.left;
  out.top = view.top;
  out.right = view.right;
  out.bottom = view.bottom;
  // The last position at which a whole 8 pixel cell still fits: a right edge of 639 gives 632.
  out.textRight = view.right - 7;
  out.textBottom = view.bottom - 7;
}

void SetDrawColor(Ui& ui, int colour) {
  ui.platform.graphics.SetColor(ui.output.mode == kOutputHercules ? (colour & 1) : colour);
  // The full number is kept even when the layer gets one bit. In Hercules mode colour 14 is stored
  // as 14, while the layer and GetDrawColor use 0.
  ui.output.colour = colour;
}

int GetDrawColor(const Ui& ui) {
  switch (ui.output.mode) {
    case kOutputHercules: return ui.output.colour & 1;
    case kOutputPlanar: return ui.output.colour;
    // In this mode the layer is asked, so a colour set on it directly is seen as well.
    default: return ui.platform.graphics.GetColor();
  }
}

void SetTextBackground(Ui& ui, int colour) { ui.output.background = colour; }
int GetTextBackground(const Ui& ui) { return ui.output.background; }

void SetCharTextStyle(Ui& ui, int font, int direction, int size) {
  ui.platform.graphics.SetTextStyle(font, direction, size);
  // The direct path draws just the 8 × 8 character set, so its direction follows only the default
  // font. Choosing another font leaves it as it was.
  if (font == kDefaultFont) ui.output.direction = direction == kVertDir ? 1 : 0;
}

void DrawCharText(Ui& ui, int x, int y, std::string_view text) {
  if (text.empty()) return;
  OutputState& out = ui.output;
  Graphics& g = ui.platform.graphics;
  if (!DirectMode(out)) {
    const TextSettings saved = g.GetTextSettings();
    // The layer places text by its justification, but here (x, y) is always the top left corner.
    // The caller's justification is put back afterwards.
    g.SetTextJustify(kLeftText, kTopText);
    g.OutTextXY(x, y, text);
    g.SetTextJustify(saved.horiz, saved.vert);
    return;
  }
  // Positions are compared as unsigned numbers: a negative one counts as far off the screen.
  const std::int64_t X = static_cast<std::int64_t>(x) + out.left;
  const std::int64_t Y = static_cast<std::int64_t>(y) + out.top;
  // When not even one cell fits at the start position, nothing is drawn, not even a part of a
  // character.
  if (X < 0 || Y < 0 || X > out.textRight || Y > out.textBottom) return;
  const int fg = PixelValue(out, out.colour);
  int bg = -1;
  if (out.background != kTransparent) {
    // In Hercules mode the stored background is ignored in favour of the opposite of the text
    // colour. Colours 15 and 1, for example, both reduce to 1 and would make the text unreadable.
    bg = out.mode == kOutputHercules ? (fg ^ 1) : PixelValue(out, out.background);
  }
  DirectCanvas canvas(g);
  const int length = static_cast<int>(text.size());
  if (out.direction == 0) {
    // Only whole cells are drawn: with textRight = 632 and X = 600 there are 32 / 8 + 1 = 5, the
    // last one at 632 … 639.
    const int cells = static_cast<int>((out.textRight - X) / kCell) + 1;
    const int count = std::min(length, cells);
    for (int k = 0; k < count; ++k) {
      const auto c = static_cast<unsigned char>(text[k]);
      DrawCell(canvas, static_cast<int>(X) + kCell * k, static_cast<int>(Y), (*out.patterns)[c],
               false, fg, bg);
    }
    return;
  }
  // Vertical text stands left of its position, in columns X - 8 … X - 1, so it needs a full cell
  // between X and the port's left edge.
  if (X - kCell < out.left) return;
  const int cells = static_cast<int>((out.textBottom - Y) / kCell) + 1;
  const int count = std::min(length, cells);
  // The last character stands at the top; the first ones are lost when the text is too long.
  for (int j = 0; j < count; ++j) {
    // "ABC" puts C at Y, B at Y + 8 and A at Y + 16, which reads upward. With room for two cells,
    // A is the one left out.
    const auto c = static_cast<unsigned char>(text[length - 1 - j]);
    DrawCell(canvas, static_cast<int>(X) - kCell, static_cast<int>(Y) + kCell * j,
             (*out.patterns)[c], true, fg, bg);
  }
}

void HLine(Ui& ui, int x, int y, int n) {
  if (n <= 0) return;
  OutputState& out = ui.output;
  if (!DirectMode(out)) {
    ui.platform.graphics.Line(x, y, x + n, y);
    return;
  }
  // Clipped to the view port on every side, as the graphics layer clips: a line that starts
  // left of the port loses its first pixels, it is not moved right.
  const std::int64_t X = static_cast<std::int64_t>(x) + out.left;
  const std::int64_t Y = static_cast<std::int64_t>(y) + out.top;
  if (Y < out.top || Y > out.bottom) return;
  // With a left edge of 100, x = -5 and n = 10 give the pixels 95 … 104, of which 100 … 104 are
  // drawn. A span wholly outside ends with start > end, and the loop doesn't run.
  const std::int64_t start = std::max<std::int64_t>(X, out.left);
  const std::int64_t end = std::min<std::int64_t>(X + n - 1, out.right);
  DirectCanvas canvas(ui.platform.graphics);
  const int value = PixelValue(out, out.colour);
  for (std::int64_t px = start; px <= end; ++px) {
    canvas.Put(static_cast<int>(px), static_cast<int>(Y), value);
  }
}

void VLine(Ui& ui, int x, int y, int n) {
  if (n <= 0) return;
  OutputState& out = ui.output;
  if (!DirectMode(out)) {
    ui.platform.graphics.Line(x, y, x, y + n);
    return;
  }
  const std::int64_t X = static_cast<std::int64_t>(x) + out.left;
  const std::int64_t Y = static_cast<std::int64_t>(y) + out.top;
  // The column is either inside the port or dropped as a whole; only the rows are cut to the port
  // below.
  if (X < out.left || X > out.right) return;
  const std::int64_t start = std::max<std::int64_t>(Y, out.top);
  const std::int64_t end = std::min<std::int64_t>(Y + n - 1, out.bottom);
  DirectCanvas canvas(ui.platform.graphics);
  const int value = PixelValue(out, out.colour);
  for (std::int64_t py = start; py <= end; ++py) {
    canvas.Put(static_cast<int>(X), static_cast<int>(py), value);
  }
}

void OutlineRect(Ui& ui, int x, int y, int w, int h) {
  OutputState& out = ui.output;
  if (!DirectMode(out)) {
    ui.platform.graphics.Rectangle(x, y, x + w, y + h);
    return;
  }
  if (w <= 0 || h <= 0) return;
  // Not clipped to the view port; the screen still bounds it.
  const int X = x + out.left;
  const int Y = y + out.top;
  DirectCanvas canvas(ui.platform.graphics);
  const int value = PixelValue(out, out.colour);
  // In direct mode w and h count pixels, so the last column is X + w - 1. The corners are written
  // twice with the same value, which does no harm.
  for (int px = X; px < X + w; ++px) {
    canvas.Put(px, Y, value);
    canvas.Put(px, Y + h - 1, value);
  }
  for (int py = Y; py < Y + h; ++py) {
    canvas.Put(X, py, value);
    canvas.Put(X + w - 1, py, value);
  }
}

void ViewLine(Ui& ui, int x1, int y1, int x2, int y2) {
  OutputState& out = ui.output;
  // Clipping works in absolute screen coordinates and in 64 bits, so the products in the
  // intersection formulas don't overflow for ordinary int coordinates.
  std::int64_t ax = static_cast<std::int64_t>(x1) + out.left;
  std::int64_t ay = static_cast<std::int64_t>(y1) + out.top;
  std::int64_t bx = static_cast<std::int64_t>(x2) + out.left;
  std::int64_t by = static_cast<std::int64_t>(y2) + out.top;
  int codeA = Outcode(out, ax, ay);
  int codeB = Outcode(out, bx, by);
  for (int round = 0;; ++round) {
    if (codeA & codeB) return;
    if (codeA == 0 && codeB == 0) break;
    if (round >= kMaxClipRounds) return;
    // Makes A the outside point, so that one block of code handles both ends. The order of the
    // ends doesn't matter for the finished line, since Bresenham sorts them by x.
    if (codeA == 0) {
      std::swap(ax, bx);
      std::swap(ay, by);
      std::swap(codeA, codeB);
    }
    if (codeA & (1 | 4)) {
      const std::int64_t edge = (codeA & 1) ? out.left : out.right;
      // The divisor can't be 0: A is beyond this edge and B isn't, or the test of the common bits
      // would have returned. For the left edge 0, A = (-10, 0) and B = (10, 20), ay becomes 0 + 20
      // * 10 / 20 = 10.
      ay = ay + (by - ay) * (edge - ax) / (bx - ax);
      ax = edge;
    } else {
      const std::int64_t edge = (codeA & 2) ? out.top : out.bottom;
      // Reached only when A lies between the left and right edges, so just the top or bottom is
      // left to cut. Here by differs from ay for the same reason as above.
      ax = ax + (bx - ax) * (edge - ay) / (by - ay);
      ay = edge;
    }
    // A moved onto one edge may still be beyond another, so its code is worked out anew and the
    // loop tests again.
    codeA = Outcode(out, ax, ay);
  }
  if (!DirectMode(out)) {
    // The layer adds the view port's origin itself, so it is taken off again here.
    ui.platform.graphics.Line(static_cast<int>(ax - out.left), static_cast<int>(ay - out.top),
                              static_cast<int>(bx - out.left), static_cast<int>(by - out.top));
    return;
  }
  DirectCanvas canvas(ui.platform.graphics);
  // Both ends are inside the port by now, so the narrowing to int loses nothing and Bresenham
  // needs no clipping of its own.
  Bresenham(canvas, static_cast<int>(ax), static_cast<int>(ay), static_cast<int>(bx),
            static_cast<int>(by), PixelValue(out, out.colour));
}

}  // namespace zelm
