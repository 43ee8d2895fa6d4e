// The text-size dialog (see text_size_dialog.h). Everything is drawn in black on white with the
// 8 × 8 character set, except the sample letter, which the vector font draws at the chosen size
// into a frame that clips it.
#include "layout/text_size_dialog.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "layout/real_math.h"
#include "layout/screen_line_sink.h"
#include "layout/vector_text.h"
#include "platform/platform.h"
#include "ui/area_table.h"
#include "ui/drawing.h"
#include "ui/graphics_text.h"
#include "ui/pointer.h"
#include "ui/text_helpers.h"
#include "ui/ui_context.h"
#include "ui/graphics_state_guard.h"

namespace zelm {
namespace {

// Lets the user drag a slider to a text size factor and shows the effect at once. TextSizeDialog
// runs the whole exchange: it builds a Dialog, draws the box and the starting value, then turns
// pointer movement on the scale into new values through StepTextSize. Dialog holds positions and
// drawing but not the current value, which stays in the loop and is passed in on each redraw. The
// functions for range, step, marker, tick label and read-outs draw nothing, so the slider
// arithmetic stands apart from the screen.
constexpr int kBlack = 0;
constexpr int kWhite = 15;
constexpr int kScaleLength = 100;
// Seven ticks bound six intervals. The divisor 6 in DrawScale and in TextSizeTickLabel depends on
// this number and has to change with it.
constexpr int kTicks = 7;
constexpr int kShortTick = 4;
constexpr int kLongTick = 15;
constexpr int kMarkerRows = 5;
constexpr int kCharWidth = 8;
constexpr int kLabelChars = 14;  // the read-out values start behind the longest label
constexpr int kMinSampleHeight = 3;

constexpr double kRelativeMin = 0.01;
constexpr double kRelativeMax = 3.0;
// One hundredth is also the step to which StepTextSize rounds, so the narrowest range still holds
// two distinct values.
constexpr double kMinSpan = 0.01;

// These numbers are the indexes in the area table as well as the events compared in
// TextSizeDialog. Areas() ends the table right behind kAreaScale, so that one must stay the
// highest.
enum DialogArea : int { kAreaOk = 1, kAreaCancel = 2, kAreaScale = 3 };

// Where everything stands, from the box's top-left corner.
struct BoxLayout {
  int width;
  int height;
  int readoutX;
  int readoutY;
  int readoutStep;
  int valueChars;  // width of a read-out's value field
  int scaleX;
  int scaleY;
  int sampleX;
  int sampleY;
  int sampleWidth;
  int sampleHeight;
  int okX;
  int cancelX;
  int buttonY;
};

constexpr BoxLayout kRelativeBox{512, 256, 24,  28,  16,  10,  56, 124,
                                 276, 20,  216, 190, 150, 300, 228};
// The space is tight here: the value fields start at 10 + 14 * 8 = 122 and are 5 * 8 = 40 pixels
// wide, so they end 6 pixels before the sample frame at 168.
constexpr BoxLayout kGlobalBox{256, 128, 10, 12, 12, 5, 30, 64, 168, 10, 78, 80, 40, 150, 108};

// Buttons: a thin outline and a second one a pixel outside it.
struct DialogButton {
  int x;
  int width;
  const char* label;
};

void FillBox(Ui& ui, int x, int y, int width, int height, int colour) {
  SetDrawColor(ui, colour);
  FillRect(ui, x, y, width, height);
}

// The background is transparent, so old characters would show through. Whoever replaces a text
// must blank its field first, as DrawReadouts does.
void Text(Ui& ui, int x, int y, std::string_view text) {
  SetDrawColor(ui, kBlack);
  SetTextBackground(ui, kTransparent);
  DrawCharText(ui, x, y, text);
}

// Here x and y are the corner of the inner outline; the outer one reaches a pixel further on each
// side, which is why Areas() registers x - 1, y - 1, width + 2 and 13 rows.
void DrawDialogButton(Ui& ui, int x, int y, const DialogButton& b) {
  SetDrawColor(ui, kBlack);
  DrawRect(ui, x, y, b.width, 11);
  DrawRect(ui, x - 1, y - 1, b.width + 2, 13);
  const int labelWidth = kCharWidth * static_cast<int>(std::string_view(b.label).size());
  Text(ui, x + (b.width - labelWidth) / 2, y + 2, b.label);
}


class Dialog {
 public:
  // The button positions are stored as screen coordinates, while those in box_ stay relative to
  // the corner (x, y). baseFactor has an effect in the relative case alone.
  Dialog(Ui& ui, LayoutContext& layout, int x, int y, bool relative, double baseFactor)
      : ui_(ui),
        layout_(layout),
        box_(relative ? kRelativeBox : kGlobalBox),
        x_(x),
        y_(y),
        relative_(relative),
        baseFactor_(baseFactor),
        range_(TextSizeRangeFor(relative, layout.text.font.Height())),
        ok_{x + box_.okX, 56, "OK"},
        cancel_{x + box_.cancelX, 59, "ABBRUCH"} {}

