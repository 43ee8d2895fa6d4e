// The editor screen and its workspace: drawing, scrolling, status values and hints.
#include "layout/workspace_view.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "layout/workspace_icons.h"
#include "platform/platform.h"
#include "ui/area_table.h"
#include "ui/drawing.h"
#include "ui/graphics_text.h"
#include "ui/message_box.h"
#include "ui/pointer.h"
#include "ui/ui_context.h"

namespace zelm {
namespace {

constexpr int kButtonSize = 14;
constexpr int kIconShadow = 4;
constexpr int kMaxFreeBytesShown = 99999999;

// Hides the pointer while a drawing runs and shows it again afterwards if it was visible.
class PointerHidden {
 public:
  // Visibility is recorded before hiding. Guards may nest, as when DrawWorkspaceFrame calls
  // DrawProgramTitle: an inner guard finds the pointer already hidden and leaves it so, and the
  // outermost one brings it back.
  explicit PointerHidden(Ui& ui) : ui_(ui), wasVisible_(ui.pointer.visible) { HidePointer(ui); }
  ~PointerHidden() {
    if (wasVisible_) ShowPointer(ui_);
  }
  // A copy would run the destructor a second time and could show the pointer in the middle of a
  // drawing.
  PointerHidden(const PointerHidden&) = delete;
  PointerHidden& operator=(const PointerHidden&) = delete;

