// The printing code's dialogs over the message boxes and the keyboard (see print_dialogs.h).
#include "print/print_dialogs.h"

#include "ui/error_report.h"
#include "ui/message_box.h"
#include "ui/pointer.h"

namespace zelm {

int UiPrintDialogs::Ask(int kind, std::string_view text, int defaultButton,
                        std::string_view buttons) {
  return MessageBox(ui_, kind, text, defaultButton, buttons);
}

void UiPrintDialogs::ReportError(ErrorCode code) { zelm::ReportError(ui_, code); }

bool UiPrintDialogs::KeyWaiting() { return zelm::KeyWaiting(ui_); }

int UiPrintDialogs::ReadKey() { return ReadKeyCode(ui_); }

}  // namespace zelm
