#pragma once
// VectorText (OutText): the loaded vector font and the current text size, and the measuring and
// drawing of single-line texts in that font. Sizes are reals; drawing and measuring work in
// fixed point: the stroke scale k = Round(s * 128) multiplies font units by k / 128, rounding
// the shifted-out half bit up. A tab advances to the next multiple of the editor tab width times
// the font's tab unit. While no font is loaded, texts measure 0 wide and draw nothing.
//
// The GlobalTextFactor is SystemSettings::globalTextFactor; every relative size is multiplied by
// it. SetTextFactor also gives the text extents of new boxes (defaultWidth/defaultHeight and
// branchWidth/branchHeight of DefaultTexts) for the current size.
#include <cstdint>
#include <functional>
#include <string_view>

#include "layout/line_sink.h"
#include "layout/vector_font.h"
#include "model/default_texts.h"
#include "model/error_code.h"
#include "model/heap.h"
#include "settings/records/printer_settings.h"
#include "settings/records/system_settings.h"

namespace zelm {

inline constexpr double kMaxTextScale = 10.0;
inline constexpr double kMaxLinePixels = 1000.0;
inline constexpr int kCellLineHeight = 10;  // character-cell metrics while PrintImage is off
inline constexpr int kCellWidth = 8;

struct VectorText {
  VectorFont font;
  double scale = 1.0;  // effective scale s: relative size x GlobalTextFactor, at most 10
  int lineHeight = kCellLineHeight;  // pixel height of one text line at the current size
  std::uint8_t textPenWidth = 1;     // pen width of text strokes in the print field, >= 1
  int tabWidth = 8;  // editor tab width ("Tab-Weite Editor") at the last SetTextFactor
};

// Which metrics SetTextFactor sets: those that PrintImage asks for, or the vector metrics in any
// case (the layout measures output units in vector metrics while PrintImage is off).
enum class TextMetrics : std::uint8_t { kAsSettings, kVector };

// Sets the current text size for a relative size `factor` (see the module comment); with
// PrintImage off (and kAsSettings) only the character-cell line height and default extents are
// set and the scale stays.
void SetTextFactor(VectorText& text, double factor, const SystemSettings& system,
                   const PrinterSettings& printer, DefaultTexts& defaults,
                   TextMetrics metrics = TextMetrics::kAsSettings);

// k = Round(s * 128), the fixed-point stroke scale of the current size.
int StrokeScale(const VectorText& text);
// A length in font units scaled by k / 128.
int ScaleFontUnits(int units, int k);

// Pixel width of a single-line text at the current size.
int TextWidth(const VectorText& text, std::string_view s);

// Adds characters from the first until their scaled width reaches maxWidth or the text ends;
// returns how many were added and their scaled width. 0 (width 0) for an empty text or
// maxWidth <= 0, otherwise at least 1. The last character counted is the one that reaches or
// passes maxWidth, so dropping the counted characters leaves a text that starts at or beyond
// maxWidth.
int CharsFitting(const VectorText& text, std::string_view s, int maxWidth, int& width);

// Draws a single-line text with its base-line origin at (x, y) in the direction and horizontal
// justification of the sink (centring applies to horizontal text only). Vertical text reads
// upward, its first character at the bottom: the text occupies y .. y + TextWidth.
void DrawText(const VectorText& text, LineSink& sink, int x, int y, std::string_view s,
              int printX = 0, int printY = 0);

// What LoadFontAndRelayout calls once the font is loaded or has failed: the error report of the
// message boxes and the layout of every structogram (LayoutAll). Either may be empty.
struct FontRelayoutHooks {
  std::function<void(ErrorCode)> reportError;
  std::function<void()> layoutAll;
};

// LoadFont; a failure is reported through the hook at once and returned. On success, with
// keepHeight, GlobalTextFactor is multiplied by old H / new H so that lines keep their pixel
// height (when a font was loaded before), then every structogram is laid out again.
ErrorCode LoadFontAndRelayout(VectorText& text, SystemSettings& system, std::string_view path,
                              bool keepHeight, const FontRelayoutHooks& hooks,
                              Heap& heap = SystemHeap());

}  // namespace zelm
