// Message boxes, the message panel with its icons, and the notice and hint wrappers (see
// message_box.h). Positions are offsets from the panel's top-left corner.
#include "ui/message_box.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "ui/drawing.h"
#include "ui/graphics_state_guard.h"
#include "ui/graphics_text.h"
#include "ui/pointer.h"
#include "ui/sounds.h"
#include "ui/text_helpers.h"
#include "ui/ui_context.h"

namespace zelm {

namespace {

// Roles in the colour scheme.
enum SchemeIndex : int {
  // These values index the scheme returned by BoxColours, so inserting or reordering entries
  // changes which colour each part of the box gets.
  kFrame = 0,
  kPanel = 1,
  kText = 2,
  kButtonFrame = 3,
  kButtonFace = 4,
  kShadow = 5,
  kExclamation = 6,
  kQuestion = 7,
  kStopFill = 8,
  kStopText = 9,
  kStopRim = 10,
  kSmileFill = 11,
  kSmileFeatures = 12,
  kSmileOutline = 13,
  kPuzzledFill = 14,
  kPuzzledFeatures = 15,
  kPuzzledOutline = 16,
  kTriangleFill = 17,
  kLightning = 18,
  kGoLight = 19,
  kGoLamp = 20,
  kStopLightOutline = 21,
  kStopLight = 22,
  kStopLamp = 23,
  kDizzyOutline = 24,
  kDizzyMouth = 25,
  kDizzyFill = 26,
  kDizzyFeatures = 27,
  kGlassOutline = 28,
  kGlassPlates = 29,
  kGlass = 30,
  kSand = 31,
  // DrawIconOfKind adds 0 to 2 to this value, so the scheme must also supply entries 33 and 34.
  kBars = 32,  // three entries: the bars from the top
};

// The shadow strips drawn by DrawMessagePanel must stay within this size, or parts of them remain
// on the screen after the saved picture is put back.
constexpr int kSavedWidth = 324;  // the panel and its shadow
constexpr int kSavedHeight = 114;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 17;
// The area that reacts to the pointer is one row taller than the drawn button.
constexpr int kButtonAreaHeight = 18;
constexpr int kButtonTop = 82;
// Button width 88 plus a gap of 8; the default outline reaches 2 pixels into that gap.
constexpr int kButtonStep = 96;
// Ten characters of 8 pixels take 80, which leaves 4 pixels on either side within the 88 of a
// button.
constexpr int kLabelChars = 10;
constexpr unsigned char kCutMark = 175;  // »

// Drawing of the icons, relative to the panel corner.
class IconPainter {
 public:
  IconPainter(Ui& ui, int bx, int by) : ui_(ui), g_(ui.platform.graphics), bx_(bx), by_(by) {}

  // The monochrome mode keeps only the lowest bit of a scheme colour: 15 becomes 1, 14 becomes 0.
  // Pen and Brush go through here, while Text hands the unreduced colour to SetDrawColor.
  int Colour(int index) const {
    const int c = BoxColours(ui_)[index];
    return ui_.output.mode == kOutputHercules ? (c & 1) : c;
  }
  void Thick() { g_.SetLineStyle(kSolidLn, 0, kThickWidth); }
  void Thin() { g_.SetLineStyle(kSolidLn, 0, kNormWidth); }
  void Pen(int index) { g_.SetColor(Colour(index)); }
  void Brush(int index) { g_.SetFillStyle(kSolidFill, Colour(index)); }
  void Bar(int x1, int y1, int x2, int y2) { g_.Bar(bx_ + x1, by_ + y1, bx_ + x2, by_ + y2); }
  void Line(int x1, int y1, int x2, int y2) { g_.Line(bx_ + x1, by_ + y1, bx_ + x2, by_ + y2); }
  // Joins neighbouring points and leaves the figure open. It uses the current pen and line width,
  // so callers set both first.
  void Polyline(std::initializer_list<Point> points) {
    const Point* previous = nullptr;
    for (const Point& p : points) {
      if (previous) Line(previous->x, previous->y, p.x, p.y);
      previous = &p;
    }
  }
  // Leaves brush, pen and thin line style changed. A caller that wants a thick outline must call
  // Thick afterwards, as the stop sign does.
  void FilledPolygon(std::initializer_list<Point> points, int fill, int outline) {
    std::vector<Point> absolute;
    for (const Point& p : points) absolute.push_back({bx_ + p.x, by_ + p.y});
    Brush(fill);
    Pen(outline);
    Thin();
    g_.FillPoly(absolute);
  }
  void Polygon(std::initializer_list<Point> points) {
    std::vector<Point> absolute;
    for (const Point& p : points) absolute.push_back({bx_ + p.x, by_ + p.y});
    // The first point is repeated to close the outline, so the list must not be empty.
    absolute.push_back(absolute.front());
    g_.DrawPoly(absolute);
  }
  // Also switches to thin lines and sets the pen to the outline colour, so strokes drawn after it
  // need their own Pen, and Thick if they are to be wide.
  void FilledEllipse(int x, int y, int rx, int ry, int fill, int outline) {
    Brush(fill);
    Pen(outline);
    Thin();
    g_.FillEllipse(bx_ + x, by_ + y, rx, ry);
  }
  void Ellipse(int x, int y, int rx, int ry) { g_.Ellipse(bx_ + x, by_ + y, 0, 360, rx, ry); }
  void Arc(int x, int y, int from, int to, int r) { g_.Arc(bx_ + x, by_ + y, from, to, r); }
  void Text(int x, int y, int index, std::string_view text) {
    SetDrawColor(ui_, BoxColours(ui_)[index]);
    SetTextBackground(ui_, kTransparent);
    DrawCharText(ui_, bx_ + x, by_ + y, text);
  }
  int X() const { return bx_; }
  int Y() const { return by_; }

