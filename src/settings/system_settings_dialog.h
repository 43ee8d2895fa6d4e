#pragma once
// The system settings ("System-Einstellungen"): a dialog over the workspace with the twelve
// screen colours, the text alignment, the frame thickness, the header alignment, the vector
// font and the global character size, the print image, the editor's tab width and mouse
// steering and four switches; it leads to the hardware settings and saves and loads the system
// configuration file. "OK" keeps the changes and asks the main loop to redraw what they affect,
// "ABBRUCH" (or Esc) restores the settings of the dialog's start.
#include <string_view>

#include "settings/dialog_kit.h"

namespace zelm {

struct ScreenContext;
struct SettingsContext;

// Texts of the dialog that callers and tests refer to.
namespace system_dialog_texts {
inline constexpr std::string_view kTitle = "System-Einstellungen";
inline constexpr std::string_view kFontTitle = " Zeichensatz laden ";
inline constexpr std::string_view kFontMask = "*.CHR";
inline constexpr std::string_view kSizeTitle = " Globaler Textfaktor ";
inline constexpr std::string_view kSizeLocked =
    "|W\x84hrend das Druckbild nicht ein-|geschaltet ist, l\x84\xE1t sich hier|nichts "
    "ver\x84ndern!";
inline constexpr std::string_view kNoFont = "||Kein Zeichensatz geladen!";
inline constexpr std::string_view kSaveQuestion = "||Konfiguration abspeichern?";
inline constexpr std::string_view kLoadQuestion = "||Konfiguration laden?";
inline constexpr std::string_view kYesNo = "    Ja|   Nein";
inline constexpr std::string_view kHelpTopic = "System-Einstellungen";
}  // namespace system_dialog_texts

// The dialog's areas, numbered as in its area table; the rectangles come from
// SystemDialogArea.
enum SystemDialogAreas : int {
  // 1 … 24: the colour arrows, four per row: foreground up, foreground down, background up,
  // background down; rows symbols, control symbols, frames, workspace, editor, surface.
  kSysColourFirst = 1,
  kSysAlignment = 25,
  kSysFrames = 26,
  kSysObjectAligned = 27,
  kSysFont = 28,
  kSysGlobalSize = 29,
  kSysPrintImage = 30,
  kSysExtraHelp = 31,
  kSysBinConfirm = 32,
  kSysPrintAllConfirm = 33,
  kSysClipboardConfirm = 34,
  kSysHardware = 35,
  kSysTabWidth = 36,
  kSysMouseSteering = 37,
  kSysOk = 38,
  kSysCancel = 39,
  kSysLoad = 40,  // the control bar's load, save and help buttons
  kSysSave = 41,
  kSysHelp = 42,
  kSysAreaCount = 42,
};

// The colour arrow area of a row (0 symbols … 5 surface), background or foreground, up or down.
constexpr int SystemColourArea(int row, bool background, bool down) {
  return kSysColourFirst + 4 * row + (background ? 2 : 0) + (down ? 1 : 0);
}

// The screen rectangle of an area on a screen with these largest coordinates.
DialogRect SystemDialogArea(int area, int maxX, int maxY);

void SystemSettingsDialog(SettingsContext& ctx, ScreenContext& screen);

}  // namespace zelm
