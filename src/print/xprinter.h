#pragma once
// XPrinter ("Druckfeldausgabe"): the print-field unit. It holds the installed PrinterDriver
// (owned by the application context, filled by LoadPrinterDriver), the output channel (the
// printer port or a redirection file), the print field and the state of drawing into it.
//
// How a print job uses it, per structogram:
//   - before the first structogram: OpenDiskOutput when redirected, else the port is opened
//     (port().OpenPrinterPort / OpenChannel when port().printAborted);
//   - SetLeftOffset from the left margin; sequences go out with SendRaw / SendLine and
//     FillPlaceholder;
//   - raster devices: rotated and rotationWidth are set, AllocateField, ClearField(0), the drawing
//     code draws through a FieldLineSink (field_line_sink.h), then OutputField(width, count);
//     FreeField at the end;
//   - plotter and PostScript: the drawing code draws through the same FieldLineSink, whose lines
//     go out at once as device commands (plotError keeps the first failure);
//   - SVG and PDF: the same FieldLineSink hands every line to `vectorFile`, turned as in the
//     field when rotated (PNG is a raster kind like TIFF);
//   - after the last structogram: CloseDiskOutput when redirected, else port().Flush() so
//     that the last bytes reach the printer (a printer fault is asked about there).
// The field may hold fewer rows than asked (field.rows()); the job then works in strips.
// PCX rows are handed to `pcxEncoder` (the image-file code fills it in); without one the rows
// are written as they are.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "files/open_text_file.h"
#include "model/error_code.h"
#include "print/print_dialogs.h"
#include "print/print_error.h"
#include "print/print_field.h"
#include "print/printer_port.h"
#include "settings/records/printer_driver.h"
#include "settings/records/printer_settings.h"

namespace zelm {

class Files;
struct Ui;

// Graphics write modes of the drawing code.
enum FieldWriteMode : int {
  kModeCopy = 0,
  kModeXor = 1,
  kModeOr = 2,
  kModeNot = 4,
};

// PlotDot directions: a thick dot is a vertical run (kRunVertical, flat lines) or a horizontal
// run (kRunHorizontal, steep lines).
enum DotDirection : int {
  kRunVertical = 0,
  kRunHorizontal = 1,
};

// One image row of a PCX file: `bytes` bytes of the line (the encoder runs over those), white
// bits 1. At full density a band gives eight rows of ((W - 1) div 8 + 1) bytes, made even; with
// the half-horizontal switch (2 x 2 reduction) it gives four rows of ((W - 1) div 16 + 1) bytes,
// made even, so the header then names an image of (W + 1) div 2 by about H div 2 dots. TIFF rows
// are written by OutputField itself with SendRaw (bytes per row (W - 1) div 8 + 1, or
// (W - 1) div 16 + 1 when reduced; only rows below H).
using PcxRowEncoder = std::function<ErrorCode(const std::uint8_t* line, std::size_t bytes)>;
// The rows of a PNG picture, made as the TIFF rows (complemented, only rows below H).
using ImageRowWriter = std::function<ErrorCode(const std::uint8_t* row, std::size_t bytes)>;

// Where SVG and PDF drivers draw (vector_file.h): every line of the drawing in dots, after the
// turn of a rotated structogram, with the line thickness.
class VectorLineTarget {
 public:
  virtual void Line(int x1, int y1, int x2, int y2, int thickness) = 0;

 protected:
  ~VectorLineTarget() = default;
};

class XPrinter {
 public:
  XPrinter(PrinterDriver& driver, PrinterSettings& settings, PrinterPorts& ports,
           const Files& files, Ui& ui, PrintDialogs& dialogs);
  XPrinter(const XPrinter&) = delete;
  XPrinter& operator=(const XPrinter&) = delete;

  PrinterDriver& driver;
  PrinterSettings& settings;  // halfVertical, halfHorizontal, the port and BIOS switches
  const Files& files;
  Ui& ui;  // the program's screen
  PrintDialogs& dialogs;
  PrintField field;

