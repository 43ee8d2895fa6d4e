// The page view: the sheet, the structogram on it in the preview drawing, the margins and the
// four buttons, until Escape or the right button.
#include "print/page_view.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "layout/real_math.h"
#include "layout/workspace_icons.h"
#include "platform/platform.h"
#include "print/print_placement.h"
#include "ui/area_table.h"
#include "ui/drawing.h"
#include "ui/graphics_text.h"
#include "ui/pointer.h"
#include "ui/ui_context.h"

namespace zelm {
namespace {

constexpr double kMmPerInch = 25.4;
constexpr std::uint32_t kWaitTicks = 9999;
constexpr int kIconSize = 32;
constexpr int kShadow = 3;
// Key codes are negative and area numbers positive, so one event value from WaitAnyPress can carry
// either, and event > 0 means a press.
constexpr int kKeyEscape = -27;
constexpr int kKeyPageUp = -1073;
constexpr int kKeyPageDown = -1081;

enum PageArea : int { kAreaCentre = 1, kAreaTurn = 2, kAreaPrevious = 3, kAreaNext = 4 };

struct Buttons {
  int x = 65;
  int centreY = 0;
  int turnY = 0;
  int previousY = 0;
  int nextY = 0;
};
// The two paging buttons hang from the lower edge of the workspace. Their tops lie 80 and 40
// pixels above it, which leaves 8 pixels between the 32-pixel tiles.
Buttons ButtonsFor(const ScreenGeometry& g) {
  const int top = g.WorkspaceY();
  return {g.WorkspaceX() + 10, top + 10, 66, top + g.WorkspaceHeight() - 80,
          top + g.WorkspaceHeight() - 40};
}

void Fill(Ui& ui, int x, int y, int w, int h, int colour) {
  SetDrawColor(ui, colour);
  FillRect(ui, x, y, w, h);
}

void Line(Ui& ui, int x1, int y1, int x2, int y2) { ui.platform.graphics.Line(x1, y1, x2, y2); }

// --- The four buttons' pictures (32 × 32, drawn with lines) -------------------------------------

void IconTile(Ui& ui, int x, int y, const SystemSettings& s) {
  Fill(ui, x, y, kIconSize, kIconSize, s.controlBg);
  SetDrawColor(ui, s.controlFg);
  DrawRect(ui, x, y, kIconSize, kIconSize);
}

// A sheet with a small structogram on it: centred or at the left, turned or not.
void SheetIcon(Ui& ui, int x, int y, const SystemSettings& s, bool centred, bool turned) {
  IconTile(ui, x, y, s);
  SetDrawColor(ui, s.controlFg);
  DrawRect(ui, x + 6, y + 3, 20, 26);
  // The sheet spans 20 pixels from x + 6, so its middle is x + 16. A box 10 wide starting at x +
  // 11 has the same middle, while x + 8 puts it near the left edge.
  const int bx = centred ? x + 11 : x + 8;
  if (!turned) {
    DrawRect(ui, bx, y + 7, 10, 12);
    Line(ui, bx, y + 10, bx + 9, y + 10);
    Line(ui, bx + 2, y + 13, bx + 7, y + 13);
    Line(ui, bx + 2, y + 16, bx + 7, y + 16);
  } else {
    DrawRect(ui, bx, y + 7, 12, 10);
    Line(ui, bx + 3, y + 7, bx + 3, y + 16);
    Line(ui, bx + 6, y + 9, bx + 6, y + 14);
    Line(ui, bx + 9, y + 9, bx + 9, y + 14);
  }
  if (centred) {
    // Two arrows towards the middle.
    Line(ui, x + 2, y + 24, x + 5, y + 24);
    Line(ui, x + 27, y + 24, x + 30, y + 24);
  }
}

void ArrowIcon(Ui& ui, int x, int y, const SystemSettings& s, bool up) {
  IconTile(ui, x, y, s);
  SetDrawColor(ui, s.controlFg);
  // The head grows from the tip by one pixel on each side per row, from 1 to 19 pixels wide.
  // Pointing up it fills rows y + 6 to y + 15, pointing down y + 25 back to y + 16; the stem takes
  // the ten rows left over, 7 pixels wide around x + 16.
  const int tip = up ? y + 6 : y + 25;
  const int base = up ? y + 16 : y + 15;
  for (int i = 0; i <= 9; ++i) {
    const int row = up ? tip + i : tip - i;
    Line(ui, x + 16 - i, row, x + 16 + i, row);
  }
  const int stemTop = up ? base : y + 6;
  Fill(ui, x + 13, stemTop, 7, 10, s.controlFg);
}

// Wipes an arrow left from the structogram shown before, when the new one has no neighbour on that
// side.
void BlankIcon(Ui& ui, int x, int y, const SystemSettings& s) {
  Fill(ui, x, y, kIconSize, kIconSize, s.workspaceBg);
}

// --- Greying the symbol column and the bottom row -----------------------------------------------

void GreyIcons(ScreenContext& ctx, bool clipboardFull) {
  // PageView calls this on entry and again on exit with the same clipboard state, so both calls
  // draw the same silhouettes at the same places.
  Ui& ui = ctx.ui;
  for (int n = kAreaStatement; n <= kAreaExit; ++n)
    DrawIconSilhouette(ui, 3, 3 + 37 * (n - 1), GetWorkspaceIcon(PaletteIcon(n)).plane);
  constexpr std::array<WorkspaceIcon, 10> kRow = {
      WorkspaceIcon::kWasteBin, WorkspaceIcon::kWasteBin,
      WorkspaceIcon::kStack,    WorkspaceIcon::kClipboardEmpty,
      WorkspaceIcon::kSettings, WorkspaceIcon::kLoad,
      WorkspaceIcon::kSave,     WorkspaceIcon::kPrint,
      WorkspaceIcon::kHelp,     WorkspaceIcon::kEnd};
  const int rowY = ctx.view.geometry.BottomRowY();
  for (int k = 0; k <= 9; ++k) {
    // Slot 1 is passed over and its table entry is only a filler that keeps the index tied to the
    // position: slot 0 lies at x 40, slot 2 at 126.
    if (k == 1) continue;
    WorkspaceIcon icon = kRow[k];
    if (k == 3 && clipboardFull) icon = WorkspaceIcon::kClipboardFull;
    DrawIconSilhouette(ui, 40 + 43 * k, rowY, GetWorkspaceIcon(icon).plane);
  }
}

std::string SizeText(double dots, int density, bool inch) {
  // With a density in dots per inch the quotient is in inches. 2480 dots at 300 give 8.27 in, or
  // 21.00 cm after the factor 2.54. The blanks at both ends count in the text length used for
  // centring.
  double v = dots / density;
  if (!inch) v *= 2.54;
  char buf[32];
  std::snprintf(buf, sizeof buf, " %.2f%s", v, inch ? " in " : " cm ");
  return buf;
}

// The sheet: a thin rectangle with a shadow, its width above and its height left of it.
void DrawSheet(ScreenContext& ctx, const PageGeometry& p, const RasterDensities& d) {
  Ui& ui = ctx.ui;
  const SystemSettings& s = ctx.system;
  Fill(ui, p.x + kShadow, p.y + p.height, p.width, kShadow, s.workspaceFg);
  Fill(ui, p.x + p.width, p.y + kShadow, kShadow, p.height, s.workspaceFg);
  SetDrawColor(ui, s.workspaceFg);
  // The frame lies one pixel outside the sheet on each side. DrawPage refills exactly the area
  // inside it, so frame and shadow survive every redraw although they are drawn only once.
  DrawRect(ui, p.x - 1, p.y - 1, p.width + 2, p.height + 2);
  SetTextBackground(ui, kTransparent);
  const bool inch = ctx.printer.showInch;
  const std::string w = SizeText(ctx.driver.pageWidth, d.horizontal, inch);
  const std::string h = SizeText(ctx.driver.pageHeight, d.vertical, inch);
  // Centring counts 8 pixels per character: a text of 10 characters takes 80.
  DrawCharText(ui, p.x + (p.width - 8 * static_cast<int>(w.size())) / 2, p.y - 12, w);
  SetCharTextStyle(ui, kDefaultFont, kVertDir, 1);
  DrawCharText(ui, p.x - 12, p.y + (p.height + 8 * static_cast<int>(h.size())) / 2, h);
  // The text direction stays set in the graphics state, so it must go back to horizontal before
  // the name is drawn in DrawPage.
  SetCharTextStyle(ui, kDefaultFont, kHorizDir, 1);
}

// One margin line, dotted, in exclusive-or mode.
void MarginLine(Ui& ui, int x1, int y1, int x2, int y2) {
  Graphics& g = ui.platform.graphics;
  g.SetWriteMode(kXorPut);
  g.SetLineStyle(kDottedLn, 0, kNormWidth);
  // In exclusive-or mode colour 15 flips the low four colour bits, so the line shows up both on
  // the empty sheet and across the drawing.
  SetDrawColor(ui, 15);
  g.Line(x1, y1, x2, y2);
  // Line style and write mode hold for all later drawing and must be put back to solid and copying
  // here.
  g.SetLineStyle(kSolidLn, 0xFFFF, kNormWidth);
  g.SetWriteMode(kCopyPut);
}

// Draws the active structogram on the sheet with its buttons and margins.
void DrawPage(ScreenContext& ctx, const PageViewHooks& hooks, const PageGeometry& p) {
  Ui& ui = ctx.ui;
  const ScreenGeometry& g = ctx.view.geometry;
  const SystemSettings& s = ctx.system;
  const PrinterSettings& ps = ctx.printer;
  const PrinterDriver& driver = ctx.driver;
  const RasterDensities d = DensitiesForRaster(driver);
  StrukObject* root = ctx.stack.active;
  // The hook runs ahead of all reading of the record's box sizes below, so the preview works with
  // the sizes it leaves behind.
  if (static_cast<FitMode>(ps.fitMode) == FitMode::kSmallToWidth && hooks.relayoutActive)
    hooks.relayoutActive();

  HidePointer(ui);
  SetOutputViewPort(ui, 0, 0, g.maxX, g.maxY, true);
  Fill(ui, p.x, p.y, p.width, p.height, s.workspaceBg);
  // Clears the strip of the title, since the name of the next structogram may be shorter than the
  // last one.
  Fill(ui, g.WorkspaceX(), g.WorkspaceY(), g.WorkspaceWidth(), 12, s.workspaceBg);
  const std::string name = ctx.stack.activeName.str();
  SetTextBackground(ui, kTransparent);
  SetDrawColor(ui, s.workspaceFg);
  DrawCharText(ui, g.WorkspaceX() + (g.WorkspaceWidth() - 8 * static_cast<int>(name.size())) / 2,
               g.WorkspaceY() + 2, name);

  const Buttons b = ButtonsFor(g);
  const bool hasPrevious = root != nullptr && root->above != nullptr;
  const bool hasNext = root != nullptr && root->below != nullptr;
  if (hasPrevious)
    ArrowIcon(ui, b.x, b.previousY, s, true);
  else
    BlankIcon(ui, b.x, b.previousY, s);
  if (hasNext)
    ArrowIcon(ui, b.x, b.nextY, s, false);
  else
    BlankIcon(ui, b.x, b.nextY, s);
  // Without an active structogram, or without a root part, both flags count as off and the buttons
  // are still drawn.
  const RootFields* rf = root != nullptr ? root->record.RootPart() : nullptr;
  const bool centred = rf != nullptr && rf->centerName;
  const bool turned = rf != nullptr && rf->rotateName;
  // Each button shows its own flag only: the first never appears turned, the second never centred.
  SheetIcon(ui, b.x, b.centreY, s, centred, false);
  SheetIcon(ui, b.x, b.turnY, s, false, turned);

  if (root != nullptr) {
    // The enlargement the print job would use.
    const ObjectRecord& r = root->record;
    // The extent for the fit check comes from the output sizes of the box, whereas the centring
    // below uses boxWidth and boxHeight, swapped when turned.
    const PrintExtent extent = ExtentOf(r.boxWidthOut, r.boxHeightOut, turned);
    const FitCheck fit = CheckFit(ps, driver, extent, ps.enlargement, false);
    double e = fit.enlargement;
    if (fit.fitNow) e = fit.fittedEnlargement;
    // The sheet width in inches, taken with the vertical density as in ComputePageGeometry, so
    // that it agrees with the scale zx.
    const double sheetW = static_cast<double>(driver.pageWidth) / d.vertical;
    const int boxWidth = turned ? r.boxHeight : r.boxWidth;
    int hOff = static_cast<int>(Round(p.zx * ps.leftMm / kMmPerInch));
    if (centred) {
      // Half of the width left over between the margins, in pixels. For a sheet of 8 inches,
      // margins of 25.4 mm together and a box of 3 inches, 4 inches remain; half of that at 40
      // pixels per inch moves the drawing 80 pixels.
      const long long c = Round(p.zx *
                                (sheetW - (ps.leftMm + ps.rightMm) / kMmPerInch -
                                 static_cast<double>(boxWidth) * e / d.vertical) /
                                2.0);
      // A box wider than the space between the margins gives a negative value; it then stays at
      // the left margin instead of sliding off the sheet.
      if (c >= 0) hOff += static_cast<int>(c);
    }
    const int vOff = std::max(0, static_cast<int>(Round(p.zy * ps.topMm / kMmPerInch)));
    DrawState& st = ctx.view.draw;
    // The draw state belongs to the view and is changed in place through the reference, so a copy
    // is kept and written back after the preview.
    const DrawState saved = st;
    st.target = DrawTarget::kPreview;
    st.enlargement = e;
    st.previewZx = p.zx;
    st.previewZy = p.zy;
    st.previewP = r.boxWidth;
    st.sx = st.sy = 0;
    // The origin moves to the margin corner, so the structogram is drawn from 0, 0. The viewport
    // runs to the edge of the sheet and not to the right or bottom margin, which lets an oversized
    // drawing show beyond the margin lines.
    SetOutputViewPort(ui, p.x + hOff, p.y + vOff, p.x + p.width - 1, p.y + p.height - 1, true);
    DrawContext dc{ctx.layout, ui, st};
    // Turns the sheet's pixels back into raster dots: pixels divided by pixels per inch, times
    // dots per inch.
    DrawStructogram(dc, root, static_cast<int>(Round(p.width / p.zx * d.vertical)),
                    static_cast<int>(Round(p.height / p.zy * d.vertical)));
    st = saved;
    SetOutputViewPort(ui, 0, 0, g.maxX, g.maxY, true);
  }

  // The left and top lines use the same rounding as hOff and vOff, so an uncentred drawing starts
  // exactly on them.
  const int left = p.x + static_cast<int>(Round(p.zx * ps.leftMm / kMmPerInch));
  const int right = p.x + p.width - static_cast<int>(Round(p.zx * ps.rightMm / kMmPerInch));
  const int top = p.y + std::max(0, static_cast<int>(Round(p.zy * ps.topMm / kMmPerInch)));
  const int bottom = p.y + p.height - static_cast<int>(Round(p.zy * ps.bottomMm / kMmPerInch));
  // The margins come last because they combine with the pixels already there, and they need the
  // full-screen viewport set again above, as their coordinates are absolute.
  MarginLine(ui, left, p.y - 5, left, p.y + p.height + 5);
  MarginLine(ui, right, p.y - 5, right, p.y + p.height + 5);
  MarginLine(ui, p.x - 4, top, p.x + p.width + 4, top);
  MarginLine(ui, p.x - 4, bottom, p.x + p.width + 4, bottom);
  ShowDimensions(ctx);
  ShowPointer(ui);
}

void MarkChanged(ScreenContext& ctx) { ctx.stack.modified = true; }

}  // namespace

// Finds the largest scale at which the sheet fits the workspace; zx and zy are pixels per inch.
// For a workspace of 570 x 430, a sheet of 8 x 10 inches and aspect 1, the height allows 400 / 10
// = 40 and the width 500 / 8 = 62.5, so zy is 40 and the sheet 320 x 400 pixels.
PageGeometry ComputePageGeometry(const ScreenGeometry& screen, int ax, int ay,
                                 const PrinterDriver& driver) {
  const RasterDensities d = DensitiesForRaster(driver);
  const double W = screen.WorkspaceWidth(), H = screen.WorkspaceHeight();
  const double rv = d.vertical;
  const double aspect = ay != 0 ? static_cast<double>(ax) / ay : 1.0;
  // A page size of 0 or less counts as one dot, which keeps the divisions below from failing.
  const double sw = std::max<int>(1, driver.pageWidth), sh = std::max<int>(1, driver.pageHeight);
  PageGeometry p;
  p.zy = std::min((H - 30.0) / (sh / rv), (W - 50 - 20.0) / (sw / rv * aspect));
  // Scaling the horizontal by the aspect ratio keeps the sheet's proportions on screens whose
  // pixels are not square.
  p.zx = p.zy * aspect;
  p.width = static_cast<int>(Round(p.zx * sw / rv));
  p.height = static_cast<int>(Round(p.zy * sh / rv));
  // The spare room is shared evenly, but at least 16 and 20 pixels stay free for the size texts.
  // In the example above gx is 100 and ky rises from 15 to 20, placing the sheet 144 and 24 pixels
  // inside the workspace.
  const int gx = std::max<int>(16, static_cast<int>(Round((W - 50 - p.zx * sw / rv) / 2.0)));
  const int ky = std::max<int>(20, static_cast<int>(Round((H - p.zy * sh / rv) / 2.0)));
  p.x = screen.WorkspaceX() + gx + 44;
  p.y = screen.WorkspaceY() + ky + 4;
  return p;
}

void PageView(ScreenContext& ctx, const PageViewHooks& hooks) {
  Ui& ui = ctx.ui;
  const ScreenGeometry& g = ctx.view.geometry;
  const Buttons b = ButtonsFor(g);
  AreaTable areas;
  SetArea(areas, kAreaCentre, b.x, b.centreY, kIconSize, kIconSize);
  SetArea(areas, kAreaTurn, b.x, b.turnY, kIconSize, kIconSize);
  SetArea(areas, kAreaPrevious, b.x, b.previousY, kIconSize, kIconSize);
  SetArea(areas, kAreaNext, b.x, b.nextY, kIconSize, kIconSize);
  // The fifth area spans the whole screen, so a press beside the buttons is also an event and the
  // right button can end the view anywhere.
  SetArea(areas, 5, 0, 0, g.maxX + 1, g.maxY + 1);
  EndAreaTable(areas, 6);

  // Asked once and kept, so that the greying at the end picks the same clipboard picture as the
  // one at the start. An unset callback counts as empty.
  const bool clipboardFull = ctx.view.sources.clipboardFull && ctx.view.sources.clipboardFull();
  HidePointer(ui);
  SetOutputViewPort(ui, 0, 0, g.maxX, g.maxY, true);
  GreyIcons(ctx, clipboardFull);
  ShowPointer(ui);
  const int savedSx = ctx.view.sx, savedSy = ctx.view.sy;
  ctx.view.sx = ctx.view.sy = 0;
  ClearWorkspace(ctx, "");
  // Remembers whether the print image has to be switched on here; if it was on already, the end of
  // the view leaves it alone.
  const bool switchPrintImage = !ctx.system.PrintImage();
  if (switchPrintImage && hooks.setPrintImage) hooks.setPrintImage(true);

  // Equal start values mean square pixels should the call leave them unchanged.
  int ax = 10000, ay = 10000;
  ui.platform.graphics.GetAspectRatio(ax, ay);
  // Position and scale depend on the screen and the driver, not on the structogram, so they hold
  // for the whole loop while the user pages.
  const PageGeometry page = ComputePageGeometry(g, ax, ay, ctx.driver);
  HidePointer(ui);
  DrawSheet(ctx, page, DensitiesForRaster(ctx.driver));
  ShowPointer(ui);

  bool redraw = true;
  for (;;) {
    // Only a changed flag or another structogram asks for a redraw; any other event goes straight
    // back to waiting.
    if (redraw) DrawPage(ctx, hooks, page);
    redraw = false;
    const int event = WaitAnyPress(ui, areas, kWaitTicks);
    // The button state must be read before waiting for the release, which would clear it.
    const bool rightButton = event > 0 && (ui.pointer.buttons & kButtonRight) != 0;
    // The press is used up here, also the one that ends the view: the editor never sees it.
    if (event > 0) WaitAllReleased(ui, areas);
    if (rightButton) break;
    // Fetched anew on each pass, because paging replaces the active structogram.
    StrukObject* root = ctx.stack.active;
    RootFields* rf = root != nullptr ? root->record.RootPart() : nullptr;
    if (event == kAreaCentre && rf != nullptr) {
      // The flag is switched in the record itself, so it outlasts the view and the stack is marked
      // as modified; paging alone does not mark it.
      rf->centerName = !rf->centerName;
      MarkChanged(ctx);
      redraw = true;
    } else if (event == kAreaTurn && rf != nullptr) {
      rf->rotateName = !rf->rotateName;
      MarkChanged(ctx);
      redraw = true;
    } else if ((event == kAreaPrevious || event == kKeyPageUp) && root != nullptr &&
               root->above != nullptr) {
      // The structogram paged to stays active after the view closes; nothing below returns to the
      // earlier one.
      SetActive(ctx.stack, root->above);
      redraw = true;
    } else if ((event == kAreaNext || event == kKeyPageDown) && root != nullptr &&
               root->below != nullptr) {
      SetActive(ctx.stack, root->below);
      redraw = true;
    } else if (event == kKeyEscape) {
      break;
    }
  }

  // The sheet has overwritten the workspace, so the editor is asked for a complete redraw.
  ctx.view.redrawAll = true;
  if (switchPrintImage && hooks.setPrintImage) hooks.setPrintImage(false);
  // The editor gets back the offsets that were zeroed for the view.
  ctx.view.sx = savedSx;
  ctx.view.sy = savedSy;
  HidePointer(ui);
  SetOutputViewPort(ui, 0, 0, g.maxX, g.maxY, true);
  GreyIcons(ctx, clipboardFull);
  ShowPointer(ui);
}

}  // namespace zelm
