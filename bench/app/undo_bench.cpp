// An edit through the undo history, its undo and its redo, on programs of 10 000 to 1 000 000
// boxes: one structogram holding them all in a nest three levels deep, one holding them all in a
// single long column, and 20 structograms sharing them. The edit is what dropping a new box
// does: BeginUndoStep, InsertBelow, the incremental layout of the structogram and EndUndoStep;
// it lands in the middle of the long column, and three levels deep in the middle of the nest.
// Counters: the history's memory per step and for its first state, the steps it keeps under its
// default bounds after 41 edits, and the program's size in boxes.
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

enum Shape { kNested = 0, kLongColumn = 1 };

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

// A column of statements only.
void FillColumn(Zelm& z, StrukObject* start, int left) {
  StrukObject* cursor = start;
  for (int i = 0; i < left; ++i) {
    ErrorCode code = kOk;
    cursor = InsertBelow(z.struk, cursor, ObjectKind::kAnweisung, code);
    if (cursor == nullptr) return;
    SetText("Schritt " + std::to_string(i) + ": z\x84hle die Eintr\x84ge", cursor->record.text);
  }
}

struct Program {
  std::unique_ptr<Zelm> z;
  StrukObject* target = nullptr;  // where the edits go
};

Program Generate(int structograms, int boxes, Shape shape) {
  Program p{std::make_unique<Zelm>(MakeHeadlessPlatform())};
  Zelm& z = *p.z;
  ErrorCode code = kOk;
  CreateStack(z.struk, z.stack, code);
  int serial = 0;
  for (int s = 0; s < structograms; ++s) {
    StrukObject* root = s == 0 ? z.stack.stackHead
                               : NewProcedure(z.struk, z.stack, "Teil_" + std::to_string(s), code);
    int left = boxes / structograms;
    if (shape == kLongColumn) {
      FillColumn(z, root->firstChild, left);
    } else {
      Fill(z, root->firstChild, 0, left, serial);
    }
  }
  LayoutAll(z.layout, z.stack, nullptr);
  SetActive(z.stack, z.stack.stackHead);
  // The middle of the main column, then down into the first child column while there is one,
  // three levels at most.
  StrukObject* box = z.stack.active->firstChild;
  for (int k = ColumnLength(box) / 2; k > 0; --k) box = box->below;
  for (int depth = 0; depth < 3 && box->firstChild != nullptr; ++depth) {
    box = box->firstChild;
    if (box->below != nullptr) box = box->below;  // past a branch head
  }
  p.target = box;
  return p;
}

Program FromState(const benchmark::State& state) {
  return Generate(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                  static_cast<Shape>(state.range(2)));
}

// One recorded edit: a statement below the target.
void Edit(Program& p) {
  Zelm& z = *p.z;
  BeginUndoStep(z, "Objekt einf\x81gen");
  ErrorCode code = kOk;
  InsertBelow(z.struk, p.target, ObjectKind::kAnweisung, code);
  RelayoutActive(z.layout, z.stack);
  z.stack.modified = true;
  EndUndoStep(z);
}

void Counters(benchmark::State& state) { state.counters["boxes"] = double(state.range(1)); }

void BM_EditAlone(benchmark::State& state) {
  Program p = FromState(state);
  Zelm& z = *p.z;
  for (auto _ : state) {
    ErrorCode code = kOk;
    InsertBelow(z.struk, p.target, ObjectKind::kAnweisung, code);
    RelayoutActive(z.layout, z.stack);
    state.PauseTiming();
    DeleteObject(z.struk, false, p.target->below);
    RelayoutActive(z.layout, z.stack);
    state.ResumeTiming();
  }
  Counters(state);
}

void BM_RecordedEdit(benchmark::State& state) {
  Program p = FromState(state);
  Edit(p);  // the history's first snapshot is taken once, before the first step
  state.counters["first_state_bytes_per_box"] =
      double(p.z->undo.history.Bytes()) / double(state.range(1));
  for (auto _ : state) Edit(p);
  // Memory per step: twenty steps more on top of the line.
  const std::size_t before = p.z->undo.history.Bytes();
  for (int i = 0; i < 20; ++i) Edit(p);
  state.counters["bytes_per_step"] = (double(p.z->undo.history.Bytes()) - double(before)) / 20;
  state.counters["steps_kept"] = double(p.z->undo.history.UndoSteps());
  Counters(state);
}

void BM_RecordedEditThenUndo(benchmark::State& state) {
  Program p = FromState(state);
  Edit(p);
  Undo(*p.z);
  for (auto _ : state) {
    Edit(p);
    Undo(*p.z);
  }
  Counters(state);
}

void BM_UndoAlone(benchmark::State& state) {
  Program p = FromState(state);
  Edit(p);
  Undo(*p.z);
  for (auto _ : state) {
    state.PauseTiming();
    Edit(p);
    state.ResumeTiming();
    Undo(*p.z);
  }
  Counters(state);
}

void BM_RedoAlone(benchmark::State& state) {
  Program p = FromState(state);
  Edit(p);
  for (auto _ : state) {
    state.PauseTiming();
    Undo(*p.z);
    state.ResumeTiming();
    Redo(*p.z);
  }
  Counters(state);
}

// What a step copied before the history shared its pieces: the whole structogram.
void BM_CopyStructogram(benchmark::State& state) {
  Program p = FromState(state);
  for (auto _ : state) {
    ErrorCode code = kOk;
    ObjectPtr copy = CopyObject(p.z->struk, p.z->stack.active, code);
    benchmark::DoNotOptimize(copy.get());
  }
  Counters(state);
}

// structograms, boxes, shape
void Programs(benchmark::internal::Benchmark* b) {
  b->Args({1, 10000, kNested})->Args({20, 10000, kNested});
  for (int boxes : {100000, 400000, 1000000}) {
    b->Args({1, boxes, kNested})->Args({1, boxes, kLongColumn});
  }
  b->Unit(benchmark::kMillisecond)->Iterations(20);
}

BENCHMARK(BM_CopyStructogram)->Args({1, 10000, kNested})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditAlone)->Apply(Programs);
BENCHMARK(BM_RecordedEdit)->Apply(Programs);
BENCHMARK(BM_RecordedEditThenUndo)->Apply(Programs);
BENCHMARK(BM_UndoAlone)->Apply(Programs);
BENCHMARK(BM_RedoAlone)->Apply(Programs);

}  // namespace

BENCHMARK_MAIN();
