// LayoutActive (remeasure) followed by one DrawStructogram of the workspace, and an edit followed
// by RelayoutActive and the drawing, on generated structograms of mixed kinds: statements, calls
// and exits, the three loops, IF, CASE and PARALLEL, nested up to four levels, with texts of one or
// two words. The program is a sequence of sections, each a CASE or (when wide) a PARALLEL whose
// branches hold about 40 boxes (beyond 64 branches some split in three); larger programs have more
// and wider sections. Counters: boxes, ns per box (full layout) or time per edit, and the
// structogram's size. The programs live on the editor's program heap (PoolHeap).
//
// Where the time of the full layout goes as programs grow: BM_LayoutVariants (the process heap or
// ordinary pages in place of the program heap on large pages, and the layout without measuring
// the texts), BM_LayoutPass (one pass alone), BM_WalkLocality (how far apart the boxes of a walk
// lie in memory, and a bare walk) and BM_LoadedLayout (the same for the program written to a file
// and read back).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "files/smd_input.h"
#include "files/smd_output.h"
#include "files/smd_reader.h"
#include "files/smd_writer.h"
#include "layout/layout.h"
#include "layout/structogram_draw.h"
#include "model/pool_heap.h"
#include "model/structogram_stack.h"
#include "model/struk_u.h"
#include "model/text_lines.h"
#include "model/tree_3d.h"
#include "platform/large_pages.h"
#include "platform/platform.h"
#include "ui/graphics_text.h"
#include "ui/ui_context.h"

namespace zelm {
namespace {

constexpr int kWorkspaceWidth = 579;  // 640 x 480: X - 60 by Y - 71
constexpr int kWorkspaceHeight = 408;
constexpr int kBoxesPerBranch = 40;

class Generator {
 public:
  explicit Generator(StrukContext& struk) : struk_(struk) {}

  // Fills the column headed by the place holder `place` with about `budget` boxes.
  void Column(StrukObject* place, int budget, int depth) {
    StrukObject* last = place;
    if (IsBranchHead(last->kind())) last = last->below;
    while (budget > 0) {
      ObjectKind kind = PickKind(budget, depth);
      ErrorCode code = kOk;
      StrukObject* box = InsertBelow(struk_, last, kind, code);
      if (box == nullptr) return;
      last = box;
      --budget;
      if (kind != ObjectKind::kParallel) SetText(Words(), box->record.text);
      if (HasName(kind)) box->record.Name()->Assign(Word());
      if (kind == ObjectKind::kFor) SetText(Words(), box->record.ForPart()->text2);
      if (!HasBody(kind) && kind != ObjectKind::kIf && !HasColumnTable(kind)) continue;
      const int sub = std::min(budget, 3 + static_cast<int>(rng_() % 4));
      budget -= sub;
      if (HasBody(kind)) {
        Column(box->firstChild, sub, depth + 1);
      } else {
        if (kind == ObjectKind::kCase) {
          const int extra = static_cast<int>(rng_() % 2);
          for (int k = 0; k < extra; ++k) AddColumn(box);
          for (int k = 0; k < ColumnCountOf(box); ++k)
            SetText(Word(), ChildColumn(box, k)->record.text);
        }
        const int n = ColumnCountOf(box);
        for (int k = 0; k < n; ++k) Column(ChildColumn(box, k), sub / n, depth + 1);
      }
    }
  }

  void AddColumn(StrukObject* box) {
    ErrorCode code = kOk;
    InsertColumnAfter(struk_, LastColumn(box), ObjectKind::kUndefined, code);
  }

 private:
  ObjectKind PickKind(int budget, int depth) {
    if (depth >= 4 || budget < 4)
      return rng_() % 8 == 0 ? ObjectKind::kProcedure : ObjectKind::kAnweisung;
    const unsigned r = rng_() % 100;
    if (r < 58) return ObjectKind::kAnweisung;
    if (r < 66) return ObjectKind::kProcedure;
    if (r < 68) return ObjectKind::kExit;
    if (r < 76) return ObjectKind::kWhile;
    if (r < 80) return ObjectKind::kRepeat;
    if (r < 86) return ObjectKind::kFor;
    if (r < 96) return ObjectKind::kIf;
    if (r < 99) return ObjectKind::kCase;
    return ObjectKind::kParallel;
  }

