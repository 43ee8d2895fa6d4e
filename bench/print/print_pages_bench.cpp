// Printing a structogram far longer than the paper: one column of statements, an IF whose two
// branches hold them, a CASE of four long branches, and one column printed turned, of 10 000 and
// 100 000 boxes, to
// PostScript, PDF, HP-GL, the laser printer and a TIFF file (all redirected to a file). Each page
// or strip should cost what is on it, so the time per box should stay the same from 10 000 to
// 100 000 boxes. Counters: boxes, pages (the page ends of the vector kinds), the output's size
// and the time per box.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "print_world.h"

namespace zelm {
namespace {

using bench::World;

enum Shape { kColumn = 0, kIfBranches = 1, kCaseBranches = 2, kTurnedColumn = 3 };

// Statements below `at`, every third one a longer assignment; returns the last one.
StrukObject* Statements(World& w, StrukObject* at, int n) {
  ErrorCode code = kOk;
  for (int i = 0; i < n && code == kOk; ++i) {
    at = InsertBelow(w.struk, at, ObjectKind::kAnweisung, code);
    SetText(i % 3 ? "summe := summe + a[" + std::to_string(i) + "]" : "x < n", at->record.text);
  }
  return at;
}

// The structogram of the shape with about `boxes` boxes, laid out.
void Build(World& w, Shape shape, int boxes) {
  ErrorCode code = kOk;
  StrukObject* first = w.stack.active->firstChild;
  if (shape == kColumn || shape == kTurnedColumn) {
    Statements(w, first, boxes);
    w.stack.active->record.RootPart()->rotateName = shape == kTurnedColumn;
  } else {
    const ObjectKind kind = shape == kIfBranches ? ObjectKind::kIf : ObjectKind::kCase;
    StrukObject* box = InsertBelow(w.struk, Statements(w, first, 3), kind, code);
    const int branches = shape == kIfBranches ? 2 : 4;
    while (ColumnCountOf(box) < branches && code == kOk)
      InsertColumnAfter(w.struk, LastColumn(box), ObjectKind::kUndefined, code);
    for (int k = 0; k < branches; ++k) Statements(w, ChildColumn(box, k), boxes / branches);
    Statements(w, box, 3);
  }
  LayoutAll(w.layout, w.stack);
  w.boxes = CountObjects(w.layout, w.stack.active);
}

long long CountOf(const std::string& text, const std::string& what) {
  if (what.empty()) return 0;
  long long n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

void PrintPages(benchmark::State& s, const char* driverFile) {
  World w(true, 0, 0);
  Build(w, static_cast<Shape>(s.range(1)), static_cast<int>(s.range(0)));
  if (!w.Load(driverFile)) {
    s.SkipWithError("driver not loaded");
    return;
  }
  const std::string out =
      (std::filesystem::temp_directory_path() / ("zelm_pages_bench_" + std::string(driverFile)))
          .string();
  ErrorCode error = kOk;
  for (auto _ : s) {
    PrintJob job{w.xp, w.layout, w.ui, w.stack, w.system, w.hardware, {}, {}, 0, 0, 1.0, kOk, {}};
    job.batchOutput = out;
    error = StartPrint(job, false, false, PrintScope::kActive);
  }
  std::ifstream in(out, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The page ends of the vector kinds; a raster printer's page end may be among its dots.
  const PrinterKind kind = w.driver.kind;
  const std::string pageEnd = kind == PrinterKind::kPdf          ? "/Type /Page %"
                              : kind == PrinterKind::kPostScript ? w.driver.newPageSeq
                              : kind == PrinterKind::kPlotter    ? w.driver.newPageSeq
                                                                 : std::string();
  s.counters["boxes"] = static_cast<double>(w.boxes);
  s.counters["pages"] = static_cast<double>(CountOf(bytes, pageEnd));
  s.counters["output_MB"] = static_cast<double>(bytes.size()) / (1 << 20);
  // Seconds per box, shown with a prefix (58u: 58 microseconds).
  s.counters["s_per_box"] = benchmark::Counter(
      static_cast<double>(w.boxes),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  if (error != kOk) s.SetLabel("print error " + std::to_string(error));
  std::filesystem::remove(out);
  std::filesystem::remove(out.substr(0, out.rfind('.')) + ".BAK");
}

void BM_PagesPostScript(benchmark::State& s) { PrintPages(s, "POSTSCR.PRT"); }
void BM_PagesPdf(benchmark::State& s) { PrintPages(s, "PDF.PRT"); }
void BM_PagesHpgl(benchmark::State& s) { PrintPages(s, "HPGL.PRT"); }
void BM_PagesLaser(benchmark::State& s) { PrintPages(s, "LASERPCL.PRT"); }
void BM_PagesTiff(benchmark::State& s) { PrintPages(s, "TIFF.PRT"); }

// Arguments: boxes, shape (0 one column, 1 IF branches, 2 CASE branches, 3 one column printed
// turned).
void Sizes(benchmark::internal::Benchmark* b) {
  for (int shape : {kColumn, kIfBranches, kCaseBranches, kTurnedColumn})
    for (int boxes : {10000, 100000}) b->Args({boxes, shape});
  b->Unit(benchmark::kMillisecond)->Iterations(1);
}
BENCHMARK(BM_PagesPostScript)->Apply(Sizes);
BENCHMARK(BM_PagesPdf)->Apply(Sizes);
BENCHMARK(BM_PagesHpgl)->Apply(Sizes);
BENCHMARK(BM_PagesLaser)->Apply(Sizes);
BENCHMARK(BM_PagesTiff)->Apply(Sizes);

}  // namespace
}  // namespace zelm

BENCHMARK_MAIN();
