#pragma once
// The configuration files in the start directory: "Zelm_CS.CFG" and "Zelm_MS.CFG" keep the
// system and hardware settings and the defaults for new boxes of a colour or a monochrome
// display, "Zelm_CP.CFG" and "Zelm_MP.CFG" the printer settings. Reading a missing file changes
// nothing and is no error; writing goes through the safe replacement of the files layer, so a
// failed write leaves the previous file as it was.
#include <string>

#include "model/error_code.h"

namespace zelm {

struct SettingsContext;
struct Ui;
struct SystemSettings;
struct HardwareSettings;

inline constexpr const char* kColourSystemFile = "Zelm_CS.CFG";
inline constexpr const char* kMonoSystemFile = "Zelm_MS.CFG";
inline constexpr const char* kColourPrinterFile = "Zelm_CP.CFG";
inline constexpr const char* kMonoPrinterFile = "Zelm_MP.CFG";

std::string SystemConfigPath(const SettingsContext& ctx);
std::string PrinterConfigPath(const SettingsContext& ctx);

// Reads the system file of the display kind; false (and nothing changed) when it cannot be
// read. Afterwards the tab width, the feedback switches, the click times and the box colour
// schemes are handed to the user interface; the pointer sensitivity and the font are left to
// the caller.
bool LoadSystemConfig(SettingsContext& ctx);
// Writes the system file with the busy pointer, then the INI file; an error is reported and
// returned.
ErrorCode SaveSystemConfig(SettingsContext& ctx);
// Reads the printer file; false when it cannot be read. The left margin goes to the print
// field as it is read; a stored device kind has the named driver loaded from printersDir (no
// printer when that fails).
bool LoadPrinterConfig(SettingsContext& ctx);
// Writes the printer file as SaveSystemConfig writes the system file.
ErrorCode SavePrinterConfig(SettingsContext& ctx);

// The user interface's copies of the settings: the click thresholds, the sound and help
// switches, the tab width and the box colour scheme.
void ApplyUiSettings(Ui& ui, const SystemSettings& system, const HardwareSettings& hardware);

}  // namespace zelm
