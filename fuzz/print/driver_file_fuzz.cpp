// libFuzzer target for printer driver files. The bytes are written to a file and loaded through
// LoadPrinterDriver, as the printer settings load a driver. Whatever the bytes, loading must
// end; a failed load leaves no printer installed, a successful one a driver whose kind, page
// size, densities and sequences are within their bounds.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files.h"
#include "print/driver_file.h"
#include "print/print_dialogs.h"

namespace {

using namespace zelm;

class SilentDialogs final : public PrintDialogs {
 public:
  int Ask(int, std::string_view, int, std::string_view) override { return 1; }
  void ReportError(ErrorCode) override {}
  bool KeyWaiting() override { return false; }
  int ReadKey() override { return 0; }
};

// One scratch file per fuzzing process, removed when it ends.
struct ScratchFile {
  std::string path =
      (std::filesystem::temp_directory_path() / ("zelm-fuzz-" + std::to_string(getpid()) + ".PRT"))
          .string();
  ~ScratchFile() {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
};

const std::string& DriverPath() {
  static const ScratchFile file;
  return file.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(DriverPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  Files files;
  SilentDialogs dialogs;
  PrinterDriver driver;
  PrinterSettings settings;
  settings.halfVertical = settings.halfHorizontal = true;
  std::string printersDir;
  DriverLoadContext ctx{files, dialogs, driver, settings, printersDir};
  const bool ok = LoadPrinterDriver(ctx, DriverPath());
  if (ok != driver.installed) std::abort();
  if (!ok && driver.kind != PrinterKind::kNone) std::abort();
  if (ok) {
    if (driver.kind == PrinterKind::kNone) std::abort();
    if (driver.pageWidth <= 0 || driver.pageHeight <= 0) std::abort();
    if (driver.densityFullVertical <= 0 || driver.densityFullHorizontal <= 0) std::abort();
    if (driver.nameLine1.size() > kPrinterNameMax || driver.nameLine2.size() > kPrinterNameMax)
      std::abort();
    if (driver.resetSeq.size() > kLongSequenceMax || driver.newPageSeq.size() > kLongSequenceMax)
      std::abort();
    for (const std::string* s :
         {&driver.marginXSeq, &driver.marginYSeq, &driver.fullVerticalSeq, &driver.halfVerticalSeq,
          &driver.fullHorizontalSeq, &driver.halfHorizontalSeq, &driver.endGraphicsSeq})
      if (s->size() > kShortSequenceMax) std::abort();
    if (driver.outputMask.empty() || driver.outputMask.size() > kOutputMaskMax) std::abort();
  }
  if (driver.densityHalfVertical == 0 && settings.halfVertical) std::abort();
  if (driver.densityHalfHorizontal == 0 && settings.halfHorizontal) std::abort();
  return 0;
}
