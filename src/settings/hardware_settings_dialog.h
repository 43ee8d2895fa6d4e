#pragma once
// The hardware settings ("Hardware-Einstellungen"), opened from the system settings: the
// pointer's sensitivity and the two click times, the four sound switches and the monochrome
// colours of message boxes and the file selector. Every change takes effect at once and stays
// when the system settings are left with "ABBRUCH"; the values reach the configuration file
// when the system configuration is saved. Returns on "Zurück" (or Enter, Esc).
#include <string_view>

#include "settings/dialog_kit.h"

namespace zelm {

struct ScreenContext;
struct SettingsContext;

namespace hardware_dialog_texts {
inline constexpr std::string_view kTitle = "Hardware-Einstellungen";
inline constexpr std::string_view kHelpTopic = "Hardware-Einstellungen";
}  // namespace hardware_dialog_texts

enum HardwareDialogAreas : int {
  kHwXUp = 1,
  kHwXDown = 2,
  kHwYUp = 3,
  kHwYDown = 4,
  kHwT1Up = 5,
  kHwT1Down = 6,
  kHwT2Up = 7,
  kHwT2Down = 8,
  kHwErrorBeep = 9,
  kHwWarningTones = 10,
  kHwOutsideBeep = 11,
  kHwFinishMelody = 12,
  kHwMonoBoxColours = 13,
  kHwBack = 14,
  kHwHelp = 15,  // the control bar's help button
  kHwAreaCount = 15,
};

// The screen rectangle of an area on a screen with these largest coordinates.
DialogRect HardwareDialogArea(int area, int maxX, int maxY);

// One step of a value that cycles within min … max.
int CycleValue(int value, int min, int max, bool up);

void HardwareSettingsDialog(SettingsContext& ctx, ScreenContext& screen);

}  // namespace zelm
