// Frozen structograms when memory runs out at any request: freezing leaves every box either with
// a twin equal to it or marked, so that the next freeze is exact; preparing a patch leaves the
// program exactly as it was, and the patch made with enough memory gives the frozen structogram
// back.
#include "app/undo_frozen.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

#include "model/default_texts.h"
#include "model/struk_u.h"
#include "model/text_lines.h"
#include "model/tree_3d.h"
#include "model/tree_check.h"

namespace zelm {
namespace {

struct Trees {
  Trees() {
    ErrorCode code = kOk;
    root = CreateObject(program, ObjectKind::kRoot, code);
    StrukObject* cursor = root->firstChild;
    for (int i = 0; i < 300; ++i) {
      const ObjectKind kind = i % 50 == 7 ? ObjectKind::kIf : ObjectKind::kAnweisung;
      cursor = InsertBelow(program, cursor, kind, code);
      SetText("Schritt " + std::to_string(i), cursor->record.text);
    }
    EXPECT_EQ(code, kOk);
  }
  // A few changes: a box deleted, a text changed in place, a box in a branch.
  void Change() {
    StrukObject* box = root->firstChild;
    for (int i = 0; i < 200; ++i) box = box->below;
    SetText("anders", box->record.text);
    MarkLayoutChanged(box);
    DeleteObject(program, false, box->above);
    StrukObject* branch = root->firstChild;
    while (branch->kind() != ObjectKind::kIf) branch = branch->below;
    ErrorCode code = kOk;
    InsertBelow(program, branch->firstChild, ObjectKind::kWhile, code);
    EXPECT_EQ(code, kOk);
  }
  DefaultTexts defaults;
  CountingHeap programHeap;
  CountingHeap undoHeap;
  StrukContext program{programHeap, defaults};
  ObjectPtr root;
};

TEST(UndoFrozen, AFreezeThatRunsShortLeavesTheNextOneExact) {
  Trees t;
  const FrozenBoxPtr before = FreezeStructogram(t.undoHeap, t.root.get());
  t.Change();
  int failures = 0;
  for (std::uint64_t n = 1; n < 100000; ++n) {
    t.undoHeap.ResetRequests();
    t.undoHeap.FailFrom(n);
    try {
      FreezeStructogram(t.undoHeap, t.root.get());
      break;
    } catch (const std::bad_alloc&) {
      ++failures;
    }
  }
  EXPECT_GT(failures, 1);
  t.undoHeap.ResetRequests();
  const FrozenBoxPtr after = FreezeStructogram(t.undoHeap, t.root.get());
  EXPECT_NE(after.get(), before.get());
  EXPECT_TRUE(SameAsFrozen(t.root.get(), *after));
  EXPECT_FALSE(SameAsFrozen(t.root.get(), *before));
}

TEST(UndoFrozen, APatchWithoutMemoryChangesNothingAndWithItGivesTheFrozenOneBack) {
  Trees t;
  const FrozenBoxPtr before = FreezeStructogram(t.undoHeap, t.root.get());
  const std::string wanted = DescribeShape(t.root.get());
  t.Change();
  FreezeStructogram(t.undoHeap, t.root.get());
  const std::string changed = DescribeTree(t.root.get());
  int failures = 0;
  bool patched = false;
  for (std::uint64_t n = 1; n < 100000 && !patched; ++n) {
    t.programHeap.ResetRequests();
    t.programHeap.FailFrom(n);
    try {
      std::unique_ptr<StructogramPatch> patch =
          StructogramPatch::Prepare(t.program, t.root.get(), before);
      ASSERT_TRUE(patch);
      t.programHeap.ResetRequests();
      patch->Apply();
      patched = true;
    } catch (const std::bad_alloc&) {
      ++failures;
      ASSERT_EQ(DescribeTree(t.root.get()), changed) << "request " << n;
    }
  }
  ASSERT_TRUE(patched);
  EXPECT_GT(failures, 1);
  EXPECT_EQ(CheckObject(t.root.get()), "");
  EXPECT_EQ(DescribeShape(t.root.get()), wanted);
  EXPECT_TRUE(SameAsFrozen(t.root.get(), *before));
}

}  // namespace
}  // namespace zelm
