// The structogram stack: creating, finding, deleting and reordering structograms.
#include "model/structogram_stack.h"

#include <gtest/gtest.h>

#include "model_fixture.h"

namespace zelm {
namespace {

// Drives a chain of root boxes linked by below and checks, after each operation, which roots are
// left, in what order, and which one is active. SetUp builds a stack holding one structogram
// before each test. Add appends named ones, Names prints the chain from stackHead, and
// StructogramAt addresses a root by its position counted from 0. The two hooks record into layouts
// and scrollResets, so a test can tell whether an operation asked for a new layout or scroll
// position. Most tests finish a step by expecting an empty string from CheckStack.
class StackTest : public ModelTest {
 protected:
  void SetUp() override {
    stack = std::make_unique<StructogramStack>();
    // Stores the structogram that is active at the moment of the call, so an operation has to set
    // active before it runs the hook. The pointers serve for comparison only, since their boxes
    // may be deleted later.
    stack->hooks.layoutActive = [this](bool remeasure) {
      layouts.push_back(stack->active);
      EXPECT_TRUE(remeasure);
    };
    stack->hooks.resetScroll = [this] { ++scrollResets; };
    ErrorCode code = -1;
    ASSERT_NE(CreateStack(ctx, *stack, code), nullptr);
    ASSERT_EQ(code, kOk);
  }
  void TearDown() override {
    // The structograms go before the base class tears down its own part of the fixture.
    stack.reset();
    ModelTest::TearDown();
  }

  // A failed ASSERT leaves only this helper: the remaining names are not added, but the calling
  // test runs on.
  void Add(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      ErrorCode code = -1;
      ASSERT_NE(NewProcedure(ctx, *stack, name, code), nullptr);
      EXPECT_EQ(code, kOk);
    }
  }

  std::string Names() const {
    std::string out;
    for (const StrukObject* root = stack->stackHead; root != nullptr; root = root->below) {
      if (!out.empty()) out += ' ';
      out += root->record.Name()->str();
    }
    return out;
  }

