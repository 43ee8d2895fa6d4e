// Opening called procedures, creating or choosing a missing one, and going back.
#include "edit/call_stack.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "edit_world.h"
#include "model/tree_check.h"

namespace zelm::test {
namespace {

// Plays scripted mouse and key input through an EditWorld and checks how the call stack, the
// active structogram, the scroll position and the beeps react. A left double click on a call opens
// the structogram it names and adds a level; a right double click in the workspace goes back one.
// The depth starts at 1 for the main program, so one opened procedure makes it 2. CallFromMain has
// to come before a test looks up or points at the box "call", because it builds that box. Answers
// to questions are added to the same script as the double click that raises them.
std::string DoubleClick(ScreenPoint p, const char* button = "left") {
  const std::string b(button);
  return "wait 5\nmove " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nclick " + b +
         "\nwait 1\nclick " + b + "\n";
}

// A main program calling `callee` with the text "tu" and the parameters "x, y".
void CallFromMain(EditWorld& w, const char* callee) {
  w.SetBody("ANWEISUNG:a PROCEDURE:call");
  ObjectRecord& r = w.Find("call")->record;
  *r.Name() = callee;
  // This overwrites the text "call", yet Find("call") still works, because the label was entered
  // in the map when SetBody parsed it.
  SetText("tu", r.text);
  SetText("x, y", *r.Parameters());
  // SetBody laid the boxes out with the old text, so they must be laid out again before PointOn
  // looks for them.
  w.Refresh();
}

// Callers go on pointing at the call box afterwards, so they rely on the new structogram being
// added without becoming the active one.
StrukObject* AddStructogram(EditWorld& w, const char* name, const char* text) {
  ErrorCode code = kOk;
  StrukObject* root = NewProcedure(w.struk, w.stack, name, code);
  EXPECT_EQ(code, kOk);
  SetText(text, root->record.text);
  return root;
}

// A button of the question placed at the pointer inside the workspace.
ScreenPoint QuestionButton(ScreenPoint pointer, int i) {
  // The clamp keeps the box inside the workspace. A pointer at (400, 300) gives the corner (311,
  // 300), since 634 - 323 is 311, and BoxButton then aims 90 lower, at y 390.
  return BoxButton(std::clamp(pointer.x, 55, 634 - 323), std::clamp(pointer.y, 16, 425 - 113), 3,
                   i);
}

TEST(CallStack, OpenAProcedureAndComeBackToWhereYouWere) {
  EditWorld w;
  CallFromMain(w, "UNTER");
  StrukObject* main = w.stack.active;
  StrukObject* callee = AddStructogram(w, "UNTER", "unter");
  // Two different values other than zero, so that both the reset on opening and the restoring on
  // return can be seen.
  w.view.sx = 6;
  w.view.sy = 20;
  w.Refresh();
  w.Play(DoubleClick(w.PointOn(w.Find("call"))));
  EXPECT_EQ(w.stack.active, callee);
  EXPECT_EQ(w.stack.activeName, "UNTER");
  EXPECT_EQ(w.state.callStack.depth, 2);
  EXPECT_EQ(w.view.sx, 0);
  EXPECT_EQ(w.view.sy, 0);
  EXPECT_EQ(w.previousArea, kAreaCornerTopLeft);
  EXPECT_TRUE(w.lastRedraw);

  // The callee is scrolled too, so the 6 expected after the return can only come from the caller's
  // saved position.
  w.view.sx = 3;
  w.Play(DoubleClick({400, 300}, "right"));
  EXPECT_EQ(w.stack.active, main);
  EXPECT_EQ(w.stack.activeName, "OHNE_NAME");
  EXPECT_EQ(w.view.sx, 6);
  EXPECT_EQ(w.view.sy, 20);
  EXPECT_EQ(w.state.callStack.depth, 1);
  EXPECT_TRUE(w.lastRedraw);
  // Opening and going back only change what is shown, so the stack must not count as modified.
  EXPECT_FALSE(w.stack.modified);
}

TEST(CallStack, ThirtyOneOpensFitTheThirtySecondIsRefused) {
  EditWorld w;
  CallFromMain(w, "OHNE_NAME");  // the main program calls itself
  // One point serves for all the opens: the call leads back to the same structogram, and the
  // scroll position is already zero.
  const ScreenPoint call = w.PointOn(w.Find("call"));
  std::string script;
  for (int i = 0; i < 32; ++i) script += DoubleClick(call);
  w.Play(script);
  // The base counts as level 1, so 31 opens reach 32 and the last double click must leave the
  // depth there.
  EXPECT_EQ(w.state.callStack.depth, kCallStackLimit);
  // The refusal is an error box with the error beep.
  EXPECT_EQ(DoubleBeeps(w), 1);
  EXPECT_FALSE(w.lastRedraw);
  // Index 0 is left out; the 31 successful opens fill the entries 1 to 31, each with the caller's
  // name.
  for (int depth = 1; depth < kCallStackLimit; ++depth)
    EXPECT_EQ(w.state.callStack.entries[depth].name, "OHNE_NAME");
}

TEST(CallStack, BackAtTheBaseOnlyHints) {
  EditWorld w;
  w.Play(DoubleClick({400, 300}, "right"));
  EXPECT_EQ(w.state.callStack.depth, 1);
  EXPECT_EQ(DoubleBeeps(w), 1);
  EXPECT_FALSE(w.lastRedraw);
}

TEST(CallStack, OnlyProceduresOpen) {
  EditWorld w;
  CallFromMain(w, "UNTER");
  w.Play(DoubleClick(w.PointOn(w.Find("a"))));
  EXPECT_EQ(w.state.callStack.depth, 1);
  EXPECT_EQ(DoubleBeeps(w), 1);
}

TEST(CallStack, AMissingStructogramIsCreatedFromTheCall) {
  EditWorld w;
  CallFromMain(w, "NEU");
  StrukObject* main = w.stack.active;
  // Enter takes the question's default answer, which creates the structogram.
  w.Play(DoubleClick(w.PointOn(w.Find("call"))) + "wait 5\nkey Enter\n");
  // An assertion that stops the test, because index 1 is read next and exists only if the creation
  // worked.
  ASSERT_EQ(StructogramCount(w.stack), 2);
  StrukObject* created = StructogramAt(w.stack, 1);
  EXPECT_EQ(w.stack.active, created);
  EXPECT_EQ(w.stack.activeName, "NEU");
  EXPECT_EQ(TextString(created->record.text), "tu");
  EXPECT_EQ(TextString(*created->record.Parameters()), "x, y");
  EXPECT_EQ(w.state.callStack.depth, 2);
  EXPECT_TRUE(w.stack.modified);
  EXPECT_EQ(CheckStack(w.stack), "");
  w.Play(DoubleClick({400, 300}, "right"));
  EXPECT_EQ(w.stack.active, main);
  EXPECT_EQ(w.state.callStack.depth, 1);
}

TEST(CallStack, CancelOrAnEmptyNameUndoesThePush) {
  for (const char* name : {"NEU", ""}) {
    EditWorld w;
    CallFromMain(w, name);
    const ScreenPoint call = w.PointOn(w.Find("call"));
    // A missing name brings up the question, whose third button cancels. An empty name leads to no
    // choice, so Enter is enough to get past the message.
    const std::string answer =
        *name != '\0' ? ClickAt(QuestionButton(call, 3)) : "wait 5\nkey Enter\n";
    w.Play(DoubleClick(call) + answer);
    EXPECT_EQ(StructogramCount(w.stack), 1) << name;
    EXPECT_EQ(w.state.callStack.depth, 1) << name;
    EXPECT_FALSE(w.stack.modified) << name;
  }
}

TEST(CallStack, ChoosingRenamesTheCallAndStaysWithTheCaller) {
  EditWorld w;
  CallFromMain(w, "NEU");
  StrukObject* main = w.stack.active;
  StrukObject* other = AddStructogram(w, "ANDERS", "anders");
  // A parameter that differs from the call's "x, y" shows that the choice copies the parameters as
  // well.
  SetText("q", *other->record.Parameters());
  const ScreenPoint call = w.PointOn(w.Find("call"));

  // Without the stack dialog the choice is not available and nothing happens.
  w.Play(DoubleClick(call) + ClickAt(QuestionButton(call, 2)));
  EXPECT_EQ(w.state.callStack.depth, 1);
  EXPECT_EQ(w.Find("call")->record.Name()->view(), "NEU");
  // The question comes with the warning tone, the hint with its own.
  EXPECT_EQ(DoubleBeeps(w), 2);

  w.ctx.hooks.chooseStructogram = [&] {
    SetActive(w.stack, other);
    return other;
  };
  w.Play(DoubleClick(call) + ClickAt(QuestionButton(call, 2)));
  const ObjectRecord& r = w.Find("call")->record;
  EXPECT_EQ(r.Name()->view(), "ANDERS");
  EXPECT_EQ(TextString(r.text), "anders");
  EXPECT_EQ(TextString(*r.Parameters()), "q");
  EXPECT_EQ(w.stack.active, main);
  EXPECT_EQ(w.state.callStack.depth, 1);
  EXPECT_TRUE(w.stack.modified);
  EXPECT_TRUE(w.lastRedraw);
}

TEST(CallStack, AfterTheChoiceTheWorkspaceShowsWhatIsActive) {
  struct Case {
    const char* name;
    bool choose;        // the dialog returns a structogram, else the user left it
    bool renameCaller;  // the dialog renamed the caller meanwhile
    const char* active;
    const char* callName;
    int beeps;  // the question's warning tone, then the notice's error beep
  };
  const Case cases[] = {
      {"left without a choice", false, false, "ANDERS", "NEU", 1},
      {"the caller renamed in the dialog", true, true, "ANDERS", "NEU", 2},
  };
  for (const Case& c : cases) {
    EditWorld w;
    CallFromMain(w, "NEU");
    StrukObject* other = AddStructogram(w, "ANDERS", "anders");
    const ScreenPoint call = w.PointOn(w.Find("call"));
    w.ctx.hooks.chooseStructogram = [&]() -> StrukObject* {
      SetActive(w.stack, other);
      // The head of the stack is the main program. With a new name it no longer matches the name
      // noted when the call was opened, so the call keeps "NEU".
      if (c.renameCaller) *w.stack.stackHead->record.Name() = "HAUPT";
      return c.choose ? other : nullptr;
    };
    // The additional Enter closes the notice, which appears only when the caller was renamed.
    w.Play(DoubleClick(call) + ClickAt(QuestionButton(call, 2)) +
           (c.renameCaller ? "wait 5\nkey Enter\n" : ""));
    EXPECT_EQ(w.stack.activeName, c.active) << c.name;
    EXPECT_EQ(w.Find("call")->record.Name()->view(), c.callName) << c.name;
    EXPECT_EQ(w.state.callStack.depth, 1) << c.name;
    EXPECT_EQ(DoubleBeeps(w), c.beeps) << c.name;
    // The picture follows the active structogram, not the one shown before the dialog.
    EXPECT_TRUE(w.lastRedraw) << c.name;
  }
}

TEST(CallStack, ACallerRenamedMeanwhileIsReportedAndItsEntryDropped) {
  EditWorld w;
  CallFromMain(w, "UNTER");
  StrukObject* callee = AddStructogram(w, "UNTER", "unter");
  w.Play(DoubleClick(w.PointOn(w.Find("call"))));
  ASSERT_EQ(w.state.callStack.depth, 2);
  *w.stack.stackHead->record.Name() = "HAUPT";
  w.Play(DoubleClick({400, 300}, "right") + "wait 5\nkey Enter\n");
  // The level is dropped even though its caller cannot be found, while the callee stays active and
  // needs no new picture.
  EXPECT_EQ(w.state.callStack.depth, 1);
  EXPECT_EQ(w.stack.active, callee);
  EXPECT_EQ(DoubleBeeps(w), 1);
  EXPECT_FALSE(w.lastRedraw);
}

}  // namespace
}  // namespace zelm::test
