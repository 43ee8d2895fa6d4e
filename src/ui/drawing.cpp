// Dialog drawing operations (see drawing.h). Spans are drawn with the direct helpers in modes 0
// and 1 and with the graphics layer's lines (end points included) otherwise, so a rectangle
// covers the same pixels in every output mode.
#include "ui/drawing.h"

#include "platform/platform.h"
#include "ui/graphics_text.h"
#include "ui/ui_context.h"

namespace zelm {

namespace {

constexpr int kSilhouetteColour = 8;

bool DirectMode(const Ui& ui) { return ui.output.mode != kOutputGraphicsLayer; }

// Horizontal span x1 … x2 and vertical span y1 … y2 in the current colour.
void Span(Ui& ui, int x1, int x2, int y) {
  // Ends in the wrong order mean an empty span, which lets callers pass the inside of a very small
  // shape unchecked.
  if (x2 < x1) return;
  if (DirectMode(ui)) {
    // HLine takes a pixel count and Line takes both end points: 10 … 14 becomes a count of 5 here
    // and Line(10, 14) below, five pixels either way.
    HLine(ui, x1, y, x2 - x1 + 1);
  } else {
    ui.platform.graphics.Line(x1, y, x2, y);
  }
}

void Column(Ui& ui, int x, int y1, int y2) {
  if (y2 < y1) return;
  if (DirectMode(ui)) {
    VLine(ui, x, y1, y2 - y1 + 1);
  } else {
    ui.platform.graphics.Line(x, y1, x, y2);
  }
}

// Needed wherever a colour goes straight to the graphics layer without SetDrawColor. In Hercules
// mode only the lowest bit counts: 15 becomes 1 and 14 becomes 0.
int ScreenColour(const Ui& ui, int colour) {
  return ui.output.mode == kOutputHercules ? (colour & 1) : colour;
}

// The topmost bit lands at x and the lowest at x + 31. Clear bits leave the screen as it is, so
// icons are transparent there.
void PlotPlaneRow(Ui& ui, int x, int y, std::uint32_t bits, int colour) {
  Graphics& g = ui.platform.graphics;
  for (int c = 0; c < 32; ++c) {
    if (bits & (0x80000000u >> c)) g.PutPixel(x + c, y, ScreenColour(ui, colour));
  }
}

}  // namespace

void DrawRect(Ui& ui, int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return;
  Span(ui, x, x + width - 1, y);
  Span(ui, x, x + width - 1, y + height - 1);
  Column(ui, x, y, y + height - 1);
  Column(ui, x + width - 1, y, y + height - 1);
}

void FillRect(Ui& ui, int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return;
  Graphics& g = ui.platform.graphics;
  // Bar paints with the fill style, not with the drawing colour, so the drawing colour is lent to
  // the fill style for this one call and the old style is put back.
  const FillSettings saved = g.GetFillSettings();
  g.SetFillStyle(kSolidFill, ScreenColour(ui, ui.output.colour));
  g.Bar(x, y, x + width - 1, y + height - 1);
  g.SetFillStyle(saved.pattern, saved.colour);
}

void DrawFrame(Ui& ui, int x, int y, int width, int height, std::string_view title, int style,
               int frameColour, int titleColour) {
  Graphics& g = ui.platform.graphics;
  // Since -1 means "centre", a frame can't be placed at coordinate -1 itself. On a 640 pixel wide
  // screen a width of 300 gives x = (640 - 300) / 2 = 170.
  if (x == -1) x = (g.GetMaxX() + 1 - width) / 2;
  if (y == -1) y = (g.GetMaxY() + 1 - height) / 2;
  // This colour stays current for the outline, the inner rectangles and the title strip. After the
  // call the current colour is titleColour if there was a title, else frameColour.
  SetDrawColor(ui, frameColour);
  if (style != 0) DrawRect(ui, x, y, width, height);
  // Moving in by d on every side takes 2 * d off the size: with d = 2 a width of 100 shrinks to
  // 96.
  const auto inset = [&](int d) { DrawRect(ui, x + d, y + d, width - 2 * d, height - 2 * d); };
  switch (style) {
    case 2: inset(1); break;
    case 3: inset(1); inset(2); break;
    case 4: inset(2); break;
    case 5: inset(2); inset(3); break;
    case 6: inset(1); inset(3); break;
    default: break;
  }
  if (!title.empty()) {
    // Nine rows, y - 8 … y, so the strip also covers the frame's top line. It must be painted
    // before the title, which stands in rows y - 7 … y.
    FillRect(ui, x, y - 8, width, 9);
    const int saved = ui.output.background;
    // With a transparent background the strip stays visible between the strokes of the letters.
    // The caller's background is put back afterwards.
    SetTextBackground(ui, kTransparent);
    SetDrawColor(ui, titleColour);
    const int length = static_cast<int>(title.size());
    // Characters are 8 pixels wide: 10 of them in a width of 200 start at x + (200 - 80) / 2 = x +
    // 60. A title wider than the frame starts left of it.
    DrawCharText(ui, x + (width - 8 * length) / 2, y - 7, title);
    SetTextBackground(ui, saved);
  }
}

void DrawButton3D(Ui& ui, int x1, int y1, int x2, int y2, bool pressed, int frameColour,
                  int faceColour) {
  SetDrawColor(ui, frameColour);
  // The corners are both inside the button, hence the + 1 when they are turned into a width and a
  // height.
  DrawRect(ui, x1, y1, x2 - x1 + 1, y2 - y1 + 1);
  // The bevel comes from the 16-colour palette, where adding 8 gives the bright variant: face 7
  // yields light 15 and dark 8, face 12 yields light 15 and dark 12 & 7 = 4.
  const int light = faceColour < 8 ? faceColour + 8 : 15;
  const int dark = faceColour < 8 ? 8 : (faceColour & 7);
  SetDrawColor(ui, pressed ? dark : light);
  Span(ui, x1 + 1, x2 - 1, y1 + 1);
  Column(ui, x1 + 1, y1 + 1, y2 - 1);
  // The second pair is drawn over the first, so the bevel's top right and bottom left pixels take
  // the colour of the lower right edges.
  SetDrawColor(ui, pressed ? light : dark);
  Span(ui, x1 + 1, x2 - 1, y2 - 1);
  Column(ui, x2 - 1, y1 + 1, y2 - 1);
}

void DrawGroupBox(Ui& ui, int x, int y, int width, int height, std::string_view title,
                  int colours, int textColour) {
  SetDrawColor(ui, colours & 15);
  DrawRect(ui, x, y, width, height);
  SetDrawColor(ui, (colours >> 4) & 15);
  const int length = static_cast<int>(title.size());
  // The gap must be cut after the rectangle and before the text. For a title of 5 characters it
  // runs from x + 16 to x + 64, and the text fills x + 20 … x + 59.
  Span(ui, x + 16, x + 8 * length + 24, y);
  const int saved = ui.output.background;
  SetTextBackground(ui, kTransparent);
  SetDrawColor(ui, textColour);
  DrawCharText(ui, x + 20, y - 4, title);
  SetTextBackground(ui, saved);
}

void DrawIcon(Ui& ui, int x, int y, const Icon& icon, int colour, int secondColour) {
  for (int r = 0; r < 32; ++r) {
    const std::uint32_t first = icon.plane[r];
    // Where both planes are set the first one wins, and no pixel is plotted twice.
    const std::uint32_t second = icon.second ? (*icon.second)[r] & ~first : 0;
    if (first == 0 && second == 0) continue;
    PlotPlaneRow(ui, x, y + r, first, colour);
    PlotPlaneRow(ui, x, y + r, second, secondColour);
  }
}

void DrawIconShadow(Ui& ui, int x, int y, const IconPlane& plane, int rowShift, int colour) {
  for (int r = 0; r < 32; ++r) {
    if (plane[r] != 0) PlotPlaneRow(ui, x, y + r + rowShift, plane[r], colour);
  }
}

void DrawIconSilhouette(Ui& ui, int x, int y, const IconPlane& plane) {
  Graphics& g = ui.platform.graphics;
  const int savedMode = g.GetWriteMode();
  const int savedColour = g.GetColor();
  // XOR is what lets a second call erase the first, so these lines go through the graphics layer
  // in every output mode; the direct helpers overwrite pixels. The colour is set on the layer
  // alone, ui.output.colour stays untouched, and so only the layer's colour has to be restored.
  g.SetWriteMode(kXorPut);
  // On a two-colour screen colour 8 has no lit bit; XOR with 1 instead.
  g.SetColor(ui.output.mode == kOutputHercules || g.GetMaxColor() < 8 ? 1 : kSilhouetteColour);
  for (int r = 0; r < 32; ++r) {
    const std::uint32_t bits = plane[r];
    // The two searches below stop only at a set bit, so an empty row must never reach them.
    if (bits == 0) continue;
    int leftmost = 0;
    while (!(bits & (0x80000000u >> leftmost))) ++leftmost;
    int rightmost = 31;
    while (!(bits & (0x80000000u >> rightmost))) --rightmost;
    // Holes within the row are covered too: bits 0x00F0F000 give one line from x + 8 to x + 19.
    g.Line(x + leftmost, y + r, x + rightmost, y + r);
  }
  g.SetWriteMode(savedMode);
  g.SetColor(savedColour);
}

void DrawHourglass(Ui& ui, int x, int y, int colour) {
  Graphics& g = ui.platform.graphics;
  SetDrawColor(ui, colour);
  // Top and bottom plates, and the two bulbs meeting at the waist.
  DrawRect(ui, x + 10, y + 10, 37, 5);
  DrawRect(ui, x + 10, y + 70, 37, 5);
  // Slanted lines can't use Span or Column and go to the graphics layer in every mode. The bulb
  // sides narrow to x + 26 and x + 30 at row y + 42.
  g.Line(x + 14, y + 15, x + 26, y + 42);
  g.Line(x + 26, y + 42, x + 14, y + 69);
  g.Line(x + 42, y + 15, x + 30, y + 42);
  g.Line(x + 30, y + 42, x + 42, y + 69);
}

}  // namespace zelm
