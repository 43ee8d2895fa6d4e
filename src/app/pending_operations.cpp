// FIXME: every function here waits for its subsystem (insert, object and list operations, the
// call stack, printing). Until then the commands say that they are not available.
#include "app/pending_operations.h"

#include "app/zelm.h"
#include "layout/workspace_view.h"

namespace zelm {

void ShowOperationUnavailable(Zelm& z) { ShowUnsupported(z.screen, "Diese Operation wird leider"); }

void RestorePrinterPort(Zelm& z) {
  z.xprinter.port().DropChannel();
  z.xprinter.port().RestorePrinterMode();
}

bool ClipboardFilled(const Zelm& z) { return z.edit.clipboard.Filled(); }

}  // namespace zelm
