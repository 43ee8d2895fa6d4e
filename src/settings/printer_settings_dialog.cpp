// The printer settings dialog (see printer_settings_dialog.h). Every control has one area and
// one field; after an action only the fields it changed are drawn again. Positions are offsets
// from the workspace's top-left corner. Lengths are kept in millimetres and shown and entered in
// the unit of display.
#include "settings/printer_settings_dialog.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "files/file_list.h"
#include "files/file_selector.h"
#include "files/open_text_file.h"
#include "layout/workspace_view.h"
#include "model/heap.h"
#include "model/text_file.h"
#include "model/text_lines.h"
#include "platform/files.h"
#include "print/driver_file.h"
#include "print/print_dialogs.h"
#include "print/xprinter.h"
#include "settings/config_files.h"
#include "settings/dialog_kit.h"
#include "settings/settings_context.h"
#include "ui/drawing.h"
#include "ui/error_report.h"
#include "ui/graphics_text.h"
#include "ui/input_line.h"
#include "ui/message_box.h"
#include "ui/pointer.h"
#include "ui/sounds.h"
#include "ui/ui_context.h"

namespace zelm {
namespace {

using namespace printer_dialog_texts;

// Converts at the edges: Shown divides by it for display, and the Enter methods multiply an entry
// in inches by it before checking and storing, so the settings keep millimetres whichever unit is
// shown.
constexpr double kMmPerInch = 25.4;
// The largest real the printer configuration file keeps (three bytes: 255 and two digits).
constexpr double kLargestStored = 255.99;
// Both bounds are allowed values: 99.99 and 0.01 are accepted, 100 and 0 are refused. The lower
// bound keeps an entered factor from being zero or negative.
constexpr double kLargestFactor = 99.99;
constexpr double kSmallestFactor = 0.01;

// Where the values stand.
constexpr int kLabelX = 28;
constexpr int kValueX = 140;
constexpr int kKindPicture[2] = {76, 27};
constexpr int kEditPicture[2] = {240, 27};
constexpr int kPictureWidth = 48;
constexpr int kPictureHeight = 22;
constexpr int kSmallPicture = 28;

// The table is indexed by area number, so slot 0 stays an empty rectangle and the size is one more
// than the count of areas. The load, save and help areas get no entry here because
// PrinterDialogArea takes them from the editor's screen.
constexpr std::array<DialogRect, kPrnAreaCount + 1> MakeRects() {
  std::array<DialogRect, kPrnAreaCount + 1> r{};
  r[kPrnDriverKind] = {24, 26, 120, 26};
  r[kPrnDriver] = {24, 54, 248, 62};
  r[kPrnEditDriver] = {148, 26, 124, 26};
  r[kPrnResolution] = {24, 138, 248, 28};
  r[kPrnBios] = {24, 186, 248, 18};
  r[kPrnRedirected] = {24, 204, 248, 18};
  r[kPrnPort] = {24, 222, 248, 18};
  r[kPrnTop] = {372, 26, 88, 14};
  r[kPrnLeft] = {284, 46, 88, 24};
  r[kPrnRight] = {444, 46, 88, 24};
  r[kPrnBottom] = {372, 84, 88, 14};
  r[kPrnOnePerPage] = {284, 100, 180, 26};
  r[kPrnDistance] = {468, 100, 88, 26};
  r[kPrnEnlargement] = {284, 158, 272, 14};
  r[kPrnFitMode] = {284, 174, 272, 38};
  r[kPrnLineThickness] = {284, 212, 272, 14};
  r[kPrnUnit] = {284, 228, 272, 14};
  r[kPrnOk] = {300, 264, 100, 20};
  r[kPrnCancel] = {455, 264, 100, 20};
  return r;
}
// Offsets from the workspace corner, worked out at compile time. They are the areas that react to
// the pointer; the text positions in DrawAll and DrawField are written out separately, so moving a
// control means changing both.
constexpr std::array<DialogRect, kPrnAreaCount + 1> kRects = MakeRects();

// Indexed by fitMode, 0 to 4. The order must match the cases of DrawFitPicture and the stepping in
// Act, where leaving mode 4 leads back to 0.
constexpr const char* kFitNames[5] = {"Nie anpassen", "Kleine auf Blattbreite", "Bei Bedarf fragen",
                                      "Bei Bedarf automatisch", "Immer automatisch"};

// Rounds to two decimals, so 3.3333 becomes "3.33". The same text is offered as the initial input,
// and ParseDialogNumber takes it back whether the decimal sign is a point or a comma. snprintf
// cuts a longer result to the buffer instead of writing past it.
std::string TwoDecimals(double x) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.2f", x);
  return buffer;
}

// The kinds that only write files: image files and the document kinds.
bool IsImageKind(PrinterKind k) { return IsRasterImageKind(k) || IsVectorFileKind(k); }

// The sides of the page, in the order of their areas.
enum Side : int { kTop = 0, kLeft = 1, kRight = 2, kBottom = 3 };

// Works directly on the live settings and the live driver through references, so an action takes
// effect at once. OK therefore has nothing to copy, while Cancel has to put back what the
// constructor saved.
class Dialog {
 public:
  // The copies of the settings and of the printers directory are taken here, before any action can
  // run; FinishCancel depends on them. The workspace origin is read from g_, so g_ has to be bound
  // first.
  explicit Dialog(PrinterDialogContext& ctx)
      : ctx_(ctx),
        set_(ctx.settings),
        ui_(set_.ui),
        s_(set_.printer),
        d_(ctx.xprinter.driver),
        g_(ctx.screen.view.geometry),
        p_(DialogPaletteFor(set_.monochromeScreen)),
        x0_(g_.WorkspaceX()),
        y0_(g_.WorkspaceY()),
        start_(s_),
        startPrintersDir_(ctx.printersDir) {
    // Areas count from 1. The rectangles come from PrinterDialogArea and are already in screen
    // coordinates, so x0_ and y0_ must not be added again.
    for (int area = 1; area <= kPrnAreaCount; ++area) {
      const DialogRect r = PrinterDialogArea(area, g_.maxX, g_.maxY);
      SetArea(table_, area, r.x, r.y, r.width, r.height);
    }
    // Closes the table in the slot after the last area, hence the count plus one.
    EndAreaTable(table_, kPrnAreaCount + 1);
  }

