#pragma once
// The graphics layer: a framebuffer of palette indices (one byte per pixel) and the BGI
// operation set drawn into it. Coordinates are relative to the view port; with clipping on,
// nothing is drawn outside it. Lines, rectangles and polygon outlines honour the line style,
// thickness and write mode (copy or XOR); bars, filled ellipses, filled polygons and flood fill
// use the fill style; circles and ellipses use the thickness only. Text uses the built-in 8 x 8
// code page 437 font. Reading a pixel returns what the monitor shows, the pointer included.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics_mode.h"

namespace zelm {

class Mouse;
class Files;

enum LineStyle : int { kSolidLn = 0, kDottedLn = 1, kCenterLn = 2, kDashedLn = 3, kUserBitLn = 4 };
enum LineThickness : int { kNormWidth = 1, kThickWidth = 3 };
enum FillStyle : int {
  kEmptyFill = 0,
  kSolidFill,
  kLineFill,
  kLtSlashFill,
  kSlashFill,
  kBkSlashFill,
  kLtBkSlashFill,
  kHatchFill,
  kXHatchFill,
  kInterleaveFill,
  kWideDotFill,
  kCloseDotFill,
  kUserFill,
};
enum WriteMode : int { kCopyPut = 0, kXorPut = 1 };
enum PutOp : int { kPutCopy = 0, kPutXor = 1, kPutOr = 2, kPutAnd = 3, kPutNot = 4 };
enum TextDirection : int { kHorizDir = 0, kVertDir = 1 };
enum TextJustify : int {
  kLeftText = 0,
  kCenterText = 1,
  kRightText = 2,  // horizontal
  kBottomText = 0,
  kTopText = 2,  // vertical (kCenterText = 1 as well)
};
inline constexpr int kDefaultFont = 0;

using FillPattern = std::array<std::uint8_t, 8>;  // row y % 8, bit 7 - x % 8

struct Point {
  int x = 0;
  int y = 0;
};

struct ViewPortSettings {
  int left = 0, top = 0, right = 0, bottom = 0;  // absolute, inclusive
  bool clip = true;
};

struct LineSettings {
  int style = kSolidLn;
  std::uint16_t pattern = 0xFFFF;
  int thickness = kNormWidth;
};

struct FillSettings {
  int pattern = kSolidFill;
  int colour = 15;
};

struct TextSettings {
  int font = kDefaultFont;
  int direction = kHorizDir;
  int charSize = 1;
  int horiz = kLeftText;
  int vert = kTopText;
};

// The EGA's 16 default colours as 0xRRGGBB.
extern const std::array<std::uint32_t, 16> kEgaColours;

class Graphics {
 public:
  Graphics();

  // The display composes the pointer on top of the framebuffer; GetPixel does too.
  void AttachPointer(const Mouse* mouse) { pointer_ = mouse; }

  // --- Drivers and modes --------------------------------------------------------------------
  // Nothing to detect here: VGA, mode 2 (640 x 480 x 16).
  void DetectGraph(int& driver, int& mode) const;
  // Registers a driver file by name (without ".BGI"); returns its driver number (11, 12, ...).
  int InstallUserDriver(std::string_view name);
  // Opens graphics mode: driver kDetect detects first. The mode file is looked up in
  // `driverPath` (case-insensitively when the exact name is missing). Returns the result that
  // GraphResult also reports: kGrFileNotFound (no such file), kGrInvalidMode (mode not in the
  // file), kGrInvalidDriver (unknown driver number, malformed file).
  GraphError InitGraph(int& driver, int& mode, std::string_view driverPath, const Files& files);
  // Opens a mode directly, without a driver file (tests, the app's fallbacks).
  void OpenMode(const GraphicsMode& mode);
  void CloseGraph();
  bool IsOpen() const { return open_; }
  // The last error, cleared by reading it.
  int GraphResult();
  const GraphicsMode& Mode() const { return mode_; }
  int GetGraphMode() const { return mode_.mode; }
  int GetMaxX() const { return mode_.width - 1; }
  int GetMaxY() const { return mode_.height - 1; }
  int GetMaxColor() const { return mode_.colours - 1; }
  void GetAspectRatio(int& xAspect, int& yAspect) const;
  // Resets view port, colours, styles, text settings and position as a new mode does.
  void GraphDefaults();

  // --- Colours ------------------------------------------------------------------------------
  void SetColor(int colour);
  int GetColor() const { return colour_; }
  // Background colour: palette entry 0 shows EGA colour `colour`.
  void SetBkColor(int colour);
  int GetBkColor() const { return bkColour_; }
  void SetPalette(int index, int egaColour);
  // Palette entry -> EGA colour number 0..15 (for the display's RGB conversion).
  const std::array<std::uint8_t, 16>& Palette() const { return palette_; }

  // --- Styles -------------------------------------------------------------------------------
  void SetLineStyle(int style, std::uint16_t pattern, int thickness);
  LineSettings GetLineSettings() const { return line_; }
  void SetFillStyle(int pattern, int colour);
  void SetFillPattern(const FillPattern& pattern, int colour);
  FillSettings GetFillSettings() const { return fill_; }
  FillPattern GetFillPattern() const { return userFill_; }
  void SetWriteMode(int mode);
  int GetWriteMode() const { return writeMode_; }

