// The settings as the main loop and start-up reach them: the configuration files at the two
// reading points of start-up, the system settings dialog of the control bar, the printer settings
// (double click on the print button, the stack dialog), and the saving of
// the configuration that "Merken" of the root attributes asks for.
#include "app/settings_commands.h"

#include "app/pending_operations.h"
#include "app/startup.h"
#include "app/zelm.h"
#include "editor/ui_editor.h"
#include "settings/config_files.h"
#include "settings/printer_settings_dialog.h"
#include "settings/system_settings_dialog.h"

namespace zelm {

SettingsContext MakeSettingsContext(Zelm& z) {
  SettingsHooks hooks = z.settingsHooks;
  if (!hooks.writeIniFile) hooks.writeIniFile = [&z] { return WriteIniFile(z); };
  const bool monochrome = !z.display.colourDisplay || z.display.fourColour;
  return SettingsContext{z.ui,
                         z.platform.files,
                         z.system,
                         z.hardware,
                         z.defaults,
                         z.printer,
                         z.paths.fontsDir,
                         z.paths.startDirectory,
                         z.paths.printersDir,
                         z.display.colourDisplay,
                         monochrome,
                         std::move(hooks)};
}

bool LoadSystemConfiguration(Zelm& z) {
  SettingsContext ctx = MakeSettingsContext(z);
  return LoadSystemConfig(ctx);
}

bool LoadPrinterConfiguration(Zelm& z) {
  SettingsContext ctx = MakeSettingsContext(z);
  return LoadPrinterConfig(ctx);
}

void SystemSettingsDialog(Zelm& z) {
  SettingsContext ctx = MakeSettingsContext(z);
  SystemSettingsDialog(ctx, z.screen);
}

void PrinterSettingsDialog(Zelm& z) {
  SettingsContext settings = MakeSettingsContext(z);
  PrinterDialogContext ctx{settings, z.screen, z.xprinter, z.printDialogs, z.paths.printersDir, {}};
  // Driver files in the editor's colours, with the tab width of the system settings.
  ctx.editor.run = [&z](TextLines& text, EditTextArgs& args) {
    ApplySystemSettings(z.editorRecords, z.system);
    z.editor.Edit(text, args);
  };
  PrinterSettingsDialog(ctx);
}

TextAttributeHooks TextAttributeServices(Zelm& z) {
  TextAttributeHooks hooks;
  hooks.saveConfiguration = [&z] {
    SettingsContext ctx = MakeSettingsContext(z);
    return SaveSystemConfig(ctx);
  };
  return hooks;
}

}  // namespace zelm