  // Draws everything once, then hands each chosen area to Act until the dialog ends. A true result
  // means OK and keeps the settings as they are; false means Cancel and restores them.
  void Run() {
    DrawAll();
    if (RunDialogActions(ui_, table_, kPrnOk, kPrnCancel, [this](int area) { Act(area); })) {
      FinishOk();
    } else {
      FinishCancel();
    }
  }

 private:
  int X(int dx) const { return x0_ + dx; }
  int Y(int dy) const { return y0_ + dy; }

  // Millimetres in, unit of display out: 25.4 mm gives 25.4, or 1.0 when inches are shown. Factors
  // such as the enlargement have no unit and must not pass through here.
  double Shown(double mm) const { return s_.showInch ? mm / kMmPerInch : mm; }
  std::string_view UnitName() const { return s_.showInch ? " inch" : " mm"; }
  std::string Length(double mm) const { return TwoDecimals(Shown(mm)) + std::string(UnitName()); }

  // --- Drawing ---------------------------------------------------------------------------------

  void DrawAll() {
    // Rebuilds the complete dialog: the panel first, as it forms the background, then groups and
    // fixed labels, and the changing values last. Act also uses it after message boxes, the file
    // selector and the editor, which draw over the dialog.
    HidePointer(ui_);
    DrawDialogPanel(ui_, g_, p_, kTitle);
    DrawGroup(ui_, p_, X(20), Y(20), 256, 102, "Drucker");
    DrawGroup(ui_, p_, X(20), Y(132), 256, 36,
              "Aufl\x94"
              "sung");
    DrawGroup(ui_, p_, X(20), Y(178), 256, 72, "Umlenkungen");
    DrawGroup(ui_, p_, X(280), Y(20), 280, 120, "Organisation");
    DrawGroup(ui_, p_, X(280), Y(150), 280, 100, "Projektion");
    DrawLabel(ui_, X(kLabelX), Y(34), "Typ :", p_.text);
    DrawLabel(ui_, X(152), Y(30), "Zum Edieren", p_.text);
    DrawLabel(ui_, X(152), Y(40), "   laden:", p_.text);
    DrawEditPicture(X(kEditPicture[0]), Y(kEditPicture[1]));
    DrawLabel(ui_, X(kLabelX), Y(58), "Name:", p_.text);
    DrawLabel(ui_, X(kLabelX), Y(86), "Blattbreite :", p_.text);
    DrawLabel(ui_, X(kLabelX), Y(100),
              "Blatth\x94"
              "he   :",
              p_.text);
    // The literal is split because a hex escape takes in every hex digit that follows: without the
    // break, the "be" of "ber" would be read as part of the escape. The other split texts with a
    // letter from a to f after the escape need it for the same reason.
    DrawLabel(ui_, X(kLabelX), Y(192),
              "Ausgabe \x81"
              "ber",
              p_.text);
    DrawLabel(ui_, X(kLabelX), Y(210), "Ausgabe auf:", p_.text);
    DrawLabel(ui_, X(kLabelX), Y(228), "Port-Nr.", p_.text);
    DrawLabel(ui_, X(292), Y(30), "      Oben", p_.text);
    DrawLabel(ui_, X(288), Y(50), "  Links", p_.text);
    DrawLabel(ui_, X(448), Y(50), " Rechts", p_.text);
    DrawLabel(ui_, X(292), Y(88), "     Unten", p_.text);
    DrawPagePicture(X(380), Y(44), 56, 36);
    DrawLabel(ui_, X(288), Y(104), "Ein Struktogramm", p_.text);
    DrawLabel(ui_, X(288), Y(114), "pro Seite    :", p_.text);
    DrawLabel(ui_, X(288), Y(162),
              "Ausdrucksvergr\x94\xE1"
              "erung :",
              p_.text);
    DrawLabel(ui_, X(288), Y(178),
              "Die Ausdrucksvergr\x94\xE1"
              "erung",
              p_.text);
    DrawLabel(ui_, X(288), Y(188),
              "an die Papierma\xE1"
              "e anpassen?",
              p_.text);
    DrawLabel(ui_, X(288), Y(216), "Globaler Liniendickefaktor:", p_.text);
    DrawLabel(ui_, X(288), Y(232), "Anzeige in", p_.text);
    for (int area : {kPrnOk, kPrnCancel}) {
      const DialogRect r = kRects[area];
      DrawDialogButton(ui_, p_, X(r.x), Y(r.y), r.width, r.height,
                       area == kPrnOk ? "OK" : "ABBRUCH");
    }
    DrawDriver();
    // Relies on the areas from kPrnResolution to kPrnUnit having consecutive numbers. A control
    // numbered outside that range is not drawn by this loop.
    for (int area = kPrnResolution; area <= kPrnUnit; ++area) DrawField(area);
  }

  // Draws what depends on the driver: the device picture, both name lines and the paper size. The
  // names are blanked without an installed driver, so those of an earlier one do not remain. The
  // paper size also depends on the unit, which is why the unit switch calls this too.
  void DrawDriver() {
    DrawKindPicture(X(kKindPicture[0]), Y(kKindPicture[1]));
    DrawValue(ui_, p_, X(76), Y(58), 192, d_.installed ? d_.nameLine1 : "");
    DrawValue(ui_, p_, X(76), Y(68), 192, d_.installed ? d_.nameLine2 : "");
    DrawValue(ui_, p_, X(kValueX), Y(86), 128, PaperLength(d_.pageWidth, true));
    DrawValue(ui_, p_, X(kValueX), Y(100), 128, PaperLength(d_.pageHeight, false));
  }

