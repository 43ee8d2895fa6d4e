#pragma once
// SettingsContext: what the configuration files and the settings dialogs read and change: the
// settings records, the directories they live in and the display kind, and the
// services that other subsystems provide through hooks the application fills in (each may be
// empty: the step is then skipped).
#include <functional>
#include <string>
#include <string_view>

#include "model/default_texts.h"
#include "model/error_code.h"
#include "settings/records/hardware_settings.h"
#include "settings/records/printer_settings.h"
#include "settings/records/system_settings.h"

namespace zelm {

class Files;
struct Ui;

struct SettingsHooks {
  // Writes the INI file again (after the system configuration was saved).
  std::function<ErrorCode()> writeIniFile;
  // Shows a help topic ("System-Einstellungen", "Hardware-Einstellungen").
  std::function<void(std::string_view topic)> showHelp;
  // Loads and installs the printer driver file at this path; 0 when it is installed.
  std::function<ErrorCode(const std::string& path)> loadPrinterDriver;
  // Hands the left margin in millimetres to the print field while the printer file is read.
  std::function<void(double leftMm)> setLeftOffset;
};

struct SettingsContext {
  Ui& ui;
  const Files& files;
  SystemSettings& system;
  HardwareSettings& hardware;
  DefaultTexts& defaults;
  PrinterSettings& printer;
  std::string& fontsDir;
  const std::string& startDirectory;
  const std::string& printersDir;
  // The configuration files of this display kind are used.
  bool colourDisplay = true;
  // Message boxes, file selector and dialogs are drawn in their monochrome colours.
  bool monochromeScreen = false;
  SettingsHooks hooks = {};
};

}  // namespace zelm