 private:
  Ui& ui_;
  bool wasVisible_;
};

// Fills the rectangle (x1, y1)–(x2, y2), corners included.
void Fill(Ui& ui, int x1, int y1, int x2, int y2, int colour) {
  SetDrawColor(ui, colour);
  // FillRect takes a width and height, hence the + 1 for inclusive corners: 0 to 39 is 40 pixels
  // wide.
  FillRect(ui, x1, y1, x2 - x1 + 1, y2 - y1 + 1);
}

void Text(Ui& ui, int x, int y, std::string_view text, int colour) {
  // A transparent background keeps the face filled beforehand visible behind the characters.
  SetTextBackground(ui, kTransparent);
  SetDrawColor(ui, colour);
  DrawCharText(ui, x, y, text);
}

void DrawIconWithShadow(ScreenContext& ctx, int x, int y, WorkspaceIcon which, int fg, int bg) {
  const Icon& icon = GetWorkspaceIcon(which);
  // The shadow goes first so that the icon covers the part where they overlap.
  DrawIconShadow(ctx.ui, x + kIconShadow, y, *icon.second, kIconShadow, ctx.system.surfaceFg);
  DrawIcon(ctx.ui, x, y, icon, fg, bg);
}

// The x of bottom-row slot k.
int BottomSlotX(int k) { return 40 + 43 * k; }

enum class Arrow { kUp, kDown, kLeft, kRight };

// A filled arrow head of five rows pointing in `direction`, centred in the 14 × 14 button.
void DrawArrow(Ui& ui, int x, int y, Arrow direction) {
  // Draws in the current colour, so the caller must set it first. Each pass widens the head by one
  // pixel on both sides: for kUp, pass 0 runs from x + 6 to x + 7 and pass 4 from x + 2 to x + 11.
  Graphics& g = ui.platform.graphics;
  for (int i = 0; i < 5; ++i) {
    switch (direction) {
      case Arrow::kUp:
        g.Line(x + 6 - i, y + 4 + i, x + 7 + i, y + 4 + i);
        break;
      case Arrow::kDown:
        g.Line(x + 6 - i, y + 9 - i, x + 7 + i, y + 9 - i);
        break;
      case Arrow::kLeft:
        g.Line(x + 4 + i, y + 6 - i, x + 4 + i, y + 7 + i);
        break;
      case Arrow::kRight:
        g.Line(x + 9 - i, y + 6 - i, x + 9 - i, y + 7 + i);
        break;
    }
  }
}

// A corner mark, two strokes two pixels wide meeting at the corner the button jumps to.
void DrawCornerMark(Ui& ui, int x, int y, bool right, bool bottom) {
  Graphics& g = ui.platform.graphics;
  // right and bottom choose the corner and also turn dx and dy inward. For the bottom right, the
  // strokes meet at (x + 10, y + 10) and reach back to x + 3 and y + 3; the second pass lies one
  // pixel further in. As in DrawArrow, the colour comes from the caller.
  const int cx = right ? x + 10 : x + 3;
  const int cy = bottom ? y + 10 : y + 3;
  const int dx = right ? -1 : 1;
  const int dy = bottom ? -1 : 1;
  for (int t = 0; t < 2; ++t) {
    g.Line(cx + dx * t, cy, cx + dx * t, cy + dy * 7);
    g.Line(cx, cy + dy * t, cx + dx * 7, cy + dy * t);
  }
}

int RootWidth(const ScreenContext& ctx) {
  // Without an active structogram the extent is 0, so StepScrollPosition finds nothing larger than
  // the view and leaves the position alone.
  return ctx.stack.active ? ctx.stack.active->record.boxWidth : 0;
}
int RootHeight(const ScreenContext& ctx) {
  return ctx.stack.active ? ctx.stack.active->record.boxHeight : 0;
}

ScrollExtent ExtentOf(const ScreenContext& ctx) {
  // Filled by position: content width and height first, then view width and height. Swapping a
  // pair would compile but scroll against the wrong limits.
  return {RootWidth(ctx), RootHeight(ctx), ctx.view.geometry.WorkspaceWidth(),
          ctx.view.geometry.WorkspaceHeight()};
}

// Clears a status field from x to the next field (or the right scroll buttons) and writes text.
void StatusField(ScreenContext& ctx, int x, int endX, std::string_view text) {
  const ScreenGeometry& g = ctx.view.geometry;
  PointerHidden hidden(ctx.ui);
  // The old text is wiped over the whole field first, since a shorter value would otherwise leave
  // the end of the longer one standing.
  Fill(ctx.ui, x, g.StatusY() - 1, endX - 1, g.StatusY() + 8, ctx.system.frameBg);
  // Cuts the text to whole 8-pixel cells so that it can't run into the next field: from 242 to 354
  // there is room for 14 characters. A negative width is raised to 0 before the cast, which would
  // otherwise turn it into a huge count.
  const std::size_t fits = static_cast<std::size_t>(std::max(0, (endX - x) / 8));
  Text(ctx.ui, x, g.StatusY(), text.substr(0, fits), ctx.system.frameFg);
}

// Each start is also the end of the field before it, so moving one changes the room of its
// neighbour. The free memory field has 242 - 90 = 152 pixels, or 19 characters; "Frei:99999999
// Byte" takes 18 of them.
constexpr int kFreeX = 90;
constexpr int kHierarchyX = 242;
constexpr int kDimensionsX = 354;

void ShowHint(ScreenContext& ctx, const std::string& text) {
  ShowOperatorHint(ctx.ui, text);
  // Cancels a pending workspace redraw once the hint has been given.
  ctx.view.redrawWorkspace = false;
}

}  // namespace

ButtonCorner ScrollButtonCorner(const ScreenGeometry& g, int area) {
  // Neighbouring buttons lie 14 pixels apart, the size of a button: the left strip has 1, 15 and
  // 29 at the top and Y - 83, Y - 69 and Y - 55 at the bottom. DrawScrollButton takes its
  // positions from here, while the strips in DrawWorkspaceFrame and the ends of the status fields
  // repeat the numbers and must be changed along with them.
  const int X = g.maxX;
  const int Y = g.maxY;
  switch (area) {
    case kAreaScrollUpTop:
      return {40, 15};
    case kAreaScrollUpBottom:
      return {40, Y - 83};
    case kAreaScrollDownTop:
      return {40, 29};
    case kAreaScrollDownBottom:
      return {40, Y - 69};
    case kAreaScrollLeftLeft:
      return {54, Y - 55};
    case kAreaScrollLeftRight:
      return {X - 47, Y - 55};
    case kAreaScrollRightLeft:
      return {68, Y - 55};
    case kAreaScrollRightRight:
      return {X - 33, Y - 55};
    case kAreaCornerTopLeft:
      return {40, 1};
    case kAreaCornerBottomRight:
      return {X - 19, Y - 55};
    case kAreaCornerTopRight:
      return {X - 19, 1};
    case kAreaCornerBottomLeft:
      return {40, Y - 55};
    default:
      return {};
  }
}

// --- Scrolling as numbers ------------------------------------------------------------------

bool StepScrollPosition(int& sx, int& sy, const ScrollExtent& e, int area, int clickKind) {
  // The old position is kept to report whether anything moved; the callers redraw and show the
  // button pressed only then.
  const int oldX = sx;
  const int oldY = sy;
  const bool bigStep = clickKind == kLongPressLeft || clickKind == kClickLeft;
  // The vertical limit counts a quarter of the view instead of the whole, so stepping can go on
  // until less than a quarter of the view is still filled. The horizontal limit below uses the
  // full view width.
  const int quarter = e.viewHeight / 4;
  // An axis on which the structogram fits the view is skipped completely, including its clamping.
  if (e.h > e.viewHeight) {
    if (area == kAreaScrollUpTop || area == kAreaScrollUpBottom) {
      if (sy >= 1) sy -= bigStep ? 200 : 50;
    } else if (area == kAreaScrollDownTop || area == kAreaScrollDownBottom) {
      if (quarter + sy < e.h) sy += bigStep ? 200 : 50;
    }
    if (sy < 0) sy = 0;
    // With h = 1000 and a view height of 400, a small step from 850 reaches 900 and is set to 903.
    // At 903 a further step down is refused and this line gives 903 again, so the function reports
    // no movement.
    if (quarter + sy >= e.h) sy = e.h - quarter + 3;
  }
  if (e.w > e.viewWidth) {
    if (area == kAreaScrollLeftLeft || area == kAreaScrollLeftRight) {
      // May overshoot below 0 and is caught by the clamp that follows: 30 - 100 = -70 becomes 0.
      if (sx >= 1) sx -= bigStep ? 400 : 100;
    } else if (area == kAreaScrollRightLeft || area == kAreaScrollRightRight) {
      if (sx + e.viewWidth < e.w) sx += bigStep ? 400 : 100;
    }
    if (sx < 0) sx = 0;
    // With w = 1000 and a view width of 600, a small step from 350 gives 450 and is pulled back to
    // 403.
    if (sx + e.viewWidth >= e.w) sx = e.w - e.viewWidth + 3;
  }
  return sx != oldX || sy != oldY;
}

bool JumpScrollPosition(int& sx, int& sy, const ScrollExtent& e, int area) {
  const int oldX = sx;
  const int oldY = sy;
  // The same right-hand limit as in StepScrollPosition, but raised to 0 for a structogram much
  // narrower than the view: a width of 500 in a view of 600 would give -97.
  const int right = std::max(0, e.w - e.viewWidth + 3);
  // Measured with the full view height, so a jump stops earlier than stepping does: for h = 1000
  // and a view of 400 it goes to 603, while steps can reach 903.
  const int bottom = std::max(0, e.h - e.viewHeight + 3);
  switch (area) {
    case kAreaCornerTopLeft:
      sx = 0;
      sy = 0;
      break;
    case kAreaCornerBottomRight:
      sx = right;
      sy = bottom;
      break;
    case kAreaCornerTopRight:
      sx = right;
      sy = 0;
      break;
    case kAreaCornerBottomLeft:
      sx = 0;
      sy = bottom;
      break;
    default:
      break;
  }
  return sx != oldX || sy != oldY;
}

void ClampScrollPosition(int& sx, int& sy, const ScrollExtent& e) {
  // Steps in only when the position lies beyond the whole structogram, for example after it has
  // shrunk. A stricter test would undo the lower positions StepScrollPosition allows: 903 of 1000
  // stays, but 1200 becomes 603 in a view 400 high.
  if (sx > e.w) sx = std::max(0, e.w - e.viewWidth + 3);
  if (sy > e.h) sy = std::max(0, e.h - e.viewHeight + 3);
}

// --- The screen ----------------------------------------------------------------------------

void DrawScreen(ScreenContext& ctx) {
  Ui& ui = ctx.ui;
  const ScreenGeometry& g = ctx.view.geometry;
  const int X = g.maxX;
  const int Y = g.maxY;
  // Unlike PointerHidden, this pair doesn't look at the earlier state: the pointer is visible
  // after DrawScreen in any case.
  HidePointer(ui);
  // The coordinates below are absolute screen positions, so a viewport left on the workspace must
  // be replaced first.
  SetOutputViewPort(ui, 0, 0, X, Y, true);
  // Everything outside the workspace frame (40, 1)–(X − 5, Y − 41).
  const int surface = ctx.system.surfaceBg;
  Fill(ui, 0, 0, 39, Y, surface);
  Fill(ui, 40, 0, X, 0, surface);
  Fill(ui, X - 4, 1, X, Y, surface);
  Fill(ui, 40, Y - 40, X - 5, Y, surface);

  // Relies on the palette areas being numbered 1 to 9 without gaps; the icons then start at y = 3,
  // 40 and so on down to 299.
  for (int n = kAreaStatement; n <= kAreaExit; ++n) {
    DrawIconWithShadow(ctx, 3, 3 + 37 * (n - 1), PaletteIcon(n), ctx.system.symbolFg,
                       ctx.system.symbolBg);
  }
  const int rowY = g.BottomRowY();
  DrawIconWithShadow(ctx, BottomSlotX(0), rowY, WorkspaceIcon::kWasteBin, ctx.system.controlFg,
                     ctx.system.controlBg);
  constexpr std::array<WorkspaceIcon, 8> kRow = {
      WorkspaceIcon::kStack,    WorkspaceIcon::kClipboardEmpty,
      WorkspaceIcon::kSettings, WorkspaceIcon::kLoad,
      WorkspaceIcon::kSave,     WorkspaceIcon::kPrint,
      WorkspaceIcon::kHelp,     WorkspaceIcon::kEnd};
  for (int k = 2; k <= 9; ++k) {
    // The clipboard picture depends on its current state, so DrawClipboardIcon chooses it. Its
    // entry in kRow isn't read here but keeps the index k - 2 right for the slots after it.
    if (k == 3) {
      DrawClipboardIcon(ctx);
      continue;
    }
    DrawIconWithShadow(ctx, BottomSlotX(k), rowY, kRow[k - 2], ctx.system.controlFg,
                       ctx.system.controlBg);
  }
  // Adds the frame, title, status fields and scroll buttons, but no structogram; that takes a call
  // to RedrawWorkspace.
  DrawWorkspaceFrame(ctx, ctx.stack.programName.view());
  ShowPointer(ui);
}

void DrawClipboardIcon(ScreenContext& ctx) {
  PointerHidden hidden(ctx.ui);
  // The source is optional, and without one the clipboard counts as empty.
  const bool full = ctx.view.sources.clipboardFull && ctx.view.sources.clipboardFull();
  const int x = BottomSlotX(3);
  const int y = ctx.view.geometry.BottomRowY();
  // The shadow's inner corner is covered by the icon, so a redraw over the old one is clean.
  DrawIconWithShadow(ctx, x, y,
                     full ? WorkspaceIcon::kClipboardFull : WorkspaceIcon::kClipboardEmpty,
                     ctx.system.controlFg, ctx.system.controlBg);
}

void DrawProgramTitle(ScreenContext& ctx, std::string_view programName) {
  Ui& ui = ctx.ui;
  const ScreenGeometry& g = ctx.view.geometry;
  PointerHidden hidden(ui);
  const int left = 54;
  const int right = g.maxX - 19;
  // The face is cleared before the border and text go on, so that a shorter title leaves nothing
  // of a longer one behind.
  Fill(ui, left + 1, 2, right - 1, 14, ctx.system.frameBg);
  DrawButton3D(ui, left, 1, right, 15, false, ctx.system.frameFg, ctx.system.frameBg);
  std::string title = "Programm : " + std::string(programName) + " - ";
  if (ctx.view.sources.programFile) title += ctx.view.sources.programFile();
  // For maxX = 639 the bar runs from 54 to 620 and holds 563 / 8 = 70 characters. Longer titles
  // lose their end, and the rest is centred: 560 pixels of text start at x = 57.
  const int fits = (right - left - 3) / 8;
  if (static_cast<int>(title.size()) > fits) title.resize(std::max(0, fits));
  const int width = 8 * static_cast<int>(title.size());
  Text(ui, left + (right - left + 1 - width) / 2, 5, title, ctx.system.frameFg);
}

void DrawScrollButton(ScreenContext& ctx, int area, bool pressed) {
  Ui& ui = ctx.ui;
  const ButtonCorner c = ScrollButtonCorner(ctx.view.geometry, area);
  PointerHidden hidden(ui);
  Fill(ui, c.x + 1, c.y + 1, c.x + kButtonSize - 2, c.y + kButtonSize - 2, ctx.system.surfaceBg);
  DrawButton3D(ui, c.x, c.y, c.x + kButtonSize - 1, c.y + kButtonSize - 1, pressed,
               ctx.system.frameFg, ctx.system.surfaceBg);
  // A pressed button shifts its symbol one pixel right and down, while the face and border stay in
  // place.
  const int shift = pressed ? 1 : 0;
  const int x = c.x + shift;
  const int y = c.y + shift;
  // DrawArrow and DrawCornerMark draw in the current colour, so it is set again after the fill and
  // the border have used their own.
  SetDrawColor(ui, ctx.system.frameFg);
  switch (area) {
    case kAreaScrollUpTop:
    case kAreaScrollUpBottom:
      DrawArrow(ui, x, y, Arrow::kUp);
      break;
    case kAreaScrollDownTop:
    case kAreaScrollDownBottom:
      DrawArrow(ui, x, y, Arrow::kDown);
      break;
    case kAreaScrollLeftLeft:
    case kAreaScrollLeftRight:
      DrawArrow(ui, x, y, Arrow::kLeft);
      break;
    case kAreaScrollRightLeft:
    case kAreaScrollRightRight:
      DrawArrow(ui, x, y, Arrow::kRight);
      break;
    case kAreaCornerTopLeft:
      DrawCornerMark(ui, x, y, false, false);
      break;
    case kAreaCornerBottomRight:
      DrawCornerMark(ui, x, y, true, true);
      break;
    case kAreaCornerTopRight:
      DrawCornerMark(ui, x, y, true, false);
      break;
    case kAreaCornerBottomLeft:
      DrawCornerMark(ui, x, y, false, true);
      break;
    default:
      break;
  }
}

void DrawWorkspaceFrame(ScreenContext& ctx, std::string_view programName) {
  Ui& ui = ctx.ui;
  const ScreenGeometry& g = ctx.view.geometry;
  const int X = g.maxX;
  const int Y = g.maxY;
  PointerHidden hidden(ui);
  // Everything below uses screen coordinates, including the functions called at the end.
  SetOutputViewPort(ui, 0, 0, X, Y, true);
  const int right = g.FrameX() + g.FrameWidth() - 1;
  const int bottom = g.FrameY() + g.FrameHeight() - 1;
  // The frame's face, its 3-pixel shadow, its outline and the rectangle around the workspace.
  Fill(ui, g.FrameX(), g.FrameY(), right, bottom, ctx.system.frameBg);
  Fill(ui, g.FrameX() + 3, bottom + 1, right + 3, bottom + 3, ctx.system.surfaceFg);
  Fill(ui, right + 1, g.FrameY() + 3, right + 3, bottom + 3, ctx.system.surfaceFg);
  SetDrawColor(ui, ctx.system.frameFg);
  DrawRect(ui, g.FrameX(), g.FrameY(), g.FrameWidth(), g.FrameHeight());
  DrawRect(ui, g.WorkspaceX() - 1, g.WorkspaceY() - 1, g.WorkspaceWidth() + 1,
           g.WorkspaceHeight() + 1);
  // The scroll strips: x 41 … 53 along the left, y Y − 55 … Y − 42 along the bottom.
  SetDrawColor(ui, ctx.system.frameFg);
  DrawRect(ui, 40, 15, 15, Y - 69);
  DrawRect(ui, 40, Y - 55, X - 44, 15);
  // The title, status values and buttons lie on the face filled above and must therefore come
  // after it.
  DrawProgramTitle(ctx, programName);
  ShowFreeMemory(ctx);
  ShowHierarchy(ctx);
  ShowDimensions(ctx);
  // Needs the area numbers from kAreaScrollUpTop to kAreaCornerBottomLeft to be contiguous. Every
  // button is drawn raised, whatever state it had.
  for (int area = kAreaScrollUpTop; area <= kAreaCornerBottomLeft; ++area) {
    DrawScrollButton(ctx, area, false);
  }
}

void ClearWorkspace(ScreenContext& ctx, std::string_view title) {
  Ui& ui = ctx.ui;
  const ScreenGeometry& g = ctx.view.geometry;
  PointerHidden hidden(ui);
  // The workspace position is given in screen coordinates. The viewport stays on the full screen
  // afterwards, so a caller that goes on drawing inside the workspace must set its own again, as
  // RedrawWorkspace does.
  SetOutputViewPort(ui, 0, 0, g.maxX, g.maxY, true);
  Fill(ui, g.WorkspaceX(), g.WorkspaceY(), g.WorkspaceX() + g.WorkspaceWidth() - 1,
       g.WorkspaceY() + g.WorkspaceHeight() - 1, ctx.system.workspaceBg);
  const int width = 8 * static_cast<int>(title.size());
  Text(ui, g.WorkspaceX() + (g.WorkspaceWidth() - width) / 2, g.WorkspaceY() + 2, title,
       ctx.system.workspaceFg);
  SetTextBackground(ui, kTransparent);
}

void ClampScroll(ScreenContext& ctx) {
  // The box sizes come from the layout, so after a layout error the position isn't measured
  // against them.
  if (ctx.layout.lastError != kOk) return;
  ClampScrollPosition(ctx.view.sx, ctx.view.sy, ExtentOf(ctx));
}

void RedrawWorkspace(ScreenContext& ctx) {
  Ui& ui = ctx.ui;
  const ScreenGeometry& g = ctx.view.geometry;
  PointerHidden hidden(ui);
  // Has to run before sx and sy are copied into the draw state, or the drawing would use a
  // position outside the structogram.
  ClampScroll(ctx);
  ClearWorkspace(ctx, "");
  // Moves the origin to the workspace corner and clips there; ClearWorkspace has just reset the
  // viewport to the full screen.
  SetOutputViewPort(ui, g.WorkspaceX(), g.WorkspaceY(), g.WorkspaceX() + g.WorkspaceWidth() - 1,
                    g.WorkspaceY() + g.WorkspaceHeight() - 1, true);
  if (ctx.stack.active != nullptr) {
    DrawState& draw = ctx.view.draw;
    draw.target = DrawTarget::kScreen;
    draw.sx = ctx.view.sx;
    draw.sy = ctx.view.sy;
    DrawContext dc{ctx.layout, ui, draw};
    // Escape stops a drawing half-way; the workspace is always left fully drawn.
    DrawResult result;
    do {
      // Skipped on the first pass, as the workspace is already empty then. After an abort the
      // partial drawing is wiped, and the viewport is set again because ClearWorkspace changes it.
      if (result.aborted) {
        ClearWorkspace(ctx, "");
        SetOutputViewPort(ui, g.WorkspaceX(), g.WorkspaceY(),
                          g.WorkspaceX() + g.WorkspaceWidth() - 1,
                          g.WorkspaceY() + g.WorkspaceHeight() - 1, true);
      }
      result = DrawStructogram(dc, ctx.stack.active, g.WorkspaceWidth(), g.WorkspaceHeight());
    } while (result.aborted);
  }
  // The status fields are placed in screen coordinates and would be shifted and clipped in the
  // workspace viewport.
  SetOutputViewPort(ui, 0, 0, g.maxX, g.maxY, true);
  ShowFreeMemory(ctx);
  ShowHierarchy(ctx);
  ShowDimensions(ctx);
  ctx.view.draw.enlargement = ctx.printer.enlargement;
}

void RedrawAll(ScreenContext& ctx) {
  // Looks the active name up in the stack before touching the screen; if it isn't found, the error
  // is reported and the old picture stays.
  if (FindStructogram(ctx.stack, ctx.stack.activeName.view()) == nullptr) {
    ctx.layout.Report(kViewNoActiveStructogram);
    return;
  }
  DrawWorkspaceFrame(ctx, ctx.stack.programName.view());
  RedrawWorkspace(ctx);
}

// The loop redraws the workspace at its next pass and the button raised after that.
void ScrollStep(ScreenContext& ctx, int area, int clickKind) {
  const bool moved = StepScrollPosition(ctx.view.sx, ctx.view.sy, ExtentOf(ctx), area, clickKind);
  // At the limit nothing moved, so the flag is cleared and the button isn't shown pressed.
  ctx.view.redrawWorkspace = moved;
  if (moved) DrawScrollButton(ctx, area, true);
}

void ScrollJump(ScreenContext& ctx, int area) {
  // Corner buttons follow the same pattern as ScrollStep, but the click kind plays no part because
  // the target is fixed.
  const bool moved = JumpScrollPosition(ctx.view.sx, ctx.view.sy, ExtentOf(ctx), area);
  ctx.view.redrawWorkspace = moved;
  if (moved) DrawScrollButton(ctx, area, true);
}

// --- Status values -------------------------------------------------------------------------

void ShowFreeMemory(ScreenContext& ctx) {
  // Without a source the field shows 0 bytes.
  std::uint64_t bytes = ctx.view.sources.freeBytes ? ctx.view.sources.freeBytes() : 0;
  // Eight digits leave a blank before the next field.
  bytes = std::min<std::uint64_t>(bytes, kMaxFreeBytesShown);
  StatusField(ctx, kFreeX, kHierarchyX, "Frei:" + std::to_string(bytes) + " Byte");
}

void ShowStatusMessage(ScreenContext& ctx, std::string_view text) {
  // Spans all three status fields, so it wipes free memory, hierarchy and dimensions together;
  // each has to be shown again to replace the message. For maxX = 639 there is room for 62
  // characters.
  StatusField(ctx, kFreeX, ctx.view.geometry.maxX - 47, text);
}

void ShowHierarchy(ScreenContext& ctx) {
  const int depth = ctx.view.sources.callDepth ? ctx.view.sources.callDepth() : 0;
  // "Hierarchie:" takes 11 of the 14 characters in this field, which leaves three digits;
  // StatusField cuts off further ones.
  StatusField(ctx, kHierarchyX, kDimensionsX, "Hierarchie:" + std::to_string(depth));
}

std::string DimensionsText(const StrukObject& root, const PrinterSettings& printer,
                           const PrinterDriver& driver) {
  // Must come before the densities are asked for, since they are derived from the driver.
  if (!driver.installed) return "??? x ???";
  const RasterDensities d = DensitiesForRaster(driver);
  const RootFields* fields = root.record.RootPart();
  // A rotated name swaps output width and height below. A root without a root part counts as not
  // turned.
  const bool turned = fields != nullptr && fields->rotateName;
  const double e = printer.enlargement;
  const int outWidth = turned ? root.record.boxHeightOut : root.record.boxWidthOut;
  const int outHeight = turned ? root.record.boxWidthOut : root.record.boxHeightOut;
  // Output units times enlargement divided by density give inches: 600 units at enlargement 1 and
  // density 300 are 2.00in, or 5.08cm after the conversion below.
  double width = outWidth * e / d.horizontal;
  double height = outHeight * e / d.vertical;
  const char* unit = "in";
  if (!printer.showInch) {
    width *= 2.54;
    height *= 2.54;
    unit = "cm";
  }
  char buffer[64];
  // The separator is a raw character code passed through %c, and it differs with the orientation.
  std::snprintf(buffer, sizeof buffer, "%.2f%s %c %.2f%s", width, unit, turned ? 18 : 29, height,
                unit);
  return buffer;
}

void ShowDimensions(ScreenContext& ctx) {
  // Shows the same placeholder as DimensionsText gives without a driver, so the field looks alike
  // in both cases.
  const std::string value = ctx.stack.active != nullptr
                                ? DimensionsText(*ctx.stack.active, ctx.printer, ctx.driver)
                                : std::string("??? x ???");
  // The literal is split after \xE1 because a hex escape takes in every hex digit that follows,
  // and the next letter, e, is one. Joining the pieces would change the character.
  StatusField(ctx, kDimensionsX, ctx.view.geometry.maxX - 47,
              "Ausma\xE1"
              "e:" +
                  value);
}

// --- Hints ---------------------------------------------------------------------------------

void ShowNoOperation(ScreenContext& ctx, std::string_view action) {
  ShowHint(ctx,
           "|Durch " + std::string(action) + " ist|keine Operation mit diesem|Objekt m\x94glich!");
}

void ShowUnsupported(ScreenContext& ctx, std::string_view action) {
  ShowHint(ctx, "||" + std::string(action) + "|von Zelm nicht unterst\x81tzt!");
}

void ShowPageViewDriverNotice(ScreenContext& ctx) {
  // Calls MessageBox directly instead of going through ShowHint, so redrawWorkspace keeps its
  // value here.
  MessageBox(ctx.ui, 5,
             "Ohne einen Druckertreiber ist|die Seitenansicht nicht m\x94g-|lich!|"
             "Gehen Sie bitte mit Doppelklick|auf das Druckersymbol in die|"
             "Druckereinstellungen!",
             1, kOkButton);
}

}  // namespace zelm
