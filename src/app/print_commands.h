#pragma once
// The print button and the page view of the editor screen, and the print entry of the stack
// dialog: the print job and the page view wired to the application's records, the file
// selector, the font and the layout.
#include <iosfwd>
#include <string>

#include "model/error_code.h"
#include "print/print_dialogs.h"
#include "print/print_job.h"

namespace zelm {

struct Zelm;

// The printing code's message boxes: on the screen, or for a batch print without anyone to
// answer: every question takes its default answer, error boxes and error texts go to the error
// stream, and the first error is kept for the exit code.
class AppPrintDialogs final : public PrintDialogs {
 public:
  AppPrintDialogs(Ui& ui, const std::string& programDirectory)
      : screen_(ui), programDirectory_(programDirectory) {}
  int Ask(int kind, std::string_view text, int defaultButton, std::string_view buttons) override;
  void ReportError(ErrorCode code) override;
  bool KeyWaiting() override;
  int ReadKey() override;

  // Switches to the batch answers; errors go to `errors`.
  void SetBatch(std::ostream* errors) { batchErrors_ = errors; }
  bool failed = false;

 private:
  UiPrintDialogs screen_;
  const std::string& programDirectory_;
  std::ostream* batchErrors_ = nullptr;
};

// The print job as the print button starts it (with the scope question).
void PrintCommand(Zelm& z);
// The print job of the stack dialog: every structogram, or only the marked ones.
ErrorCode PrintFromStack(Zelm& z, bool onlyMarked);
// The page view with an installed printer driver.
void PageViewWithDriver(Zelm& z);

// A print job over the application's records with the interactive hooks.
PrintJob MakePrintJob(Zelm& z);

}  // namespace zelm
