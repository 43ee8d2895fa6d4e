// An edit through the undo history and its undo on a program of 10 000 boxes: one structogram
// holding them all (every step copies all of them), and 20 structograms of 500 (a step copies
// the one it changed). The edit is what inserting a box does: InsertBelow and the layout of the
// structogram. Counters: the history's memory per step and the program's size in the file.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/undo_commands.h"
#include "app/zelm.h"
#include "layout/layout.h"
#include "model/structogram_stack.h"
#include "model/struk_u.h"
#include "model/text_lines.h"
#include "model/tree_3d.h"
#include "platform/platform.h"

namespace {

using namespace zelm;

constexpr int kBoxes = 10000;

// Fills a column with a repeating mix of kinds, nested three levels deep, until `left` boxes
// are made.
void Fill(Zelm& z, StrukObject* start, int depth, int& left, int& serial) {
  StrukObject* cursor = start;
  if (IsBranchHead(start->kind())) cursor = start->below;
  static const ObjectKind kCycle[] = {
      ObjectKind::kAnweisung, ObjectKind::kWhile, ObjectKind::kAnweisung, ObjectKind::kIf,
      ObjectKind::kProcedure, ObjectKind::kFor,   ObjectKind::kAnweisung, ObjectKind::kCase,
      ObjectKind::kRepeat,    ObjectKind::kExit,  ObjectKind::kParallel,  ObjectKind::kAnweisung};
  const int count = depth == 0 ? 1 << 30 : 4;
  for (int i = 0; i < count && left > 0; ++i) {
    ObjectKind kind = kCycle[serial++ % 12];
    if (depth >= 3 && !(kind == ObjectKind::kAnweisung || kind == ObjectKind::kProcedure ||
                        kind == ObjectKind::kExit)) {
      kind = ObjectKind::kAnweisung;
    }
    ErrorCode code = kOk;
    StrukObject* box = InsertBelow(z.struk, cursor, kind, code);
    if (box == nullptr) return;
    --left;
    cursor = box;
    SetText("Schritt " + std::to_string(serial) + ": z\x84hle die Eintr\x84ge", box->record.text);
    for (int k = 0; k < ColumnCountOf(box) && left > 0; ++k) {
      Fill(z, ChildColumn(box, k), depth + 1, left, serial);
    }
  }
}

std::unique_ptr<Zelm> Generate(int structograms) {
  auto z = std::make_unique<Zelm>(MakeHeadlessPlatform());
  ErrorCode code = kOk;
  CreateStack(z->struk, z->stack, code);
  int serial = 0;
  for (int s = 0; s < structograms; ++s) {
    StrukObject* root = s == 0
                            ? z->stack.stackHead
                            : NewProcedure(z->struk, z->stack, "Teil_" + std::to_string(s), code);
    int left = kBoxes / structograms;
    Fill(*z, root->firstChild, 0, left, serial);
  }
  LayoutAll(z->layout, z->stack, nullptr);
  SetActive(z->stack, z->stack.stackHead);
  return z;
}

// One recorded edit: a statement below the first box of the active structogram.
void Edit(Zelm& z) {
  BeginUndoStep(z, "Objekt einf\x81gen");
  ErrorCode code = kOk;
  InsertBelow(z.struk, z.stack.active->firstChild, ObjectKind::kAnweisung, code);
  LayoutActive(z.layout, z.stack, true);
  z.stack.modified = true;
  EndUndoStep(z);
}

void BM_EditAlone(benchmark::State& state) {
  auto z = Generate(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    ErrorCode code = kOk;
    InsertBelow(z->struk, z->stack.active->firstChild, ObjectKind::kAnweisung, code);
    LayoutActive(z->layout, z->stack, true);
    state.PauseTiming();
    DeleteObject(z->struk, false, z->stack.active->firstChild->below);
    state.ResumeTiming();
  }
}

void BM_RecordedEditThenUndo(benchmark::State& state) {
  auto z = Generate(static_cast<int>(state.range(0)));
  Edit(*z);  // the history's first snapshot is taken once, before the first step
  Undo(*z);
  for (auto _ : state) {
    Edit(*z);
    Undo(*z);
  }
  // Memory per step: ten steps more on top of the line.
  const std::size_t before = z->undo.history.Bytes();
  for (int i = 0; i < 10; ++i) Edit(*z);
  state.counters["bytes_per_step"] = static_cast<double>(z->undo.history.Bytes() - before) / 10;
  state.counters["boxes"] = kBoxes;
}

void BM_UndoAlone(benchmark::State& state) {
  auto z = Generate(static_cast<int>(state.range(0)));
  Edit(*z);
  Undo(*z);
  for (auto _ : state) {
    state.PauseTiming();
    Edit(*z);
    state.ResumeTiming();
    Undo(*z);
  }
}

// What a step copies: the whole structogram of 10 000 boxes.
void BM_CopyStructogram(benchmark::State& state) {
  auto z = Generate(1);
  for (auto _ : state) {
    ErrorCode code = kOk;
    ObjectPtr copy = CopyObject(z->struk, z->stack.active, code);
    benchmark::DoNotOptimize(copy.get());
  }
}

BENCHMARK(BM_CopyStructogram)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditAlone)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordedEditThenUndo)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoAlone)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
