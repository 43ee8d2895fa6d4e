// The settings dialogs' drawing pieces (see dialog_kit.h).
#include "settings/dialog_kit.h"

#include <algorithm>

#include "layout/workspace_view.h"
#include "ui/drawing.h"
#include "ui/graphics_text.h"
#include "ui/pointer.h"
#include "ui/ui_context.h"

namespace zelm {

DialogPalette DialogPaletteFor(bool monochrome) {
  // The values follow the field order of DialogPalette: panel 15, text 0, frame 0, button face 15.
  // Reordering the fields there would swap colours here without an error.
  if (monochrome) return {15, 0, 0, 15};
  return {};
}

void DrawDialogPanel(Ui& ui, const ScreenGeometry& g, const DialogPalette& p,
                     std::string_view title) {
  // The view port spans the whole screen so that the dialogs' later coordinates count from the
  // screen corner, not from the workspace.
  SetOutputViewPort(ui, 0, 0, g.maxX, g.maxY, true);
  SetDrawColor(ui, p.panel);
  FillRect(ui, g.WorkspaceX(), g.WorkspaceY(), g.WorkspaceWidth(), g.WorkspaceHeight());
  // Each character is 8 pixels wide, so a title of 22 characters takes 176 pixels and half of the
  // remaining width goes to its left.
  const int width = 8 * static_cast<int>(title.size());
  DrawLabel(ui, g.WorkspaceX() + (g.WorkspaceWidth() - width) / 2, g.WorkspaceY() + 4, title,
            p.text);
}

void DrawGroup(Ui& ui, const DialogPalette& p, int x, int y, int width, int height,
               std::string_view title) {
  // The frame colour goes into the low four bits and the panel colour into the next four: frame 1
  // on panel 7 gives 1 + 7 * 16 = 113.
  DrawGroupBox(ui, x, y, width, height, title, (p.frame & 15) | (p.panel & 15) << 4, p.text);
}

void DrawLabel(Ui& ui, int x, int y, std::string_view text, int colour) {
  SetDrawColor(ui, colour);
  // With a transparent background old text shows through, so a label that changes needs its
  // rectangle cleared first, as DrawValue does.
  SetTextBackground(ui, kTransparent);
  DrawCharText(ui, x, y, text);
}

void ClearField(Ui& ui, const DialogPalette& p, int x, int y, int width, int height) {
  SetDrawColor(ui, p.panel);
  FillRect(ui, x, y, width, height);
}

void DrawValue(Ui& ui, const DialogPalette& p, int x, int y, int width, std::string_view text) {
  ClearField(ui, p, x, y, width, 8);
  // Only whole characters are drawn: a width of 24 takes three. The lower bound of 0 keeps a
  // negative width from turning into a huge unsigned count.
  const std::size_t fits = static_cast<std::size_t>(std::max(0, width / 8));
  DrawLabel(ui, x, y, text.substr(0, std::min(text.size(), fits)), p.text);
}

void DrawArrow(Ui& ui, int x, int y, bool up, int colour) {
  SetDrawColor(ui, colour);
  // Five lines of 2, 4, 6, 8 and 10 pixels form the head, from the tip to the base. Pointing up
  // they run from y + 3 down to y + 7, pointing down from y + 8 up to y + 4; the short stem takes
  // the line next to the base.
  for (int row = 0; row < 5; ++row) {
    const int line = up ? y + 3 + row : y + 8 - row;
    HLine(ui, x + 4 - row, line, 2 * row + 2);
  }
  HLine(ui, x + 3, up ? y + 8 : y + 3, 4);
}

void DrawDialogButton(Ui& ui, const DialogPalette& p, int x, int y, int width, int height,
                      std::string_view label) {
  SetDrawColor(ui, p.buttonFace);
  FillRect(ui, x + 1, y + 1, width - 2, height - 2);
  // The lower right corner is given inclusively, hence the - 1; the face filled before leaves one
  // pixel free on each side for the border.
  DrawButton3D(ui, x, y, x + width - 1, y + height - 1, false, p.text, p.buttonFace);
  const int textWidth = 8 * static_cast<int>(label.size());
  DrawLabel(ui, x + (width - textWidth) / 2, y + (height - 8) / 2, label, p.text);
}

void DrawSwitch(Ui& ui, const DialogPalette& p, int x, int y, bool on) {
  ClearField(ui, p, x, y, kSwitchWidth, kSwitchHeight);
  SetDrawColor(ui, p.text);
  DrawRect(ui, x, y, kSwitchWidth, kSwitchHeight);
  // The 10 pixel knob keeps two pixels from its end of the frame: on, it covers x + 16 to x + 25
  // of 28; off, x + 2 to x + 11.
  const int knobX = on ? x + kSwitchWidth - 12 : x + 2;
  if (on) {
    FillRect(ui, knobX, y + 2, 10, kSwitchHeight - 4);
  } else {
    DrawRect(ui, knobX, y + 2, 10, kSwitchHeight - 4);
  }
}

std::string_view OnOff(bool on) { return on ? "EIN" : "AUS"; }

int WaitDialogAction(Ui& ui, const AreaTable& table) {
  // The release is awaited anywhere on the screen: only the press counts as a miss.
  AreaTable anywhere;
  SetArea(anywhere, 1, 0, 0, 0x7FFF, 0x7FFF);
  EndAreaTable(anywhere, 2);
  for (;;) {
    const int event = WaitLeftPress(ui, table);
    // Keys come as negative events and have no button to wait for. A miss (0) also waits for the
    // release before the loop starts over, so one held press is not counted repeatedly.
    if (event >= 0) WaitAllReleased(ui, anywhere);
    if (event != 0) return event;
  }
}

DialogRect EditorScreenAreaRect(int area, int maxX, int maxY) {
  const AreaTable screen = EditorScreenAreas(maxX, maxY);
  // Area numbers start at 1 and the entries at 0. The number is not checked, so the caller must
  // pass an existing area.
  const AreaRect r = screen.entries[area - 1];
  return {r.x, r.y, r.width, r.height};
}

DialogRect InWorkspace(DialogRect r, int maxX, int maxY) {
  const ScreenGeometry g{maxX, maxY};
  r.x += g.WorkspaceX();
  r.y += g.WorkspaceY();
  return r;
}

bool RunDialogActions(Ui& ui, const AreaTable& table, int okArea, int cancelArea,
                      const std::function<void(int area)>& act) {
  for (;;) {
    ShowPointer(ui);
    const int action = WaitDialogAction(ui, table);
    // The pointer is hidden before `act` draws, and it is still hidden when the function returns.
    HidePointer(ui);
    if (action == okArea || action == kEventEnter) return true;
    if (action == cancelArea || action == -27) return false;
    // Keys other than Enter and Esc are negative too and are dropped here, so `act` receives area
    // numbers only.
    if (action > 0) act(action);
  }
}

}  // namespace zelm