  std::string Word() {
    static constexpr const char* kWords[] = {"x",    "summe", "i",   "n",      "lesen",
                                             "a[i]", ":=",    "+",   "<",      "Datei",
                                             "1",    "nicht", "und", "fertig", "Wert"};
    return kWords[rng_() % (sizeof kWords / sizeof kWords[0])];
  }
  std::string Words() {
    std::string s = Word();
    const int n = static_cast<int>(rng_() % 2);
    for (int i = 0; i < n; ++i) s += " " + Word();
    return s;
  }

  StrukContext& struk_;
  std::mt19937 rng_{20240501};
};

// The counter ns_per_box: the time of an iteration over `boxes` boxes.
void CountPerBox(benchmark::State& s, long long boxes) {
  s.counters["ns_per_box"] =
      benchmark::Counter(static_cast<double>(boxes), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

// Where a World's boxes live (the benchmarks' argument "heap").
enum HeapChoice : int {
  kProgramHeap = 0,  // the editor's program heap, on large pages
  kProcessHeap = 1,  // the process heap
  kSmallPages = 2,   // the program heap on slabs of ordinary pages
};

struct World {
  explicit World(int boxes, bool printImage, std::int64_t heapChoice = kProgramHeap)
      : pool(heapChoice == kSmallPages ? ProcessHeapSlabs() : LargePageSlabs()),
        heap(heapChoice == kProcessHeap ? SystemHeap() : pool),
        platform(MakeHeadlessPlatform(std::nullopt, kVgaHi)),
        ui(*platform) {
    ErrorCode code = kOk;
    CreateStack(struk, stack, code);
    LoadFont(text.font, std::string(ZELM_PROGRAM_DIR) + "/SANS.CHR");
    system.printImageOff = !printImage;
    ChooseOutputMode(ui);
    SetOutputViewPort(ui, 55, 16, 55 + kWorkspaceWidth - 1, 16 + kWorkspaceHeight - 1, true);
    SetTextBackground(ui, kTransparent);
    // Without boxes the structogram stays empty, for a benchmark that builds its own.
    if (boxes <= 0) return;
    Generator gen(struk);
    // Leaf columns side by side in one section; beyond 64 some branches split in three.
    const int leaves =
        std::clamp(static_cast<int>(std::sqrt(boxes / double(kBoxesPerBranch)) * 1.8), 3, 96);
    const int branches = std::min(leaves, kMaxColumns);
    const int split = (leaves - branches) / 2;
    const int sections = std::max(1, boxes / (leaves * kBoxesPerBranch));
    StrukObject* last = stack.active->firstChild;
    for (int i = 0; i < sections; ++i) {
      // A CASE head is as deep as the CASE is wide over its slope: wide sections are PARALLEL.
      const ObjectKind kind =
          branches <= 8 && i % 3 != 2 ? ObjectKind::kCase : ObjectKind::kParallel;
      StrukObject* section = InsertBelow(struk, last, kind, code);
      while (ColumnCountOf(section) < branches) gen.AddColumn(section);
      for (int k = 0; k < branches; ++k) {
        StrukObject* head = ChildColumn(section, k);
        if (k < split) {
          StrukObject* place = IsBranchHead(head->kind()) ? head->below : head;
          StrukObject* inner = InsertBelow(struk, place, ObjectKind::kParallel, code);
          for (int j = 0; j < 3; ++j) gen.Column(ChildColumn(inner, j), kBoxesPerBranch, 2);
        } else {
          gen.Column(head, kBoxesPerBranch, 2);
        }
      }
      last = section;
    }
    total = CountObjects(ctx, stack.active);
    // The box edited by the edit benchmarks: the first of the middle branch of the middle section.
    StrukObject* middle = stack.active->firstChild;
    for (int i = 0; i < sections / 2 && middle->below != nullptr; ++i) middle = middle->below;
    editPlace = ChildColumn(middle, branches / 2);
    if (IsBranchHead(editPlace->kind())) editPlace = editPlace->below;
  }

  // The view on the edited box, as after scrolling there: its top-left corner in the structogram.
  void ViewOnEditPlace() {
    int x = 2, y = 2;
    const StrukObject* top = editPlace;
    while (top->above != nullptr) top = top->above;
    for (const StrukObject* b = top; b != editPlace; b = b->below) y += b->record.boxHeight - 1;
    // Up through the owners: each column's offset in its owner, each owner's place in its column.
    for (const StrukObject* col = top; col->parent != nullptr;) {
      const StrukObject* owner = col->parent;
      const ObjectRecord& r = owner->record;
      int k = 0;
      for (const StrukObject* c = owner->firstChild; c != col; c = c->rightColumn) ++k;
      const ColumnGeometry* g = r.Body();
      if (const IfFields* f = r.IfPart()) g = k == 0 ? &f->thenColumn : &f->elseColumn;
      if (const ColumnsFields* f = r.ColumnsPart()) g = &f->columns[k];
      if (g != nullptr) {
        x += g->xOffset;
        y += g->yOffset;
      }
      const StrukObject* ownerTop = owner;
      while (ownerTop->above != nullptr) ownerTop = ownerTop->above;
      for (const StrukObject* b = ownerTop; b != owner; b = b->below) y += b->record.boxHeight - 1;
      col = ownerTop;
    }
    state.sx = std::max(0, x - kWorkspaceWidth / 2);
    state.sy = std::max(0, y - kWorkspaceHeight / 2);
  }

  void RelayoutAndDraw() {
    RelayoutActive(ctx, stack);
    DrawResult r = DrawStructogram(dc, stack.active, kWorkspaceWidth, kWorkspaceHeight);
    benchmark::DoNotOptimize(r);
  }

  PoolHeap pool;
  Heap& heap;
  DefaultTexts defaults;
  StrukContext struk{heap, defaults};
  StructogramStack stack;
  SystemSettings system;
  PrinterSettings printer;
  PrinterDriver driver;
  VectorText text;
  ErrorCode lastError = kOk;
  LayoutContext ctx{system, printer, driver, text, defaults, lastError};
  std::unique_ptr<Platform> platform;
  Ui ui;
  DrawState state;
  DrawContext dc{ctx, ui, state};
  long long total = 0;
  StrukObject* editPlace = nullptr;
};

void EditCounters(benchmark::State& s, World& w, int editsPerIteration) {
  s.counters["boxes"] = static_cast<double>(w.total);
  s.counters["per_edit"] =
      benchmark::Counter(editsPerIteration, benchmark::Counter::kIsIterationInvariantRate |
                                                benchmark::Counter::kInvert);
  s.counters["height"] = w.stack.active->record.boxHeight;
  if (w.lastError != kOk) s.SetLabel("layout or drawing error " + std::to_string(w.lastError));
}

// The timed loop of the drop benchmarks: a statement inserted below the edited box, then taken
// away again; each followed by the relayout and the redraw.
void DropAndTakeBack(benchmark::State& s, World& w) {
  for (auto _ : s) {
    ErrorCode code = kOk;
    StrukObject* added = InsertBelow(w.struk, w.editPlace, ObjectKind::kAnweisung, code);
    SetText("neu", added->record.text);
    w.RelayoutAndDraw();
    DeleteObject(w.struk, true, added);
    w.RelayoutAndDraw();
  }
  EditCounters(s, w, 2);
}

// A drop: a statement inserted below the edited box, then the drop undone by deleting it; each
// followed by the relayout and the redraw of the workspace over the edited box.
void BM_EditRelayoutDraw(benchmark::State& s) {
  World w(static_cast<int>(s.range(0)), false);
  LayoutActive(w.ctx, w.stack, true);
  w.ViewOnEditPlace();
  DropAndTakeBack(s, w);
}

// The same drop in a structogram that is one long column of statements, near its middle, with the
// view there: the column's index lets the passes, the drawing and the hit test step over the
// stretches of the column that the edit cannot change.
void BM_EditOneLongColumn(benchmark::State& s) {
  World w(0, false);
  ErrorCode code = kOk;
  StrukObject* last = w.stack.active->firstChild;
  const int n = static_cast<int>(s.range(0));
  for (int i = 0; i < n; ++i) {
    last = InsertBelow(w.struk, last, ObjectKind::kAnweisung, code);
    SetText("Schritt " + std::to_string(i), last->record.text);
    if (i == n / 2) w.editPlace = last;
  }
  w.total = CountObjects(w.ctx, w.stack.active);
  LayoutActive(w.ctx, w.stack, true);
  w.ViewOnEditPlace();
  DropAndTakeBack(s, w);
}

// The drop at the bottom of a nest of WHILE loops `depth` deep, in the middle of a column of
// 100 000 statements: the cost grows with the depth of the edit, not with the program.
void BM_EditAtDepth(benchmark::State& s) {
  World w(0, false);
  ErrorCode code = kOk;
  StrukObject* last = w.stack.active->firstChild;
  constexpr int kStatements = 100000;
  for (int i = 0; i < kStatements; ++i) {
    last = InsertBelow(w.struk, last, ObjectKind::kAnweisung, code);
    SetText("Schritt " + std::to_string(i), last->record.text);
    if (i != kStatements / 2) continue;
    StrukObject* place = last;
    for (int d = 0; d < s.range(0); ++d) {
      place = InsertBelow(w.struk, place, ObjectKind::kWhile, code);
      SetText("solange " + std::to_string(d), place->record.text);
      place = place->firstChild;
    }
    w.editPlace = InsertBelow(w.struk, place, ObjectKind::kAnweisung, code);
    SetText("innen", w.editPlace->record.text);
  }
  w.total = CountObjects(w.ctx, w.stack.active);
  LayoutActive(w.ctx, w.stack, true);
  w.ViewOnEditPlace();
  DropAndTakeBack(s, w);
}

// A new text for the edited box, alternately wider than its column and back.
void BM_TextEditRelayoutDraw(benchmark::State& s) {
  World w(static_cast<int>(s.range(0)), false);
  LayoutActive(w.ctx, w.stack, true);
  w.ViewOnEditPlace();
  for (auto _ : s) {
    for (const char* text : {"ein viel breiterer Text als die anderen", "x"}) {
      SetText(text, w.editPlace->record.text);
      MarkLayoutChanged(w.editPlace);
      w.RelayoutAndDraw();
    }
  }
  EditCounters(s, w, 2);
}

void LayoutAndDraw(benchmark::State& s, bool printImage) {
  World w(static_cast<int>(s.range(0)), printImage);
  // The view in the middle of the structogram, as after scrolling there.
  LayoutActive(w.ctx, w.stack, true);
  const ObjectRecord& root = w.stack.active->record;
  w.state.sx = std::max(0, root.boxWidth / 2 - kWorkspaceWidth / 2);
  w.state.sy = std::max(0, root.boxHeight / 2 - kWorkspaceHeight / 2);
  for (auto _ : s) {
    LayoutActive(w.ctx, w.stack, true);
    DrawResult r = DrawStructogram(w.dc, w.stack.active, kWorkspaceWidth, kWorkspaceHeight);
    benchmark::DoNotOptimize(r);
  }
  s.counters["boxes"] = static_cast<double>(w.total);
  CountPerBox(s, w.total);
  s.counters["width"] = root.boxWidth;
  s.counters["height"] = root.boxHeight;
  if (w.lastError != kOk) s.SetLabel("layout or drawing error " + std::to_string(w.lastError));
}

// The two halves apart: the layout alone, and the drawing of the laid-out structogram alone.
// The timed layouts follow a first one, as in the editor after loading; that first layout (which
// builds the column indexes and has no trail of the boxes yet) is counted apart, in CPU time.
// trail_bytes_per_box: the memory the trail keeps; lines_per_box: the cache lines pass 1 reads of
// a box (the box, its texts and kind parts), as the trail noted them.
void BM_LayoutOnly(benchmark::State& s) {
  World w(static_cast<int>(s.range(0)), false);
  const std::clock_t start = std::clock();
  LayoutActive(w.ctx, w.stack, true);
  const double first = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  for (auto _ : s) LayoutActive(w.ctx, w.stack, true);
  s.counters["boxes"] = static_cast<double>(w.total);
  CountPerBox(s, w.total);
  s.counters["first_ns_per_box"] = first * 1e9 / static_cast<double>(w.total);
  const LayoutTrail& trail = w.ctx.trail;
  const double boxes = static_cast<double>(std::max<std::size_t>(1, trail.Boxes()));
  s.counters["trail_bytes_per_box"] = static_cast<double>(trail.Bytes()) / boxes;
  s.counters["lines_per_box"] = static_cast<double>(trail.Lines()) / boxes;
}

// The full layout as the editor meets it after a settings dialog: with the program's memory out
// of the caches. Between the timed layouts (untimed) a block larger than the last cache is read
// and written, which also puts other branches through the predictor. The same figure as
// BM_LayoutOnly otherwise.
void BM_LayoutCold(benchmark::State& s) {
  World w(static_cast<int>(s.range(0)), false);
  LayoutActive(w.ctx, w.stack, true);
  LayoutActive(w.ctx, w.stack, true);
  std::vector<std::uint64_t> evict(std::size_t{64} << 17);  // 64 MiB
  std::uint64_t x = 1;
  for (auto _ : s) {
    s.PauseTiming();
    for (std::uint64_t& v : evict) {
      x = x * 6364136223846793005u + 1442695040888963407u;
      v += (x >> 61) == 3 ? x : 1;
    }
    benchmark::DoNotOptimize(evict.data());
    s.ResumeTiming();
    LayoutActive(w.ctx, w.stack, true);
  }
  s.counters["boxes"] = static_cast<double>(w.total);
  CountPerBox(s, w.total);
}

// The layout with the boxes on the process heap (range 1 = 1) or on ordinary pages (2), or
// without measuring the texts again (range 2 = 0), to tell the share of the allocation order, of
// the address translation and of the measuring.
void BM_LayoutVariants(benchmark::State& s) {
  World w(static_cast<int>(s.range(0)), false, s.range(1));
  const bool remeasure = s.range(2) != 0;
  LayoutActive(w.ctx, w.stack, true);
  for (auto _ : s) LayoutActive(w.ctx, w.stack, remeasure);
  s.counters["boxes"] = static_cast<double>(w.total);
  CountPerBox(s, w.total);
}

void BM_DrawOnly(benchmark::State& s) {
  World w(static_cast<int>(s.range(0)), false);
  LayoutActive(w.ctx, w.stack, true);
  const ObjectRecord& root = w.stack.active->record;
  w.state.sx = std::max(0, root.boxWidth / 2 - kWorkspaceWidth / 2);
  w.state.sy = std::max(0, root.boxHeight / 2 - kWorkspaceHeight / 2);
  for (auto _ : s) {
    DrawResult r = DrawStructogram(w.dc, w.stack.active, kWorkspaceWidth, kWorkspaceHeight);
    benchmark::DoNotOptimize(r);
  }
  s.counters["boxes"] = static_cast<double>(w.total);
}

// Where the boxes lie in memory: the boxes in the order the passes walk them (a box, then its
// child columns from the left, then the box below), the distance from each to the next, and from a
// box to its first text line and from a line to its characters. The timed part is that walk alone,
// reading what a pass reads first of every box.
std::vector<const StrukObject*> WalkOrder(const StrukObject* root) {
  std::vector<const StrukObject*> order;
  std::vector<const StrukObject*> pending{root};
  while (!pending.empty()) {
    const StrukObject* b = pending.back();
    pending.pop_back();
    order.push_back(b);
    if (b->below != nullptr) pending.push_back(b->below);
    std::vector<const StrukObject*> columns;
    for (const StrukObject* c = b->firstChild; c != nullptr; c = c->rightColumn)
      columns.push_back(c);
    pending.insert(pending.end(), columns.rbegin(), columns.rend());
  }
  return order;
}

void LocalityCounters(benchmark::State& s, const StrukObject* root) {
  const std::vector<const StrukObject*> order = WalkOrder(root);
  auto at = [](const void* p) {
    return static_cast<long long>(reinterpret_cast<std::uintptr_t>(p));
  };
  std::vector<long long> gaps;
  long long ahead = 0, near = 0;
  for (std::size_t i = 1; i < order.size(); ++i) {
    const long long d = at(order[i]) - at(order[i - 1]);
    gaps.push_back(d < 0 ? -d : d);
    if (d > 0 && d <= 1024) ++ahead;
    if (d >= -4096 && d <= 4096) ++near;
  }
  long long texts = 0, textNear = 0, lines = 0, stringNear = 0;
  for (const StrukObject* b : order) {
    const LineNode* first = b->record.text.First();
    if (first == nullptr) continue;
    ++texts;
    const long long d = at(first) - at(b);
    if (d >= -1024 && d <= 1024) ++textNear;
    for (const LineNode* l = first; l != nullptr; l = l->next) {
      ++lines;
      const long long e = at(l->line.View().data()) - at(l);
      if (e >= -256 && e <= 256) ++stringNear;
    }
  }
  std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
  const double steps = static_cast<double>(std::max<std::size_t>(1, order.size() - 1));
  s.counters["boxes"] = static_cast<double>(order.size());
  s.counters["gap_median"] = gaps.empty() ? 0.0 : static_cast<double>(gaps[gaps.size() / 2]);
  s.counters["next_ahead_1k"] = static_cast<double>(ahead) / steps;
  s.counters["next_within_4k"] = static_cast<double>(near) / steps;
  s.counters["text_within_1k"] = static_cast<double>(textNear) / std::max(1.0, double(texts));
  s.counters["chars_within_256"] = static_cast<double>(stringNear) / std::max(1.0, double(lines));
}

long long BareWalk(const StrukObject* head) {
  long long sum = 0;
  for (const StrukObject* b = head; b != nullptr; b = b->below) {
    sum += b->record.boxHeight;
    for (const StrukObject* c = b->firstChild; c != nullptr; c = c->rightColumn) sum += BareWalk(c);
  }
  return sum;
}

void BM_WalkLocality(benchmark::State& s) {
  World w(static_cast<int>(s.range(0)), false, s.range(1));
  LayoutActive(w.ctx, w.stack, true);
  for (auto _ : s) benchmark::DoNotOptimize(BareWalk(w.stack.active));
  LocalityCounters(s, w.stack.active);
  CountPerBox(s, w.total);
}

// The generated program written to a structogram file and read back into a fresh program: the
// boxes where the file reader puts them, their locality and their layout.
void BM_LoadedLayout(benchmark::State& s) {
  World generated(static_cast<int>(s.range(0)), false);
  SmdOutput out;
  SmdWriter writer{out, generated.system, generated.printer};
  WriteProgram(writer, generated.stack);
  const std::string bytes = out.Bytes();
  World w(0, false, s.range(1));
  SmdInput in(bytes);
  SmdReadHooks hooks;
  hooks.loadFont = [](const std::string&) { return kOk; };
  hooks.reportError = [&w](ErrorCode code) { w.lastError = code; };
  hooks.messageBox = [](int, std::string_view, int, std::string_view) { return 1; };
  SmdReader reader{in, w.struk, w.stack, w.system, w.printer, hooks};
  if (ReadProgram(reader, true) != kOk) s.SkipWithError("the file was not read");
  w.total = CountObjects(w.ctx, w.stack.active);
  LayoutActive(w.ctx, w.stack, true);
  for (auto _ : s) LayoutActive(w.ctx, w.stack, true);
  LocalityCounters(s, w.stack.active);
  CountPerBox(s, w.total);
}

// One pass alone over a laid-out structogram (range 1: the pass, 1 with remeasuring, 0 for pass 1
// without), outside a run, so without the layout's memory of the boxes: where the time of the
// full layout goes as the program grows.
// With range 2 = 1 the pass fetches ahead along the trail of the full layout before it, as
// within a run.
void BM_LayoutPass(benchmark::State& s) {
  World w(static_cast<int>(s.range(0)), false);
  LayoutActive(w.ctx, w.stack, true);
  StrukObject* root = w.stack.active;
  const bool trail = s.range(2) != 0;
  const int pass = static_cast<int>(s.range(1));
  for (auto _ : s) {
    if (trail) w.ctx.trail.Start(root, false, pass == 1);
    switch (pass) {
      case 0:
        benchmark::DoNotOptimize(LayoutPass1(w.ctx, root, false));
        break;
      case 1:
        benchmark::DoNotOptimize(LayoutPass1(w.ctx, root, true));
        break;
      case 2:
        LayoutPass2(w.ctx, root);
        break;
      case 3:
        benchmark::DoNotOptimize(LayoutPass3(w.ctx, root));
        break;
      default:
        LayoutPass4(w.ctx, root);
        break;
    }
    if (trail) w.ctx.trail.Stop();
  }
  CountPerBox(s, w.total);
}

void BM_LayoutAndDrawCells(benchmark::State& s) { LayoutAndDraw(s, false); }
void BM_LayoutAndDrawVector(benchmark::State& s) { LayoutAndDraw(s, true); }

BENCHMARK(BM_LayoutAndDrawCells)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutOnly)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Arg(300000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutCold)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditRelayoutDraw)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditOneLongColumn)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditAtDepth)->Arg(1)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextEditRelayoutDraw)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalkLocality)
    ->ArgsProduct({{1000, 10000, 30000, 100000, 300000, 1000000}, {0, 1, 2}})
    ->ArgNames({"boxes", "heap"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutVariants)
    ->ArgsProduct({{1000, 10000, 30000, 100000, 300000, 1000000}, {0, 1, 2}, {0, 1}})
    ->ArgNames({"boxes", "heap", "remeasure"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutPass)
    ->ArgsProduct({{1000, 100000, 1000000}, {0, 1, 2, 3, 4}, {0, 1}})
    ->ArgNames({"boxes", "pass", "trail"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadedLayout)
    ->ArgsProduct({{1000, 100000, 1000000}, {0, 1, 2}})
    ->ArgNames({"boxes", "heap"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawOnly)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutAndDrawVector)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelm

BENCHMARK_MAIN();
