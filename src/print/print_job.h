#pragma once
// S_OutPRT ("Druckerausgabe"): a print job. It asks which structograms to print, opens the
// output (the printer port or a redirection file), resets the device and then, structogram by
// structogram, decides the enlargement, places the structogram on the page, draws it into the
// print field or straight to a plotter or PostScript device, sends the field band by band and
// ejects pages. A structogram larger than the field is printed in layers and columns; one
// larger than the page goes on over further pages. PCX, TIFF, PNG and SVG drivers write one
// picture file of the active structogram; a PDF driver makes a file of pages as PostScript does.
// The job blocks until it ends; errors go to the running error and are reported at its end.
#include <functional>
#include <string>

#include "layout/layout_context.h"
#include "layout/structogram_draw.h"
#include "model/error_code.h"
#include "model/structogram_stack.h"
#include "print/xprinter.h"
#include "settings/records/hardware_settings.h"
#include "settings/records/system_settings.h"

namespace zelm {

struct Ui;
class VectorFile;

// The error numbers of the print job.
enum PrintJobError : ErrorCode {
  kPrintNoStructogram = 1002,
  kPrintFieldNoMemory = 1004,
  kPrintJobCancelled = 1005,
  kPrintImageTooLarge = 1006,  // wider or higher than a PCX header can describe
  kPictureNotWritten = 1007,   // libpng or cairo could not make the PNG, SVG or PDF file
};

// The print field never takes more than this; larger pictures are printed in strips.
inline constexpr long long kPrintFieldBudget = 8LL << 20;

// Which structograms a job prints.
enum class PrintScope : std::uint8_t {
  kAsk,     // the question "Alles | Aktives | ABBRUCH" (or "Weiter" for the image drivers)
  kAll,     // every structogram (or the marked ones), as from the stack dialog
  kActive,  // the active structogram only
};

// What the job needs from the application besides the records.
struct PrintJobHooks {
  // The redirection file: the file selector titled " Druckumlenkung auf Disk " with the
  // driver's mask; true with the chosen path, false when cancelled or failed.
  std::function<bool(std::string& path)> chooseOutputFile;
  // The existing-file question; true when the file may be written.
  std::function<bool(const std::string& path)> mayWriteFile;
  // Loads the vector font for a job while the print image is off; its error or 0.
  std::function<ErrorCode()> loadFont;
  // Switches the print image on or off and lays every structogram out again.
  std::function<void(bool on)> setPrintImage;
  // The error box at the end of the job.
  std::function<void(ErrorCode)> reportError;
  // The status line: the printed size of the active structogram, and the free memory.
  std::function<void()> showDimensions;
  std::function<void()> showFreeMemory;
};

struct PrintJob {
  XPrinter& xp;
  LayoutContext& layout;
  Ui& ui;
  StructogramStack& stack;
  SystemSettings& system;
  const HardwareSettings& hardware;
  PrintJobHooks hooks;
  // The output path of a batch job: redirection without the file selector and its question.
  std::string batchOutput;

  // Job state.
  int pageTopY = 0;
  int currentY = 0;
  double enlargement = 1.0;
  ErrorCode error = kOk;
  DrawState draw;
  VectorFile* vectorFile = nullptr;  // the PDF file of a job with a PDF driver
};

// The whole job. fromStack: started from the stack dialog (every structogram, no question);
// markedOnly: only the structograms marked there (the ROOTs' `marked` flag). The job's error,
// or 0 (a cancelled job gives 0).
ErrorCode StartPrint(PrintJob& job, bool fromStack, bool markedOnly,
                     PrintScope scope = PrintScope::kAsk);

// Every structogram of the stack in order (only the marked ones with markedOnly); true when
// the last page has already been ejected.
bool PrintAll(PrintJob& job, bool markedOnly);
// One structogram; true when its page has already been ejected. Errors go to job.error.
bool PrintStructogram(PrintJob& job, StrukObject* root, const std::string& name);

// The box texts of the job, for the tests and the stack dialog.
std::string NoDriverText();
std::string MarginMismatchText();
std::string ImageOnlySingleText();
std::string FitQuestionText(const std::string& name);

}  // namespace zelm
