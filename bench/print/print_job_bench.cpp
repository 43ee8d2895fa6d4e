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

#include "print_world.h"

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
using bench::World;

void PrintTo(benchmark::State& s, const char* driverFile) {
  World w(s.range(0) != 0, kSections, kBranches);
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
