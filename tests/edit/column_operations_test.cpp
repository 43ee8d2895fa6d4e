// Carrying columns and lists: the removal rule, the waste bin, the clipboard and text transfer.
#include "edit/column_operations.h"

#include <gtest/gtest.h>

#include "edit_world.h"
#include "model/tree_3d.h"
#include "model/tree_check.h"

namespace zelm::test {
namespace {

// Checks what happens to a whole column when it is removed, thrown away, put on the clipboard or
// dropped on a box. The first test calls RemoveColumn directly, while the others drag with the
// mouse and so go through Step. Bodies are written as shape texts and read back in the same
// notation, which lets a table row state the result in full. After a removal CheckStack must find
// the tree in order: a construct never loses its last column but keeps a place holder instead.
const char* kThreeBranches = "CASE:s[XCASE:p ANWEISUNG:a|XCASE:q ANWEISUNG:b|XCASE:r ANWEISUNG:c]";
// The first branch has two boxes and the second has one, so emptying one branch cannot be mistaken
// for emptying the other.
const char* kIf = "IF:i[XIF:y ANWEISUNG:a ANWEISUNG:b|XIF:n ANWEISUNG:c]";

TEST(RemoveColumn, TheRulesInTheirOrder) {
  struct Case {
    const char* name;
    const char* body;
    const char* head;
    // True takes a case branch together with its head. False treats it as a list: "p" then keeps
    // its head and its content becomes UNDEFINED.
    bool columnOperation;
    const char* expected;
  };
  const Case cases[] = {
      {"an if branch keeps its head", kIf, "y", true, "IF:i[XIF:y UNDEFINED|XIF:n ANWEISUNG:c]"},
      {"a case column goes with its head", kThreeBranches, "q", true,
       "CASE:s[XCASE:p ANWEISUNG:a|XCASE:r ANWEISUNG:c]"},
      {"the only case column is emptied", "CASE:s[XCASE:p ANWEISUNG:a]", "p", true,
       "CASE:s[XCASE:p UNDEFINED]"},
      {"a case branch taken as a list keeps its head", kThreeBranches, "p", false,
       "CASE:s[XCASE:p UNDEFINED|XCASE:q ANWEISUNG:b|XCASE:r ANWEISUNG:c]"},
      {"a parallel column goes", "PARALLEL[ANWEISUNG:a ANWEISUNG:b|ANWEISUNG:c]", "a", false,
       "PARALLEL[ANWEISUNG:c]"},
      {"the only parallel column is emptied", "PARALLEL[ANWEISUNG:a ANWEISUNG:b]", "a", false,
       "PARALLEL[UNDEFINED]"},
      {"a loop body is emptied", "WHILE:w[ANWEISUNG:a ANWEISUNG:b]", "a", false,
       "WHILE:w[UNDEFINED]"},
  };
  for (const Case& c : cases) {
    EditWorld w;
    w.SetBody(c.body);
    EXPECT_EQ(RemoveColumn(w.ctx, w.Find(c.head), c.columnOperation), kOk) << c.name;
    EXPECT_EQ(BodyShape(w), c.expected) << c.name;
    EXPECT_EQ(CheckStack(w.stack), "") << c.name;
  }
  // The body of the structogram itself is a column too. It has no neighbour, so removing it from
  // its first box leaves a single place holder.
  EditWorld w;
  w.SetBody("ANWEISUNG:a ANWEISUNG:b");
  EXPECT_EQ(RemoveColumn(w.ctx, w.Find("a"), false), kOk);
  EXPECT_EQ(BodyShape(w), "UNDEFINED");
}

// Step sends left and right drags to MoveObject and the middle one to MoveColumn, so the rows with
// branch heads also cover the way through MoveObject.
TEST(MoveColumn, TheWasteBinRemovesWhatThePressTookUp) {
  struct Case {
    const char* name;
    const char* body;
    const char* pressed;
    const char* button;
    const char* expected;
  };
  const Case cases[] = {
      {"the head of the second of three branches", kThreeBranches, "q", "left",
       "CASE:s[XCASE:p ANWEISUNG:a|XCASE:r ANWEISUNG:c]"},
      {"an if head empties its branch", kIf, "n", "right",
       "IF:i[XIF:y ANWEISUNG:a ANWEISUNG:b|XIF:n UNDEFINED]"},
      {"the middle button takes the whole body", "WHILE:w[ANWEISUNG:a ANWEISUNG:b]", "b", "middle",
       "WHILE:w[UNDEFINED]"},
  };
  for (const Case& c : cases) {
    // The result must be the same with and without the question; with it, the script also clicks
    // button 1 of 2.
    for (const bool confirm : {false, true}) {
      EditWorld w;
      w.system.binConfirm = confirm;
      w.SetBody(c.body);
      w.Play(Drag(c.button, w.PointOn(w.Find(c.pressed)), kWasteBin) +
             (confirm ? ClickAt(CentredBoxButton(2, 1)) : ""));
      EXPECT_EQ(BodyShape(w), c.expected) << c.name;
      EXPECT_EQ(CheckStack(w.stack), "") << c.name;
      EXPECT_TRUE(w.stack.modified) << c.name;
      EXPECT_TRUE(w.lastRedraw) << c.name;
    }
  }
}

// A case column picked up by its head needs no answer: left copies it and right takes it. A list
// picked up with the middle button asks first, where button 1 copies, 2 takes and 3 cancels.
TEST(MoveColumn, TheClipboardCopiesOrTakesTheColumn) {
  struct Case {
    const char* name;
    const char* body;
    const char* pressed;
    const char* button;
    std::string answer;
    const char* expected;
    // Null means that the clipboard must stay empty.
    const char* clipboard;
  };
  // The rows press "b", the second box, but expect "a" and "b" on the clipboard: the column counts
  // from its top, not from the pressed box.
  const char* kParallel = "PARALLEL[ANWEISUNG:a ANWEISUNG:b|ANWEISUNG:c]";
  const Case cases[] = {
      {"a case column with its head, copied", kThreeBranches, "q", "left", "", kThreeBranches,
       "XCASE:q ANWEISUNG:b"},
      {"a case column taken", kThreeBranches, "q", "right", "",
       "CASE:s[XCASE:p ANWEISUNG:a|XCASE:r ANWEISUNG:c]", "XCASE:q ANWEISUNG:b"},
      {"a list: the question's default copies", kParallel, "b", "middle", "wait 5\nkey Enter\n",
       kParallel, "ANWEISUNG:a ANWEISUNG:b"},
      {"a list put down", kParallel, "b", "middle", ClickAt(CentredBoxButton(3, 2)),
       "PARALLEL[ANWEISUNG:c]", "ANWEISUNG:a ANWEISUNG:b"},
      {"a list: cancel", kParallel, "b", "middle", ClickAt(CentredBoxButton(3, 3)), kParallel,
       nullptr},
  };
  for (const Case& c : cases) {
    EditWorld w;
    w.SetBody(c.body);
    w.Play(Drag(c.button, w.PointOn(w.Find(c.pressed)), kClipboardButton) + c.answer);
    EXPECT_EQ(BodyShape(w), c.expected) << c.name;
    EXPECT_EQ(CheckStack(w.stack), "") << c.name;
    if (c.clipboard == nullptr) {
      EXPECT_FALSE(w.state.clipboard.Filled()) << c.name;
    } else {
      // Stops the test here, because the next lines read the content.
      ASSERT_TRUE(w.state.clipboard.Filled()) << c.name;
      EXPECT_EQ(ChainShape(w.state.clipboard.content.get()), c.clipboard) << c.name;
      EXPECT_EQ(CheckChain(w.state.clipboard.content.get()), "") << c.name;
    }
    // Compares the texts, not the pointers. Copying and cancelling leave the body as it was, so
    // neither may set the modified flag or cause a redraw.
    const bool changed = std::string(c.expected) != c.body;
    EXPECT_EQ(w.stack.modified, changed) << c.name;
    EXPECT_EQ(w.lastRedraw, changed) << c.name;
  }
}

TEST(MoveColumn, ACopiedBranchPastedWithTheMiddleButtonIsANewBranch) {
  EditWorld w;
  w.SetBody(std::string(kThreeBranches) + " CASE:t[XCASE:u ANWEISUNG:d]");
  w.Play(Drag("left", w.PointOn(w.Find("q")), kClipboardButton) +
         Drag("middle", kClipboardButton, w.PointOn(w.Find("d"))));
  // The copied branch brings its own head "q", so no empty head is added in front of it.
  EXPECT_EQ(Shape(w.Find("t")), "CASE:t[XCASE:u ANWEISUNG:d|XCASE:q ANWEISUNG:b]");
  EXPECT_EQ(CheckStack(w.stack), "");
}

TEST(MoveColumn, TheHeadsTextGoesOntoABox) {
  EditWorld w;
  w.SetBody("WHILE:w[ANWEISUNG:a ANWEISUNG:b] ANWEISUNG:star");
  SetText("*", w.Find("star")->record.text);
  w.Refresh();
  w.Play(Drag("middle", w.PointOn(w.Find("b")), w.PointOn(w.Find("star"))));
  // The text comes from the top box "a" although "b" was pressed. Find still knows the target as
  // "star", the label it was built with.
  EXPECT_EQ(TextString(w.Find("star")->record.text), "a");
  EXPECT_TRUE(w.stack.modified);
}

TEST(MoveColumn, TheRootTakesNoListOperation) {
  EditWorld w;
  w.SetBody("ANWEISUNG:a");
  // The click would confirm a question if one came up, so the unchanged body shows that the root
  // is refused even then.
  w.Play(Drag("middle", w.PointOn(w.stack.active), kWasteBin) + ClickAt(CentredBoxButton(2, 1)));
  EXPECT_EQ(BodyShape(w), "ANWEISUNG:a");
  EXPECT_EQ(DoubleBeeps(w), 1);
  EXPECT_FALSE(w.stack.modified);
}

}  // namespace
}  // namespace zelm::test
