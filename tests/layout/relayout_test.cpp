// The layout after an edit against the full layout: random edits on random programs, each laid
// out again with RelayoutStructogram, and every layout figure of every box compared with a copy
// of the tree laid out from scratch.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "layout/hit_test.h"
#include "layout/layout.h"
#include "layout/layout_trail.h"
#include "layout_world.h"

namespace zelm::testing {
namespace {

// Every figure the layout writes, box by box in tree order; with names, a path naming each box
// and figure (built only to report a difference).
struct Figures {
  bool named = false;
  std::vector<long long> values;
  std::vector<std::string> where;

  void Add(const std::string* path, const char* what, long long v) {
    values.push_back(v);
    if (named) where.push_back(*path + " " + what);
  }
};

void AddGeometry(Figures& f, const std::string* path, const char* what, const ColumnGeometry& g) {
  for (long long v : {g.width, g.height, g.xOffset, g.yOffset, g.widthOut, g.heightOut})
    f.Add(path, what, v);
}

void Collect(const StrukObject* box, const std::string& path, Figures& f) {
  const ObjectRecord& r = box->record;
  const std::string* p = &path;
  f.Add(p, "kind", static_cast<long long>(r.kind));
  f.Add(p, "lines", LineCount(r.text));
  const char* names[] = {"textWidth", "textHeight", "textWidthOut", "textHeightOut",
                         "boxWidth",  "boxHeight",  "boxWidthOut",  "boxHeightOut"};
  const long long values[] = {r.textWidth, r.textHeight, r.textWidthOut, r.textHeightOut,
                              r.boxWidth,  r.boxHeight,  r.boxWidthOut,  r.boxHeightOut};
  // A PARALLEL has no text: its extents are not the layout's (and a copy does not carry them).
  for (int i = r.kind == ObjectKind::kParallel ? 4 : 0; i < 8; ++i) f.Add(p, names[i], values[i]);
  if (const ColumnGeometry* body = r.Body()) AddGeometry(f, p, "body", *body);
  if (const ForFields* ff = r.ForPart())
    for (long long v : {ff->text2Width, ff->text2Height, ff->text2WidthOut, ff->text2HeightOut})
      f.Add(p, "text2", v);
  if (const IfFields* i = r.IfPart()) {
    AddGeometry(f, p, "then", i->thenColumn);
    AddGeometry(f, p, "else", i->elseColumn);
  }
  if (const ColumnsFields* c = r.ColumnsPart()) {
    f.Add(p, "columnCount", c->columnCount);
    f.Add(p, "slope", static_cast<long long>(c->slope * 1e9));
    for (int k = 0; k < c->columnCount && !c->columns.IsNull(); ++k)
      AddGeometry(f, p, "column", c->columns[k]);
  }
  int k = 0;
  for (const StrukObject* col = box->firstChild; col != nullptr; col = col->rightColumn, ++k) {
    int j = 0;
    for (const StrukObject* b = col; b != nullptr; b = b->below, ++j)
      Collect(b, f.named ? path + "/" + std::to_string(k) + "." + std::to_string(j) : path, f);
  }
}

Figures FiguresOf(const StrukObject* root, bool named = false) {
  Figures f;
  f.named = named;
  Collect(root, "", f);
  return f;
}

constexpr ObjectKind kKinds[] = {
    ObjectKind::kAnweisung, ObjectKind::kAnweisung, ObjectKind::kAnweisung, ObjectKind::kProcedure,
    ObjectKind::kExit,      ObjectKind::kWhile,     ObjectKind::kRepeat,    ObjectKind::kFor,
    ObjectKind::kIf,        ObjectKind::kCase,      ObjectKind::kParallel};

class RandomEdits {
 public:
  RandomEdits(LayoutWorld& w, unsigned seed) : w_(w), rng_(seed) {}

  std::string Text() {
    static const char* kWords[] = {"x",    "summe := summe + a[i]", "i", "Wert",  "WWW",
                                   "iiii", "solange nicht fertig",  "",  "n < 10"};
    std::string s = kWords[rng_() % 9];
    return s;
  }