  // The paper size in the unit of display: dots over the raster density, in inch or cm.
  std::string PaperLength(int dots, bool horizontal) const {
    // Dots become inches through the density of the matching direction: 2550 dots at 300 dpi are
    // 8.5 inch, or 21.59 cm. Without an installed driver there is no density to divide by, so
    // question marks are shown. Paper is given in centimetres while margins and distance are in
    // millimetres.
    const RasterDensities r = DensitiesForRaster(d_);
    if (!r.installed) return "???";
    const double inches = double(dots) / (horizontal ? r.horizontal : r.vertical);
    return s_.showInch ? TwoDecimals(inches) + " inch" : TwoDecimals(inches * 2.54) + " cm";
  }

  // Redraws the value and picture of one area from the current settings. Areas without a changing
  // field, such as the buttons, fall to the default and draw nothing.
  void DrawField(int area) {
    switch (area) {
      case kPrnResolution:
        DrawValue(ui_, p_, X(kLabelX), Y(148), 192,
                  ResolutionText(d_, {s_.halfVertical, s_.halfHorizontal}));
        DrawResolutionPicture(X(240), Y(140));
        break;
      case kPrnBios:
        DrawValue(ui_, p_, X(kValueX), Y(192), 40, s_.useBios ? "BIOS" : "DOS");
        DrawBiosPicture(X(200), Y(187));
        // Drawing this field has a side effect: in DOS mode the port is put into raw mode each
        // time, also when DrawAll repaints the dialog. Act relies on this after switching from
        // BIOS to DOS, as it makes no such call itself.
        if (!s_.useBios) ctx_.xprinter.port().SetPrinterRawMode();
        break;
      case kPrnRedirected:
        DrawOutputPicture(X(kValueX), Y(205));
        break;
      case kPrnPort:
        // The port is stored from zero: 0 is shown as LPT1 and 3 as LPT4, while 4 and above stand
        // for PRN.
        DrawValue(
            ui_, p_, X(kValueX), Y(228), 40,
            s_.printerPort >= 4 ? std::string("PRN") : "LPT" + std::to_string(s_.printerPort + 1));
        break;
      case kPrnTop:
        DrawValue(ui_, p_, X(376), Y(30), 80, Length(s_.topMm));
        break;
      case kPrnLeft:
        DrawValue(ui_, p_, X(288), Y(60), 80, Length(s_.leftMm));
        break;
      case kPrnRight:
        DrawValue(ui_, p_, X(448), Y(60), 80, Length(s_.rightMm));
        break;
      case kPrnBottom:
        DrawValue(ui_, p_, X(376), Y(88), 80, Length(s_.bottomMm));
        break;
      // Both areas share one drawing because the distance is meaningful just while several
      // structograms may share a page. The distance field is cleared first, so its label and value
      // vanish when one per page is switched on.
      case kPrnOnePerPage:
      case kPrnDistance:
        DrawValue(ui_, p_, X(408), Y(114), 24, s_.onePerPage ? "EIN" : "AUS");
        DrawPagesPicture(X(436), Y(102));
        ClearField(ui_, p_, X(470), Y(104), 88, 18);
        if (!s_.onePerPage) {
          DrawLabel(ui_, X(470), Y(104), "Abstand", p_.text);
          DrawValue(ui_, p_, X(470), Y(114), 88, Length(s_.distanceMm));
        }
        break;
      case kPrnEnlargement:
        DrawValue(ui_, p_, X(488), Y(162), 56, TwoDecimals(s_.enlargement));
        break;
      case kPrnFitMode:
        // The remainder keeps the index inside the table of five names even if a stored mode is
        // larger than 4.
        DrawValue(ui_, p_, X(288), Y(200), 200, kFitNames[s_.fitMode % 5]);
        DrawFitPicture(X(516), Y(178));
        break;
      case kPrnLineThickness:
        DrawValue(ui_, p_, X(512), Y(216), 40, TwoDecimals(s_.lineThicknessFactor));
        break;
      case kPrnUnit:
        DrawValue(ui_, p_, X(384), Y(232), 40, s_.showInch ? "inch" : "cm");
        break;
      default:
        break;
    }
  }

  // --- Pictures --------------------------------------------------------------------------------

  void Frame(int x, int y, int w, int h) {
    SetDrawColor(ui_, p_.text);
    DrawRect(ui_, x, y, w, h);
  }

  // The device: a laser printer (a closed box taking a sheet from the top), a dot-matrix printer
  // (a platen and a head with its needles), a plotter (a pen over a sheet), PostScript (a box
  // with "PS"), an image file (a disk with its format), no printer (a crossed-out box) and any
  // other device (a box with a sheet coming out).
  void DrawKindPicture(int x, int y) {
    ClearField(ui_, p_, x, y, kPictureWidth, kPictureHeight);
    // The installed flag decides before the kind does, so a kind left in the driver record is not
    // drawn when no driver is installed.
    const PrinterKind kind = d_.installed ? d_.kind : PrinterKind::kNone;
    switch (kind) {
      case PrinterKind::kLaser:
        Frame(x + 4, y + 8, 40, 14);
        Frame(x + 12, y + 1, 24, 8);
        FillRect(ui_, x + 8, y + 12, 12, 3);
        DrawLabel(ui_, x + 28, y + 12, "L", p_.text);
        break;
      case PrinterKind::kNeedle24:
      case PrinterKind::kNeedle9: {
        Frame(x + 2, y + 8, 44, 14);
        Frame(x + 8, y + 2, 32, 6);
        const int needles = kind == PrinterKind::kNeedle9 ? 9 : 24;
        // One digit starts 4 further right than two, which keeps either number centred in the box
        // 48 wide.
        DrawLabel(ui_, x + (needles == 9 ? 20 : 16), y + 12, std::to_string(needles), p_.text);
        break;
      }
      case PrinterKind::kPlotter:
        Frame(x + 4, y + 4, 40, 18);
        SetDrawColor(ui_, p_.text);
        ViewLine(ui_, x + 30, y + 0, x + 20, y + 16);
        ViewLine(ui_, x + 33, y + 2, x + 22, y + 18);
        ViewLine(ui_, x + 8, y + 18, x + 20, y + 16);
        break;
      case PrinterKind::kPostScript:
        Frame(x + 4, y + 2, 40, 20);
        DrawLabel(ui_, x + 16, y + 8, "PS", p_.text);
        break;
      case PrinterKind::kPcx:
      case PrinterKind::kTiff:
        DrawDisk(x + 2, y + 1);
        DrawLabel(ui_, x + 24, y + 8, kind == PrinterKind::kPcx ? "PCX" : "TIF", p_.text);
        break;
      case PrinterKind::kNone:
        Frame(x + 4, y + 4, 40, 18);
        SetDrawColor(ui_, p_.text);
        ViewLine(ui_, x + 4, y + 4, x + 43, y + 21);
        ViewLine(ui_, x + 4, y + 21, x + 43, y + 4);
        break;
      default:
        Frame(x + 4, y + 4, 40, 12);
        Frame(x + 12, y + 14, 24, 8);
        DrawLabel(ui_, x + 20, y + 6, "?", p_.text);
        break;
    }
  }