 private:
  Ui& ui_;
  Graphics& g_;
  int bx_;
  int by_;
};

// The fill is drawn with a thin rim first, then the same ellipse is traced with a thick pen. Thick
// lines and the outline colour stay set on return; the eyes that follow in the smiling and puzzled
// faces switch back to thin.
void DrawFace(IconPainter& p, int fill, int outline) {
  p.FilledEllipse(24, 42, 18, 24, fill, outline);
  p.Thick();
  p.Pen(outline);
  p.Ellipse(24, 42, 18, 24);
}

void DrawIconOfKind(Ui& ui, int kind, int bx, int by) {
  IconPainter p(ui, bx, by);
  switch (kind) {
    case 0:  // exclamation mark with a shadow
      // The shadow comes first, 2 pixels to the right and down, so that the mark painted
      // afterwards covers all but its edge.
      p.Brush(kShadow);
      p.Bar(18, 14, 34, 50);
      p.FilledEllipse(26, 68, 8, 6, kShadow, kShadow);
      p.Brush(kExclamation);
      p.Bar(16, 12, 32, 48);
      p.FilledEllipse(24, 66, 8, 6, kExclamation, kExclamation);
      break;
    case 1: {  // question mark of line segments, with a shadow
      p.Thick();
      for (int pass = 0; pass < 2; ++pass) {
        // Pass 0 draws the shadow shifted by 2, pass 1 the mark itself on top, so the passes
        // cannot be swapped.
        const int d = pass == 0 ? 2 : 0;
        p.Pen(pass == 0 ? kShadow : kQuestion);
        p.Polyline({{12 + d, 24 + d},
                    {16 + d, 16 + d},
                    {24 + d, 12 + d},
                    {34 + d, 12 + d},
                    {42 + d, 18 + d},
                    {42 + d, 30 + d},
                    {28 + d, 40 + d},
                    {28 + d, 54 + d}});
        p.Line(28 + d, 64 + d, 28 + d, 70 + d);
      }
      break;
    }
    case 2:  // stop sign
      p.FilledPolygon(
          {{16, 12}, {40, 12}, {48, 24}, {48, 60}, {40, 72}, {16, 72}, {8, 60}, {8, 24}}, kStopFill,
          kStopRim);
      p.Thick();
      p.Pen(kStopRim);
      // Same corners as the filled polygon, retraced because FilledPolygon draws its outline thin.
      p.Polygon({{16, 12}, {40, 12}, {48, 24}, {48, 60}, {40, 72}, {16, 72}, {8, 60}, {8, 24}});
      p.Text(13, 36, kStopText, "STOP");
      break;
    case 3:  // smiling face
      DrawFace(p, kSmileFill, kSmileOutline);
      p.FilledEllipse(16, 34, 3, 3, kSmileFeatures, kSmileFeatures);
      p.FilledEllipse(32, 34, 3, 3, kSmileFeatures, kSmileFeatures);
      p.Pen(kSmileFeatures);
      p.Line(24, 38, 24, 48);
      p.Arc(24, 46, 210, 330, 11);
      break;
    case 4:  // puzzled face with slanted eyebrows and a question-mark stroke
      DrawFace(p, kPuzzledFill, kPuzzledOutline);
      p.FilledEllipse(16, 36, 2, 2, kPuzzledFeatures, kPuzzledFeatures);
      p.FilledEllipse(32, 36, 2, 2, kPuzzledFeatures, kPuzzledFeatures);
      p.Pen(kPuzzledFeatures);
      p.Line(11, 30, 20, 26);
      p.Line(28, 26, 37, 30);
      p.Line(24, 40, 24, 50);
      p.Line(17, 58, 31, 56);
      p.Thick();
      p.Polyline({{34, 14}, {40, 8}, {48, 10}, {48, 18}, {42, 22}, {42, 26}});
      break;
    case 5:  // warning triangle with a lightning stroke
      p.FilledPolygon({{28, 12}, {48, 60}, {8, 60}}, kTriangleFill, kShadow);
      p.Thick();
      p.Pen(kLightning);
      p.Polyline({{31, 24}, {23, 40}, {33, 40}, {25, 54}});
      break;
    case 6:  // signal light, lamp at the top
      p.Brush(kGoLight);
      p.Bar(24, 12, 40, 60);
      p.FilledEllipse(32, 22, 6, 6, kGoLamp, kGoLamp);
      break;
    case 7:  // signal light, lamp at the bottom
      p.Brush(kStopLight);
      p.Bar(24, 12, 40, 60);
      p.Pen(kStopLightOutline);
      p.Thick();
      p.Line(24, 12, 40, 12);
      p.Line(40, 12, 40, 60);
      p.Line(40, 60, 24, 60);
      p.Line(24, 60, 24, 12);
      p.FilledEllipse(32, 50, 6, 6, kStopLamp, kStopLamp);
      break;
    case 8:  // dizzy face: crossed eyes, open mouth
      DrawFace(p, kDizzyFill, kDizzyOutline);
      p.Pen(kDizzyFeatures);
      p.Thin();
      p.Ellipse(24, 42, 19, 25);
      p.Line(13, 31, 19, 37);
      p.Line(13, 37, 19, 31);
      p.Line(29, 31, 35, 37);
      p.Line(29, 37, 35, 31);
      p.FilledEllipse(24, 52, 7, 5, kDizzyMouth, kDizzyFeatures);
      break;
    case 9:
    case 10:
    case 11: {  // hourglass: sand on top, running, fallen
      // The parts are painted from back to front: glass, sand, plates and finally the outline. A
      // changed order would hide the sand or cut into the rim.
      p.FilledPolygon({{14, 15}, {42, 15}, {30, 42}, {42, 69}, {14, 69}, {26, 42}}, kGlass, kGlass);
      if (kind == 9) {
        p.FilledPolygon({{17, 20}, {39, 20}, {28, 41}}, kSand, kSand);
      } else if (kind == 10) {
        p.FilledPolygon({{22, 31}, {34, 31}, {28, 41}}, kSand, kSand);
        p.Pen(kSand);
        p.Line(28, 42, 28, 60);
        p.FilledPolygon({{20, 68}, {36, 68}, {28, 58}}, kSand, kSand);
      } else {
        p.FilledPolygon({{16, 68}, {40, 68}, {28, 46}}, kSand, kSand);
      }
      p.Brush(kGlassPlates);
      p.Bar(10, 10, 46, 14);
      p.Bar(10, 70, 46, 74);
      DrawHourglass(ui, bx, by, BoxColours(ui)[kGlassOutline]);
      break;
    }
    case 12:  // three coloured bars
      for (int i = 0; i < 3; ++i) {
        // The bars start 20 rows apart and span 16, so they cover rows 14 to 30, 34 to 50 and 54
        // to 70.
        p.Brush(kBars + i);
        p.Bar(8, 14 + 20 * i, 48, 30 + 20 * i);
      }
      break;
    default:
      // An unknown kind gets no icon; the panel and its text still appear.
      break;
  }
  // Several icons end with thick lines set, which would otherwise carry over into later line
  // drawing.
  p.Thin();
}

void DrawButton(Ui& ui, int left, int top, std::string_view label, bool pressed) {
  const BoxColourScheme& s = BoxColours(ui);
  SetDrawColor(ui, s[kButtonFace]);
  FillRect(ui, left, top, kButtonWidth, kButtonHeight);
  DrawFrame(ui, left, top, kButtonWidth, kButtonHeight, "", 1, s[kButtonFrame], s[kButtonFrame]);
  DrawButton3D(ui, left, top, left + kButtonWidth - 1, top + kButtonHeight - 1, pressed,
               s[kButtonFrame], s[kButtonFace]);
  // Labels are cut or padded with blanks to exactly ten characters. Short labels start at the
  // left, so a caller that wants them centred puts blanks in front.
  std::string text(label.substr(0, kLabelChars));
  text.resize(kLabelChars, ' ');
  SetDrawColor(ui, s[kText]);
  SetTextBackground(ui, kTransparent);
  // The row is taken from the box position and not from top, so top must be box.y + kButtonTop, as
  // MessageBox passes it.
  DrawCharText(ui, left + 4, ui.box.y + kButtonTop + 5, text);
}

// The outline is removed by redrawing it in the panel colour, not by restoring pixels, so it must
// lie on plain panel background.
void DrawDefaultOutline(Ui& ui, int left, int top, bool shown) {
  const BoxColourScheme& s = BoxColours(ui);
  SetDrawColor(ui, shown ? s[kButtonFrame] : s[kPanel]);
  DrawRect(ui, left - 1, top - 1, kButtonWidth + 2, kButtonHeight + 2);
  DrawRect(ui, left - 2, top - 2, kButtonWidth + 4, kButtonHeight + 4);
}

void WaitLeftUp(Ui& ui) {
  while (ButtonDown(ui, kButtonLeft)) ui.platform.Idle();
}

}  // namespace

// Paints the panel at the current box position without saving what was there; MessageBox does the
// saving before it calls this.
void DrawMessagePanel(Ui& ui, int kind, std::string_view text) {
  GraphicsStateGuard guard(ui);
  const BoxColourScheme& s = BoxColours(ui);
  const int bx = ui.box.x;
  const int by = ui.box.y;
  SetDrawColor(ui, s[kPanel]);
  FillRect(ui, bx, by, kBoxWidth, kBoxHeight);
  SetDrawColor(ui, s[kShadow]);
  FillRect(ui, bx + 6, by + 110, kSavedWidth - 7, 3);
  FillRect(ui, bx + 320, by + 6, 3, kSavedHeight - 7);
  DrawFrame(ui, bx, by, kBoxWidth, kBoxHeight, "", 5, s[kFrame], s[kFrame]);

  DrawIconOfKind(ui, kind, bx, by);

  SetDrawColor(ui, s[kText]);
  SetTextBackground(ui, kTransparent);
  int line = 1;
  for (const PanelLine& piece : LayoutPanelText(text, ui.box.centreLines)) {
    DrawCharText(ui, bx + 56 + 8 * piece.offset, by + 12 * line - 4, piece.text);
    ++line;
  }
}

// Splits the text at "|" into at most kBoxLines lines and drops the rest. Empty text gives no
// lines. The offsets count characters, which DrawMessagePanel multiplies by 8.
std::vector<PanelLine> LayoutPanelText(std::string_view text, bool centre) {
  std::vector<PanelLine> lines;
  const int length = static_cast<int>(text.size());
  int position = 1;
  while (static_cast<int>(lines.size()) < kBoxLines && position <= length) {
    PanelLine line;
    line.text = NextToken(text, position, "|");
    if (static_cast<int>(line.text.size()) > kBoxLineChars) {
      line.text.resize(kBoxLineChars);
      // The mark replaces the last character that fits, so a cut line shows kBoxLineChars - 1
      // characters of its text.
      line.text.back() = static_cast<char>(kCutMark);
    }
    // The division rounds down, so an odd number of free characters leaves the extra one on the
    // right.
    line.offset = centre ? (kBoxLineChars - static_cast<int>(line.text.size())) / 2 : 0;
    lines.push_back(std::move(line));
  }
  return lines;
}

// Offset of button i, counted from 1, from the panel's left edge. One button starts at 116, two at
// 68 and 164, three at 20, 116 and 212. count must be at least 1, since it is a divisor.
int BoxButtonLeft(int count, int i) {
  const int first = count <= 2 ? (12 / count) * 8 + 16 : 16;
  return first + kButtonStep * (i - 1) + 4;
}

namespace {

// Sets the arrow for the lifetime of the object and puts the earlier shape back in the destructor,
// so each way out of MessageBox restores it, the one for missing memory included. Copying is
// disabled because a copy would restore the shape a second time.
class PointerArrowWhileBox {
 public:
  explicit PointerArrowWhileBox(Ui& ui) : ui_(ui), previous_(ui.platform.mouse.Shape()) {
    SetPointerShape(ui_, PointerShapeId::kArrow);
  }
  ~PointerArrowWhileBox() { SetPointerShape(ui_, previous_); }
  PointerArrowWhileBox(const PointerArrowWhileBox&) = delete;
  PointerArrowWhileBox& operator=(const PointerArrowWhileBox&) = delete;

