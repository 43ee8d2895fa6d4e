#pragma once
// The workspace view: the editor screen with the symbol column on the left, the row of command
// buttons at the bottom and the framed workspace between them that shows the active structogram.
// It keeps the scroll position (the structogram point at the workspace's top-left corner),
// scrolls by the frame's buttons, shows the three status values on the lower frame and holds the
// two hint boxes for actions without an operation. The redraw requests are how operations tell
// the main loop what to draw before its next poll.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "layout/layout_context.h"
#include "layout/structogram_draw.h"
#include "model/structogram_stack.h"
#include "settings/records/printer_driver.h"
#include "settings/records/printer_settings.h"
#include "settings/records/system_settings.h"

namespace zelm {

struct Ui;

// Error of the workspace view: the active structogram is not in the stack.
inline constexpr ErrorCode kViewNoActiveStructogram = 1301;

// Every rectangle of the editor screen, from the largest screen coordinates.
struct ScreenGeometry {
  int maxX = 639;
  int maxY = 479;

  int FrameX() const { return 40; }
  int FrameY() const { return 1; }
  int FrameWidth() const { return maxX - 44; }
  int FrameHeight() const { return maxY - 41; }
  int WorkspaceX() const { return 55; }
  int WorkspaceY() const { return 16; }
  int WorkspaceWidth() const { return maxX - 60; }
  int WorkspaceHeight() const { return maxY - 71; }
  int BottomRowY() const { return maxY - 36; }
  int StatusY() const { return maxY - 51; }
};

// The top-left corner of a scroll or corner button (areas 21 … 32).
struct ButtonCorner {
  int x = 0;
  int y = 0;
};
ButtonCorner ScrollButtonCorner(const ScreenGeometry& geometry, int area);

// Where the view's changing contents come from; the application fills these in.
struct WorkspaceSources {
  std::function<std::string()> programFile;  // name and extension of the program's file
  std::function<bool()> clipboardFull;
  std::function<int()> callDepth;            // depth of the call stack ("Hierarchie:")
  std::function<std::uint64_t()> freeBytes;  // free memory ("Frei:")
};

struct WorkspaceView {
  ScreenGeometry geometry;
  int sx = 0;  // scroll position in screen units, 0 or more
  int sy = 0;
  // Requests to the main loop: redraw the whole screen, or the workspace only.
  bool redrawAll = false;
  bool redrawWorkspace = false;
  WorkspaceSources sources;
  // The drawing's state; the workspace draws on the screen target with its scroll position.
  DrawState draw;
};

// Everything the view reads and draws with; references to records the application owns.
struct ScreenContext {
  Ui& ui;
  LayoutContext& layout;
  const SystemSettings& system;
  PrinterSettings& printer;
  const PrinterDriver& driver;
  StructogramStack& stack;
  WorkspaceView& view;
};

// --- Scrolling, as numbers --------------------------------------------------------------------
// The scroll position and a structogram of width w and height h in a workspace of W × H. Each
// returns whether the position changed.
struct ScrollExtent {
  int w = 0;
  int h = 0;
  int viewWidth = 0;
  int viewHeight = 0;
};
bool StepScrollPosition(int& sx, int& sy, const ScrollExtent& extent, int area, int clickKind);
bool JumpScrollPosition(int& sx, int& sy, const ScrollExtent& extent, int area);
void ClampScrollPosition(int& sx, int& sy, const ScrollExtent& extent);

// --- The screen ------------------------------------------------------------------------------
// The whole editor screen: background, symbol column, bottom row, workspace frame and title.
void DrawScreen(ScreenContext& ctx);
// Title strip, shadow, frame, scroll strips, status values and the twelve scroll buttons.
void DrawWorkspaceFrame(ScreenContext& ctx, std::string_view programName);
// The title strip: "Programm : " + programName + " - " + the program's file, centred.
void DrawProgramTitle(ScreenContext& ctx, std::string_view programName);
// The workspace in its background colour with title centred at its top.
void ClearWorkspace(ScreenContext& ctx, std::string_view title);
// The active structogram in the workspace, drawn completely, and the status values.
void RedrawWorkspace(ScreenContext& ctx);
// DrawWorkspaceFrame and RedrawWorkspace; LastError 1301 when the active structogram's name is
// not in the stack.
void RedrawAll(ScreenContext& ctx);
// The icon of the clipboard button, empty or full.
void DrawClipboardIcon(ScreenContext& ctx);
// A scroll or corner button raised or pressed.
void DrawScrollButton(ScreenContext& ctx, int area, bool pressed);

// Repairs the scroll position after the structogram became smaller (not while LastError is set).
void ClampScroll(ScreenContext& ctx);
// Scroll buttons 21 … 28 with the click kind, corner buttons 29 … 32. When the position did not
// change the loop is told not to redraw; otherwise the button is drawn pressed and the loop
// redraws the workspace (and the button raised) at its next pass.
void ScrollStep(ScreenContext& ctx, int area, int clickKind);
void ScrollJump(ScreenContext& ctx, int area);

// The three status values on the lower frame.
void ShowFreeMemory(ScreenContext& ctx);
void ShowHierarchy(ScreenContext& ctx);
void ShowDimensions(ScreenContext& ctx);
// A message over the three status values, until they are drawn again.
void ShowStatusMessage(ScreenContext& ctx, std::string_view text);
// The text ShowDimensions writes after "Ausmaße:".
std::string DimensionsText(const StrukObject& root, const PrinterSettings& printer,
                           const PrinterDriver& driver);

// --- Hints -----------------------------------------------------------------------------------
// "Durch <action> ist keine Operation mit diesem Objekt möglich!" and "<action> von Zelm nicht
// unterstützt!": boxes while "Extra-Hilfe" is on, otherwise only the double beep when warning
// tones are on. Both tell the loop not to redraw.
void ShowNoOperation(ScreenContext& ctx, std::string_view action);
void ShowUnsupported(ScreenContext& ctx, std::string_view action);

// The notice of the page view when no printer driver is installed.
void ShowPageViewDriverNotice(ScreenContext& ctx);

}  // namespace zelm