  // A 20 × 20 floppy disk: the case, its shutter and its label.
  void DrawDisk(int x, int y) {
    Frame(x, y, 20, 20);
    Frame(x + 5, y, 10, 7);
    FillRect(ui_, x + 11, y + 1, 3, 5);
    Frame(x + 3, y + 11, 14, 9);
  }

  // A sheet with text lines and a pencil over it.
  void DrawEditPicture(int x, int y) {
    ClearField(ui_, p_, x, y, kSmallPicture, kPictureHeight);
    Frame(x + 2, y + 1, 16, 20);
    SetDrawColor(ui_, p_.text);
    for (int line = 0; line < 4; ++line) HLine(ui_, x + 5, y + 5 + 4 * line, line % 2 ? 8 : 10);
    ViewLine(ui_, x + 25, y + 2, x + 14, y + 17);
    ViewLine(ui_, x + 27, y + 4, x + 16, y + 19);
    ViewLine(ui_, x + 14, y + 17, x + 13, y + 20);
    ViewLine(ui_, x + 16, y + 19, x + 13, y + 20);
  }

  // The raster of dots: dense where the full density is used, every other dot where half.
  void DrawResolutionPicture(int x, int y) {
    ClearField(ui_, p_, x, y, kSmallPicture, 24);
    Frame(x, y, kSmallPicture, 24);
    if (!d_.installed) {
      DrawLabel(ui_, x + 10, y + 8, "?", p_.text);
      return;
    }
    // The dots are spaced 2 or 4 apart in each direction independently. At full density that gives
    // 12 columns by 10 rows inside the frame, with both halves 6 by 5.
    const int stepX = s_.halfHorizontal ? 4 : 2;
    const int stepY = s_.halfVertical ? 4 : 2;
    for (int py = y + 3; py < y + 22; py += stepY) {
      for (int px = x + 3; px < x + kSmallPicture - 2; px += stepX) FillRect(ui_, px, py, 1, 1);
    }
  }

  // BIOS: a chip with its legs; DOS: a prompt.
  void DrawBiosPicture(int x, int y) {
    ClearField(ui_, p_, x, y, kSmallPicture, 16);
    SetDrawColor(ui_, p_.text);
    if (s_.useBios) {
      Frame(x + 4, y + 3, 20, 10);
      for (int leg = 0; leg < 4; ++leg) {
        VLine(ui_, x + 7 + 5 * leg, y, 3);
        VLine(ui_, x + 7 + 5 * leg, y + 13, 3);
      }
    } else {
      Frame(x, y, kSmallPicture, 16);
      DrawLabel(ui_, x + 3, y + 4, "C>", p_.text);
      HLine(ui_, x + 20, y + 11, 5);
    }
  }

  // The printer with a sheet, or the disk of a redirection file.
  void DrawOutputPicture(int x, int y) {
    ClearField(ui_, p_, x, y, kSmallPicture, 16);
    if (s_.redirected) {
      Frame(x + 6, y, 16, 16);
      Frame(x + 10, y, 8, 5);
      Frame(x + 9, y + 9, 10, 7);
    } else {
      Frame(x + 2, y + 6, 24, 10);
      Frame(x + 7, y, 14, 7);
      SetDrawColor(ui_, p_.text);
      HLine(ui_, x + 9, y + 2, 10);
      HLine(ui_, x + 9, y + 4, 8);
    }
  }

  // The sheet between the four margins.
  void DrawPagePicture(int x, int y, int w, int h) {
    ClearField(ui_, p_, x, y, w, h);
    Frame(x, y, w, h);
    SetDrawColor(ui_, p_.text);
    for (int px = x + 6; px < x + w - 6; px += 3) {
      FillRect(ui_, px, y + 5, 1, 1);
      FillRect(ui_, px, y + h - 6, 1, 1);
    }
    for (int py = y + 5; py < y + h - 5; py += 3) {
      FillRect(ui_, x + 6, py, 1, 1);
      FillRect(ui_, x + w - 7, py, 1, 1);
    }
  }

  // A sheet holding one structogram, or two below each other.
  void DrawPagesPicture(int x, int y) {
    ClearField(ui_, p_, x, y, 24, 22);
    Frame(x + 4, y, 16, 22);
    SetDrawColor(ui_, p_.text);
    if (s_.onePerPage) {
      DrawRect(ui_, x + 7, y + 3, 10, 12);
    } else {
      DrawRect(ui_, x + 7, y + 3, 10, 6);
      DrawRect(ui_, x + 7, y + 12, 10, 6);
    }
  }

  // The sheet and the structogram on it: too large and left so (never fitted), a small one
  // widened to the sheet, a question mark, a large one shrunk to fit, always filling the sheet.
  void DrawFitPicture(int x, int y) {
    ClearField(ui_, p_, x, y, kSmallPicture, 26);
    Frame(x + 4, y + 4, 18, 22);
    SetDrawColor(ui_, p_.text);
    switch (s_.fitMode) {
      case 0:
        DrawRect(ui_, x + 8, y, 20, 14);
        break;
      case 1:
        DrawRect(ui_, x + 6, y + 7, 14, 6);
        HLine(ui_, x + 7, y + 16, 12);
        break;
      case 2:
        DrawLabel(ui_, x + 9, y + 11, "?", p_.text);
        break;
      case 3:
        DrawRect(ui_, x + 7, y + 8, 12, 10);
        ViewLine(ui_, x + 24, y, x + 19, y + 8);
        break;
      default:
        DrawRect(ui_, x + 6, y + 6, 14, 18);
        break;
    }
  }

