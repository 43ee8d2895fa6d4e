// Rasterising and sending one A4 page: a page-sized print field filled with the lines of a dense
// structogram (box frames every 60 dots, IF diagonals, short text strokes), cleared, drawn and
// sent by OutputField through the printer port in BIOS mode (per-byte status) to /dev/null, or
// to a redirection file.
// Laser at 300 dpi (PCL rows) and 24-needle at 360 dpi (ESC/P2, two passes per stripe).
// Counters: bytes sent per page and lines drawn.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "print/driver_file.h"
#include "print/print_dialogs.h"
#include "print/xprinter.h"
#include "ui/ui_context.h"

namespace zelm {
namespace {

class NoDialogs final : public PrintDialogs {
 public:
  int Ask(int, std::string_view, int, std::string_view) override { return 2; }
  void ReportError(ErrorCode) override {}
  bool KeyWaiting() override { return false; }
  int ReadKey() override { return 0; }
};

int DrawPage(XPrinter& xp, int width, int height) {
  int lines = 0;
  xp.lineThickness = 1;
  for (int y = 0; y + 60 <= height; y += 60) {
    for (int x = 0; x + 300 <= width; x += 300) {
      DrawDeviceLine(xp, x, y, x + 299, y, kModeCopy, 0, 0);
      DrawDeviceLine(xp, x, y, x, y + 59, kModeCopy, 0, 0);
      DrawDeviceLine(xp, x, y, x + 150, y + 59, kModeCopy, 0, 0);
      DrawDeviceLine(xp, x + 299, y, x + 150, y + 59, kModeCopy, 0, 0);
      lines += 4;
      // A word of text: a few short strokes.
      for (int c = 0; c < 8; ++c) {
        const int cx = x + 20 + 12 * c, cy = y + 20;
        DrawDeviceLine(xp, cx, cy, cx + 8, cy + 16, kModeCopy, 0, 0);
        DrawDeviceLine(xp, cx + 8, cy, cx, cy + 16, kModeCopy, 0, 0);
        lines += 2;
      }
    }
  }
  return lines;
}

void PrintPage(benchmark::State& state, const char* driverFile, int width, int height,
               bool toFile = false) {
  auto platform = MakeHeadlessPlatform();
  Ui ui(*platform);
  NoDialogs dialogs;
  PrinterDriver driver;
  PrinterSettings settings;
  std::string printersDir;
  DriverLoadContext load{platform->files, dialogs, driver, settings, printersDir};
  if (!LoadPrinterDriver(load, std::string(ZELM_PROGRAM_DIR) + "/" + driverFile)) {
    state.SkipWithError("driver not found");
    return;
  }
  XPrinter xp(driver, settings, platform->printerPorts, platform->files, ui, dialogs);
  platform->printerPorts.config.lptPaths[0] = "/dev/null";
  xp.port().OpenPrinterPort(0, true, {});
  xp.port().OpenChannel();
  AllocateField(xp, width, height);
  if (!xp.field.allocated()) {
    state.SkipWithError("no field");
    return;
  }
  const std::string file =
      (std::filesystem::temp_directory_path() / ("zelm-bench-" + std::to_string(getpid()) + ".PRN"))
          .string();
  int lines = 0;
  for (auto _ : state) {
    if (toFile && OpenDiskOutput(xp, file) != kOk) state.SkipWithError("no redirection file");
    ClearField(xp, 0);
    lines = DrawPage(xp, width, height);
    const FieldOutputResult r = OutputField(xp, width, height);
    xp.port().Flush();
    if (toFile && CloseDiskOutput(xp) != kOk) state.SkipWithError("redirection file not written");
    if (r.error != kOk) state.SkipWithError("output failed");
  }
  std::filesystem::remove(file);
  state.counters["lines"] = lines;
  state.counters["pageBytes"] = double(std::size_t(width) * std::size_t(height) / 8);
}

void BM_LaserA4At300Dpi(benchmark::State& state) { PrintPage(state, "LASERPCL.PRT", 2480, 3508); }
void BM_Needle24A4At360Dpi(benchmark::State& state) {
  PrintPage(state, "ESCP2_24.PRT", 2976, 4209);
}

// The same page redirected to a disk file.
void BM_LaserA4At300DpiToFile(benchmark::State& state) {
  PrintPage(state, "LASERPCL.PRT", 2480, 3508, true);
}

BENCHMARK(BM_LaserA4At300Dpi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaserA4At300DpiToFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Needle24A4At360Dpi)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelm

BENCHMARK_MAIN();