  std::unique_ptr<StructogramStack> stack;
  std::vector<StrukObject*> layouts;
  int scrollResets = 0;
};

// A new stack differs from one after ResetProgram, which sets programName to "OHNE_NAME" and
// modified to true.
TEST_F(StackTest, StartsWithOneEmptyActiveStructogram) {
  EXPECT_EQ(DescribeShape(stack->stackHead), "ROOT[UNDEFINED]");
  EXPECT_EQ(stack->active, stack->stackHead);
  EXPECT_EQ(stack->activeName, "OHNE_NAME");
  EXPECT_EQ(stack->programName, "UNBEKANNT");
  EXPECT_FALSE(stack->modified);
  EXPECT_EQ(CheckStack(*stack), "");
}

TEST_F(StackTest, NewProcedureAppendsAndFindStructogramMatchesExactly) {
  Add({"Sortieren", "Tauschen", "Sortieren"});
  EXPECT_EQ(Names(), "OHNE_NAME Sortieren Tauschen Sortieren");
  EXPECT_EQ(CheckStack(*stack), "");
  EXPECT_EQ(stack->active, stack->stackHead);  // creating does not change the active one

  // Names may repeat. "Sortieren" stands at positions 1 and 3, and the search from the head
  // returns the first.
  EXPECT_EQ(FindStructogram(*stack, "Sortieren"), StructogramAt(*stack, 1));
  EXPECT_EQ(FindStructogram(*stack, "Tauschen"), StructogramAt(*stack, 2));
  EXPECT_EQ(FindStructogram(*stack, "tauschen"), nullptr);
  EXPECT_EQ(FindStructogram(*stack, "Tausche"), nullptr);
  EXPECT_EQ(FindStructogram(*stack, ""), nullptr);

  // Names are cut to 32 characters, so "MitMehr" is the last part kept.
  Add({"EinSehrLangerProzedurNameMitMehrAls32Zeichen"});
  EXPECT_EQ(*StructogramAt(*stack, 4)->record.Name(), "EinSehrLangerProzedurNameMitMehr");
}

TEST_F(StackTest, DeletingTheOnlyStructogramLeavesAFreshEmptyOne) {
  ErrorCode code = -1;
  // Turns the placeholder into a loop, so that the bare ROOT[UNDEFINED] expected below proves that
  // the old content is gone.
  InsertBelow(ctx, stack->stackHead->firstChild, ObjectKind::kWhile, code);
  *stack->stackHead->record.Name() = "Haupt";
  EXPECT_EQ(DeleteStructogram(ctx, *stack, stack->stackHead), kOk);
  EXPECT_EQ(StructogramCount(*stack), 1);
  EXPECT_EQ(DescribeShape(stack->stackHead), "ROOT[UNDEFINED]");
  EXPECT_EQ(*stack->stackHead->record.Name(), "OHNE_NAME");
  EXPECT_EQ(stack->active, stack->stackHead);
  EXPECT_EQ(stack->activeName, "OHNE_NAME");
  // Exactly one layout and one scroll reset also means that CreateStack in SetUp called neither
  // hook.
  EXPECT_EQ(layouts, std::vector<StrukObject*>{stack->stackHead});
  EXPECT_EQ(scrollResets, 1);
  EXPECT_EQ(CheckStack(*stack), "");
}

TEST_F(StackTest, DeleteStructogramAnywhereMakesTheHeadActive) {
  struct Case {
    int index;
    std::string after;
  };
  // Covers the head, a middle and the last position of "OHNE_NAME A B C". B, at position 2, is
  // active each time and is never the one deleted, yet the head still becomes active.
  for (const Case& c : {Case{0, "A B C"}, Case{1, "OHNE_NAME B C"}, Case{3, "OHNE_NAME A B"}}) {
    // Replaces the stack of the previous pass. layouts is a fixture member and outlives it, so it
    // is cleared separately.
    SetUp();
    layouts.clear();
    Add({"A", "B", "C"});
    SetActive(*stack, StructogramAt(*stack, 2));
    EXPECT_EQ(DeleteStructogram(ctx, *stack, StructogramAt(*stack, c.index)), kOk);
    EXPECT_EQ(Names(), c.after);
    EXPECT_EQ(stack->active, stack->stackHead);
    EXPECT_EQ(stack->activeName, c.after.substr(0, c.after.find(' ')));
    EXPECT_TRUE(layouts.empty()) << "only a reset structogram is laid out";
    EXPECT_EQ(CheckStack(*stack), "");
  }
  EXPECT_EQ(DeleteStructogram(ctx, *stack, nullptr), kOk);
}

TEST_F(StackTest, DeleteAllButFirstAndResetProgram) {
  Add({"A", "B", "C"});
  SetActive(*stack, StructogramAt(*stack, 3));
  EXPECT_EQ(DeleteAllButFirst(ctx, *stack), kOk);
  EXPECT_EQ(Names(), "OHNE_NAME");
  EXPECT_EQ(stack->active, stack->stackHead);
  EXPECT_EQ(CheckStack(*stack), "");

  Add({"D", "E"});
  ErrorCode code = -1;
  InsertBelow(ctx, stack->stackHead->firstChild, ObjectKind::kIf, code);
  *stack->stackHead->record.Name() = "Haupt";
  stack->programName = "Programm";
  EXPECT_EQ(ResetProgram(ctx, *stack), kOk);
  EXPECT_EQ(Names(), "OHNE_NAME");
  EXPECT_EQ(DescribeShape(stack->stackHead), "ROOT[UNDEFINED]");
  EXPECT_EQ(stack->programName, "OHNE_NAME");
  EXPECT_TRUE(stack->modified);
  EXPECT_FALSE(layouts.empty());
  EXPECT_EQ(CheckStack(*stack), "");
}

TEST_F(StackTest, ReorderingKeepsTheHeadRight) {
  Add({"A", "B"});
  ObjectPtr moved;
  EXPECT_EQ(UnlinkStructogram(*stack, stack->stackHead, moved), kOk);
  EXPECT_EQ(Names(), "A B");
  ExpectDetachedBox(moved.get());
  // The chain is "A B" by now, so position 1 is B and the old head becomes the last structogram.
  EXPECT_EQ(LinkStructogramBelow(*stack, std::move(moved), StructogramAt(*stack, 1)), kOk);
  EXPECT_EQ(Names(), "A B OHNE_NAME");

  EXPECT_EQ(UnlinkStructogram(*stack, StructogramAt(*stack, 1), moved), kOk);
  // Linking above the head has to move stackHead to B, or Names would start at A and miss it.
  EXPECT_EQ(LinkStructogramAbove(*stack, std::move(moved), stack->stackHead), kOk);
  EXPECT_EQ(Names(), "B A OHNE_NAME");
  SetActive(*stack, stack->stackHead);
  EXPECT_EQ(CheckStack(*stack), "");

  ErrorCode code = -1;
  StructogramStack single;
  CreateStack(ctx, single, code);
  // The last structogram cannot be unlinked, so a stack keeps at least one. The refusal leaves
  // moved empty and the chain as it was.
  EXPECT_EQ(UnlinkStructogram(single, single.stackHead, moved), kTreeUnlinkNull);
  EXPECT_FALSE(moved);
  EXPECT_EQ(StructogramCount(single), 1);
}

}  // namespace
}  // namespace zelm
