// Inserting new boxes from the palette by dragging, and editing the default texts.
#include "edit/insert_symbol.h"

#include <gtest/gtest.h>

#include "edit_world.h"
#include "model/struk_u.h"
#include "model/tree_check.h"
#include "ui/input_line.h"
#include "ui/pointer_shapes.h"

namespace zelm::test {
namespace {

// Each case drags one palette symbol onto the UNDEFINED box that a fresh world's body consists of.
// The new box takes its place instead of going below it, so the body holds just the new kind with
// its own empty branches: symbol 5 gives an IF with two XIF heads, each over an UNDEFINED.
TEST(InsertSymbol, EverySymbolReplacesThePlaceHolder) {
  struct Case {
    int area;
    const char* body;
  };
  const Case cases[] = {
      {1, "ANWEISUNG"},
      {2, "WHILE[UNDEFINED]"},
      {3, "REPEAT[UNDEFINED]"},
      {4, "FOR[UNDEFINED]"},
      {5, "IF[XIF UNDEFINED|XIF UNDEFINED]"},
      {6, "CASE[XCASE UNDEFINED|XCASE UNDEFINED|XCASE UNDEFINED]"},
      {7, "PROCEDURE"},
      {8, "PARALLEL[UNDEFINED|UNDEFINED|UNDEFINED]"},
      {9, "EXIT"},
  };
  for (const Case& c : cases) {
    EditWorld w;
    // The drop point is worked out before Play starts, while the place holder is still in the
    // tree; the insertion replaces that box.
    w.Play(Drag("left", PaletteSymbol(c.area), w.PointOn(w.stack.active->firstChild)));
    // Shape prints a label only for a text that starts with a lower-case letter, so the bare kind
    // names also show that no new box got such a text.
    EXPECT_EQ(BodyShape(w), c.body) << c.area;
    EXPECT_TRUE(w.stack.modified) << c.area;
    EXPECT_TRUE(w.lastRedraw) << c.area;
    EXPECT_TRUE(w.errors.empty()) << c.area;
    EXPECT_EQ(CheckStack(w.stack), "") << c.area;
  }
}

// Left puts the new box below the target or into the branch under a head, right puts it above or
// at the top of the branch, and middle adds a column or branch right after the target's. Middle on
// "a" in a three-column PARALLEL gives four columns, the new one second; in a WHILE, which has no
// columns, it is refused.
TEST(InsertSymbol, TheButtonAndTheTargetDecideWhere) {
  struct Case {
    const char* name;
    const char* body;
    int area;  // the symbol carried
    const char* button;
    const char* target;    // a label, "ROOT" or "OUTSIDE"
    const char* expected;  // null: unchanged, with a hint
  };
  const Case cases[] = {
      {"left on the yes head fills its branch", "IF[XIF:y UNDEFINED|XIF:n UNDEFINED]", 2, "left",
       "y", "IF[XIF:y WHILE[UNDEFINED]|XIF:n UNDEFINED]"},
      {"right on a case head goes to the top of its branch",
       "CASE[XCASE:p ANWEISUNG:a|XCASE:q UNDEFINED]", 1, "right", "p",
       "CASE[XCASE:p ANWEISUNG ANWEISUNG:a|XCASE:q UNDEFINED]"},
      {"right on a statement goes above it", "ANWEISUNG:a", 9, "right", "a", "EXIT ANWEISUNG:a"},
      {"left below a statement", "ANWEISUNG:a ANWEISUNG:b", 3, "left", "a",
       "ANWEISUNG:a REPEAT[UNDEFINED] ANWEISUNG:b"},
      {"middle in a parallel adds a column", "PARALLEL[ANWEISUNG:a|UNDEFINED|UNDEFINED]", 1,
       "middle", "a", "PARALLEL[ANWEISUNG:a|ANWEISUNG|UNDEFINED|UNDEFINED]"},
      {"middle on a case head adds a branch with its head",
       "CASE[XCASE:p UNDEFINED|XCASE:q ANWEISUNG:b]", 1, "middle", "p",
       "CASE[XCASE:p UNDEFINED|XCASE ANWEISUNG|XCASE:q ANWEISUNG:b]"},
      {"middle inside a loop is an operator error", "WHILE[ANWEISUNG:a]", 1, "middle", "a",
       nullptr},
      {"the root takes nothing", "ANWEISUNG:a", 1, "left", "ROOT", nullptr},
      {"outside the workspace is no target", "ANWEISUNG:a", 1, "left", "OUTSIDE", nullptr},
  };
  for (const Case& c : cases) {
    EditWorld w;
    w.SetBody(c.body);
    // Taken after SetBody, so a refused drop is compared with the same column as the program
    // prints it.
    const std::string before = BodyShape(w);
    // The default target serves "OUTSIDE": the workspace starts at y 16 and is 408 high, so its
    // last row is 423 and y 470 lies below it.
    ScreenPoint target{300, 470};
    if (std::string(c.target) == "ROOT") {
      target = w.PointOn(w.stack.active);
    } else if (std::string(c.target) != "OUTSIDE") {
      target = w.PointOn(w.Find(c.target));
    }
    w.Play(Drag(c.button, PaletteSymbol(c.area), target));
    EXPECT_EQ(CheckStack(w.stack), "") << c.name;
    if (c.expected != nullptr) {
      EXPECT_EQ(BodyShape(w), c.expected) << c.name;
      EXPECT_TRUE(w.stack.modified) << c.name;
      EXPECT_TRUE(w.lastRedraw) << c.name;
      EXPECT_EQ(DoubleBeeps(w), 0) << c.name;
    } else {
      EXPECT_EQ(BodyShape(w), before) << c.name;
      EXPECT_FALSE(w.stack.modified) << c.name;
      EXPECT_FALSE(w.lastRedraw) << c.name;
      // Extra help is off here, so a refusal is heard as one double beep instead of shown in a
      // message box; exactly one means the hint was not given twice.
      EXPECT_EQ(DoubleBeeps(w), 1) << c.name;
    }
  }
}

// These kinds cannot be dragged from the palette, so the operation is called directly with the
// kind's number as the symbol.
TEST(InsertSymbol, AKindWithoutSymbolIsReportedAndInsertsNothing) {
  for (const ObjectKind kind : {ObjectKind::kUndefined, ObjectKind::kRoot, ObjectKind::kXCase}) {
    EditWorld w;
    w.Script("wait 1\n");
    InsertSymbol(w.ctx, static_cast<int>(kind), kLongPressLeft);
    EXPECT_EQ(w.ui.lastError, kErrorNoDragShape);
    EXPECT_EQ(BodyShape(w), "UNDEFINED");
    // No pointer action was dispatched, so lastRedraw and errors say nothing here; the view's own
    // flag and the user interface's last error are read instead.
    EXPECT_FALSE(w.view.redrawWorkspace);
  }
}

TEST(InsertSymbol, AFailedInsertionIsReportedAndLeavesTheTree) {
  EditWorld w;
  w.SetBody("ANWEISUNG:a");
  const ScreenPoint target = w.PointOn(w.Find("a"));
  // Armed only after the body is built and the target found, so that their requests succeed. With
  // n requests made so far, the failure starts at request n + 1, the first one the insertion
  // makes.
  w.heap.FailFrom(w.heap.Requests() + 1);
  w.Play(Drag("left", PaletteSymbol(5), target));
  w.heap.ResetRequests();
  EXPECT_EQ(BodyShape(w), "ANWEISUNG:a");
  EXPECT_EQ(w.errors, std::vector<ErrorCode>{kStrukCreateFailed});
  EXPECT_FALSE(w.stack.modified);
  // Unlike a refused drop, a failed insertion still asks for a redraw, although the tree is
  // unchanged.
  EXPECT_TRUE(w.lastRedraw);
  EXPECT_EQ(CheckStack(w.stack), "");
}

TEST(EditDefaultTexts, EachSymbolAsksForItsTextsInTurn) {
  // Each input comes a moment after the last, as a person types: keys typed while a click is
  // still being classified go to the keyboard buffer, which holds only 15.
  auto type = [](const char* s) {
    return std::string("wait 5\nkey Ctrl+Y\ntext \"") + s + "\"\nkey Enter\n";
  };
  struct Case {
    int area;
    std::string keys;
    DefaultTexts expected;
  };
  // Starts from untouched defaults and changes only the fields named, so the comparison of all
  // fields below also catches a text stored in the wrong one.
  auto with = [](auto change) {
    DefaultTexts d;
    change(d);
    return d;
  };
  // Enter stores a text and moves on to the next; Esc leaves the text being asked for as it was,
  // but texts already entered stay, as the second FOR case shows.
  const Case cases[] = {
      {1, type("tu was"), with([](DefaultTexts& d) { d.statement = "tu was"; })},
      {7, type("rufe"), with([](DefaultTexts& d) { d.call = "rufe"; })},
      {4, type("i := 1") + type("bis 10"), with([](DefaultTexts& d) {
         d.forUpper = "i := 1";
         d.forLower = "bis 10";
       })},
      {4, type("i := 1") + "wait 5\nkey Esc\n",
       with([](DefaultTexts& d) { d.forUpper = "i := 1"; })},
      {5, type("x > 0") + type("ja") + type("nein"), with([](DefaultTexts& d) {
         d.ifText = "x > 0";
         d.yesBranch = "ja";
         d.noBranch = "nein";
       })},
      {5, "wait 5\nkey Esc\n", DefaultTexts{}},
      {6, type("wahl") + type("abc"), with([](DefaultTexts& d) {
         d.caseText = "wahl";
         SetCaseBranchText(d, "abc");
       })},
  };
  for (const Case& c : cases) {
    EditWorld w;
    w.Play(ClickAt(PaletteSymbol(c.area)) + c.keys);
    const DefaultTexts& d = w.defaults;
    const DefaultTexts& e = c.expected;
    const std::string where = std::to_string(c.area) + " " + c.keys;
    EXPECT_EQ(d.statement, e.statement) << where;
    EXPECT_EQ(d.call, e.call) << where;
    EXPECT_EQ(d.forUpper, e.forUpper) << where;
    EXPECT_EQ(d.forLower, e.forLower) << where;
    EXPECT_EQ(d.ifText, e.ifText) << where;
    EXPECT_EQ(d.yesBranch, e.yesBranch) << where;
    EXPECT_EQ(d.noBranch, e.noBranch) << where;
    EXPECT_EQ(d.caseText, e.caseText) << where;
    EXPECT_EQ(d.caseBranch, e.caseBranch) << where;
    EXPECT_EQ(d.branchWidth, e.branchWidth) << where;
    // Default texts serve boxes still to be created, so editing them changes nothing in the drawn
    // structogram.
    EXPECT_FALSE(w.lastRedraw) << where;
  }
}

// The first Enter accepts the CASE's own text unchanged; only the second input, the branch text,
// is replaced.
TEST(EditDefaultTexts, ANewCaseBranchTakesTheWidthOfItsEditedText) {
  EditWorld w;
  w.Play(ClickAt(PaletteSymbol(6)) +
         "wait 5\nkey Enter\nwait 5\nkey Ctrl+Y\ntext \"abc\"\nkey Enter\n");
  // Three characters of 8 pixels each.
  EXPECT_EQ(w.defaults.branchWidth, 24);
  ErrorCode code = kOk;
  // The context was built over the world's defaults, so the new head shows whether the edited text
  // and its width both reach boxes created later.
  ObjectPtr head = CreateObject(w.struk, ObjectKind::kXCase, code);
  ASSERT_TRUE(head);
  EXPECT_EQ(head->record.textWidth, 24);
  EXPECT_EQ(GetLine(head->record.text, 1), "abc");
}

}  // namespace
}  // namespace zelm::test