  int lineThickness = 1;    // dots per line, set by the drawing code before each line
  bool rotated = false;     // the structogram is printed turned
  int rotationWidth = 0;    // reference of turned drawing; 0 when not rotated
  int leftOffset = 0;       // dots or positioning units from the paper's left edge
  double leftMarginMm = 0;  // kept by SetLeftOffset
  int plotLastX = 0;
  int plotLastY = 0;
  ErrorCode plotError = kOk;
  PcxRowEncoder pcxEncoder;
  ImageRowWriter pngRows;                  // PNG rows; without it they are written as they are
  VectorLineTarget* vectorFile = nullptr;  // SVG and PDF: the file being drawn, while a job runs
  // Plotter, PostScript and PDF: one page's share of a structogram longer or wider than the page.
  // When above 0, only what lies on the rows 0 … clipRows - 1 along the paper and the columns
  // 0 … clipColumns - 1 across it (counted from the structogram's place, turned as printed) is
  // drawn. alongMax and acrossMax are the furthest row and column a line reached, cut or not,
  // since they were last set to -1.
  int clipRows = 0;
  int clipColumns = 0;
  long long alongMax = -1;
  long long acrossMax = -1;

  PrinterPort& port() { return port_; }
  bool redirected() const { return disk_.IsOpen(); }

 private:
  friend ErrorCode OpenDiskOutput(XPrinter&, std::string_view, ErrorCode*);
  friend ErrorCode CloseDiskOutput(XPrinter&);
  friend void DiscardDiskOutput(XPrinter&);
  friend ErrorCode SendRaw(XPrinter&, std::string_view, bool);

  PrinterPort port_;
  TextFileWriter disk_;
};

// The output channel. Creates the redirection file (6704 when one is open, 6703 when it cannot
// be created; nothing changes then). Nothing is shown: `cause`, when given, receives the file
// system's reason (0 when the file was created), which is the better text for the user's box.
ErrorCode OpenDiskOutput(XPrinter& xp, std::string_view fileName, ErrorCode* cause = nullptr);
// Closes the redirection file and puts it in place; the write error, if any, else 0.
ErrorCode CloseDiskOutput(XPrinter& xp);
// Gives the redirection file up: the previous file under its name stays as it was.
void DiscardDiskOutput(XPrinter& xp);
// Bytes as they are; raster data going to the printer has every byte 26 sent as 27. The write
// error of the redirection file, else 0 (port faults are answered in the port layer).
ErrorCode SendRaw(XPrinter& xp, std::string_view bytes, bool rasterData = false);
// The bytes followed by CR LF.
ErrorCode SendLine(XPrinter& xp, std::string_view bytes);

// The field for the installed kind; width and height are exchanged when rotated.
void AllocateField(XPrinter& xp, int width, int height);
void FreeField(XPrinter& xp);
void ClearField(XPrinter& xp, std::uint8_t value);

// Pixels in drawing coordinates: turned when rotated ((x, y) -> (y, rotationWidth - x - 1)).
void SetFieldPixel(XPrinter& xp, int x, int y);
void ClearFieldPixel(XPrinter& xp, int x, int y);
void InvertFieldPixel(XPrinter& xp, int x, int y);

// A dot of lineThickness dots, a run centred by thickness div 2 in `direction`.
void PlotDot(XPrinter& xp, int x, int y, int mode, int direction);
// A line on the installed device: into the field for raster devices, as a device command for
// plotter and PostScript. rotationRef and verticalRef are the drawing code's print offsets.
void DrawDeviceLine(XPrinter& xp, int x1, int y1, int x2, int y2, int mode, int rotationRef,
                    int verticalRef);

// leftOffset from the left margin in millimetres.
void SetLeftOffset(XPrinter& xp, double leftMarginMm);
// Dot-matrix printers: the blank columns in front of each graphics line.
ErrorCode SendLeftMargin(XPrinter& xp);

struct FieldOutputResult {
  ErrorCode error = kOk;
  bool cancelled = false;
};
// Sends columns 0 .. width-1 of rows 0 .. height-1 in the device's format.
FieldOutputResult OutputField(XPrinter& xp, int width, int height);

// "Wollen Sie den Ausdruck wirklich abbrechen?": the key when the user says "Ja", else 0.
int AskCancelPrint(XPrinter& xp, int key);

}  // namespace zelm
