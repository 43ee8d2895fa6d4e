#pragma once
// The text-size dialog: a white box with a slider of 100 pixels on which the user sets a size
// factor, a sample capital "A" drawn at that size and three read-outs (the factor, the pixel
// height of a line, the printed height in mm or inch). It serves the relative size of one text
// (relative, based on the GlobalTextFactor; a 512 x 256 box drawn inside its caller's dialog,
// saving nothing) and the GlobalTextFactor itself (a 256 x 128 box that saves the screen under
// it as the box-saving mode allows). The value follows the pointer while the left button is
// held on the scale; "OK" returns it, "ABBRUCH" the value on entry; keys do nothing.
#include <string>
#include <string_view>

#include "layout/layout_context.h"

namespace zelm {

struct Ui;

// The values the slider covers.
struct TextSizeRange {
  double min = 0.0;
  double max = 0.0;
};

// Relative: 0.01 … 3.0. Otherwise Trunc(3 / H) … Trunc(100 / H) for the font height H; a font
// so tall that this range is empty still gets a range of one hundredth, so that the slider
// never divides by zero.
TextSizeRange TextSizeRangeFor(bool relative, int fontHeight);

// The value after the pointer moved dx pixels along the scale: rounded to hundredths and kept
// within the range.
double StepTextSize(double value, int dx, const TextSizeRange& range);

// Where the marker of a value stands, in pixels from the left end of the scale (0 … 100; a
// value outside the range shows at the nearer end).
int TextSizeMarker(double value, const TextSizeRange& range);

// The label of tick 0 … 6: min + (max - min) / 6 × tick, with one decimal.
std::string TextSizeTickLabel(const TextSizeRange& range, int tick);

// The read-outs for a value: "Vergrößerung:" with two decimals, "Pixelhöhe:" (H × value, × the
// base factor when relative) without decimals, and the printed height with one decimal ("???"
// without a printer driver) behind "Höhe in mm:" or "Höhe in inch:".
struct TextSizeReadouts {
  std::string factor;
  std::string pixelHeight;
  std::string printedLabel;
  std::string printedHeight;
};
TextSizeReadouts TextSizeReadoutsFor(const LayoutContext& layout, double value, bool relative,
                                     double baseFactor);

// The dialog with its box's top-left corner at (x, y) and the title in its frame. Returns the
// chosen factor, the factor on entry when cancelled, and 0.0 at once when no font is loaded.
double TextSizeDialog(Ui& ui, LayoutContext& layout, int x, int y, std::string_view title,
                      bool relative, double startValue, double baseFactor);

}  // namespace zelm