  // --- Actions -------------------------------------------------------------------------------

  void Act(int area) {
    // Cases that end in break get their own field redrawn after the switch. Those that return have
    // already redrawn what they need or have nothing to redraw. An action that changes other
    // fields as well must draw those itself before the break.
    switch (area) {
      case kPrnDriverKind:
      case kPrnDriver:
        ChooseDriver();
        return;
      case kPrnEditDriver:
        EditDriver();
        DrawAll();
        return;
      case kPrnResolution: {
        if (!d_.installed) return;
        // Both switches are passed and taken back together, because the next step of the cycle
        // depends on the pair and on the half densities the driver offers.
        const HalfSwitches next = NextHalfSwitches(d_, {s_.halfVertical, s_.halfHorizontal});
        s_.halfVertical = next.vertical;
        s_.halfHorizontal = next.horizontal;
        break;
      }
      case kPrnBios:
        s_.useBios = !s_.useBios;
        // BIOS output has no PRN choice here, so port 4 falls back to 0, shown as LPT1. That field
        // is drawn at once because the closing DrawField covers just the BIOS area.
        if (s_.useBios && s_.printerPort >= 4) {
          s_.printerPort = 0;
          DrawField(kPrnPort);
        }
        ctx_.xprinter.port().printAborted = true;
        break;
      case kPrnRedirected:
        // A plain toggle, except that an installed driver of an image kind forces it on: from on,
        // the first half gives false and the second true, so the output stays redirected. These
        // kinds write files and have no printer to send to.
        s_.redirected = !s_.redirected || (d_.installed && IsImageKind(d_.kind));
        break;
      case kPrnPort:
        // Steps through the ports and wraps: 0, 1, 2, 3, 0 with BIOS, and one step further to 4
        // (PRN) with DOS. The comparison with greater-or-equal also brings an out-of-range value
        // back to 0.
        s_.printerPort = static_cast<std::uint8_t>(
            s_.printerPort >= (s_.useBios ? 3 : 4) ? 0 : s_.printerPort + 1);
        ctx_.xprinter.port().printAborted = true;
        break;
      case kPrnTop:
        EnterMargin(kTop);
        break;
      case kPrnLeft:
        EnterMargin(kLeft);
        break;
      case kPrnRight:
        EnterMargin(kRight);
        break;
      case kPrnBottom:
        EnterMargin(kBottom);
        break;
      case kPrnOnePerPage:
        s_.onePerPage = !s_.onePerPage;
        break;
      case kPrnDistance:
        // The distance field is hidden while each structogram has its own page, so a click on its
        // area must not open an input there.
        if (s_.onePerPage) return;
        EnterDistance();
        break;
      case kPrnEnlargement:
        EnterFactor(s_.enlargement, kPrnEnlargement, kSmallestFactor, kLargestFactor);
        break;
      case kPrnFitMode:
        // Leaving the last mode returns to "never fit" and replaces the enlargement by the
        // driver's full horizontal density over 90: 360 dpi gives 4.00. Whatever was entered
        // before is lost. Without a driver there is no density, and the enlargement stays.
        if (s_.fitMode >= 4) {
          s_.fitMode = 0;
          if (d_.installed) {
            s_.enlargement = d_.densityFullHorizontal / 90.0;
            DrawField(kPrnEnlargement);
          }
        } else {
          ++s_.fitMode;
        }
        break;
      case kPrnLineThickness:
        EnterFactor(s_.lineThicknessFactor, kPrnLineThickness, kSmallestFactor, kLargestFactor);
        break;
      case kPrnUnit:
        s_.showInch = !s_.showInch;
        // The unit changes the text of every length but no stored value. DrawDriver covers the
        // paper size, the loop the four margins and the distance; it needs those areas numbered
        // consecutively. The unit field itself follows after the switch.
        DrawDriver();
        for (int a = kPrnTop; a <= kPrnDistance; ++a) DrawField(a);
        break;
      case kPrnSave:
        // Button 1 is yes. The file is written at once with the settings as they stand, and a
        // later Cancel restores the settings in memory without writing the file back.
        if (MessageBox(ui_, 1, kSaveQuestion, 1, kYesNo) == 1) SavePrinterConfig(set_);
        return;
      case kPrnLoad:
        if (MessageBox(ui_, 1, kLoadQuestion, 1, kYesNo) == 1) {
          // The left margin may have changed with the loaded settings, and the printer is told of
          // it separately, so it must be passed on here. The redraw below happens whether or not
          // the load succeeded.
          if (LoadPrinterConfig(set_)) SetLeftOffset(ctx_.xprinter, s_.leftMm);
          DrawAll();
        }
        return;
      case kPrnHelp:
        if (set_.hooks.showHelp) {
          set_.hooks.showHelp(kHelpTopic);
          DrawAll();
        }
        return;
      default:
        return;
    }
    DrawField(area);
  }

  // A refused input: the box that says what is allowed, after the double beep when the error
  // beep is on.
  void Refuse(std::string_view text) {
    if (ctx_.settings.hardware.errorBeep) DoubleBeep(ui_);
    MessageBox(ui_, 5, text, 1, kOkButton);
  }

  // The line input field over a value field; false when the user left it with Esc.
  bool AskNumber(int x, int y, const std::string& initial, std::string& text) {
    // The shift binds tighter than the or, so the text colour fills the low four bits and the
    // panel colour the next four: text 0 on panel 7 gives 0x70.
    const InputLineResult in =
        InputLine(ui_, x, y, 8, p_.text | p_.panel << 4, "", initial, CharRange(' ', '~'));
    // Lack of memory is reported and then treated like Esc. In both cases text is left as it was,
    // so callers must not use it after a false result.
    if (in.noMemory) {
      ReportError(ui_, kErrorInputNoMemory);
      return false;
    }
    if (in.escaped) return false;
    text = in.value;
    return true;
  }

