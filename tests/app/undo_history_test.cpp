// The undo history as a line of snapshots: undo and redo along it, a new change cutting off the
// steps ahead, the saved state, and the bounds by steps and by the memory the steps hold beyond
// the current state, with frozen structograms shared between neighbours counted once.
#include "app/undo_history.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "model/default_texts.h"
#include "model/struk_u.h"
#include "model/text_lines.h"
#include "undo_accounting.h"

namespace zelm {
namespace {

using test::ExpectBytesBeyondCurrentGoWithTheOthers;
using test::ExpectBytesHeld;

struct Frozen {
  // A snapshot of structograms whose ROOTs have these texts (lines separated by "|"); equal
  // texts give one shared frozen structogram.
  ProgramSnapshot Snapshot(const std::vector<std::string>& structograms, std::string label = {}) {
    ProgramSnapshot s;
    s.label = std::move(label);
    for (const std::string& text : structograms) {
      auto found = made.find(text);
      if (found == made.end()) {
        ErrorCode code = kOk;
        ObjectPtr root = CreateObject(program, ObjectKind::kRoot, code);
        std::string_view rest = text;
        SetText(rest.substr(0, rest.find('|')), root->record.text);
        while (rest.find('|') != std::string_view::npos) {
          rest.remove_prefix(rest.find('|') + 1);
          AppendLine(root->record.text, rest.substr(0, rest.find('|')));
        }
        found = made.emplace(text, FreezeStructogram(heap, root.get())).first;
        EXPECT_TRUE(found->second);
      }
      s.structograms.push_back(found->second);
    }
    return s;
  }
  CountingHeap heap;
  DefaultTexts defaults;
  StrukContext program{SystemHeap(), defaults};
  std::map<std::string, FrozenBoxPtr> made;
};

std::string Label(const ProgramSnapshot* s) { return s != nullptr ? s->label : "-"; }

TEST(UndoHistory, UndoRedoAndANewChangeAfterAnUndoKeepTheLineLinear) {
  Frozen b;
  UndoHistory h;
  h.Start(b.Snapshot({"a"}, "start"), true);
  h.Push(b.Snapshot({"b"}, "one"));
  h.Push(b.Snapshot({"c"}, "two"));
  EXPECT_FALSE(h.AtSaved());
  h.StepBack();
  h.StepBack();
  EXPECT_EQ(Label(h.Current()), "start");
  EXPECT_TRUE(h.AtSaved());
  EXPECT_EQ(h.Previous(), nullptr);
  h.StepForward();
  EXPECT_EQ(Label(h.Current()), "one");
  EXPECT_EQ(h.RedoSteps(), 1);

  h.Push(b.Snapshot({"d"}, "three"));
  EXPECT_EQ(h.RedoSteps(), 0);
  EXPECT_EQ(Label(h.Previous()), "one");
  EXPECT_EQ(h.UndoSteps(), 2);
  // A save at "three", then back: the saved state is ahead.
  h.MarkSaved();
  h.StepBack();
  EXPECT_FALSE(h.AtSaved());
  h.StepForward();
  EXPECT_TRUE(h.AtSaved());
  // Cutting off the saved state forgets it.
  h.StepBack();
  h.Push(b.Snapshot({"e"}));
  h.StepBack();
  h.StepForward();
  EXPECT_FALSE(h.AtSaved());
}

TEST(UndoHistory, TheOldestStepsGoFirstBeyondTheStepBound) {
  Frozen b;
  {
    UndoHistory h({3, std::size_t{1} << 20});
    h.Start(b.Snapshot({"0"}, "0"), true);
    for (int i = 1; i <= 5; ++i) h.Push(b.Snapshot({std::to_string(i)}, std::to_string(i)));
    EXPECT_EQ(h.UndoSteps(), 3);
    h.StepBack();
    h.StepBack();
    h.StepBack();
    EXPECT_EQ(Label(h.Current()), "2");
    EXPECT_FALSE(h.AtSaved());  // the saved start went with the oldest steps
  }
  b.made.clear();
  EXPECT_EQ(b.heap.LiveBytes(), 0u);
}

// The state the program is in is kept whatever it holds; the byte bound counts what the other
// states hold beyond it.
TEST(UndoHistory, TheByteBoundCountsWhatTheStepsHoldBeyondTheCurrentState) {
  // Each step changes one of two structograms of 41 lines; the other is shared.
  std::string big;
  for (int i = 0; i < 40; ++i) big += std::string(200, 'x') + "|";
  const struct {
    double bound;  // in structograms
    int steps;
  } cases[] = {
      {0.5, 0},  // not even one step fits
      {1.5, 1},  // the first state (two structograms) is over the bound alone
      {4.5, 4},  // each step costs one structogram, the shared one counts once
      {9.0, 6},  // all of them
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bound);
    Frozen b;
    const std::size_t one = b.Snapshot({big + "a0"}).structograms.front()->totalBytes;
    ASSERT_GT(one, 40 * 200u);
    UndoHistory h({100, static_cast<std::size_t>(c.bound * static_cast<double>(one))});
    h.Start(b.Snapshot({big + "a0", big + "b"}, "0"), false);
    for (int i = 1; i <= 6; ++i) {
      h.Push(b.Snapshot({big + "a" + std::to_string(i), big + "b"}, std::to_string(i)));
    }
    b.made.clear();  // the history holds the frozen structograms alone
    EXPECT_EQ(h.UndoSteps(), c.steps);
    EXPECT_LE(h.BytesBeyondCurrent(), h.Limits().maxBytes);
    EXPECT_GT(h.Bytes(), 2 * one);
    ExpectBytesHeld(h, b.heap);
    // The newest steps stayed, in order.
    for (int i = 6; i > 6 - c.steps; --i) {
      EXPECT_EQ(Label(h.Current()), std::to_string(i));
      h.StepBack();
    }
    EXPECT_EQ(Label(h.Current()), std::to_string(6 - c.steps));
    EXPECT_EQ(h.Previous(), nullptr);
    // From the middle of the line, with steps behind and ahead.
    for (int i = 0; i < c.steps / 2; ++i) h.StepForward();
    ExpectBytesHeld(h, b.heap);
    ExpectBytesBeyondCurrentGoWithTheOthers(h, b.heap);
    EXPECT_EQ(b.heap.LiveBytes(), 0u);
  }
}

}  // namespace
}  // namespace zelm
