// The batch print: start-up on the headless platform, the driver, the job, the exit code.
#include "app/batch_print.h"

#include <ostream>

#include "app/batch_error.h"
#include "app/print_commands.h"
#include "app/startup.h"
#include "app/zelm.h"
#include "print/driver_file.h"

namespace zelm {
namespace {

// The driver as named, else in the printers directory and the program directory.
std::string FindDriver(const Zelm& z, const std::string& name) {
  const Files& files = z.platform.files;
  if (files.Exists(name) || name.find(kPathSeparator) != std::string::npos) return name;
  for (const std::string& dir : {z.paths.printersDir, z.paths.programDirectory}) {
    const std::string path = files.FindDataFile(Files::Join(dir, name));
    if (files.Exists(path)) return path;
  }
  return name;
}

}  // namespace

int RunBatchPrint(Zelm& z, std::string_view programPath, const std::vector<std::string>& words,
                  std::ostream& errors) {
  z.printDialogs.SetBatch(&errors);
  std::vector<FailedLoad> failedLoads;
  if (StartResult end = StartUp(z, programPath, words, &failedLoads)) {
    errors << "zelm: Start abgebrochen (" << *end << ")\n";
    return kBatchPrintFailed;
  }
  int result = 0;
  const Files& files = z.platform.files;
  // A file that did not load, or loaded only in part, is never printed as if it had.
  for (const FailedLoad& failed : failedLoads) {
    if (failed.code == kDosFileNotFound && !files.Exists(failed.path)) {
      errors << "zelm: Ein File unter dem Namen " << failed.path << " existiert nicht!\n";
    } else {
      WriteBatchError(errors, z.paths.programDirectory, failed.path, failed.code);
    }
    result = kBatchPrintFailed;
  }
  if (z.ui.lastError != kOk) {
    z.printDialogs.ReportError(z.ui.lastError);
    result = kBatchPrintFailed;
  }
  if (result == 0) {
    DriverLoadContext load{files, z.printDialogs, z.driver, z.printer, z.paths.printersDir};
    if (!LoadPrinterDriver(load, FindDriver(z, z.commandLine.printDriver))) {
      result = kBatchPrintFailed;
    } else {
      PrintJob job = MakePrintJob(z);
      job.batchOutput = z.commandLine.printOutput;
      z.system.printAllConfirm = false;
      const ErrorCode code = StartPrint(
          job, false, false, z.commandLine.printActive ? PrintScope::kActive : PrintScope::kAll);
      if (code != kOk || z.printDialogs.failed) result = kBatchPrintFailed;
    }
  }
  EndProgram(z);
  // The errors are on the error stream already; the error-exit handler's box would only repeat
  // the exit code as a run-time error.
  z.platform.exitChain.Restore(z.chainBeforeErrorHandler);
  return result;
}

}  // namespace zelm