  // The bounds must already be in the unit of display; this adds just the unit's name and converts
  // nothing. Factors pass false for length and get no unit.
  std::string RangeText(double low, double high, bool length) const {
    const std::string unit = length ? std::string(UnitName()) : "";
    return "|Bitte geben Sie eine Zahl|zwischen " + TwoDecimals(low) + unit + " und " +
           TwoDecimals(high) + unit + "|ein!";
  }

  // One attempt: a refused entry leaves the value unchanged and does not ask again, unlike
  // EnterMargin. The input opens exactly over the drawn value, so x and r.y + 4 must agree with
  // DrawField; for the enlargement that is 488 and 158 + 4 = 162.
  void EnterFactor(double& value, int area, double low, double high) {
    const DialogRect r = kRects[area];
    const int x = area == kPrnEnlargement ? 488 : 512;
    std::string text;
    if (!AskNumber(X(x), Y(r.y + 4), TwoDecimals(value), text)) return;
    double entered = 0;
    if (!ParseDialogNumber(text, entered) || entered < low || entered > high) {
      Refuse(RangeText(low, high, false));
      return;
    }
    value = entered;
  }

  // The entry is converted first and checked in millimetres, so one limit serves both units: 2
  // inch becomes 50.8 mm and passes. A failed parse leaves entered at 0, which lies inside the
  // range, so the number flag has to be tested as well.
  void EnterDistance() {
    std::string text;
    if (!AskNumber(X(470), Y(114), TwoDecimals(Shown(s_.distanceMm)), text)) return;
    double entered = 0;
    const bool number = ParseDialogNumber(text, entered);
    const double mm = s_.showInch ? entered * kMmPerInch : entered;
    if (!number || mm < 0 || mm > kLargestStored) {
      Refuse(RangeText(0, Shown(kLargestStored), true));
      return;
    }
    s_.distanceMm = mm;
  }

  // Returns a reference into the live settings, so EnterMargin stores through it. Any side other
  // than the first three counts as the bottom.
  double& MarginOf(int side) {
    switch (side) {
      case kTop:
        return s_.topMm;
      case kLeft:
        return s_.leftMm;
      case kRight:
        return s_.rightMm;
      default:
        return s_.bottomMm;
    }
  }

  // The driver's unprintable margin of a side in millimetres (0 without a driver).
  double DriverMarginMm(int side) const {
    if (!d_.installed) return 0;
    const RasterDensities r = DensitiesForRaster(d_);
    const bool horizontal = side == kLeft || side == kRight;
    const int dots = side == kTop     ? d_.marginTop
                     : side == kLeft  ? d_.marginLeft
                     : side == kRight ? d_.marginRight
                                      : d_.marginBottom;
    return double(dots) / (horizontal ? r.horizontal : r.vertical) * kMmPerInch;
  }

  // Asks for a margin until it is taken, refused or the user gives up.
  void EnterMargin(int side) {
    // The input positions, in the order of Side, equal those at which DrawField shows the margins,
    // so the input covers the old value.
    static constexpr int kFieldAt[4][2] = {{376, 30}, {288, 60}, {448, 60}, {376, 88}};
    double& margin = MarginOf(side);
    std::string initial = TwoDecimals(Shown(margin));
    for (;;) {
      std::string text;
      if (!AskNumber(X(kFieldAt[side][0]), Y(kFieldAt[side][1]), initial, text)) return;
      double entered = 0;
      if (!ParseDialogNumber(text, entered)) {
        Refuse(RangeText(Shown(DriverMarginMm(side)), Shown(kLargestStored), true));
        // Text that is no number is offered again for correction. The box has just an OK button,
        // so the way out is Esc in the next input.
        initial = text;
        continue;
      }
      const double mm = s_.showInch ? entered * kMmPerInch : entered;
      std::string problem;
      // The tests run from the driver's own minimum through the storable maximum to the sum with
      // the opposite margin, and the first that fails supplies the message. Without a driver the
      // minimum is 0 and the sum is not tested, as there is no paper size.
      const double minimum = DriverMarginMm(side);
      // The tolerance of 0.005 mm lets the rounded minimum be typed as shown. With millimetres
      // displayed, 50 dots at 300 dpi are 4.2333 mm, shown as 4.23; that entry is slightly smaller
      // but still above 4.2283.
      if (mm < minimum - 0.005) {
        problem = std::string(kMarginTooSmall) + TwoDecimals(Shown(minimum)) +
                  (s_.showInch ? " inch!" : " mm!");
      } else if (mm > kLargestStored) {
        problem = RangeText(Shown(minimum), Shown(kLargestStored), true);
      } else if (d_.installed && SumTooLarge(side, mm)) {
        problem = std::string(kMarginsTooLarge);
      }
      if (problem.empty()) {
        margin = mm;
        // The printer is told the left margin separately from the settings, so a new value must be
        // passed on at once. The other three margins are stored and need no such call here.
        if (side == kLeft) SetLeftOffset(ctx_.xprinter, margin);
        return;
      }
      // OK asks again with the rejected text; any other answer gives up and leaves the margin as
      // it was.
      if (MessageBox(ui_, 2, problem, 1, kOkCancel) != 1) return;
      initial = text;
    }
  }

  // This margin and the opposite one together are wider than the paper.
  bool SumTooLarge(int side, double mm) {
    const RasterDensities r = DensitiesForRaster(d_);
    const bool horizontal = side == kLeft || side == kRight;
    // Relies on the values of Side: 3 minus top (0) is bottom (3), and 3 minus left (1) is right
    // (2). Reordering the enum would pair the wrong margins.
    const int opposite = 3 - side;
    const double sum = mm + MarginOf(opposite);
    // The sum is compared in dots, the unit of the page size. At 300 dpi on a page 2400 dots wide,
    // 127 mm and 101.6 mm make 9 inch or 2700 dots and are too large; margins that add up to
    // exactly the page are still accepted.
    const double dots = sum / kMmPerInch * (horizontal ? r.horizontal : r.vertical);
    return dots > (horizontal ? d_.pageWidth : d_.pageHeight);
  }

