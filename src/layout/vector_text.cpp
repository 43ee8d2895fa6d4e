// Measuring and drawing single-line texts in the loaded vector font, and the current text size.
// All per-character work is integer: sums of advance widths in font units, scaled once with the
// fixed-point stroke scale; strokes are scaled coordinate by coordinate.
#include "layout/vector_text.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace zelm {
namespace {

// Both constants describe the same factor, 1 << 7 = 128: StrokeScale multiplies by one and
// ScaleFontUnits shifts by the other, so they must change together.
constexpr int kFixedShift = 7;
constexpr double kFixedOne = 128.0;

// Round to the nearest integer, halves to the even neighbour (the default rounding mode).
double RoundEven(double value) { return std::nearbyint(value); }

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

// The tab step T in font units; 0 when either factor is 0 (then a tab advances nothing).
long TabStep(const VectorText& text) {
  return static_cast<long>(text.tabWidth) * text.font.tabUnit;
}

// The sum of advance widths (font units) after adding one character in horizontal text.
long Advance(const VectorText& text, long sum, unsigned char c, long tabStep) {
  // A tab on an exact multiple still moves a full step: with step 8, sum 10 becomes 16 and sum 16
  // becomes 24. The test for a positive step also keeps the modulo from dividing by zero.
  if (c == kFontTab) return tabStep > 0 ? sum + (tabStep - sum % tabStep) : sum;
  return sum + text.font.Width(c);
}

// A 7-bit two's-complement value.
int Signed7(std::uint8_t bits) { return (bits & 0x40) ? int(bits & 0x7F) - 128 : int(bits & 0x7F); }

// Walks the byte pairs of a character's strokes. The two top bits form the operation and the low
// seven bits of each byte a signed coordinate: 0x85, 0x83 gives operation 3 at (5, 3). The caller
// passes k so that the scale is worked out once per text.
void DrawChar(const VectorText& text, LineSink& sink, unsigned char c, int ox, int oy,
              bool vertical, int k, int printX, int printY) {
  auto place = [&](int dx, int dy, int& px, int& py) {
    int sx = ScaleFontUnits(dx, k);
    int sy = ScaleFontUnits(dy, k);
    // A quarter turn to the left: scaled (5, 3) lands at (ox - 4, oy - 5). The extra -1 puts
    // base-line points at ox - 1.
    if (vertical) {
      int turned = -sy - 1;
      sy = sx;
      sx = turned;
    }
    px = ox + sx;
    py = oy - sy;
  };
  int prevX = 0, prevY = 0;
  place(0, 0, prevX, prevY);
  std::span<const std::uint8_t> strokes = text.font.Strokes(c);
  // Stopping at the last complete pair ignores an odd trailing byte and ends strokes that lack the
  // 0 operation.
  for (std::size_t i = 0; i + 1 < strokes.size(); i += 2) {
    std::uint8_t b0 = strokes[i];
    std::uint8_t b1 = strokes[i + 1];
    int op = ((b0 >> 7) << 1) | (b1 >> 7);
    if (op == 0) break;
    int x = 0, y = 0;
    place(Signed7(b0), Signed7(b1), x, y);
    // Operations 1 and 2 draw nothing but still move the start of the next line.
    if (op == 3) sink.Line(prevX, prevY, x, y, printX, printY);
    prevX = x;
    prevY = y;
  }
}

}  // namespace

int StrokeScale(const VectorText& text) {
  double k = RoundEven(text.scale * kFixedOne);
  // Written as a negated comparison because comparisons with NaN are false. Returning 0 keeps the
  // cast to int defined and makes texts measure 0 wide.
  if (!(std::fabs(k) <= kMaxTextScale * kFixedOne)) return 0;  // also NaN
  return static_cast<int>(k);
}

int ScaleFontUnits(int units, int k) {
  std::int64_t product = static_cast<std::int64_t>(units) * k;
  // Adds the highest bit shifted out, so halves go towards positive infinity: 5 units at k = 192
  // are 7.5 and give 8, while -5 units give -7. The product is 64 bits wide so that it can't
  // overflow.
  return static_cast<int>((product >> kFixedShift) + ((product >> (kFixedShift - 1)) & 1));
}

