// Generating Pascal source with the shipped definition from programs of 12 500, 25 000 and
// 50 000 boxes of every kind, nested, into memory and into a file. The time should grow
// linearly with the boxes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "files/smd_output.h"
#include "generate/language_definition.h"
#include "generate/source_generator.h"
#include "model/default_texts.h"
#include "model/heap.h"
#include "model/structogram_stack.h"
#include "model/struk_u.h"
#include "model/tree_3d.h"

namespace {

using namespace zelm;

// The benchmarks' box counts should be multiples of this, since MakeProgram divides by it and
// drops the remainder: 12500 gives 625 boxes each, but 12510 would give 625 too, while the `boxes`
// counter would show 12510.
constexpr int kStructograms = 20;

// `defaults` has to be declared before `ctx`, which is initialised from it.
struct Program {
  Program() {
    ErrorCode code = kOk;
    CreateStack(ctx, stack, code);
  }
  DefaultTexts defaults;
  StrukContext ctx{SystemHeap(), defaults};
  StructogramStack stack;
};

// Fills a column with a repeating mix of every kind, nested three levels deep, until `left`
// boxes are made.
void Fill(Program& p, StrukObject* start, int depth, int& left, int& serial) {
  StrukObject* cursor = start;
  // A branch head is not inserted below directly; the box under it serves as the start of the
  // column.
  if (IsBranchHead(start->kind())) cursor = start->below;
  static const ObjectKind kCycle[] = {
      ObjectKind::kAnweisung, ObjectKind::kWhile, ObjectKind::kAnweisung, ObjectKind::kIf,
      ObjectKind::kProcedure, ObjectKind::kFor,   ObjectKind::kAnweisung, ObjectKind::kCase,
      ObjectKind::kRepeat,    ObjectKind::kExit,  ObjectKind::kParallel,  ObjectKind::kAnweisung};
  // The outermost column runs until `left` is used up, nested ones stop after 4 boxes.
  const int count = depth == 0 ? 1 << 30 : 4;
  for (int i = 0; i < count && left > 0; ++i) {
    ObjectKind kind = kCycle[serial++ % 12];
    // The three kinds named here are kept at any depth. The others turn into statements from depth
    // 3 on, so Fill does not call itself further.
    if (depth >= 3 && !(kind == ObjectKind::kAnweisung || kind == ObjectKind::kProcedure ||
                        kind == ObjectKind::kExit)) {
      kind = ObjectKind::kAnweisung;
    }
    ErrorCode code = kOk;
    StrukObject* box = InsertBelow(p.ctx, cursor, kind, code);
    if (box == nullptr) return;
    --left;
    cursor = box;
    // `serial` was raised when the kind was picked, so the first box adds 1. Every kind gets this
    // text, loops and branches included.
    SetText("zaehler := zaehler + " + std::to_string(serial) + ";", box->record.text);
    AppendLine(box->record.text, "\tsumme := summe + zaehler");
    // CallPart gives null for a box without call fields. Names repeat after 97 values of `serial`.
    if (CallFields* call = box->record.CallPart()) {
      call->name = "Prozedur_" + std::to_string(serial % 97);
    }
    for (int k = 0; k < ColumnCountOf(box) && left > 0; ++k) {
      Fill(p, ChildColumn(box, k), depth + 1, left, serial);
    }
  }
}

std::unique_ptr<Program> MakeProgram(int boxes) {
  auto p = std::make_unique<Program>();
  int serial = 0;
  for (int s = 0; s < kStructograms; ++s) {
    ErrorCode code = kOk;
    // CreateStack has already made the first structogram; the others are added by name. `left`
    // starts afresh for each, while `serial` runs on through the whole program.
    StrukObject* root = s == 0 ? p->stack.stackHead
                               : NewProcedure(p->ctx, p->stack, "Teil_" + std::to_string(s), code);
    int left = boxes / kStructograms;
    Fill(*p, root->firstChild, 0, left, serial);
  }
  return p;
}

LanguageDefinition Pascal() {
  LanguageDefinition d;
  bool valid = false;
  // Two conditions must hold: the file was read, and the definition in it was found valid.
  // Otherwise abort ends the whole benchmark process, not just the current benchmark.
  if (ReadLanguageDefinition(std::string(ZELM_PROGRAM_DIR) + "/PASCAL.SSD", d, valid) != kOk ||
      !valid) {
    std::fprintf(stderr, "PASCAL.SSD is missing or incomplete\n");
    std::abort();
  }
  return d;
}

// Counts the bytes and discards them, so the memory benchmark has no cost for storing or writing
// the source.
class Counter final : public SmdSink {
 public:
  ErrorCode Write(std::string_view bytes) override {
    bytes_ += bytes.size();
    return kOk;
  }
  std::size_t bytes_ = 0;
};

void BM_GeneratePascalToMemory(benchmark::State& state) {
  const auto program = MakeProgram(static_cast<int>(state.range(0)));
  const LanguageDefinition pascal = Pascal();
  std::size_t bytes = 0;
  for (auto _ : state) {
    // The count starts at 0 in each iteration, so `bytes` ends as the size of one generated
    // source, which is then multiplied by the iterations for the rate.
    Counter sink;
    SourceOutput out(&sink, true, 8);
    if (GenerateProgram(pascal, program->stack, {}, out, {}) != kOk) state.SkipWithError("failed");
    bytes = sink.bytes_;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
  state.counters["boxes"] = static_cast<double>(state.range(0));
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_GeneratePascalToMemory)
    ->Arg(12500)
    ->Arg(25000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);

void BM_GeneratePascalToFile(benchmark::State& state) {
  const auto program = MakeProgram(static_cast<int>(state.range(0)));
  const LanguageDefinition pascal = Pascal();
  const std::string path =
      (std::filesystem::temp_directory_path() / "zelm_bench_generate.pas").string();
  for (auto _ : state) {
    // Opening is timed, and so is closing: at the end of each iteration `out`, `sink` and `file`
    // are destroyed in that order, and the stream's destructor flushes what is left. Truncation
    // makes every iteration write the file from its start.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    StreamSink sink(file);
    SourceOutput out(&sink, true, 8);
    if (GenerateProgram(pascal, program->stack, {}, out, {}) != kOk) state.SkipWithError("failed");
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_GeneratePascalToFile)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