  // Filled by position, so the order must follow the members of DriverLoadContext. It names the
  // dialog's own driver, settings and directory, and ChooseDriver reads the result of a load from
  // d_ afterwards.
  DriverLoadContext LoadContext() { return {set_.files, ctx_.dialogs, d_, s_, ctx_.printersDir}; }

  SelectorSettings Selector(bool saving) const {
    SelectorSettings selector = SelectorSettingsFor(
        g_.maxX, g_.maxY, set_.hardware.monoBoxColours || set_.monochromeScreen);
    selector.savingMode = saving;
    return selector;
  }

  // The file selector over the printers directory; true with the chosen file's path.
  bool ChooseDriverFile(std::string_view title, bool saving, std::string& chosen) {
    // Directory and mask are local copies, so browsing in the selector does not alter
    // ctx_.printersDir. The choice reaches the caller through chosen.
    std::string directory = ctx_.printersDir;
    std::string mask(kDriverMask);
    return ChooseFile(ui_, set_.files, Selector(saving), directory, set_.startDirectory, mask,
                      title, chosen);
  }

  // Loads the driver the user picks and adjusts the settings that depend on it. Every way out ends
  // in DrawAll, because the selector has covered the dialog.
  void ChooseDriver() {
    std::string chosen = s_.driverFileName;
    if (!ChooseDriverFile(kLoadTitle, false, chosen)) {
      DrawAll();
      return;
    }
    // Taken before the load, which replaces the driver d_ refers to; afterwards the old density
    // would be gone.
    const RasterDensities before = DensitiesForRaster(d_);
    DriverLoadContext load = LoadContext();
    if (LoadPrinterDriver(load, chosen)) {
      const RasterDensities after = DensitiesForRaster(d_);
      if (before.installed) {
        // The enlargement follows the change of horizontal density so that the print keeps its
        // size: 2.00 at 300 dpi becomes 4.00 at 600 dpi. Without an earlier driver there is no
        // ratio, and the value stays.
        s_.enlargement = s_.enlargement * after.horizontal / before.horizontal;
      }
      if (IsImageKind(d_.kind)) s_.redirected = true;
      SetLeftOffset(ctx_.xprinter, s_.leftMm);
      // Drawn before the message so that the new driver's values are visible while the user reads
      // the request to check the margins; the DrawAll below then removes the box.
      DrawAll();
      MessageBox(ui_, 2, kCheckMargins, 1, kOkButton);
    }
    DrawAll();
  }

  // The lines of a text, to see whether the editor changed it.
  static std::vector<std::string> LinesOf(const TextLines& text) {
    // Copies each line into its own string. The editor works on the same text object, so a list of
    // references could not serve as the state before editing.
    std::vector<std::string> lines;
    for (const LineNode* n = text.First(); n != nullptr; n = n->next) {
      lines.emplace_back(n->line.View());
    }
    return lines;
  }

  // Edits a driver file as plain text and saves it under a name chosen afterwards. The installed
  // driver is not reloaded here; an edited file has to be chosen again through ChooseDriver. The
  // early returns need no redraw, since Act calls DrawAll afterwards.
  void EditDriver() {
    std::string chosen = s_.driverFileName;
    if (!ChooseDriverFile(kEditTitle, false, chosen)) return;
    TextLines text(SystemHeap());
    ErrorCode code = kOk;
    if (!ReadTextFile(set_.files.FindDataFile(chosen), text, code)) {
      ShowNotice(ui_, kEditReadError);
      return;
    }
    const std::vector<std::string> before = LinesOf(text);
    EditTextArgs args;
    if (!EditText(ctx_.editor, text, args)) return;
    // Leaving the editor without a difference ends here, so the user is asked about saving just
    // when a line really changed.
    if (LinesOf(text) == before) return;
    if (MessageBox(ui_, 1, kSaveDriverQuestion, 1, kYesNo) != 1) return;
    // The editor has covered the screen, so the dialog is restored before the file selector opens
    // over it.
    DrawAll();
    if (!ChooseDriverFile(kSaveTitle, true, chosen)) return;
    TextFileWriter out;
    ErrorCode written = out.Create(set_.files, chosen, true);
    // Stops at the first error, including a failed Create, and keeps its code in written. Each
    // line gets a carriage return and line feed, whatever ending the file had when read.
    for (const std::string& line : LinesOf(text)) {
      if (written != kOk) break;
      written = out.Write(line + "\r\n");
    }
    if (written == kOk) {
      // The result of Close counts as well, because an error may appear as late as that. After any
      // earlier error the output is discarded instead of being completed.
      written = out.Close();
    } else {
      out.Discard();
    }
    if (written != kOk) ShowNotice(ui_, kEditWriteError);
  }

  // --- Ending --------------------------------------------------------------------------------

  void FinishOk() { ctx_.screen.view.redrawWorkspace = true; }

