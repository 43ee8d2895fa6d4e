// FIXME: every function here waits for its subsystem (insert, object and list operations, the
// call stack, source generation, printing, the settings dialogs and configuration
// files, help, the stack dialog). Until then the commands say that they are not available.
#include "app/pending_operations.h"

#include "app/zelm.h"
#include "layout/workspace_view.h"

namespace zelm {

void ShowOperationUnavailable(Zelm& z) { ShowUnsupported(z.screen, "Diese Operation wird leider"); }

bool LoadSystemConfiguration(Zelm&) { return false; }
bool LoadPrinterConfiguration(Zelm&) { return false; }
void RestorePrinterPort(Zelm& z) {
  z.xprinter.port().DropChannel();
  z.xprinter.port().RestorePrinterMode();
}

bool ClipboardFilled(const Zelm& z) { return z.edit.clipboard.Filled(); }

void StackDialog(Zelm& z) { ShowOperationUnavailable(z); }
void SystemSettingsDialog(Zelm& z) { ShowOperationUnavailable(z); }
void GenerateSource(Zelm& z) { ShowOperationUnavailable(z); }
void PrinterSettingsDialog(Zelm& z) { ShowOperationUnavailable(z); }
void ShowHelpIndex(Zelm& z) { ShowOperationUnavailable(z); }

// Without the configuration files, "Merken" keeps the new defaults for this session only.
TextAttributeHooks TextAttributeServices(Zelm&) { return {}; }

}  // namespace zelm
