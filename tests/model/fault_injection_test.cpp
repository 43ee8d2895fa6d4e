// Memory shortage at every single request of the creating operations: each one fails cleanly
// (null result, its error number), leaves the tree exactly as it was, with the same nodes, and
// leaks nothing. The one shortage that does not fail is the own text of a PARALLEL, which is
// never shown: the box is then made without it.
#include <gtest/gtest.h>

#include <functional>

#include "model/structogram_stack.h"
#include "model_fixture.h"

namespace zelm {
namespace {

// Runs the creating operations again and again while the counting heap refuses one request per
// attempt, and compares the structogram before and after. EveryFailure drives the first three
// tests: it builds a tree, lets the test's factory bind an operation to that tree, arms the
// refusal and sorts the attempt into failed, survived or finished. The stack test has its own loop
// because it keeps one stack through all attempts instead of rebuilding. Both loops arm the
// refusal only after the setup has made its own requests.
class FaultInjectionTest : public ModelTest {
 protected:
  using Operation = std::function<bool(ErrorCode& code)>;

  // The attempt that ends the loop met no refusal and is in neither count.
  struct Outcome {
    int failures = 0;  // refused requests that made the operation fail
    int survived = 0;  // refused requests that the operation got over
  };

  // Builds `shape`, then runs `operation` with request n failing, for n = 1, 2, ... until the
  // operation no longer meets the failure.
  Outcome EveryFailure(const std::string& shape, const std::function<Operation(StrukObject*)>& make,
                       std::initializer_list<ErrorCode> failureCodes) {
    Outcome outcome;
    // An operation with five requests, all of them needed, fails for n = 1 to 5; n = 6 is not
    // refused and ends the loop, so failures is 5 and survived 0.
    for (std::uint64_t n = 1;; ++n) {
      // The labels still point into the tree of the previous attempt, which is already freed;
      // Build enters the new boxes.
      labelled.clear();
      ObjectPtr tree = Build(shape);
      const std::string before = DescribeTree(tree.get());
      const std::vector<const StrukObject*> nodes = Nodes(tree.get());
      const std::size_t bytes = heap.LiveBytes();
      const std::size_t blocks = heap.LiveBlocks();
      const std::uint64_t failedBefore = heap.FailedRequests();
      // The factory runs after Build, so Find() gives boxes of this tree, and before the requests
      // are counted, so n counts only those of the operation.
      Operation operation = make(tree.get());

      heap.ResetRequests();
      heap.FailRequest(n);
      ErrorCode code = kOk;
      const bool succeeded = operation(code);
      // Ends the refusal before the checks. The total of FailedRequests() has to outlast this
      // reset, as the next line compares it with the value from before.
      heap.ResetRequests();
      if (heap.FailedRequests() == failedBefore) {
        EXPECT_TRUE(succeeded) << "request " << n << " was not refused, yet the operation failed";
        EXPECT_EQ(code, kOk);
        break;
      }
      SCOPED_TRACE("request " + std::to_string(n) + " refused");
      // A request was refused and the operation still succeeded. The tree may rightly have
      // changed, so only its consistency is checked, not its equality with the snapshot.
      if (succeeded) {
        ++outcome.survived;
        EXPECT_EQ(code, kOk);
        EXPECT_EQ(CheckObject(tree.get()), "");
        continue;
      }
      ++outcome.failures;
      EXPECT_NE(std::find(failureCodes.begin(), failureCodes.end(), code), failureCodes.end())
          << "code " << code;
      // The description shows changed content or shape; the node list compares addresses, so a box
      // replaced by an equal one is noticed too.
      EXPECT_EQ(DescribeTree(tree.get()), before);
      EXPECT_EQ(Nodes(tree.get()), nodes);
      EXPECT_EQ(CheckObject(tree.get()), "");
      EXPECT_EQ(heap.LiveBytes(), bytes);
      EXPECT_EQ(heap.LiveBlocks(), blocks);
      // Stops an operation that fails at whatever request is refused, which would otherwise loop
      // for ever.
      if (n > 10000) {
        ADD_FAILURE() << "no end of requests";
        break;
      }
    }
    return outcome;
  }
};

TEST_F(FaultInjectionTest, CreateObjectOfEveryKind) {
  // Counts on the kinds being numbered from 0 without gaps.
  for (int k = 0; k < kObjectKindCount; ++k) {
    const auto kind = static_cast<ObjectKind>(k);
    SCOPED_TRACE(std::string(ObjectKindName(kind)));
    // The ANWEISUNG is only a bystander: the new box is never linked to it and is freed when the
    // lambda returns.
    const Outcome outcome = EveryFailure("ANWEISUNG",
                                         [&](StrukObject*) {
                                           return [&](ErrorCode& code) {
                                             ObjectPtr box = CreateObject(ctx, kind, code);
                                             if (box) {
                                               EXPECT_EQ(CheckObject(box.get()), "");
                                             }
                                             return static_cast<bool>(box);
                                           };
                                         },
                                         {kStrukCreateFailed});
    EXPECT_GE(outcome.failures, 3);  // node, text line, text string at least
    // The two refusals a PARALLEL gets over fit the line and the string of its own text.
    EXPECT_EQ(outcome.survived, kind == ObjectKind::kParallel ? 2 : 0);
  }
}

TEST_F(FaultInjectionTest, Insertions) {
  struct Case {
    const char* tree;
    const char* reference;
    char where;  // 'a'bove, 'b'elow, 'c'olumn after, 'p' append column to the reference
    ObjectKind kind;
  };
  // The references cover an UNDEFINED box, a plain statement, the head of a first column (x, y)
  // and, for 'p', the PARALLEL itself, which receives the column.
  const std::vector<Case> cases = {
      {"WHILE[UNDEFINED:u]", "u", 'b', ObjectKind::kIf},
      {"WHILE[UNDEFINED:u]", "u", 'a', ObjectKind::kCase},
      {"WHILE[ANWEISUNG:a]", "a", 'b', ObjectKind::kFor},
      {"WHILE[ANWEISUNG:a ANWEISUNG:b]", "b", 'a', ObjectKind::kRoot},
      {"CASE:c[XCASE:x UNDEFINED|XCASE UNDEFINED]", "x", 'b', ObjectKind::kProcedure},
      {"CASE:c[XCASE:x UNDEFINED|XCASE UNDEFINED]", "x", 'c', ObjectKind::kUndefined},
      {"CASE:c[XCASE:x UNDEFINED|XCASE UNDEFINED]", "x", 'c', ObjectKind::kWhile},
      {"IF:i[XIF:y UNDEFINED|XIF UNDEFINED]", "y", 'c', ObjectKind::kUndefined},
      {"PARALLEL:p[UNDEFINED:u|UNDEFINED]", "u", 'c', ObjectKind::kParallel},
      {"PARALLEL:p[UNDEFINED|UNDEFINED]", "p", 'p', ObjectKind::kIf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tree) + " " + c.where + " " + c.reference);
    const Outcome outcome =
        EveryFailure(c.tree,
                     [&](StrukObject*) {
                       StrukObject* reference = Find(c.reference);
                       // The pointer is captured by value because the factory has returned by the
                       // time the operation runs.
                       return [&, reference](ErrorCode& code) {
                         StrukObject* box = nullptr;
                         switch (c.where) {
                           case 'a':
                             box = InsertAbove(ctx, reference, c.kind, code);
                             break;
                           case 'b':
                             box = InsertBelow(ctx, reference, c.kind, code);
                             break;
                           case 'c':
                             box = InsertColumnAfter(ctx, reference, c.kind, code);
                             break;
                           default:
                             box = AppendColumn(ctx, reference, c.kind, code);
                             break;
                         }
                         return box != nullptr;
                       };
                     },
                     {kStrukCreateFailed});
    EXPECT_GE(outcome.failures, 3);
    // What counts is the inserted kind, not the tree's: the last row puts an IF into a PARALLEL
    // and expects 0, since that PARALLEL was built before the refusal was armed.
    EXPECT_EQ(outcome.survived, c.kind == ObjectKind::kParallel ? 2 : 0);
  }
}

TEST_F(FaultInjectionTest, Copies) {
  // Holds loops, branches and labelled texts but no PARALLEL, so no refusal may be survived.
  const std::string tree =
      "WHILE:w[FOR:f[PROCEDURE:p EXIT:e] IF:i[XIF ANWEISUNG:a|XIF UNDEFINED] "
      "CASE:c[XCASE ANWEISUNG|XCASE REPEAT|XCASE UNDEFINED] ANWEISUNG:last]";
  const std::vector<std::pair<const char*, std::function<ObjectPtr(StrukObject*, ErrorCode&)>>>
      copies = {
          {"CopyObject", [&](StrukObject* t, ErrorCode& code) { return CopyObject(ctx, t, code); }},
          {"CopyColumnFrom",
           [&](StrukObject* t, ErrorCode& code) {
             return CopyColumnFrom(ctx, t->firstChild, code);
           }},
          {"CopyColumnFrom middle",
           [&](StrukObject*, ErrorCode& code) { return CopyColumnFrom(ctx, Find("i"), code); }},
          {"CopyChildren",
           [&](StrukObject*, ErrorCode& code) { return CopyChildren(ctx, Find("c"), code); }},
      };
  // A plain loop variable: clang 14 cannot capture a structured binding in a lambda.
  for (const auto& entry : copies) {
    SCOPED_TRACE(entry.first);
    const auto& copy = entry.second;
    const Outcome outcome = EveryFailure(tree,
                                         [&](StrukObject* t) {
                                           return [&, t](ErrorCode& code) {
                                             // The copy is freed on return; the source tree has to
                                             // stay untouched.
                                             ObjectPtr result = copy(t, code);
                                             return static_cast<bool>(result);
                                           };
                                         },
                                         {kStrukCreateFailed, kStrukTextNotStored});
    EXPECT_GE(outcome.failures, 10);
    EXPECT_EQ(outcome.survived, 0);
  }
}

TEST_F(FaultInjectionTest, NewProcedureLeavesTheStackAsItWas) {
  // Being local, the stack frees its structograms before TearDown expects an empty heap.
  StructogramStack stack;
  ErrorCode code = -1;
  ASSERT_NE(CreateStack(ctx, stack, code), nullptr);
  ASSERT_NE(NewProcedure(ctx, stack, "Eins", code), nullptr);
  const std::string before = DescribeTree(stack.stackHead) + DescribeTree(stack.stackHead->below);
  const std::size_t bytes = heap.LiveBytes();
  int points = 0;
  // The same stack serves every attempt, so damage left by one refusal would also show in the
  // later ones.
  for (std::uint64_t n = 1;; ++n) {
    heap.ResetRequests();
    heap.FailRequest(n);
    StrukObject* root = NewProcedure(ctx, stack, "Zwei", code);
    heap.ResetRequests();
    if (root != nullptr) break;
    ++points;
    EXPECT_EQ(code, kStrukCreateFailed);
    EXPECT_EQ(StructogramCount(stack), 2);
    EXPECT_EQ(DescribeTree(stack.stackHead) + DescribeTree(stack.stackHead->below), before);
    EXPECT_EQ(heap.LiveBytes(), bytes);
    EXPECT_EQ(CheckStack(stack), "");
  }
  // The lower bound keeps the test from passing when no request was ever refused.
  EXPECT_GE(points, 5);
  // One from CreateStack, "Eins", and the "Zwei" of the attempt that succeeded.
  EXPECT_EQ(StructogramCount(stack), 3);
  EXPECT_EQ(CheckStack(stack), "");
}

}  // namespace
}  // namespace zelm