  // Puts the settings back one by one and then brings driver, left offset and directory into line
  // with them. A setting newly made changeable in this dialog has to be added to the list, or
  // Cancel would leave it altered.
  void FinishCancel() {
    const PrinterSettings& a = start_;
    // Must be worked out before the assignments below: once the file name and directory are
    // restored, they would equal the start values and a changed driver would go unnoticed. If the
    // same driver is still installed, the reload is spared.
    const bool reload =
        a.driverKind != PrinterKind::kNone &&
        (a.driverFileName != s_.driverFileName || startPrintersDir_ != ctx_.printersDir ||
         !d_.installed || d_.kind != a.driverKind);
    s_.driverKind = a.driverKind;
    s_.printerPort = a.printerPort;
    s_.redirected = a.redirected;
    s_.halfVertical = a.halfVertical;
    s_.halfHorizontal = a.halfHorizontal;
    s_.showInch = a.showInch;
    s_.fitMode = a.fitMode;
    s_.onePerPage = a.onePerPage;
    s_.distanceMm = a.distanceMm;
    s_.useBios = a.useBios;
    s_.topMm = a.topMm;
    s_.leftMm = a.leftMm;
    s_.rightMm = a.rightMm;
    s_.bottomMm = a.bottomMm;
    s_.enlargement = a.enlargement;
    s_.lineThicknessFactor = a.lineThicknessFactor;
    s_.driverFileName = a.driverFileName;
    ctx_.printersDir = startPrintersDir_;
    if (a.driverKind == PrinterKind::kNone) {
      // No printer was installed at the start: none is installed now.
      d_.installed = false;
      d_.kind = PrinterKind::kNone;
    } else if (reload) {
      DriverLoadContext load = LoadContext();
      LoadPrinterDriver(load, Files::Join(startPrintersDir_, a.driverFileName));
      // Loading keeps the half switches the driver allows; those of the start are wanted.
      s_.halfVertical = a.halfVertical && d_.densityHalfVertical != 0;
      // A half switch is restored just where the reloaded driver has a half density in that
      // direction; otherwise a density of zero would be selected.
      s_.halfHorizontal = a.halfHorizontal && d_.densityHalfHorizontal != 0;
      // Set a second time because the load works with the same settings and directory and may have
      // replaced both.
      s_.driverFileName = a.driverFileName;
      ctx_.printersDir = startPrintersDir_;
    }
    // Comes last, after the left margin and the driver have their final state, so that the
    // printer's offset agrees with the restored settings.
    SetLeftOffset(ctx_.xprinter, s_.leftMm);
    ctx_.xprinter.port().printAborted = true;
    ctx_.screen.view.redrawWorkspace = true;
  }

  PrinterDialogContext& ctx_;
  SettingsContext& set_;
  Ui& ui_;
  // A reference to the live settings, in contrast to start_, which is a copy. Making start_ a
  // reference too would leave Cancel nothing to restore.
  PrinterSettings& s_;
  PrinterDriver& d_;
  const ScreenGeometry& g_;
  DialogPalette p_;
  int x0_;
  int y0_;
  const PrinterSettings start_;
  const std::string startPrintersDir_;
  AreaTable table_;
};

}  // namespace

// For most kinds the cycle is full, half vertical, both halves, half horizontal, full again. A
// direction without a half density is skipped: with just a vertical one it alternates between full
// and half vertical. Without a driver, or with no half density at all, nothing changes.
HalfSwitches NextHalfSwitches(const PrinterDriver& d, HalfSwitches now) {
  if (!d.installed) return now;
  const bool canV = d.densityHalfVertical != 0;
  const bool canH = d.densityHalfHorizontal != 0;
  if (d.kind == PrinterKind::kLaser) {
    // A laser printer has both halves or none. From any other state both are switched on if the
    // driver offers both, otherwise the state stays.
    if (now.vertical && now.horizontal) return {false, false};
    return canV && canH ? HalfSwitches{true, true} : now;
  }
  if (!now.vertical && !now.horizontal) {
    if (canV) return {true, false};
    if (canH) return {false, true};
    return now;
  }
  if (now.vertical && !now.horizontal) return canH ? HalfSwitches{true, true} : HalfSwitches{};
  if (now.vertical && now.horizontal) return {false, true};
  return {};
}

// Horizontal comes first, then vertical. The half densities are values of the driver, not computed
// from the full ones: full 600 by 600 with a half horizontal of 300 and that switch on reads "300
// x 600 dpi".
std::string ResolutionText(const PrinterDriver& d, HalfSwitches now) {
  if (!d.installed) return std::string(kNoDriverResolution);
  const int h = now.horizontal ? d.densityHalfHorizontal : d.densityFullHorizontal;
  const int v = now.vertical ? d.densityHalfVertical : d.densityFullVertical;
  return std::to_string(h) + " x " + std::to_string(v) + " dpi";
}

// Accepts a number with a decimal point or comma and spaces around it: " 2,5 " gives 2.5. A minus
// sign passes, so callers must check the range themselves. On failure value keeps its old content.
bool ParseDialogNumber(std::string_view text, double& value) {
  std::string s(text);
  const std::size_t first = s.find_first_not_of(' ');
  // Text made up of spaces, or none at all, is refused here; the trimming below needs at least one
  // other character.
  if (first == std::string::npos) return false;
  s = s.substr(first, s.find_last_not_of(' ') - first + 1);
  for (char& c : s) {
    if (c == ',') c = '.';
  }
  if (s.empty() || s[0] == '+') return false;
  double parsed = 0;
  const auto [end, error] =
      std::from_chars(s.data(), s.data() + s.size(), parsed, std::chars_format::fixed);
  // The whole text must be used up: "1e3" stops at the e because just the fixed form is read, and
  // "1,2,3" stops at the second separator. The test for a finite value is needed because
  // from_chars also reads "inf" and "nan".
  if (error != std::errc() || end != s.data() + s.size() || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

DialogRect PrinterDialogArea(int area, int maxX, int maxY) {
  // Load, save and help belong to the editor's screen and lie outside the dialog's panel, so their
  // rectangles come from its area table and get no workspace offset. That table stores area n in
  // entry n - 1.
  if (area >= kPrnLoad && area <= kPrnHelp) {
    const AreaTable screen = EditorScreenAreas(maxX, maxY);
    const int n = area == kPrnLoad ? kAreaLoad : area == kPrnSave ? kAreaSave : kAreaHelp;
    const AreaRect r = screen.entries[n - 1];
    return {r.x, r.y, r.width, r.height};
  }
  // An unknown area gives an empty rectangle, and the check also keeps the index into kRects in
  // range.
  if (area < 1 || area > kPrnCancel) return {};
  const ScreenGeometry g{maxX, maxY};
  DialogRect r = kRects[area];
  r.x += g.WorkspaceX();
  r.y += g.WorkspaceY();
  return r;
}

// The dialog holds references into ctx, which must stay valid until Run returns. The outcome is
// found in ctx itself: the settings, the driver and the request to redraw the workspace.
void PrinterSettingsDialog(PrinterDialogContext& ctx) {
  Dialog dialog(ctx);
  dialog.Run();
}

}  // namespace zelm
