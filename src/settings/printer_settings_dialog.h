#pragma once
// The printer settings ("Druckereinstellung"): a dialog over the workspace that shows the
// installed printer driver (kind, name, paper size, resolution), loads another driver or edits a
// driver file in the text editor, and sets the output path, the page margins, one structogram
// per page and the distance between structograms, the enlargement and how it is fitted to the
// paper, the line-thickness factor and the unit lengths are shown in. It saves and loads the
// printer configuration file. "OK" keeps the changes; "ABBRUCH" (or Esc) restores the values of
// the dialog's start and loads the driver of the start again. The caller lays out the active
// structogram again afterwards.
#include <string>
#include <string_view>

#include "model/edit_text.h"
#include "settings/dialog_kit.h"
#include "settings/records/printer_driver.h"

namespace zelm {

struct ScreenContext;
struct SettingsContext;
class XPrinter;
class PrintDialogs;

// Texts of the dialog that callers and tests refer to.
namespace printer_dialog_texts {
inline constexpr std::string_view kTitle = "Druckereinstellung";
inline constexpr std::string_view kLoadTitle = " Druckertreiber laden ";
inline constexpr std::string_view kEditTitle = " Druckertreiber edieren ";
inline constexpr std::string_view kSaveTitle = " Druckertreiber speichern ";
inline constexpr std::string_view kDriverMask = "*.PRT";
inline constexpr std::string_view kCheckMargins =
    "|Bitte \x81"
    "berpr\x81"
    "fen Sie nach dem|Wechsel des Druckers Ihre einge-|stellten R\x84"
    "nder (anklicken)!";
inline constexpr std::string_view kEditReadError = "|Fehler beim Laden der Drucker-|konfiguration!";
inline constexpr std::string_view kEditWriteError =
    "|Fehler beim Speichern der|Druckerkonfiguration!";
inline constexpr std::string_view kSaveDriverQuestion =
    "||Wollen Sie den Drucker-|treiber speichern?";
inline constexpr std::string_view kMarginTooSmall =
    "|R\x84"
    "nder d\x81"
    "rfen nicht kleiner sein|als der vorgegebene nichtbe-|druckbare Rand von ";
inline constexpr std::string_view kMarginsTooLarge =
    "|Die Summe der R\x84"
    "nder darf die|Blattma\xE1"
    "e nicht \x81"
    "berschreiten!";
inline constexpr std::string_view kOkCancel = "    OK| ABBRUCH";
inline constexpr std::string_view kSaveQuestion = "||Konfiguration abspeichern?";
inline constexpr std::string_view kLoadQuestion = "||Konfiguration laden?";
inline constexpr std::string_view kYesNo = "    Ja|   Nein";
inline constexpr std::string_view kHelpTopic = "Drucker-Einstellungen";
inline constexpr std::string_view kNoDriverResolution = "??? x ??? dpi";
}  // namespace printer_dialog_texts

// The dialog's areas, numbered as in its area table; the rectangles come from
// PrinterDialogArea.
enum PrinterDialogAreas : int {
  kPrnDriverKind = 1,  // the kind picture: load a driver
  kPrnDriver = 2,      // name and paper size: load a driver
  kPrnEditDriver = 3,
  kPrnResolution = 4,
  kPrnBios = 5,
  kPrnRedirected = 6,
  kPrnPort = 7,
  kPrnTop = 8,
  kPrnLeft = 9,
  kPrnRight = 10,
  kPrnBottom = 11,
  kPrnOnePerPage = 12,
  kPrnDistance = 13,
  kPrnEnlargement = 14,
  kPrnFitMode = 15,
  kPrnLineThickness = 16,
  kPrnUnit = 17,
  kPrnOk = 18,
  kPrnCancel = 19,
  kPrnLoad = 20,  // the control bar's load, save and help buttons
  kPrnSave = 21,
  kPrnHelp = 22,
  kPrnAreaCount = 22,
};

// The screen rectangle of an area on a screen with these largest coordinates.
DialogRect PrinterDialogArea(int area, int maxX, int maxY);

// What the dialog works on besides the settings: the print field with the installed driver and
// the printer port, the boxes of the driver loader, the printers directory (which a loaded
// driver changes) and the text editor for driver files.
struct PrinterDialogContext {
  SettingsContext& settings;
  ScreenContext& screen;
  XPrinter& xprinter;
  PrintDialogs& dialogs;
  std::string& printersDir;
  TextEditorHook editor;
};

// One step of the "Auflösung" control: the half switches that follow (halfVertical,
// halfHorizontal) for the driver.
struct HalfSwitches {
  bool vertical = false;
  bool horizontal = false;
  bool operator==(const HalfSwitches&) const = default;
};
HalfSwitches NextHalfSwitches(const PrinterDriver& driver, HalfSwitches now);

// The resolution text: "??? x ??? dpi" without a driver, else h + " x " + v + " dpi".
std::string ResolutionText(const PrinterDriver& driver, HalfSwitches now);

// A number as the dialog's input fields take it: blanks around it allowed, "," or "." as the
// decimal point; false for anything else.
bool ParseDialogNumber(std::string_view text, double& value);

void PrinterSettingsDialog(PrinterDialogContext& ctx);

}  // namespace zelm