  void DrawBox(std::string_view title) {
    FillBox(ui_, x_, y_, box_.width, box_.height, kWhite);
    DrawFrame(ui_, x_, y_, box_.width, box_.height, title, 5, kBlack, kWhite);
    DrawDialogButton(ui_, ok_.x, ButtonY(), ok_);
    DrawDialogButton(ui_, cancel_.x, ButtonY(), cancel_);
    DrawScale();
    SetDrawColor(ui_, kBlack);
    DrawRect(ui_, x_ + box_.sampleX, y_ + box_.sampleY, box_.sampleWidth, box_.sampleHeight);
    const TextSizeReadouts r = TextSizeReadoutsFor(layout_, 0.0, relative_, baseFactor_);
    // The first label is split into two literals because a hex escape takes in every hex digit
    // that follows: the "e" of "erung:" would become part of \xE1. The null entry stands for the
    // label that depends on the unit setting.
    const char* labels[] = {
        "Vergr\x94\xE1"
        "erung:",
        "Pixelh\x94he:", nullptr};
    for (int row = 0; row < 3; ++row) {
      Text(ui_, x_ + box_.readoutX, ReadoutY(row),
           labels[row] != nullptr ? std::string_view(labels[row]) : r.printedLabel);
    }
  }

  void DrawValue(double value) {
    marker_ = TextSizeMarker(value, range_);
    DrawMarker(marker_, kBlack);
    DrawReadouts(value);
    DrawSample(value);
  }

  // The old marker is erased by painting the same triangle in white, so oldValue must be the value
  // drawn last; with another one a black triangle would be left behind. Read-outs and sample blank
  // their own fields.
  void MoveValue(double oldValue, double value) {
    DrawMarker(TextSizeMarker(oldValue, range_), kWhite);
    DrawValue(value);
  }

  // The waiting notice that stands until the caller has redrawn the screen.
  void DrawWaitNotice() {
    FillBox(ui_, x_, y_, box_.width, box_.height, kWhite);
    DrawFrame(ui_, x_, y_, box_.width, box_.height, "", 5, kBlack, kWhite);
    const std::string_view text = "Bitte warten ...";
    const int width = kCharWidth * static_cast<int>(text.size());
    Text(ui_, x_ + (box_.width - width) / 2, y_ + box_.height / 2 - 4, text);
  }

  AreaTable Areas() const {
    AreaTable table;
    SetArea(table, kAreaOk, ok_.x - 1, ButtonY() - 1, ok_.width + 2, 13);
    SetArea(table, kAreaCancel, cancel_.x - 1, ButtonY() - 1, cancel_.width + 2, 13);
    // The area extends 4 pixels beyond both ends of the scale, since the marker is 9 pixels wide
    // at its top and overhangs by that much at offsets 0 and 100.
    SetArea(table, kAreaScale, ScaleX() - 4, ScaleY() - kMarkerRows - 3, kScaleLength + 9,
            kMarkerRows + kLongTick + 4);
    EndAreaTable(table, kAreaScale + 1);
    return table;
  }

