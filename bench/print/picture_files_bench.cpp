// Pictures for documents from a program of 10 000 boxes (sections of PARALLEL constructs whose
// branches hold statements and calls): a PNG at 300 dpi, an SVG and a PDF, and an SVG of 50 000
// boxes. The job runs as the print button runs it (the active structogram, no questions),
// redirected to a file. Counters: boxes, the output's size, and the peak of heap memory above
// what the laid-out program itself holds. libpng and cairo allocate with malloc, so malloc
// itself is counted here (operator new goes through it).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "print_world.h"

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {

std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};

void Count(void* p) {
  if (p == nullptr) return;
  const long long now = liveBytes += static_cast<long long>(malloc_usable_size(p));
  long long peak = peakBytes.load();
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
  }
}
void Uncount(void* p) {
  if (p != nullptr) liveBytes -= static_cast<long long>(malloc_usable_size(p));
}

}  // namespace

extern "C" {
void* malloc(std::size_t n) {
  void* p = __libc_malloc(n);
  Count(p);
  return p;
}
void* calloc(std::size_t n, std::size_t size) {
  void* p = __libc_calloc(n, size);
  Count(p);
  return p;
}
void* realloc(void* q, std::size_t n) {
  Uncount(q);
  void* p = __libc_realloc(q, n);
  Count(p != nullptr ? p : (n != 0 ? q : nullptr));
  return p;
}
void free(void* p) {
  Uncount(p);
  __libc_free(p);
}
void* memalign(std::size_t alignment, std::size_t n) {
  void* p = __libc_memalign(alignment, n);
  Count(p);
  return p;
}
void* aligned_alloc(std::size_t alignment, std::size_t n) { return memalign(alignment, n); }
int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
  *out = memalign(alignment, n);
  return *out != nullptr ? 0 : 12;
}
}

namespace zelm {
namespace {

using bench::kBoxesPerBranch;
using bench::World;

// fitted: "Immer automatisch", so that the whole structogram is on the page (otherwise it runs
// off the page as on a PostScript printer, and the PDF holds only what the page shows).
void PrintTo(benchmark::State& s, const char* driverFile, const char* extension,
             bool fitted = false) {
  World w(true, static_cast<int>(s.range(0)), static_cast<int>(s.range(1)));
  if (fitted) w.settings.fitMode = 4;
  if (!w.Load(driverFile)) {
    s.SkipWithError("driver not loaded");
    return;
  }
  const std::string out = (std::filesystem::temp_directory_path() /
                           ("zelm_picture_bench_" + std::to_string(s.range(0)) + extension))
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
  if (std::filesystem::exists(out))
    s.counters["output_MB"] = static_cast<double>(std::filesystem::file_size(out)) / (1 << 20);
  s.counters["dots_w"] = root.boxWidthOut * w.settings.enlargement;
  s.counters["dots_h"] = root.boxHeightOut * w.settings.enlargement;
  if (error != kOk) s.SetLabel("print error " + std::to_string(error));
  if (root.boxWidth >= 32767 || root.boxHeight >= 32767)
    s.SetLabel("structogram exceeds the 16-bit geometry");
  std::filesystem::remove(out);
  std::filesystem::remove(out.substr(0, out.rfind('.')) + ".BAK");
}

void BM_PicturePng300(benchmark::State& s) { PrintTo(s, "PNG.PRT", ".png"); }
void BM_PictureSvg(benchmark::State& s) { PrintTo(s, "SVG.PRT", ".svg"); }
void BM_PicturePdf(benchmark::State& s) { PrintTo(s, "PDF.PRT", ".pdf"); }
void BM_PicturePdfFitted(benchmark::State& s) { PrintTo(s, "PDF.PRT", ".pdf", true); }

// Arguments: sections and branches; 10 × 20 gives 10 010 boxes, 20 × 50 gives 50 020.
BENCHMARK(BM_PicturePng300)->Args({10, 20})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PictureSvg)
    ->Args({10, 20})
    ->Args({20, 50})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_PicturePdf)->Args({10, 20})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PicturePdfFitted)->Args({10, 20})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace zelm

BENCHMARK_MAIN();
