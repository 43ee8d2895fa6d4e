// The call hierarchy of a program of n structograms, each with ten calls: three to other
// structograms, one to itself for every tenth, the rest spread over loops and branches, and one
// unknown procedure each. Measures ComputeCallMatrix and WriteCallListing together, as the
// stack dialog runs them before the editor opens; and sorting the stack by name.
#include <benchmark/benchmark.h>

#include <string>

#include "model/default_texts.h"
#include "model/heap.h"
#include "model/structogram_stack.h"
#include "model/struk_u.h"
#include "overview/call_hierarchy.h"
#include "overview/stack_order.h"

namespace zelm {
namespace {

struct Program {
  explicit Program(int n) {
    ErrorCode code = kOk;
    CreateStack(ctx, stack, code);
    *stack.stackHead->record.Name() = Name(0);
    for (int k = 1; k < n; ++k) NewProcedure(ctx, stack, Name((k * 7919) % n), code);
    int k = 0;
    for (StrukObject* r = stack.stackHead; r != nullptr; r = r->below, ++k) {
      StrukObject* last = r->firstChild;
      auto call = [&](const std::string& name) {
        last = InsertBelow(ctx, last, ObjectKind::kProcedure, code);
        *last->record.Name() = name;
      };
      for (int c = 1; c <= 3; ++c) call(Name((k + c * 13) % n));
      if (k % 10 == 0) call(Name(k));
      StrukObject* loop = InsertBelow(ctx, last, ObjectKind::kWhile, code);
      StrukObject* inner = loop->firstChild;
      for (int c = 4; c <= 9; ++c) {
        inner = InsertBelow(ctx, inner, ObjectKind::kProcedure, code);
        *inner->record.Name() = Name((k + c * 17) % n);
      }
      last = loop;
      call("Unbekannt_" + std::to_string(k));
    }
  }
  static std::string Name(int k) { return "Prozedur_" + std::to_string(k); }

  DefaultTexts defaults;
  StrukContext ctx{SystemHeap(), defaults};
  StructogramStack stack;
};

void BM_CallHierarchy(benchmark::State& state) {
  Program p(static_cast<int>(state.range(0)));
  std::size_t lines = 0;
  for (auto _ : state) {
    CallMatrix matrix;
    ComputeCallMatrix(p.stack, matrix);
    TextLines listing(p.ctx.heap);
    WriteCallListing(p.stack, matrix, listing);
    lines = static_cast<std::size_t>(LineCount(listing));
    benchmark::DoNotOptimize(lines);
  }
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_CallHierarchy)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_SortStructograms(benchmark::State& state) {
  Program p(static_cast<int>(state.range(0)));
  bool descending = false;
  for (auto _ : state) {
    ApplyOrder(p.stack, SortedOrder(p.stack, false, descending));
    descending = !descending;
  }
}
BENCHMARK(BM_SortStructograms)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelm

BENCHMARK_MAIN();
