// Reading and writing a generated program of 100 000 boxes (several MB), in memory and through a
// file. The byte rate is reported per iteration of the whole file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "files/smd_input.h"
#include "files/smd_output.h"
#include "files/smd_reader.h"
#include "files/smd_writer.h"
#include "model/default_texts.h"
#include "model/heap.h"
#include "model/structogram_stack.h"
#include "model/struk_u.h"
#include "model/tree_3d.h"

namespace {

using namespace zelm;

// Shared out evenly: 100000 / 20 = 5000 boxes for each structogram, with no remainder lost.
constexpr int kBoxes = 100000;
constexpr int kStructograms = 20;

// `ctx` is built from `defaults`, which must therefore be declared before it. The constructor body
// runs after all members exist and leaves a stack that already has its first structogram.
struct Program {
  Program() {
    ErrorCode code = kOk;
    CreateStack(ctx, stack, code);
  }
  DefaultTexts defaults;
  StrukContext ctx{SystemHeap(), defaults};
  StructogramStack stack;
  SystemSettings system;
  PrinterSettings printer;
};

// Fills a column with a repeating mix of every kind, nested three levels deep, until `left`
// boxes are made.
void Fill(Program& p, StrukObject* start, int depth, int& left, int& serial) {
  StrukObject* cursor = start;
  // New boxes go below the cursor. In a column that starts with a branch head, the first of them
  // must follow the box under that head, not the head itself.
  if (IsBranchHead(start->kind())) cursor = start->below;
  static const ObjectKind kCycle[] = {
      ObjectKind::kAnweisung, ObjectKind::kWhile,     ObjectKind::kAnweisung,
      ObjectKind::kIf,        ObjectKind::kProcedure, ObjectKind::kFor,
      ObjectKind::kAnweisung, ObjectKind::kCase,      ObjectKind::kRepeat,
      ObjectKind::kExit,      ObjectKind::kParallel,  ObjectKind::kAnweisung};
  // At depth 0 only `left` ends the loop; a nested column gets at most 4 boxes.
  const int count = depth == 0 ? 1 << 30 : 4;
  for (int i = 0; i < count && left > 0; ++i) {
    // `serial` is shared by all depths and structograms, so the cycle runs on instead of starting
    // again in each column. It is already raised when the texts below use it: the first box takes
    // entry 0 but is numbered 1.
    ObjectKind kind = kCycle[serial++ % 12];
    // From depth 3 on, a kind that could hold columns becomes a plain statement, which ends the
    // recursion.
    if (depth >= 3 && !(kind == ObjectKind::kAnweisung || kind == ObjectKind::kProcedure ||
                        kind == ObjectKind::kExit)) {
      kind = ObjectKind::kAnweisung;
    }
    ErrorCode code = kOk;
    StrukObject* box = InsertBelow(p.ctx, cursor, kind, code);
    // `left` drops only after a successful insertion, so it counts boxes really made.
    if (box == nullptr) return;
    --left;
    cursor = box;
    SetText("Schritt " + std::to_string(serial) + ": z\x84hle die Eintr\x84ge", box->record.text);
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the f and e of the next word would become part of it.
    AppendLine(box->record.text, "\tund pr\x81" "fe das Ergebnis");
    // Only kinds with a call part get a name. The remainder limits the program to 97 different
    // names, 0 to 96.
    if (CallFields* call = box->record.CallPart()) call->name = "Prozedur_" + std::to_string(serial % 97);
    // `left` is passed by reference, so boxes in child columns use up the same budget as their
    // owner's column.
    for (int k = 0; k < ColumnCountOf(box) && left > 0; ++k) {
      Fill(p, ChildColumn(box, k), depth + 1, left, serial);
    }
  }
}

std::unique_ptr<Program> Generate() {
  auto p = std::make_unique<Program>();
  int serial = 0;
  for (int s = 0; s < kStructograms; ++s) {
    ErrorCode code = kOk;
    // The first structogram comes from CreateStack in Program's constructor, so NewProcedure adds
    // only the other 19.
    StrukObject* root = s == 0 ? p->stack.stackHead
                               : NewProcedure(p->ctx, p->stack, "Teil_" + std::to_string(s), code);
    int left = kBoxes / kStructograms;
    Fill(*p, root->firstChild, 0, left, serial);
  }
  return p;
}

// Gives the reading benchmarks their input: the generated program as the bytes of a file.
std::string Written(Program& p) {
  SmdOutput out;
  SmdWriter writer{out, p.system, p.printer};
  WriteProgram(writer, p.stack);
  return out.Bytes();
}

void BM_WriteToMemory(benchmark::State& state) {
  auto p = Generate();
  std::size_t bytes = 0;
  for (auto _ : state) {
    // A new output for each iteration, so `bytes` is the size of one whole program and not a
    // running total.
    SmdOutput out;
    SmdWriter writer{out, p->system, p->printer};
    WriteProgram(writer, p->stack);
    bytes = out.Bytes().size();
    benchmark::DoNotOptimize(out.Bytes().data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_WriteToFile(benchmark::State& state) {
  auto p = Generate();
  const std::string path = (std::filesystem::temp_directory_path() / "zelm_bench.SMD").string();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    StreamSink sink(file);
    SmdOutput out(sink);
    SmdWriter writer{out, p->system, p->printer};
    if (WriteProgram(writer, p->stack) != kOk) state.SkipWithError("write failed");
    // Closing flushes the stream before file_size looks at the file, and puts the cost of that
    // flush into the measured time.
    file.close();
    bytes = std::filesystem::file_size(path);
  }
  std::filesystem::remove(path);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_ReadFromMemory(benchmark::State& state) {
  // The generated Program is a temporary that is gone after this statement; only its bytes remain
  // during the timed loop.
  const std::string bytes = Written(*Generate());
  for (auto _ : state) {
    // Each iteration reads into a new Program. Building it is timed, while freeing its boxes is
    // kept out by the pause below.
    auto p = std::make_unique<Program>();
    SmdInput in(bytes);
    SmdReader reader{in, p->ctx, p->stack, p->system, p->printer, {}};
    if (ReadProgram(reader, true) != kOk) state.SkipWithError("read failed");
    state.PauseTiming();
    p.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_ReadFromFile(benchmark::State& state) {
  const std::string path = (std::filesystem::temp_directory_path() / "zelm_bench_read.SMD").string();
  const std::string written = Written(*Generate());
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the first read.
  std::ofstream(path, std::ios::binary) << written;
  for (auto _ : state) {
    auto p = std::make_unique<Program>();
    std::string bytes;
    if (ReadFileBytes(path, bytes) != kOk) state.SkipWithError("cannot read the file");
    // `bytes` is given away here, so the rate at the end is worked out from `written`, which has
    // the same length.
    SmdInput in(std::move(bytes));
    SmdReader reader{in, p->ctx, p->stack, p->system, p->printer, {}};
    if (ReadProgram(reader, true) != kOk) state.SkipWithError("read failed");
    state.PauseTiming();
    p.reset();
    state.ResumeTiming();
  }
  std::filesystem::remove(path);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * written.size()));
}

// One text of 300 000 lines and 20 000 structograms: reading must stay linear in the file.
void BM_ReadLongTextAndManyStructograms(benchmark::State& state) {
  // The long text takes 300000 * 3 = 900000 bytes. Each of the small structograms that follow has
  // no attributes or boxes and takes 48 bytes plus the digits of its number, so the input is about
  // 1.9 MB.
  std::string bytes = "PROCEDURE Lang\r\nATTRIBUTE\r\nTEXT\r\n";
  for (int i = 0; i < 300000; ++i) bytes += "x\r\n";
  bytes += "TEXTEND\r\nATTR_END\r\nBEGIN\r\nEND\r\n\r\n";
  for (int i = 0; i < 20000; ++i) {
    bytes += "PROCEDURE P" + std::to_string(i) + "\r\nATTRIBUTE\r\nATTR_END\r\nBEGIN\r\nEND\r\n\r\n";
  }
  for (auto _ : state) {
    auto p = std::make_unique<Program>();
    SmdInput in(bytes);
    SmdReader reader{in, p->ctx, p->stack, p->system, p->printer, {}};
    if (ReadProgram(reader, true) != kOk) state.SkipWithError("read failed");
    state.PauseTiming();
    p.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK(BM_WriteToMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteToFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFromMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFromFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLongTextAndManyStructograms)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
