#pragma once
// S_OutPut, the drawing of laid-out structograms: the frame of every box, the lines that make
// each kind recognisable (exit arrow, double frame of a call, IF diagonals, the slanted CASE
// head with its column boundaries, the cut corners of a PARALLEL, the cross of an empty box) and
// all texts. One routine serves three targets:
//   - the screen view: structogram point (sx, sy) at the top-left of the current view port,
//     clipped to it; boxes and columns outside the view are skipped without their contents;
//   - the page preview: points scaled by E / Rv and the preview factors, turned when the
//     structogram is printed turned; no texts, no diagonals of empty boxes;
//   - the print field: points scaled by the enlargement E and shifted by the page strip (sx, sy),
//     handed to the print field's line operation with a pen width; thick frames become E dots
//     wide.
// The geometry comes from the layout and is never changed here. Escape (polled after each box)
// stops a run; already drawn boxes stay.
#include <cstdint>
#include <string>

#include "layout/layout_context.h"
#include "layout/line_sink.h"
#include "model/struk_object.h"

namespace zelm {

struct Ui;

enum class DrawTarget : std::uint8_t { kScreen, kPreview, kPrintField };

// The print field's line operation (the printing unit implements it): lines in printer dots, the
// two print offsets handed through unchanged, and the pen width set before each line.
class PrintFieldSink : public LineSink {
 public:
  virtual void SetLineThickness(int dots) = 0;

 protected:
  ~PrintFieldSink() = default;
};

// The state of drawing. The caller chooses the target and its parameters before a run;
// DrawStructogram sets the run's own items (turned, centred, aborted, the counters).
struct DrawState {
  DrawTarget target = DrawTarget::kScreen;
  // Screen: the structogram point shown at the view port's top-left corner. Print field: the
  // origin of the current page strip in printer dots.
  int sx = 0;
  int sy = 0;
  // The enlargement in force (print field and page preview): printer dots per screen unit.
  double enlargement = 4.0;
  // Page preview: preview pixels per inch of paper, and the rotation constant P.
  double previewZx = 1.0;
  double previewZy = 1.0;
  int previewP = 0;
  // Print field: where the lines go, and the structogram's name for the progress panel.
  PrintFieldSink* printField = nullptr;
  std::string name;

  bool turned = false;     // the ROOT's rotateName: printed turned by 90 degrees
  bool centred = false;    // the ROOT's centerName: printed centred (read by printing)
  bool aborted = false;    // Escape was pressed: nothing more is drawn in this run
  bool frameMode = false;  // the four edges of a box frame are being drawn
  long long counter = 0;   // boxes drawn so far and in all (progress panel)
  long long total = 0;
  long long shownPercent = -1;  // what the progress panel shows; it is drawn again on a change
  // Print field: the caller counted `total` once for a structogram that goes out in several runs
  // (pages or strips); each run starts its counter afresh without counting the boxes again.
  bool totalCounted = false;
  // The extent of the view of the current run (also the print offsets of the print field).
  int viewWidth = 0;
  int viewHeight = 0;
  // Print field: when above 0, the height and width of the band whose boxes are drawn, from the
  // view's corner in structogram units, in place of viewHeight and viewWidth (one page's share of
  // a structogram on a vector device, whose references the view's extent is).
  int bandHeight = 0;
  int bandWidth = 0;
  // Print field, turned: when above 0, the dots that a turned line's end at x is placed at
  // turnRef - x along the paper (the plotter and PostScript output); the band is then turned
  // as well. Without it a turned structogram is drawn whole on every page.
  int turnRef = 0;
};

// Everything a drawing run reads and draws with.
struct DrawContext {
  LayoutContext& layout;
  Ui& ui;  // the screen output, the keyboard for Escape and the progress panel
  DrawState& state;
};

struct DrawResult {
  ErrorCode error = kOk;
  bool aborted = false;
};

// Draws a structogram: the ROOT at (2, 2) on the screen and at (1, 1) in the preview and the
// print field. viewWidth and viewHeight are the visible extent (screen: the workspace's size;
// print field: the page strip in structogram units) and are also the two print offsets handed
// to the print field's lines. The boxes are counted for the progress panel when drawing into the
// print field, unless the caller did so (totalCounted). The drawing errors (11xx) are also stored
// in the running error.
DrawResult DrawStructogram(DrawContext& ctx, StrukObject* root, int viewWidth, int viewHeight);

// One box with its columns, and one column of boxes from its head; both add their errors to
// `error` and stop at once when the run was aborted.
void DrawObject(DrawContext& ctx, StrukObject* box, int x, int y, int viewWidth, int viewHeight,
                ErrorCode& error);
void DrawColumn(DrawContext& ctx, StrukObject* head, int x, int y, int viewWidth, int viewHeight,
                ErrorCode& error);

// The text of the progress panel that plotter, PostScript and image output show per box, and
// the percentage in it.
std::string PlotProgressText(const DrawState& state);
long long PlotProgressPercent(const DrawState& state);

// Every box of the tree, the ROOT and branch heads included; an unknown kind stores 1181 in the
// running error.
long long CountObjects(LayoutContext& ctx, const StrukObject* root);

// The line primitives on the current target (coordinates in screen units of the structogram).
// The device offsets (dx1, dy1) and (dx2, dy2) are added to the end points after they were
// transformed to the target; printX and printY go to the print field unchanged.
void DrawLine(DrawContext& ctx, int x1, int y1, int x2, int y2, int dx1, int dy1, int dx2, int dy2,
              int printX, int printY);
// A line drawn thick when thick frames are on: 2 pixels on the screen, about E dots in print.
void DrawFrameLine(DrawContext& ctx, int x1, int y1, int x2, int y2, int printX, int printY);
// The four edges of x .. x + width - 1, y .. y + height - 1 with DrawFrameLine, in frame mode.
void DrawRectangle(DrawContext& ctx, int x, int y, int width, int height, int printX, int printY);
// All lines of a text, turned by 90 degrees when `rotated`; blockHeight is the height of the
// block that a turned text ends at the bottom of.
void DrawTextBlock(DrawContext& ctx, int x, int y, const TextLines& text, bool rotated,
                   int blockHeight, int printX, int printY);
// A one-line name.
void DrawName(DrawContext& ctx, int x, int y, std::string_view name, int printX, int printY);

}  // namespace zelm
