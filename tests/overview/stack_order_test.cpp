// The order of the structograms: moving the marked ones, sorting all or the marked ones by name,
// and relinking the chain with stackHead and the active structogram following.
#include "overview/stack_order.h"

#include <gtest/gtest.h>

#include <string>

#include "program_builder.h"

namespace zelm::test {
namespace {

// Builds "A B C D E" with the marks of `marks` ('*' under a name's letter position k).
void Mark(ProgramBuilder& p, const std::string& marks) {
  for (std::size_t k = 0; k < marks.size(); ++k) SetMarked(p.At(int(k)), marks[k] == '*');
}

struct MoveCase {
  const char* marks;  // one character per structogram, '*' marked
  int target;
  MoveRefusal refusal;
  const char* order;  // after the move; the marks stay
};

TEST(StackOrder, MovingTheMarkedStructograms) {
  const MoveCase cases[] = {
      {"...**", 1, MoveRefusal::kNone, "A D* E* B C"},
      {".*.*.", 0, MoveRefusal::kNone, "B* D* A C E"},
      {"*....", 3, MoveRefusal::kNone, "B C A* D E"},
      {"**...", 5, MoveRefusal::kNone, "C D E A* B*"},
      {"**...", 9, MoveRefusal::kNone, "C D E A* B*"},
      // Dropped on a marked one: behind the unmarked one above it.
      {".*.*.", 3, MoveRefusal::kNone, "A C B* D* E"},
      {"*.*..", 2, MoveRefusal::kNone, "B A* C* D E"},
      {"**...", 0, MoveRefusal::kFirstMarked, "A* B* C D E"},
      {"*.**.", 3, MoveRefusal::kBetweenMarked, "A* B C* D* E"},
      {".*..*", 5, MoveRefusal::kLastMarked, "A B* C D E*"},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(std::string(c.marks) + " onto " + std::to_string(c.target));
    ProgramBuilder p({"A", "B", "C", "D", "E"});
    Mark(p, c.marks);
    const MovePlan plan = PlanMoveMarked(p.stack, c.target);
    EXPECT_EQ(plan.refusal, c.refusal);
    if (plan.refusal == MoveRefusal::kNone) {
      ASSERT_EQ(ApplyOrder(p.stack, plan.order), kOk);
    } else {
      EXPECT_TRUE(plan.order.empty());
    }
    EXPECT_EQ(p.Order(), c.order);
    EXPECT_EQ(p.stack.stackHead, p.At(0));
    EXPECT_EQ(p.stack.stackHead->above, nullptr);
  }
}

struct SortCase {
  const char* marks;
  bool onlyMarked;
  bool descending;
  const char* order;
};

TEST(StackOrder, SortingByCharacterCode) {
  // "\x84" is the umlaut a in code page 437: after every ASCII letter.
  const SortCase cases[] = {
      {".....", false, false, "B Z a b \x84pfel"},
      {".....", false, true, "\x84pfel b a Z B"},
      // The unmarked ones keep their places.
      {"*.*.*", true, false, "B* \x84pfel Z* a b*"},
      {"*.*.*", true, true, "b* \x84pfel Z* a B*"},
      {".**..", true, false, "b B* \x84pfel* a Z"},
  };
  for (const SortCase& c : cases) {
    SCOPED_TRACE(std::string(c.marks) + (c.descending ? " descending" : " ascending"));
    ProgramBuilder p({"b", "\x84pfel", "B", "a", "Z"});
    Mark(p, c.marks);
    ASSERT_EQ(ApplyOrder(p.stack, SortedOrder(p.stack, c.onlyMarked, c.descending)), kOk);
    EXPECT_EQ(p.Order(), c.order);
  }
}

TEST(StackOrder, EqualNamesKeepTheirOrderAndTheActiveStructogramStaysTheSame) {
  ProgramBuilder p({"Z", "X", "Y", "X"});
  StrukObject* firstX = p.At(1);
  StrukObject* secondX = p.At(3);
  SetActive(p.stack, p.At(2));
  ASSERT_EQ(ApplyOrder(p.stack, SortedOrder(p.stack, false, false)), kOk);
  EXPECT_EQ(p.Order(), "X X Y Z");
  EXPECT_EQ(p.At(0), firstX);
  EXPECT_EQ(p.At(1), secondX);
  EXPECT_EQ(p.stack.active, p.At(2));
  EXPECT_EQ(p.stack.activeName.view(), "Y");
}

TEST(StackOrder, MarkRangeInEitherDirection) {
  ProgramBuilder p({"A", "B", "C", "D", "E"});
  MarkRange(p.stack, 3, 1);
  EXPECT_EQ(p.Order(), "A B* C* D* E");
  MarkRange(p.stack, 0, 1);
  EXPECT_EQ(p.Order(), "A* B* C D E");
  EXPECT_EQ(MarkedCount(p.stack), 2);
  ClearMarks(p.stack);
  EXPECT_TRUE(MarkedStructograms(p.stack).empty());
}

}  // namespace
}  // namespace zelm::test