  // Every box of the tree but the ROOT, in tree order.
  void Boxes(StrukObject* box, std::vector<StrukObject*>& out) {
    for (StrukObject* col = box->firstChild; col != nullptr; col = col->rightColumn)
      for (StrukObject* b = col; b != nullptr; b = b->below) {
        out.push_back(b);
        Boxes(b, out);
      }
  }

  StrukObject* Pick(bool headsToo = false) {
    std::vector<StrukObject*> all;
    Boxes(w_.Root(), all);
    std::vector<StrukObject*> usable;
    for (StrukObject* b : all)
      if (headsToo || !IsBranchHead(b->kind())) usable.push_back(b);
    return usable.empty() ? nullptr : usable[rng_() % usable.size()];
  }

  bool Inside(const StrukObject* box, const StrukObject* maybeAncestor) {
    for (; box != nullptr; box = box->parent)
      if (box == maybeAncestor) return true;
    return false;
  }

  void Insert() {
    StrukObject* ref = Pick();
    if (ref == nullptr) return;
    ErrorCode code = kOk;
    const ObjectKind kind = kKinds[rng_() % std::size(kKinds)];
    StrukObject* box = rng_() % 2 ? InsertBelow(w_.struk, ref, kind, code)
                                  : InsertAbove(w_.struk, ref, kind, code);
    if (box != nullptr && kind != ObjectKind::kParallel) {
      SetText(Text(), box->record.text);
      if (HasName(kind)) box->record.Name()->Assign(rng_() % 2 ? "P" : "BERECHNE_SUMME");
    }
  }

  void Step() {
    switch (rng_() % 8) {
      case 0:
      case 1:
        Insert();
        break;
      case 2:
        if (StrukObject* b = Pick()) DeleteObject(w_.struk, false, b);
        break;
      case 3: {
        // A new text, one to three lines.
        StrukObject* b = Pick(true);
        if (b == nullptr || b->kind() == ObjectKind::kParallel) break;
        FreeText(b->record.text);
        const int lines = 1 + static_cast<int>(rng_() % 3);
        for (int i = 0; i < lines; ++i) AppendLine(b->record.text, Text());
        MarkLayoutChanged(b);
        break;
      }
      case 4: {
        // Size or turn of the text.
        StrukObject* b = Pick();
        if (b == nullptr) break;
        if (rng_() % 2)
          b->record.textSize = 0.5 + 0.25 * static_cast<double>(rng_() % 6);
        else
          b->record.textRotated = !b->record.textRotated;
        MarkLayoutChanged(b);
        break;
      }
      case 5: {
        // A further column of a CASE or PARALLEL.
        StrukObject* b = Pick();
        if (b == nullptr || !HasColumnTable(b->kind()) || ColumnCountOf(b) >= 8) break;
        ErrorCode code = kOk;
        InsertColumnAfter(w_.struk, ChildColumn(b, static_cast<int>(rng_() % ColumnCountOf(b))),
                          ObjectKind::kAnweisung, code);
        break;
      }
      case 6: {
        // A box with its subtree moved elsewhere; its column keeps another box.
        StrukObject* b = Pick();
        StrukObject* to = Pick();
        if (b == nullptr || to == nullptr || Inside(to, b)) break;
        const bool alone =
            b->below == nullptr && (b->above == nullptr || IsBranchHead(b->above->kind()));
        if (alone) break;
        ObjectPtr detached;
        UnlinkNode(b, detached);
        LinkBelow(std::move(detached), to);
        break;
      }
      case 7:
        Insert();
        break;
    }
  }

  unsigned Next() { return static_cast<unsigned>(rng_()); }