  const TextSizeRange& Range() const { return range_; }
  int Width() const { return box_.width; }
  int Height() const { return box_.height; }

 private:
  int ScaleX() const { return x_ + box_.scaleX; }
  int ScaleY() const { return y_ + box_.scaleY; }
  int ButtonY() const { return y_ + box_.buttonY; }
  int ReadoutY(int row) const { return y_ + box_.readoutY + row * box_.readoutStep; }

  void DrawScale() {
    Graphics& g = ui_.platform.graphics;
    g.SetColor(kBlack);
    g.Line(ScaleX(), ScaleY(), ScaleX() + kScaleLength, ScaleY());
    for (int tick = 0; tick < kTicks; ++tick) {
      // The ticks fall at 0, 17, 33, 50, 67, 83 and 100. A label of three characters is 24 pixels
      // wide, more than the distance to the next tick but less than the distance to the next one
      // of the same length.
      const int tx = ScaleX() + static_cast<int>(Round(kScaleLength * tick / 6.0L));
      const bool longTick = tick % 2 == 1;
      const int length = longTick ? kLongTick : kShortTick;
      g.Line(tx, ScaleY(), tx, ScaleY() + length);
      // Even labels stand under the short ticks, odd ones under the long ticks, so that
      // neighbouring labels never overlap.
      const std::string label = TextSizeTickLabel(range_, tick);
      const int width = kCharWidth * static_cast<int>(label.size());
      Text(ui_, tx - width / 2, ScaleY() + length + 2, label);
    }
  }

  // A small triangle above the scale pointing down at the value.
  void DrawMarker(int offset, int colour) {
    Graphics& g = ui_.platform.graphics;
    g.SetColor(colour);
    const int mx = ScaleX() + offset;
    for (int row = 0; row < kMarkerRows; ++row) {
      const int half = kMarkerRows - 1 - row;
      // The rows run from ScaleY - 6 to ScaleY - 2. One row stays free above the scale line, so
      // erasing the marker in white leaves the line intact.
      const int my = ScaleY() - kMarkerRows - 1 + row;
      g.Line(mx - half, my, mx + half, my);
    }
  }

  void DrawReadouts(double value) {
    const TextSizeReadouts r = TextSizeReadoutsFor(layout_, value, relative_, baseFactor_);
    const std::string* values[] = {&r.factor, &r.pixelHeight, &r.printedHeight};
    const int valueX = x_ + box_.readoutX + kLabelChars * kCharWidth;
    for (int row = 0; row < 3; ++row) {
      // The whole field is cleared, not just the width of the new text, so that a shorter number
      // leaves no digits of a longer one.
      FillBox(ui_, valueX, ReadoutY(row), box_.valueChars * kCharWidth, 8, kWhite);
      Text(ui_, valueX, ReadoutY(row), *values[row]);
    }
  }