  // --- View port ----------------------------------------------------------------------------
  // Absolute, inclusive corners; an invalid port is refused with kGrError. Moves the current
  // position to (0, 0).
  void SetViewPort(int left, int top, int right, int bottom, bool clip);
  ViewPortSettings GetViewSettings() const { return view_; }
  void ClearViewPort();  // fills the port with colour 0, position (0, 0)
  void ClearDevice();    // whole screen colour 0, position (0, 0); the view port stays

  // --- Drawing ------------------------------------------------------------------------------
  void MoveTo(int x, int y);
  void MoveRel(int dx, int dy);
  int GetX() const { return cpX_; }
  int GetY() const { return cpY_; }
  void Line(int x1, int y1, int x2, int y2);
  void LineTo(int x, int y);
  void LineRel(int dx, int dy);
  void Rectangle(int left, int top, int right, int bottom);
  void Bar(int left, int top, int right, int bottom);
  void PutPixel(int x, int y, int colour);
  // What the monitor shows at (x, y) of the view port, pointer included; 0 outside the screen.
  int GetPixel(int x, int y) const;
  void Circle(int x, int y, int radius);
  // Elliptic arc from `startAngle` to `endAngle` degrees, counter-clockwise, 0 = east.
  void Arc(int x, int y, int startAngle, int endAngle, int radius);
  void Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius);
  void FillEllipse(int x, int y, int xRadius, int yRadius);
  void DrawPoly(std::span<const Point> points);
  void FillPoly(std::span<const Point> points);
  void FloodFill(int x, int y, int border);

  // --- Text ---------------------------------------------------------------------------------
  // Only the built-in 8 x 8 font (font 0) exists; other fonts are refused with
  // kGrInvalidFontNum. charSize 1..10 multiplies the cell.
  void SetTextStyle(int font, int direction, int charSize);
  void SetTextJustify(int horiz, int vert);
  TextSettings GetTextSettings() const { return text_; }
  void OutText(std::string_view cp437);  // at the current position; advances it when left-justified
  void OutTextXY(int x, int y, std::string_view cp437);
  int TextWidth(std::string_view cp437) const;
  int TextHeight(std::string_view cp437) const;

  // --- Images -------------------------------------------------------------------------------
  // Bytes that GetImage needs for the rectangle: a 4-byte header (width - 1, height - 1 as
  // little-endian 16-bit words) and one byte per pixel.
  std::uint32_t ImageSize(int left, int top, int right, int bottom) const;
  // Stores the rectangle (view port coordinates) in `buffer`, which must hold ImageSize bytes.
  // Pixels outside the screen are stored as 0. The pointer is never captured.
  void GetImage(int left, int top, int right, int bottom, std::span<std::uint8_t> buffer) const;
  // Puts a stored image with its top-left corner at (x, y), clipped to the view port (or the
  // screen when clipping is off).
  void PutImage(int x, int y, std::span<const std::uint8_t> image, int op);

  // --- Direct framebuffer access ------------------------------------------------------------
  int Width() const { return mode_.width; }
  int Height() const { return mode_.height; }
  // The framebuffer without the pointer, row-major.
  std::span<const std::uint8_t> Pixels() const { return pixels_; }
  // Writable access for direct drawing; marks the picture changed.
  std::span<std::uint8_t> MutablePixels() {
    Touch();
    return pixels_;
  }
  std::uint8_t RawPixel(int x, int y) const { return pixels_[y * mode_.width + x]; }
  // Changes whenever the framebuffer changes.
  std::uint64_t Version() const { return version_; }

 private:
  void SetError(int error) { error_ = error; }
  void Touch() { ++version_; }
  bool InClip(int ax, int ay) const;
  void Plot(int ax, int ay, int colour, bool xorMode);            // absolute, clipped
  void PlotFill(int ax, int ay);                                  // absolute, clipped, fill pattern
  void HSpanFill(int ax1, int ax2, int ay);                       // absolute, clipped, fill pattern
  void RawLine(int ax1, int ay1, int ax2, int ay2, bool styled);  // absolute, one pixel wide
  void StyledLine(int x1, int y1, int x2, int y2);                // relative, thickness and style
  void ArcPoints(int x, int y, int startAngle, int endAngle, int xr, int yr, bool thick);
  void DrawChar(int ax, int ay, std::uint8_t c);

  const Mouse* pointer_ = nullptr;
  bool open_ = false;
  GraphicsMode mode_{};
  std::vector<std::uint8_t> pixels_;
  std::vector<std::string> userDrivers_;
  int error_ = kGrOk;
  int colour_ = 15;
  int bkColour_ = 0;
  std::array<std::uint8_t, 16> palette_{};
  LineSettings line_{};
  FillSettings fill_{};
  FillPattern userFill_{};
  int writeMode_ = kCopyPut;
  ViewPortSettings view_{};
  TextSettings text_{};
  int cpX_ = 0, cpY_ = 0;
  std::uint64_t version_ = 0;
};

}  // namespace zelm