 private:
  LayoutWorld& w_;
  std::mt19937 rng_;
};

// The position of a box in tree order (0 for the ROOT), -1 when it is not in the tree.
int Ordinal(const StrukObject* root, const StrukObject* box) {
  int n = 0, found = -1;
  auto walk = [&](auto&& self, const StrukObject* b) -> void {
    if (b == box) found = n;
    ++n;
    for (const StrukObject* col = b->firstChild; col != nullptr; col = col->rightColumn)
      for (const StrukObject* e = col; e != nullptr; e = e->below) self(self, e);
  };
  walk(walk, root);
  return found;
}

// The tree copied and laid out from scratch, box by box without column indexes, compared figure
// by figure with the original; then points hit-tested in both.
void ExpectSameAsFullLayout(LayoutWorld& w, const std::string& what, unsigned seed) {
  ErrorCode code = kOk;
  ObjectPtr copy = CopyObject(w.struk, w.Root(), code);
  ASSERT_EQ(code, kOk);
  const ErrorCode before = w.lastError;
  const ColumnChunking chunking = w.ctx.chunking;
  w.ctx.chunking.indexFrom = 0;
  LayoutStructogram(w.ctx, copy.get(), true);
  w.ctx.chunking = chunking;
  EXPECT_EQ(w.lastError, before) << what;
  const Figures full = FiguresOf(copy.get());
  const Figures kept = FiguresOf(w.Root());
  if (full.values == kept.values) {
    std::mt19937 rng(seed);
    const ObjectRecord& r = w.Root()->record;
    for (int i = 0; i < 20; ++i) {
      const int px = static_cast<int>(rng() % static_cast<unsigned>(std::max(1, r.boxWidth)));
      const int py = static_cast<int>(rng() % static_cast<unsigned>(std::max(1, r.boxHeight)));
      const HitResult a = ObjectAt(w.ctx, 1, 1, px, py, w.Root());
      const HitResult b = ObjectAt(w.ctx, 1, 1, px, py, copy.get());
      EXPECT_EQ(Ordinal(w.Root(), a.hit), Ordinal(copy.get(), b.hit))
          << what << " at " << px << "," << py;
      EXPECT_EQ(a.ox, b.ox) << what;
      EXPECT_EQ(a.oy, b.oy) << what;
      EXPECT_EQ(a.onName, b.onName) << what;
    }
    return;
  }
  // The first difference, with the box's figures side by side.
  const Figures names = FiguresOf(copy.get(), true);
  ASSERT_EQ(full.values.size(), kept.values.size()) << what;
  for (std::size_t i = 0; i < full.values.size(); ++i) {
    if (kept.values[i] == full.values[i]) continue;
    const std::string box = names.where[i].substr(0, names.where[i].rfind(' '));
    std::string detail;
    for (std::size_t j = 0; j < full.values.size(); ++j)
      if (names.where[j].substr(0, names.where[j].rfind(' ')) == box)
        detail += "\n  " + names.where[j] + ": " + std::to_string(kept.values[j]) + " / " +
                  std::to_string(full.values[j]);
    ADD_FAILURE() << what << " at " << names.where[i] << " (kept / full):" << detail;
    return;
  }
}

TEST(Relayout, RandomEditsOnRandomProgramsEqualTheFullLayout) {
  // Long columns are cut into chunks that an edit may pass over; small chunks make every program
  // of the test use them.
  struct Setting {
    const char* what;
    bool printImage;
    bool objectAligned;
    ColumnChunking chunking;
  };
  const Setting settings[] = {{"cells", false, false, {}},
                              {"vector font", true, true, {}},
                              {"cells, chunks of 2", false, false, {3, 2}},
                              {"vector font, chunks of 3", true, false, {2, 3}},
                              {"cells, chunks of 8", false, true, {2, 8}}};
  for (const Setting& setting : settings) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
      LayoutWorld w;
      w.LoadMetricFont();
      w.system.printImageOff = !setting.printImage;
      w.system.objectAligned = setting.objectAligned;
      w.ctx.chunking = setting.chunking;
      RandomEdits edits(w, seed);
      for (int i = 0; i < 40; ++i) edits.Insert();
      w.Layout();
      ASSERT_EQ(w.lastError, kOk);
      for (int step = 0; step < 60; ++step) {
        const int n = 1 + static_cast<int>(edits.Next() % 3);
        for (int k = 0; k < n; ++k) edits.Step();
        // Now and then a setting changes between two edits: everything is laid out again.
        if (edits.Next() % 25 == 0) w.system.objectAligned = !w.system.objectAligned;
        RelayoutStructogram(w.ctx, w.Root());
        std::ostringstream what;
        what << setting.what << ", seed " << seed << ", step " << step;
        ExpectSameAsFullLayout(w, what.str(), seed * 1000 + static_cast<unsigned>(step));
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
}

// A run walks passes 2 and 3 in one go and fetches the boxes ahead along its trail; the four
// passes called one by one, outside a run, walk every column box by box. Both end with the same
// figures, with and without column indexes, and report the same codes in the same order.
TEST(Relayout, ARunEqualsTheFourPassesOneByOne) {
  const ColumnChunking chunkings[] = {{}, {2, 3}};
  for (const ColumnChunking& chunking : chunkings) {
    for (unsigned seed = 1; seed <= 16; ++seed) {
      LayoutWorld w;
      w.LoadMetricFont();
      w.system.printImageOff = seed % 2 == 0;
      w.ctx.chunking = chunking;
      RandomEdits edits(w, seed);
      for (int i = 0; i < 80; ++i) edits.Insert();
      for (int i = 0; i < 40; ++i) edits.Step();
      ErrorCode code = kOk;
      ObjectPtr copy = CopyObject(w.struk, w.Root(), code);
      ASSERT_EQ(code, kOk);
      // Twice: the second run fetches along the trail of the first.
      LayoutStructogram(w.ctx, w.Root(), true);
      LayoutStructogram(w.ctx, w.Root(), true);
      LayoutPass1(w.ctx, copy.get(), true);
      LayoutPass2(w.ctx, copy.get());
      LayoutPass3(w.ctx, copy.get());
      LayoutPass4(w.ctx, copy.get());
      EXPECT_EQ(FiguresOf(w.Root()).values, FiguresOf(copy.get()).values) << "seed " << seed;
    }
  }

  // Faults in several places: columns gone in two loops and a CASE without columns.
  LayoutWorld w;
  StrukObject* first = w.Below(w.Root()->firstChild, ObjectKind::kWhile, "a");
  StrukObject* cases = w.Below(first, ObjectKind::kCase, "b");
  StrukObject* second = w.Below(cases, ObjectKind::kRepeat, "c");
  w.Below(second, ObjectKind::kAnweisung, "d");
  ObjectPtr gone[3];
  ASSERT_EQ(UnlinkColumn(first->firstChild, gone[0]), kOk);
  ASSERT_EQ(UnlinkColumn(second->firstChild, gone[1]), kOk);
  while (cases->firstChild != nullptr)
    ASSERT_EQ(UnlinkColumn(cases->firstChild, gone[2]), kOk) << "a column of the CASE";
  LayoutStructogram(w.ctx, w.Root(), true);
  const std::vector<ErrorCode> inRun = w.errors;
  w.errors.clear();
  LayoutPass1(w.ctx, w.Root(), true);
  LayoutPass2(w.ctx, w.Root());
  LayoutPass3(w.ctx, w.Root());
  LayoutPass4(w.ctx, w.Root());
  EXPECT_EQ(inRun, w.errors);
  EXPECT_GE(inRun.size(), 12u);
}

// A structogram large enough for a trail, edited between two full runs: the second fetches
// along a trail that names freed and moved boxes, and lays out exactly as a fresh copy does.
TEST(Relayout, AFullRunAlongAStaleTrailLaysOutTheSame) {
  LayoutWorld w;
  std::vector<StrukObject*> boxes;
  StrukObject* b = w.Root()->firstChild;
  for (int i = 0; i < 4000; ++i) {
    b = w.Below(b, i % 40 == 0 ? ObjectKind::kWhile : ObjectKind::kAnweisung, "x");
    boxes.push_back(b);
    if (b->kind() == ObjectKind::kWhile)
      w.Below(w.Fill(b->firstChild, ObjectKind::kAnweisung, "innen"), ObjectKind::kIf, "i < n");
  }
  LayoutStructogram(w.ctx, w.Root(), true);
  ASSERT_GE(w.ctx.trail.Boxes(), LayoutTrail::kFrom);
  EXPECT_GT(w.ctx.trail.Lines(), 2 * w.ctx.trail.Boxes());
  for (std::size_t i = 1; i < boxes.size(); i += 3) w.Below(boxes[i], ObjectKind::kFor, "neu");
  for (std::size_t i = 0; i < boxes.size(); i += 3) DeleteObject(w.struk, false, boxes[i]);
  LayoutStructogram(w.ctx, w.Root(), true);
  ErrorCode code = kOk;
  ObjectPtr copy = CopyObject(w.struk, w.Root(), code);
  ASSERT_EQ(code, kOk);
  LayoutStructogram(w.ctx, copy.get(), true);
  EXPECT_EQ(FiguresOf(w.Root()).values, FiguresOf(copy.get()).values);
  EXPECT_EQ(w.lastError, kOk);
}

TEST(Relayout, AnUnchangedTreeIsKeptAndAChangeReachesOnlyItsPath) {
  LayoutWorld w;
  StrukObject* first = w.Below(w.Root()->firstChild, ObjectKind::kAnweisung, "a");
  StrukObject* loop = w.Below(first, ObjectKind::kWhile, "solange");
  StrukObject* inner = w.Fill(loop->firstChild, ObjectKind::kAnweisung, "b");
  StrukObject* last = w.Below(loop, ObjectKind::kAnweisung, "c");
  w.Layout();
  for (StrukObject* b : {w.Root(), first, loop, inner, last}) EXPECT_FALSE(b->layoutCache.changed);

  // A narrower text in the loop: the loop and the root are laid out again, the statements beside
  // them keep their figures, and nothing else is measured (a text changed behind the layout's
  // back keeps its old extents).
  SetText("x", inner->record.text);
  MarkLayoutChanged(inner);
  EXPECT_TRUE(loop->layoutCache.changed);
  EXPECT_TRUE(w.Root()->layoutCache.changed);
  EXPECT_FALSE(first->layoutCache.changed);
  SetText("ein langer Text", last->record.text);
  const int lastWidth = last->record.textWidth;
  RelayoutStructogram(w.ctx, w.Root());
  EXPECT_EQ(inner->record.textWidth, 8);
  EXPECT_EQ(last->record.textWidth, lastWidth);
  for (StrukObject* b : {w.Root(), first, loop, inner, last}) EXPECT_FALSE(b->layoutCache.changed);

  // Another setting: every text is measured again.
  w.system.tabWidth = w.system.tabWidth + 1;
  RelayoutStructogram(w.ctx, w.Root());
  EXPECT_EQ(last->record.textWidth, 8 * 15);
}

TEST(Relayout, AnEditInALongColumnPassesOverTheStretchesItCannotReach) {
  LayoutWorld w;
  std::vector<StrukObject*> boxes;
  StrukObject* b = w.Root()->firstChild;
  for (int i = 0; i < 300; ++i) boxes.push_back(b = w.Below(b, ObjectKind::kAnweisung, "x"));
  w.Layout();
  // Figures spoilt behind the layout's back show which boxes a run looks at: one far from the
  // edit keeps the spoilt figure, one beside it gets its own back.
  const int width = boxes[0]->record.boxWidth;
  boxes[10]->record.boxWidth = 1;
  boxes[151]->record.boxWidth = 1;
  SetText("y", boxes[150]->record.text);
  AppendLine(boxes[150]->record.text, "z");
  MarkLayoutChanged(boxes[150]);
  RelayoutStructogram(w.ctx, w.Root());
  EXPECT_EQ(boxes[10]->record.boxWidth, 1);
  EXPECT_EQ(boxes[151]->record.boxWidth, width);
  EXPECT_EQ(boxes[150]->record.boxHeight, boxes[149]->record.boxHeight + 10);
  // A wider text widens the column: every box is given the new width.
  SetText("ein viel breiterer Text", boxes[150]->record.text);
  MarkLayoutChanged(boxes[150]);
  RelayoutStructogram(w.ctx, w.Root());
  EXPECT_GT(boxes[10]->record.boxWidth, width);
  EXPECT_EQ(boxes[10]->record.boxWidth, boxes[299]->record.boxWidth);
}

}  // namespace
}  // namespace zelm::testing
