// The undo history as a line of snapshots: undo and redo along it, a new change cutting off the
// steps ahead, the saved state, and the bounds by steps and by memory with frozen structograms
// shared between neighbours counted once.
#include "app/undo_history.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "model/default_texts.h"
#include "model/struk_u.h"
#include "model/text_lines.h"

namespace zelm {
namespace {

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

TEST(UndoHistory, TheOldestStepsGoFirstBeyondTheStepAndMemoryBounds) {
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
  {
    // Each step changes one of two structograms of 41 lines; the other is shared.
    std::string big;
    for (int i = 0; i < 40; ++i) big += std::string(200, 'x') + "|";
    const std::size_t one = b.Snapshot({big + "a0"}).structograms.front()->totalBytes;
    ASSERT_GT(one, 40 * 200u);
    UndoHistory h({100, 4 * one + one / 2});
    h.Start(b.Snapshot({big + "a0", big + "b"}), false);
    for (int i = 1; i <= 6; ++i) h.Push(b.Snapshot({big + "a" + std::to_string(i), big + "b"}));
    // The shared structogram counts once, so a step costs one structogram: two fit besides the
    // oldest snapshot, which holds both.
    EXPECT_LE(h.Bytes(), h.Limits().maxBytes);
    EXPECT_EQ(h.UndoSteps(), 2);
    std::size_t held = 0;
    for (const auto& [bytes, root] : b.made) held += root->totalBytes;
    EXPECT_GT(h.Bytes(), 4 * one);
    EXPECT_LT(h.Bytes(), held);
  }
  b.made.clear();
  EXPECT_EQ(b.heap.LiveBytes(), 0u);
}

}  // namespace
}  // namespace zelm