 private:
  Ui& ui_;
  const PointerShape previous_;
};

}  // namespace

// Shows the box and waits for an answer: the number of the chosen button counted from 1, or
// kBoxNoMemory. Inside, choice 0 means that no answer has been given yet and keeps the loop
// running.
int MessageBox(Ui& ui, int kind, std::string_view text, int defaultButton,
               std::string_view buttons) {
  const bool wasVisible = ui.pointer.visible;
  HidePointer(ui);
  // A box is answered with the normal pointer, whatever shape a running operation (the busy
  // pointer of a save) had set; that shape comes back with the answer.
  const PointerArrowWhileBox arrow(ui);
  int choice = 0;
  {
    GraphicsStateGuard guard(ui);
    Graphics& g = ui.platform.graphics;
    const int bx = ui.box.x;
    const int by = ui.box.y;
    const std::size_t bytes = g.ImageSize(bx, by, bx + kSavedWidth - 1, by + kSavedHeight - 1);

    std::vector<std::uint8_t> ownBuffer;
    std::vector<std::uint8_t>* saved = nullptr;
    // Mode 0 keeps one buffer between calls and gives up without it. Mode 1 allocates for this
    // call and, if that fails, shows the box anyway and requests a full redraw. Other modes save
    // nothing and always request the redraw.
    switch (ui.box.savingMode) {
      case 0:
        if (ui.box.keptBuffer.size() < bytes && !AllocateBuffer(ui, bytes, ui.box.keptBuffer)) {
          ui.box.keptBuffer.clear();
          choice = kBoxNoMemory;
        } else {
          saved = &ui.box.keptBuffer;
        }
        break;
      case 1:
        if (AllocateBuffer(ui, bytes, ownBuffer)) {
          saved = &ownBuffer;
        } else {
          ui.box.fullRedrawRequested = true;
        }
        break;
      default:
        ui.box.fullRedrawRequested = true;
        break;
    }
    // Nothing has been painted so far, so only the pointer needs to be put back.
    if (choice == kBoxNoMemory) {
      if (wasVisible) ShowPointer(ui);
      return kBoxNoMemory;
    }
    if (saved) {
      // A kept buffer may be larger than this picture, so the span is limited to the bytes needed,
      // here and when restoring.
      g.GetImage(bx, by, bx + kSavedWidth - 1, by + kSavedHeight - 1,
                 std::span<std::uint8_t>(saved->data(), bytes));
    }

    DrawMessagePanel(ui, kind, text);

    // One more button than separators: "A|B" gives 2, and an empty string still gives one button.
    const int count = static_cast<int>(std::count(buttons.begin(), buttons.end(), '|')) + 1;
    const int top = by + kButtonTop;
    const auto leftOf = [&](int i) { return bx + BoxButtonLeft(count, i); };
    // A defaultButton outside 1..count means no default: no outline is drawn and Enter does
    // nothing.
    const bool hasDefault = defaultButton >= 1 && defaultButton <= count;
    std::vector<std::string> labels;
    int position = 1;
    for (int i = 1; i <= count; ++i) labels.push_back(NextToken(buttons, position, "|"));
    for (int i = 1; i <= count; ++i) DrawButton(ui, leftOf(i), top, labels[i - 1], false);
    if (hasDefault) DrawDefaultOutline(ui, leftOf(defaultButton), top, true);

    if (ui.box.requestDoubleBeep) DoubleBeep(ui);
    if (ui.box.requestRisingSignal) RisingSignal(ui);
    if (ui.box.requestScaleRun) ScaleRun(ui, 2);

    AreaTable table;
    for (int i = 1; i <= count; ++i)
      SetArea(table, i, leftOf(i), top, kButtonWidth, kButtonAreaHeight);
    // The panel itself follows the buttons as area count + 1, so a press beside them is reported
    // as a number above count and ignored below.
    SetArea(table, count + 1, bx, by, kBoxWidth, kBoxHeight);
    EndAreaTable(table, count + 2);

    // The user must see the pointer to choose.
    ShowPointer(ui);
    while (choice == 0) {
      const int event = WaitLeftPress(ui, table);
      if (event == kEventEnter) {
        if (hasDefault) choice = defaultButton;
        continue;
      }
      if (event < 0) continue;
      // The press hit no button. Waiting for the release keeps one held press from being handled
      // over and over.
      if (event == 0 || event > count) {
        WaitLeftUp(ui);
        continue;
      }
      const int left = leftOf(event);
      HidePointer(ui);
      if (hasDefault) DrawDefaultOutline(ui, leftOf(defaultButton), top, false);
      DrawButton(ui, left, top, labels[event - 1], true);
      ShowPointer(ui);
      // A button counts only if the pointer stays on it until release. Leaving it once cancels the
      // press, even if the pointer returns while the button is still held.
      bool inside = true;
      while (ButtonDown(ui, kButtonLeft)) {
        if (!InRect(left, top, kButtonWidth, kButtonAreaHeight, ui.pointer.x, ui.pointer.y)) {
          inside = false;
          break;
        }
        ui.platform.Idle();
      }
      HidePointer(ui);
      DrawButton(ui, left, top, labels[event - 1], false);
      if (hasDefault) DrawDefaultOutline(ui, leftOf(defaultButton), top, true);
      ShowPointer(ui);
      if (inside) {
        choice = event;
      } else {
        // The mouse button is still down after the pointer has left, so its release is awaited
        // before the next press is accepted.
        WaitLeftUp(ui);
      }
    }
    HidePointer(ui);

    if (saved) {
      g.PutImage(bx, by, std::span<const std::uint8_t>(saved->data(), bytes), kPutCopy);
    } else {
      // Without a saved picture the box cannot be removed, so a waiting panel with the running
      // hourglass covers it until the requested redraw.
      DrawMessagePanel(ui, 10, "|||Bitte warten...");
    }
  }
  if (wasVisible) ShowPointer(ui);
  return choice;
}

// Only one earlier position is remembered. A second call before RestoreBoxPosition overwrites it,
// so these calls do not nest.
void SetBoxPosition(Ui& ui, int x, int y) {
  ui.box.savedX = ui.box.x;
  ui.box.savedY = ui.box.y;
  ui.box.x = x;
  ui.box.y = y;
}

void RestoreBoxPosition(Ui& ui) {
  ui.box.x = ui.box.savedX;
  ui.box.y = ui.box.savedY;
}

// Sets the saved position too, so a later RestoreBoxPosition returns to the centre and not to an
// older place.
void CentreBox(Ui& ui, int maxX, int maxY) {
  ui.box.x = (maxX - kBoxWidth) / 2;
  ui.box.y = (maxY - kBoxHeight) / 2;
  ui.box.savedX = ui.box.x;
  ui.box.savedY = ui.box.y;
}

// The beep request is a lasting setting that MessageBox reads but does not reset, so it is
// replaced for this one box and then put back. The single button is also the default, so Enter
// closes the notice.
int ShowNotice(Ui& ui, std::string_view text) {
  const bool previous = ui.box.requestDoubleBeep;
  ui.box.requestDoubleBeep = ui.feedback.errorBeep;
  const int result = MessageBox(ui, 5, text, 1, kOkButton);
  ui.box.requestDoubleBeep = previous;
  return result;
}

void ShowOperatorHint(Ui& ui, std::string_view text) {
  // Without extra help no box appears and the call returns at once, with at most a beep.
  if (!ui.feedback.extraHelp) {
    if (ui.feedback.warningTones) DoubleBeep(ui);
    return;
  }
  const bool previous = ui.box.requestDoubleBeep;
  ui.box.requestDoubleBeep = ui.feedback.warningTones;
  MessageBox(ui, 6, text, 1, kOkButton);
  ui.box.requestDoubleBeep = previous;
}

// Joins the parts with "|", where LayoutPanelText breaks lines, so a "|" inside a part starts a
// further line. Otherwise it follows ShowOperatorHint, but with the dizzy face as its icon.
void ShowOperatorHint3(Ui& ui, std::string_view line1, std::string_view line2,
                       std::string_view line3) {
  std::string text(line1);
  text += '|';
  text += line2;
  text += '|';
  text += line3;
  if (!ui.feedback.extraHelp) {
    if (ui.feedback.warningTones) DoubleBeep(ui);
    return;
  }
  const bool previous = ui.box.requestDoubleBeep;
  ui.box.requestDoubleBeep = ui.feedback.warningTones;
  MessageBox(ui, 8, text, 1, kOkButton);
  ui.box.requestDoubleBeep = previous;
}

}  // namespace zelm
