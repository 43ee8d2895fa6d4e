#pragma once
// Showing errors: the ordinary error box, the box for operating-system errors met while browsing
// directories, and the error-exit handler that names a non-zero exit code with its text on the
// graphics screen and again in text mode when the program ends.
#include <string>

#include "model/error_code.h"
#include "platform/exit_chain.h"

namespace zelm {

struct Ui;

// The texts of the two error boxes: the star line, an empty line, the origin label (cut to 80)
// and the message (cut to 80); the operating-system frame lines and the message, the whole cut
// to 120.
std::string ErrorBoxText(const Ui& ui, ErrorCode code);
std::string DosErrorBoxText(const Ui& ui, ErrorCode code);

// The error box: a star line, the origin label and the message text (kind 5, "    OK").
void ReportError(Ui& ui, ErrorCode code);
// The error box of ReportError for LastError when it is set; LastError is 0 afterwards.
void ReportLastError(Ui& ui);
// The operating-system error box (kind 2, "    OK"); always 0.
int DosErrorBox(Ui& ui, ErrorCode code);

// Runs at program termination (after the handlers put in front later, before the earlier ones).
void ErrorExitHandler(Ui& ui, ExitInfo& info);
// Puts ErrorExitHandler at the head of the platform's exit chain and clears the exit record; the
// mark restores the chain as it was. The ui context must outlive the chain's run.
ExitChain::Mark InstallErrorHandling(Ui& ui);

}  // namespace zelm
