// A print job of one structogram of 10 000 boxes (sections of PARALLEL constructs whose
// branches hold statements and calls), redirected to a file: with the shipped PostScript
// driver, and with the TIFF driver at 300 dpi. The job runs as the print button runs it (the
// active structogram, no questions). Counters: boxes, the output's size, and the peak of heap
// memory above what the laid-out program itself holds (operator new is counted here).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "layout/layout.h"
#include "model/structogram_stack.h"
#include "model/struk_u.h"
#include "model/text_lines.h"
#include "model/tree_3d.h"
#include "platform/platform.h"
#include "print/driver_file.h"
#include "print/print_job.h"
#include "ui/graphics_text.h"
#include "ui/ui_context.h"

namespace {

std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};

void* Counted(std::size_t n) {
  void* p = std::malloc(n + sizeof(std::max_align_t));
  if (p == nullptr) throw std::bad_alloc();
  *static_cast<std::size_t*>(p) = n;
  const long long now = liveBytes += static_cast<long long>(n);
  long long peak = peakBytes.load();
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
  }
  return static_cast<char*>(p) + sizeof(std::max_align_t);
}
void Uncounted(void* q) {
  if (q == nullptr) return;
  void* p = static_cast<char*>(q) - sizeof(std::max_align_t);
  liveBytes -= static_cast<long long>(*static_cast<std::size_t*>(p));
  std::free(p);
}

}  // namespace

void* operator new(std::size_t n) { return Counted(n); }
void* operator new[](std::size_t n) { return Counted(n); }
void operator delete(void* p) noexcept { Uncounted(p); }
void operator delete[](void* p) noexcept { Uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { Uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { Uncounted(p); }

namespace zelm {
namespace {

constexpr int kSections = 10;
constexpr int kBranches = 20;
constexpr int kBoxesPerBranch = 50;  // with the PARALLEL heads: 10 × (1 + 20 × 50) boxes

// Answers every question with its default and reports nothing.
class Defaults final : public PrintDialogs {
 public:
  int Ask(int, std::string_view, int defaultButton, std::string_view) override {
    return defaultButton > 0 ? defaultButton : 1;
  }
  void ReportError(ErrorCode) override {}
  bool KeyWaiting() override { return false; }
  int ReadKey() override { return 0; }
};

struct World {
  // shortTexts: every statement is "x < n"; otherwise every other one is a longer assignment.
  explicit World(bool shortTexts)
      : platform(MakeHeadlessPlatform(std::nullopt, kVgaHi)), ui(*platform) {
    ChooseOutputMode(ui);
    ErrorCode code = kOk;
    CreateStack(struk, stack, code);
    LoadFont(text.font, std::string(ZELM_PROGRAM_DIR) + "/SANS.CHR");
    system.printImageOff = false;
    system.printAllConfirm = false;
    hardware.finishMelody = false;
    StrukObject* last = stack.active->firstChild;
    for (int s = 0; s < kSections; ++s) {
      StrukObject* section = InsertBelow(struk, last, ObjectKind::kParallel, code);
      while (ColumnCountOf(section) < kBranches)
        InsertColumnAfter(struk, LastColumn(section), ObjectKind::kUndefined, code);
      for (int k = 0; k < kBranches; ++k) {
        StrukObject* at = ChildColumn(section, k);
        for (int i = 0; i < kBoxesPerBranch; ++i) {
          const ObjectKind kind = i % 7 == 3 ? ObjectKind::kProcedure : ObjectKind::kAnweisung;
          at = InsertBelow(struk, at, kind, code);
          if (kind == ObjectKind::kProcedure) at->record.Name()->Assign("lesen");
          SetText(i % 2 && !shortTexts ? "summe := summe + a[i]" : "x < n", at->record.text);
        }
      }
      last = section;
    }
    LayoutAll(layout, stack);
    boxes = CountObjects(layout, stack.active);
  }

  bool Load(const std::string& name) {
    DriverLoadContext load{platform->files, dialogs, driver, settings, printersDir};
    return LoadPrinterDriver(load, std::string(ZELM_PROGRAM_DIR) + "/" + name);
  }

  std::unique_ptr<Platform> platform;
  Ui ui;
  Defaults dialogs;
  DefaultTexts defaults;
  StrukContext struk{SystemHeap(), defaults};
  StructogramStack stack;
  SystemSettings system;
  HardwareSettings hardware;
  PrinterSettings settings;
  PrinterDriver driver;
  std::string printersDir;
  VectorText text;
  ErrorCode lastError = kOk;
  LayoutContext layout{system, settings, driver, text, defaults, lastError};
  XPrinter xp{driver, settings, platform->printerPorts, platform->files, ui, dialogs};
  long long boxes = 0;
};

void PrintTo(benchmark::State& s, const char* driverFile) {
  World w(s.range(0) != 0);
  if (!w.Load(driverFile)) {
    s.SkipWithError("driver not loaded");
    return;
  }
  const std::string out =
      (std::filesystem::temp_directory_path() / ("zelm_print_bench_" + std::string(driverFile)))
          .string();
  long long peak = 0;
  ErrorCode error = kOk;
  for (auto _ : s) {
    PrintJob job{w.xp, w.layout, w.ui, w.stack, w.system, w.hardware, {}, {}, 0, 0, 1.0, kOk, {}};
    job.batchOutput = out;
    const long long before = liveBytes.load();
    peakBytes = before;
    error = StartPrint(job, false, false, PrintScope::kActive);
    peak = std::max(peak, peakBytes.load() - before);
  }
  const ObjectRecord& root = w.stack.active->record;
  s.counters["boxes"] = static_cast<double>(w.boxes);
  s.counters["peak_heap_MB"] = static_cast<double>(peak) / (1 << 20);
  s.counters["output_MB"] = static_cast<double>(std::filesystem::file_size(out)) / (1 << 20);
  s.counters["dots_w"] = root.boxWidthOut * w.settings.enlargement;
  s.counters["dots_h"] = root.boxHeightOut * w.settings.enlargement;
  if (error != kOk) s.SetLabel("print error " + std::to_string(error));
  if (root.boxWidth >= 32767 || root.boxHeight >= 32767)
    s.SetLabel("structogram exceeds the 16-bit geometry");
  std::filesystem::remove(out);
  std::filesystem::remove(out.substr(0, out.rfind('.')) + ".BAK");
}

void BM_PrintPostScript(benchmark::State& s) { PrintTo(s, "POSTSCR.PRT"); }
void BM_PrintTiff300(benchmark::State& s) { PrintTo(s, "TIFF.PRT"); }

// Argument 0: mixed texts (a wide picture); 1: short texts.
BENCHMARK(BM_PrintPostScript)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PrintTiff300)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace zelm

BENCHMARK_MAIN();