void SetTextFactor(VectorText& text, double factor, const SystemSettings& system,
                   const PrinterSettings& printer, DefaultTexts& defaults, TextMetrics metrics) {
  text.tabWidth = system.tabWidth;
  // This path leaves the scale and the pen width as they were; only the tab width above is updated
  // in both paths.
  if (metrics == TextMetrics::kAsSettings && !system.PrintImage()) {
    text.lineHeight = kCellLineHeight;
    defaults.defaultHeight = kCellLineHeight;
    defaults.defaultWidth = kCellWidth;
    defaults.branchHeight = kCellLineHeight;
    defaults.branchWidth = static_cast<std::int16_t>(kCellWidth * defaults.caseBranch.size());
    return;
  }
  double f = std::fabs(factor);
  if (f > kMaxTextScale) f = kMaxTextScale;
  // Capped a second time because the global factor can lift a capped size over the limit again.
  // NaN passes both comparisons and is turned into 0 afterwards.
  double s = f * system.globalTextFactor;
  if (s > kMaxTextScale) s = kMaxTextScale;
  if (std::isnan(s)) s = 0.0;
  // Must be stored before the TextWidth calls below, which read the scale from text.
  text.scale = s;

  double p = std::fabs(text.font.Height() * s);
  if (p > kMaxLinePixels) p = kMaxLinePixels;
  // The added 1 keeps a line at least one pixel high; a font height of 32 at scale 0.5 gives 17.
  // With the cap above, the result is at most 1001 and fits the 16-bit defaults.
  text.lineHeight = static_cast<int>(std::trunc(p)) + 1;

  defaults.defaultHeight = static_cast<std::int16_t>(text.lineHeight);
  defaults.defaultWidth = static_cast<std::int16_t>(TextWidth(text, "*"));
  defaults.branchHeight = static_cast<std::int16_t>(text.lineHeight);
  defaults.branchWidth = static_cast<std::int16_t>(TextWidth(text, defaults.caseBranch.view()));

  double pen = RoundEven(s * printer.lineThicknessFactor);
  if (!(pen >= 1.0)) pen = 1.0;  // also NaN
  if (pen > 255.0) pen = 255.0;
  text.textPenWidth = static_cast<std::uint8_t>(pen);
}

int TextWidth(const VectorText& text, std::string_view s) {
  if (!text.font.loaded || s.empty()) return 0;
  long tabStep = TabStep(text);
  long sum = 0;
  for (char c : s) sum = Advance(text, sum, Byte(c), tabStep);
  // Scaling the total once keeps rounding errors from adding up: three widths of 5 at k = 192 give
  // 23, where scaling them singly would give 24.
  return ScaleFontUnits(static_cast<int>(sum), StrokeScale(text));
}

int CharsFitting(const VectorText& text, std::string_view s, int maxWidth, int& width) {
  width = 0;
  if (!text.font.loaded || s.empty() || maxWidth <= 0) return 0;
  int k = StrokeScale(text);
  long tabStep = TabStep(text);
  long sum = 0;
  int added = 0;
  for (char c : s) {
    sum = Advance(text, sum, Byte(c), tabStep);
    ++added;
    // Rescaled from the running sum, so width equals TextWidth of the characters counted so far.
    width = ScaleFontUnits(static_cast<int>(sum), k);
    if (width >= maxWidth) break;
  }
  return added;
}

void DrawText(const VectorText& text, LineSink& sink, int x, int y, std::string_view s, int printX,
              int printY) {
  if (!text.font.loaded || s.empty()) return;
  int k = StrokeScale(text);
  long tabStep = TabStep(text);
  TextLayout layout = sink.CurrentTextLayout();
  long sum = 0;
  if (!layout.vertical) {
    if (layout.centred) x -= static_cast<int>(static_cast<unsigned>(TextWidth(text, s)) / 2);
    for (char ch : s) {
      unsigned char c = Byte(ch);
      if (c != kFontTab)
        DrawChar(text, sink, c, x + ScaleFontUnits(static_cast<int>(sum), k), y, false, k, printX,
                 printY);
      sum = Advance(text, sum, c, tabStep);
    }
    return;
  }
  // The full width is needed first because the text starts at its lower end: with w = 24 and
  // characters 8 wide, the origins are y + 24, y + 16 and y + 8.
  int w = TextWidth(text, s);
  for (char ch : s) {
    unsigned char c = Byte(ch);
    if (c == kFontTab) {
      // Vertical text advances a tab from one unit further back than horizontal text does.
      if (tabStep > 0) sum += tabStep - (sum - 1) % tabStep;
      continue;
    }
    DrawChar(text, sink, c, x, y + w - ScaleFontUnits(static_cast<int>(sum), k), true, k, printX,
             printY);
    sum += text.font.Width(c);
  }
}

ErrorCode LoadFontAndRelayout(VectorText& text, SystemSettings& system, std::string_view path,
                              bool keepHeight, const FontRelayoutHooks& hooks, Heap& heap) {
  // Both values must be read before LoadFont, which works on text.font in place.
  bool hadFont = text.font.loaded;
  int oldHeight = text.font.Height();
  ErrorCode code = LoadFont(text.font, path, heap);
  if (code != kOk) {
    if (hooks.reportError) hooks.reportError(code);
    return code;
  }
  int newHeight = text.font.Height();
  // Without an earlier font there is no height to keep, and a new height of 0 would divide by
  // zero. Going from height 40 to 32 multiplies the factor by 1.25.
  if (keepHeight && hadFont && newHeight != 0)
    system.globalTextFactor *= static_cast<double>(oldHeight) / newHeight;
  // Runs last so that the layout sees both the new font and the corrected factor.
  if (hooks.layoutAll) hooks.layoutAll();
  return kOk;
}

}  // namespace zelm
