// The print job and the page view wired to the application context.
#include "app/print_commands.h"

#include <ostream>

#include "app/zelm.h"
#include "files/file_selector.h"
#include "files/open_text_file.h"
#include "layout/layout.h"
#include "platform/cp437.h"
#include "print/page_view.h"
#include "ui/error_report.h"
#include "ui/error_text.h"

namespace zelm {
namespace {

constexpr const char* kRedirectionTitle = " Druckumlenkung auf Disk ";

// The flag is stored inverted, and it is set before the whole stack is laid out again, so
// LayoutAll runs with the new value in place.
void SetPrintImage(Zelm& z, bool on) {
  z.system.printImageOff = !on;
  LayoutAll(z.layout, z.stack, &z.ui);
}

// A box text on one line: its "|" line breaks become blanks.
std::string OneLine(std::string_view text) {
  std::string s;
  for (char c : text) {
    // A break becomes a blank only after other text, and several breaks in a row give one blank:
    // "|A||B|" grows as "A", "A ", "A B", "A B ", and the final trimming leaves "A B".
    if (c != '|')
      s += c;
    else if (!s.empty() && s.back() != ' ')
      s += ' ';
  }
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return Cp437ToUtf8(s);
}

}  // namespace

int AppPrintDialogs::Ask(int kind, std::string_view text, int defaultButton,
                         std::string_view buttons) {
  if (batchErrors_ == nullptr) return screen_.Ask(kind, text, defaultButton, buttons);
  // In a batch print only boxes of kind 5 are written out and count as failures; the other kinds
  // are answered silently.
  if (kind == 5) {
    *batchErrors_ << "zelm: " << OneLine(text) << "\n";
    failed = true;
  }
  // A default of 0 or less becomes button 1, so the caller gets a button number from 1 up.
  return defaultButton > 0 ? defaultButton : 1;
}

void AppPrintDialogs::ReportError(ErrorCode code) {
  if (batchErrors_ == nullptr) {
    screen_.ReportError(code);
    return;
  }
  *batchErrors_ << "zelm: " << OneLine(ErrorText(programDirectory_, code)) << " (" << code << ")\n";
  failed = true;
}

// In a batch print no key is ever waiting and ReadKey returns 0 at once, so neither call touches
// the screen or blocks.
bool AppPrintDialogs::KeyWaiting() { return batchErrors_ == nullptr && screen_.KeyWaiting(); }
int AppPrintDialogs::ReadKey() { return batchErrors_ == nullptr ? screen_.ReadKey() : 0; }

PrintJob MakePrintJob(Zelm& z) {
  // The hooks set below capture z by reference, so z must outlive the job.
  PrintJob job{z.xprinter, z.layout, z.ui, z.stack, z.system, z.hardware, {},
               {},         0,        0,    1.0,     kOk,      {}};
  job.hooks.chooseOutputFile = [&z](std::string& path) {
    SelectorSettings settings =
        SelectorSettingsFor(z.display.maxX, z.display.maxY, !z.display.colourDisplay);
    settings.savingMode = true;
    // An empty mask of the driver falls back to "*.OUT". With that mask a program file DEMO.X is
    // cut to DEMO and offered as DEMO.OUT; without a program name nothing is offered, because the
    // extension is added only to a name that is not empty.
    std::string mask = z.driver.outputMask.empty() ? "*.OUT" : z.driver.outputMask;
    // The mask is stored verbatim from the driver file; the selector wants it without blanks.
    mask.erase(0, mask.find_first_not_of(' '));
    // Offered: the program file's name with the mask's extension.
    std::string fileName = z.view.sources.programFile ? z.view.sources.programFile() : "";
    fileName = fileName.substr(0, fileName.rfind('.'));
    if (const std::size_t dot = mask.rfind('.'); dot != std::string::npos && !fileName.empty())
      fileName += mask.substr(dot);
    if (!ChooseFile(z.ui, z.platform.files, settings, z.paths.outputsDir, z.paths.startDirectory,
                    mask, kRedirectionTitle, fileName))
      return false;
    // The caller's path changes only after a choice; a cancelled selector leaves it as it was.
    path = fileName;
    return true;
  };
  job.hooks.mayWriteFile = [&z](const std::string& path) {
    // The overwrite question and the check that the file can be made; the print field then
    // writes the file itself.
    TextFileWriter probe;
    const OpenResult r = OpenTextFile(z.ui, z.platform.files, probe, path, true);
    probe.Discard();
    return r.ok;
  };
  job.hooks.loadFont = [&z]() -> ErrorCode {
    // A font that is already loaded is kept, and the file is looked up only when there is none.
    if (z.text.font.loaded) return kOk;
    const std::string path =
        z.platform.files.FindDataFile(Files::Join(z.paths.fontsDir, z.system.fontName));
    // Whatever error LoadFont returns, the print job sees the one code kFontCannotOpen.
    return LoadFont(z.text.font, path) == kOk ? kOk : kFontCannotOpen;
  };
  job.hooks.setPrintImage = [&z](bool on) { SetPrintImage(z, on); };
  // Errors go through z.printDialogs, so a batch print writes them to its error stream instead of
  // opening a box.
  job.hooks.reportError = [&z](ErrorCode code) { z.printDialogs.ReportError(code); };
  job.hooks.showDimensions = [&z] { ShowDimensions(z.screen); };
  job.hooks.showFreeMemory = [&z] { ShowFreeMemory(z.screen); };
  return job;
}

void PrintCommand(Zelm& z) {
  PrintJob job = MakePrintJob(z);
  StartPrint(job, false, false);
  z.view.redrawAll = true;
}

ErrorCode PrintFromStack(Zelm& z, bool onlyMarked) {
  PrintJob job = MakePrintJob(z);
  const ErrorCode code = StartPrint(job, true, onlyMarked);
  // The redraw is requested whatever the result was, because the job may have changed the screen
  // and the layout.
  z.view.redrawAll = true;
  return code;
}

void PageViewWithDriver(Zelm& z) {
  PageViewHooks hooks;
  hooks.setPrintImage = [&z](bool on) { SetPrintImage(z, on); };
  hooks.relayoutActive = [&z] { LayoutActive(z.layout, z.stack, false); };
  PageView(z.screen, hooks);
}

}  // namespace zelm