  // The capital "A" at the chosen size, centred in its frame and clipped to it.
  void DrawSample(double value) {
    VectorText& text = layout_.text;
    const double savedScale = text.scale;
    const int left = x_ + box_.sampleX + 1;
    const int top = y_ + box_.sampleY + 1;
    const int width = box_.sampleWidth - 2;
    const int height = box_.sampleHeight - 2;
    FillBox(ui_, left, top, width, height, kWhite);
    // The shared text object is borrowed for the sample: its scale is replaced here and put back
    // at the end, so an early return in between would leave the sample's size in force. The scale
    // must be set before StrokeScale is called.
    text.scale = std::min(kMaxTextScale, std::abs(relative_ ? value * baseFactor_ : value));
    const int k = StrokeScale(text);
    // The frame is cleared in screen coordinates before this call; from here until the full view
    // port is set again, positions count from the inside corner of the frame.
    SetOutputViewPort(ui_, left, top, left + width - 1, top + height - 1, true);
    SetDrawColor(ui_, kBlack);
    if (ScaleFontUnits(text.font.Height(), k) < kMinSampleHeight) {
      ui_.platform.graphics.PutPixel(width / 2, height / 2, kBlack);
    } else {
      ScreenLineSink sink(ui_);
      const int capital = ScaleFontUnits(text.font.top, k);
      // The y position is half a capital height below the middle. With a height of 78 and a
      // capital of 20 it is 49, which leaves 29 pixels above the letter and 29 below.
      DrawText(text, sink, (width - TextWidth(text, "A")) / 2, (height + capital) / 2, "A");
    }
    Graphics& g = ui_.platform.graphics;
    SetOutputViewPort(ui_, 0, 0, g.GetMaxX(), g.GetMaxY(), true);
    text.scale = savedScale;
  }

