// The drawing pieces that the two settings dialogs share: the panel that fills the workspace,
// titled groups, labels, value fields that clear their rectangle before they draw, arrows,
// buttons and on/off switches. Coordinates are screen pixels.
#pragma once
#include <functional>
#include <string_view>

#include "ui/area_table.h"

namespace zelm {

struct Ui;
struct ScreenGeometry;

struct DialogRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// The rectangle of the editor screen's area `area` (the load, save and help buttons the dialogs
// take over), and a rectangle given relative to the workspace's corner, on a screen of maxX, maxY.
DialogRect EditorScreenAreaRect(int area, int maxX, int maxY);
DialogRect InWorkspace(DialogRect r, int maxX, int maxY);

// The dialogs' colours: black on white on a monochrome display, black on light grey with blue
// group frames otherwise.
struct DialogPalette {
  int panel = 7;
  int text = 0;
  int frame = 1;
  int buttonFace = 15;
};
DialogPalette DialogPaletteFor(bool monochrome);

// The workspace filled with the panel colour and the title centred at its top.
void DrawDialogPanel(Ui& ui, const ScreenGeometry& g, const DialogPalette& p,
                     std::string_view title);
void DrawGroup(Ui& ui, const DialogPalette& p, int x, int y, int width, int height,
               std::string_view title);
void DrawLabel(Ui& ui, int x, int y, std::string_view text, int colour);
// The field's rectangle in the panel colour, then the text in the text colour.
void DrawValue(Ui& ui, const DialogPalette& p, int x, int y, int width, std::string_view text);
void ClearField(Ui& ui, const DialogPalette& p, int x, int y, int width, int height);
// A filled triangle in a 10 × 12 cell, pointing up or down.
void DrawArrow(Ui& ui, int x, int y, bool up, int colour);
// A raised button with its label centred.
void DrawDialogButton(Ui& ui, const DialogPalette& p, int x, int y, int width, int height,
                      std::string_view label);
// A 28 × 12 slide switch: the knob right and filled when on, left and hollow when off.
void DrawSwitch(Ui& ui, const DialogPalette& p, int x, int y, bool on);
inline constexpr int kSwitchWidth = 28;
inline constexpr int kSwitchHeight = 12;

std::string_view OnOff(bool on);

// Waits for a left press on one of the table's areas or a key, then for the buttons to be
// released; the area number, or the key's negative code as the waits give it.
int WaitDialogAction(Ui& ui, const AreaTable& table);
// The loop of a dialog with OK and ABBRUCH: every other area goes to `act` until OK (or Enter)
// or ABBRUCH (or Esc) ends it; true for OK. The pointer is shown while the dialog waits.
bool RunDialogActions(Ui& ui, const AreaTable& table, int okArea, int cancelArea,
                      const std::function<void(int area)>& act);

}  // namespace zelm