  Ui& ui_;
  LayoutContext& layout_;
  const BoxLayout& box_;
  int x_;
  int y_;
  bool relative_;
  double baseFactor_;
  TextSizeRange range_;
  DialogButton ok_;
  DialogButton cancel_;
  int marker_ = 0;
};

void WaitButtonsUp(Ui& ui) {
  while (ButtonDown(ui, kButtonLeft | kButtonRight | kButtonMiddle)) ui.platform.Idle();
}

std::string Trimmed(double value, int decimals) { return Trim(FormatReal(value, 1, decimals)); }

}  // namespace

TextSizeRange TextSizeRangeFor(bool relative, int fontHeight) {
  if (relative) return {kRelativeMin, kRelativeMax};
  // A height of 0 or less counts as 1, which keeps the divisions valid. A height of 40 gives 0 to
  // 2; from 101 on both quotients are 0 and the range becomes 0 to 0.01.
  const int h = std::max(1, fontHeight);
  TextSizeRange range{static_cast<double>(Trunc(3.0L / h)), static_cast<double>(Trunc(100.0L / h))};
  if (range.max - range.min < kMinSpan) range.max = range.min + kMinSpan;
  return range;
}

// One pixel is worth a hundredth of the span. In the relative range, 1.0 moved by 10 pixels gives
// 1.0 + 10 * 0.0299 = 1.299, rounded to 1.3. Clamping comes last, so the rounding cannot push the
// result past an end.
double StepTextSize(double value, int dx, const TextSizeRange& range) {
  const long double span = range.max - range.min;
  const double stepped =
      static_cast<double>(Round((value + dx * span / kScaleLength) * 100.0L)) / 100.0;
  return std::clamp(stepped, range.min, range.max);
}

int TextSizeMarker(double value, const TextSizeRange& range) {
  const long double span = range.max - range.min;
  if (!(span > 0)) return 0;
  // In the relative range the value 1.0 stands at 0.99 / 2.99 * 100, rounded to 33.
  const long long offset = Round((value - range.min) / span * kScaleLength);
  return static_cast<int>(std::clamp<long long>(offset, 0, kScaleLength));
}

std::string TextSizeTickLabel(const TextSizeRange& range, int tick) {
  return Trimmed(range.min + (range.max - range.min) / 6.0 * tick, 1);
}

TextSizeReadouts TextSizeReadoutsFor(const LayoutContext& layout, double value, bool relative,
                                     double baseFactor) {
  TextSizeReadouts r;
  r.factor = Trimmed(value, 2);
  double pixels = layout.text.font.Height() * value;
  if (relative) pixels *= baseFactor;
  r.pixelHeight = Trimmed(pixels, 0);
  const bool inch = layout.printer.showInch;
  r.printedLabel = inch ? "H\x94he in inch:" : "H\x94he in mm:";
  const RasterDensities d = DensitiesForRaster(layout.driver);
  // The density is used as a divisor below, so it is touched only when a driver is installed.
  if (!d.installed) {
    r.printedHeight = "???";
  } else {
    double mm = pixels * layout.printer.enlargement / d.vertical * 100.0 / 4.0;
    r.printedHeight = Trimmed(inch ? mm / 25.4 : mm, 1);
  }
  return r;
}

double TextSizeDialog(Ui& ui, LayoutContext& layout, int x, int y, std::string_view title,
                      bool relative, double startValue, double baseFactor) {
  // This exit comes before the pointer is hidden or anything is drawn, so there is nothing to
  // undo.
  if (!layout.text.font.loaded) return 0.0;
  const bool wasVisible = ui.pointer.visible;
  HidePointer(ui);
  double value = startValue;
  {
    // The inner block ends the guard's life before the pointer is shown again at the end.
    GraphicsStateGuard state(ui);
    Graphics& g = ui.platform.graphics;
    g.SetTextStyle(kDefaultFont, kHorizDir, 1);
    g.SetTextJustify(kLeftText, kTopText);
    Dialog dialog(ui, layout, x, y, relative, baseFactor);

    // Only the box for the GlobalTextFactor saves the screen under it; the relative box stands
    // inside its caller's dialog, which redraws afterwards.
    std::vector<std::uint8_t> saved;
    bool haveSaved = false;
    const int right = x + dialog.Width() - 1;
    const int bottom = y + dialog.Height() - 1;
    // The title strip lies above the box.
    const int savedTop = std::max(0, y - 8);
    if (!relative) {
      // The picture has to be taken before DrawBox and with the pointer hidden, or it would
      // contain the dialog or the pointer. If saving is switched off or the buffer cannot be had,
      // a full redraw is requested instead.
      const std::size_t bytes = g.ImageSize(x, savedTop, right, bottom);
      if (ui.box.savingMode != 2 && AllocateBuffer(ui, bytes, saved)) {
        g.GetImage(x, savedTop, right, bottom, saved);
        haveSaved = true;
      } else {
        ui.box.fullRedrawRequested = true;
      }
    }

    dialog.DrawBox(title);
    dialog.DrawValue(value);
    const AreaTable areas = dialog.Areas();
    bool done = false;
    bool accepted = false;
    while (!done) {
      ShowPointer(ui);
      // The click that opened the dialog, or the one just handled, must be released first;
      // otherwise it could count as a new press.
      WaitButtonsUp(ui);
      // Keys are read and ignored: only the two buttons end the dialog.
      const int event = WaitLeftPress(ui, areas);
      if (event == kAreaOk) {
        accepted = true;
        done = true;
      } else if (event == kAreaCancel) {
        done = true;
      } else if (event == kAreaScale) {
        // Only movement after the press counts: pressing somewhere on the scale does not make the
        // value jump there.
        int lastX = ui.pointer.x;
        while (ButtonDown(ui, kButtonLeft)) {
          const int dx = ui.pointer.x - lastX;
          if (dx == 0) {
            ui.platform.Idle();
            continue;
          }
          lastX = ui.pointer.x;
          const double next = StepTextSize(value, dx, dialog.Range());
          // Small movements can round to the same value, and at the ends clamping holds it; the
          // drawing is then skipped.
          if (next != value) {
            HidePointer(ui);
            dialog.MoveValue(value, next);
            value = next;
            ShowPointer(ui);
          }
        }
      }
    }
    HidePointer(ui);
    // Cancelling discards all movement. After OK without any movement the start value is returned
    // as it came, even if it lies outside the range.
    if (!accepted) value = startValue;
    if (haveSaved) {
      g.PutImage(x, savedTop, saved, kPutCopy);
    } else {
      dialog.DrawWaitNotice();
    }
    // The click on the button is released before returning, so that the caller does not find it
    // still held down.
    WaitButtonsUp(ui);
  }
  if (wasVisible) ShowPointer(ui);
  return value;
}

}  // namespace zelm
