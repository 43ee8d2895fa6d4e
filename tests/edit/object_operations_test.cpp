// Carrying single boxes: to the waste bin, to the clipboard, onto other boxes; and the editor
// call for a box's text.
#include "edit/object_operations.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "edit/text_transfer.h"
#include "edit_world.h"
#include "model/tree_check.h"
#include "ui/graphics_text.h"

namespace zelm::test {
namespace {

// The button of a question placed with its corner near a point, kept on the 640 x 480 screen.
ScreenPoint ButtonNear(ScreenPoint p, int count, int i) {
  // Caps the corner at (316, 366), since the far edges lie 323 and 113 pixels further on: a drop
  // at x = 500 gives corner 316, and 316 + 323 = 639 is still on the screen.
  return BoxButton(std::min(p.x, 639 - 323), std::min(p.y, 479 - 113), count, i);
}

TEST(MoveObject, TheWasteBinDeletesAfterTheAnswer) {
  struct Case {
    const char* name;
    const char* body;
    const char* carried;
    bool confirm;
    std::string answer;  // script after the release
    // Null means that the body must keep the shape it had before the drag; the same null also
    // decides whether modified and lastRedraw are expected to be set.
    const char* expected;
  };
  const Case cases[] = {
      {"yes deletes", "ANWEISUNG:a ANWEISUNG:b", "a", true, ClickAt(CentredBoxButton(2, 1)),
       "ANWEISUNG:b"},
      {"no keeps", "ANWEISUNG:a ANWEISUNG:b", "a", true, ClickAt(CentredBoxButton(2, 2)), nullptr},
      {"the default keeps", "ANWEISUNG:a ANWEISUNG:b", "a", true, "wait 5\nkey Enter\n", nullptr},
      {"without confirmation at once", "ANWEISUNG:a ANWEISUNG:b", "b", false, "", "ANWEISUNG:a"},
      {"the last statement of a loop leaves a place holder", "WHILE:w[ANWEISUNG:a]", "a", false, "",
       "WHILE:w[UNDEFINED]"},
      {"a loop goes with its body", "WHILE:w[ANWEISUNG:a] ANWEISUNG:b", "w", false, "",
       "ANWEISUNG:b"},
  };
  for (const Case& c : cases) {
    EditWorld w;
    w.system.binConfirm = c.confirm;
    w.SetBody(c.body);
    const std::string before = BodyShape(w);
    // The whole script, PointOn included, is put together before Play starts, so the position is
    // taken while the carried box still exists.
    w.Play(Drag("left", w.PointOn(w.Find(c.carried)), kWasteBin) + c.answer);
    EXPECT_EQ(CheckStack(w.stack), "") << c.name;
    EXPECT_EQ(BodyShape(w), c.expected != nullptr ? c.expected : before) << c.name;
    EXPECT_EQ(w.stack.modified, c.expected != nullptr) << c.name;
    EXPECT_EQ(w.lastRedraw, c.expected != nullptr) << c.name;
  }
}

TEST(MoveObject, TheRootCannotBeDeletedOrCopied) {
  for (const ScreenPoint drop : {kWasteBin, kClipboardButton}) {
    EditWorld w;
    // With the question off, a root that was wrongly accepted would be deleted at once and show up
    // in the shape, instead of waiting behind an unanswered question.
    w.system.binConfirm = false;
    w.state.clipboard.content = w.BuildChain("ANWEISUNG:old");
    w.SetBody("ANWEISUNG:a");
    // A "Ja" where an overwrite question would stand: the refusal comes first and asks nothing.
    w.Play(Drag("left", w.PointOn(w.stack.active), drop) + ClickAt(BoxButton(75, 305, 2, 1)));
    EXPECT_EQ(BodyShape(w), "ANWEISUNG:a");
    EXPECT_EQ(ChainShape(w.state.clipboard.content.get()), "ANWEISUNG:old");
    // Exactly one: the refusal itself beeps, and the extra click that follows must not add
    // another.
    EXPECT_EQ(DoubleBeeps(w), 1);
    EXPECT_FALSE(w.stack.modified);
  }
}

TEST(MoveObject, TheClipboardButtonCopiesWithLeftAndCutsWithRight) {
  struct Case {
    const char* button;
    const char* carried;
    const char* body;
    const char* clipboard;
  };
  // The right button takes the loop's only statement, so the cut also has to put a place holder
  // into the emptied body.
  const Case cases[] = {
      {"left", "w", "WHILE:w[ANWEISUNG:a]", "WHILE:w[ANWEISUNG:a]"},
      {"right", "a", "WHILE:w[UNDEFINED]", "ANWEISUNG:a"},
  };
  for (const Case& c : cases) {
    EditWorld w;
    w.SetBody("WHILE:w[ANWEISUNG:a]");
    w.Play(Drag(c.button, w.PointOn(w.Find(c.carried)), kClipboardButton));
    EXPECT_EQ(BodyShape(w), c.body) << c.button;
    // Must be an ASSERT, because the following lines hand the content pointer on; a failure here
    // leaves the whole test, so the remaining cases do not run.
    ASSERT_TRUE(w.state.clipboard.Filled()) << c.button;
    EXPECT_EQ(ChainShape(w.state.clipboard.content.get()), c.clipboard) << c.button;
    EXPECT_EQ(CheckChain(w.state.clipboard.content.get()), "") << c.button;
    // The conversion to std::string makes this compare characters; two const char pointers would
    // only be compared by address.
    const bool cut = std::string(c.button) == "right";
    EXPECT_EQ(w.stack.modified, cut) << c.button;
    EXPECT_EQ(w.lastRedraw, cut) << c.button;
  }
}

TEST(MoveObject, AFilledClipboardIsOverwrittenOnlyAfterYes) {
  struct Case {
    bool confirm;
    std::string answer;
    const char* clipboard;
  };
  // The question stands at the workspace's corner + (20, bottom - 120).
  const Case cases[] = {
      {true, ClickAt(BoxButton(75, 305, 2, 1)), "ANWEISUNG:a"},
      {true, ClickAt(BoxButton(75, 305, 2, 2)), "ANWEISUNG:old"},
      {false, "", "ANWEISUNG:a"},
  };
  for (const Case& c : cases) {
    EditWorld w;
    w.system.clipboardConfirm = c.confirm;
    w.state.clipboard.content = w.BuildChain("ANWEISUNG:old");
    w.SetBody("ANWEISUNG:a");
    // Carried with the right button, so that a refusal has two things to preserve: the old
    // clipboard content and the box in the body.
    w.Play(Drag("right", w.PointOn(w.Find("a")), kClipboardButton) + c.answer);
    EXPECT_EQ(ChainShape(w.state.clipboard.content.get()), c.clipboard) << c.answer;
    // A refused overwrite cuts nothing.
    const bool cut = std::string(c.clipboard) == "ANWEISUNG:a";
    // The body holds a single statement, so a cut that went through leaves just the place holder.
    EXPECT_EQ(BodyShape(w), cut ? "UNDEFINED" : "ANWEISUNG:a") << c.answer;
  }
}

TEST(MoveObject, TextsGoOverWithReplaceOrAppend) {
  struct Case {
    const char* name;
    const char* target;    // label of the target box
    std::string answer;    // "replace", "cancel", or the script after the release
    const char* expected;  // the target's text afterwards
    bool changed;
  };
  // Appending keeps the target's own text first: "a" dropped on "b" gives "b" and then "a" as a
  // second line.
  const Case cases[] = {
      {"a place holder text is replaced without a question", "star", "", "a", true},
      {"the question's default appends", "b", "wait 5\nkey Enter\n", "b\na", true},
      {"replace", "b", "replace", "a", true},
      {"cancel", "b", "cancel", "b", false},
  };
  for (const Case& c : cases) {
    EditWorld w;
    w.SetBody("ANWEISUNG:a ANWEISUNG:b ANWEISUNG:star");
    // Later lookups still ask for "star" although the text is now "*", so a label has to keep
    // naming its box after the text changes. The same holds for "b" once its text has been
    // replaced by "a".
    SetText("*", w.Find("star")->record.text);
    w.Refresh();
    const ScreenPoint to = w.PointOn(w.Find(c.target));
    std::string answer = c.answer;
    // The table can hold only a word for these answers, because the question's position follows
    // from the drop point, which is not known until the boxes are laid out.
    if (answer == "replace") answer = ClickAt(ButtonNear(to, 3, 1));
    if (answer == "cancel") answer = ClickAt(ButtonNear(to, 3, 3));
    w.Play(Drag("left", w.PointOn(w.Find("a")), to) + answer);
    const StrukObject* target = w.Find(c.target);
    EXPECT_EQ(TextString(target->record.text), c.expected) << c.name;
    // The source keeps its text in each case: handing over copies the text and does not move it.
    EXPECT_EQ(TextString(w.Find("a")->record.text), "a") << c.name;
    EXPECT_EQ(w.stack.modified, c.changed) << c.name;
    EXPECT_EQ(w.lastRedraw, c.changed) << c.name;
    // Measured again: 10 pixels a line less 2, 8 pixels a character.
    const int lines = LineCount(target->record.text);
    // One line gives 10 - 2 = 8, and the appended "b", "a" gives 20 - 2 = 18. The width stays 8 in
    // both cases, as each line is a single character.
    EXPECT_EQ(target->record.textHeight, 10 * lines - 2) << c.name;
    EXPECT_EQ(target->record.textWidth, 8) << c.name;
  }
}

TEST(MoveObject, AForHandsItsUpperTextToItsLowerText) {
  EditWorld w;
  w.SetBody("FOR:bis[ANWEISUNG:a]");
  StrukObject* loop = w.Find("bis");
  // The label "bis" belongs to the lower text; the upper one is set directly here, and Refresh
  // follows before the two points on the box are worked out.
  SetText("von", loop->record.ForPart()->text2);
  w.Refresh();
  // The lower text is meaningful: the question comes, and its default appends.
  w.Play(Drag("left", w.PointOn(loop, true), w.PointOn(loop, false)) + "wait 5\nkey Enter\n");
  EXPECT_EQ(TextString(loop->record.text), "bis\nvon");
  EXPECT_EQ(TextString(loop->record.ForPart()->text2), "von");
  EXPECT_TRUE(w.stack.modified);
}

TEST(MoveObject, SomeDropsDoNothing) {
  struct Case {
    const char* name;
    const char* from;
    const char* to;  // label, or "same"
    int beeps;
  };
  const Case cases[] = {
      {"onto a place holder", "a", "u", 0},    {"onto a parallel", "a", "p", 0},
      {"from a parallel", "p", "a", 0},        {"onto itself", "a", "same", 0},
      {"onto the palette", "a", "palette", 1},
  };
  for (const Case& c : cases) {
    EditWorld w;
    w.SetBody("ANWEISUNG:a UNDEFINED:u PARALLEL:p[ANWEISUNG:x|UNDEFINED|UNDEFINED]");
    const std::string before = BodyShape(w);
    const ScreenPoint from = w.PointOn(w.Find(c.from));
    // Starting from the press point covers "same" without a branch of its own. "same" and
    // "palette" are reserved words in the table and are never looked up as labels.
    ScreenPoint to = from;
    if (std::string(c.to) == "palette") {
      to = PaletteSymbol(3);
    } else if (std::string(c.to) != "same") {
      to = w.PointOn(w.Find(c.to));
    }
    w.Play(Drag("left", from, to));
    EXPECT_EQ(BodyShape(w), before) << c.name;
    EXPECT_EQ(TextString(w.Find("a")->record.text), "a") << c.name;
    EXPECT_FALSE(w.stack.modified) << c.name;
    EXPECT_FALSE(w.lastRedraw) << c.name;
    // Among these drops only the one on the palette beeps; the others are ignored silently.
    EXPECT_EQ(DoubleBeeps(w), c.beeps) << c.name;
  }
}

TEST(MoveObject, APressOnAPlaceHolderOrBesideTheStructogram) {
  EditWorld w;
  // Beside the structogram: the hint; on the place holder: nothing at all.
  w.Play(Drag("left", {500, 300}, kWasteBin));
  EXPECT_EQ(DoubleBeeps(w), 1);
  EXPECT_FALSE(w.lastRedraw);
  // No body was set, so the root's first child is the place holder that the last check of this
  // test names.
  w.Play(Drag("left", w.PointOn(w.stack.active->firstChild), kWasteBin));
  // The count runs on from the first drag, so a value still at 1 means that this second drag was
  // silent.
  EXPECT_EQ(DoubleBeeps(w), 1);
  EXPECT_FALSE(w.lastRedraw);
  EXPECT_EQ(BodyShape(w), "UNDEFINED");
}

TEST(EditObjectText, RunsTheEditorInItsWindowAndMeasuresTheResult) {
  EditWorld w;
  std::string seen;
  EditTextArgs seenArgs;
  ViewPortSettings port;
  // The view port has to be read inside the callback, because it is in force only while the editor
  // runs; after the call the right edge is back at 639.
  w.editor.run = [&](TextLines& text, EditTextArgs& args) {
    seen = TextString(text);
    seenArgs = args;
    port = w.platform->graphics.GetViewSettings();
    SetText("abc", text);
    AppendLine(text, "defgh");
  };
  TextLines text(w.heap);
  SetText("*", text);
  TextExtents extents;
  EXPECT_TRUE(EditObjectText(w.ctx, text, extents, false, 1.0));
  // The place holder "*" reaches the editor as a single blank, not as the star.
  EXPECT_EQ(seen, " ");
  EXPECT_EQ(seenArgs.width, 72);
  EXPECT_EQ(seenArgs.height, 17);
  EXPECT_EQ(seenArgs.lineNumber, 1);
  EXPECT_EQ(seenArgs.column, 1);
  EXPECT_TRUE(seenArgs.statusLine);
  EXPECT_TRUE(seenArgs.keepBackup);
  EXPECT_EQ(port.left, 56);
  EXPECT_EQ(port.top, 17);
  // 632 - 56 = 576 pixels, which is the 72 columns passed to the editor at 8 pixels each.
  EXPECT_EQ(port.right, 632);
  EXPECT_EQ(port.bottom, 190);
  EXPECT_EQ(w.platform->graphics.GetViewSettings().right, 639);
  // The longest line counts: "defgh" is 5 * 8 = 40 wide, and two lines are 2 * 10 - 2 = 18 high.
  EXPECT_EQ(extents.width, 40);
  EXPECT_EQ(extents.height, 18);
  // Turned, the extents swap.
  EXPECT_TRUE(EditObjectText(w.ctx, text, extents, true, 1.0));
  // The second run starts from the first run's text, but SetText replaces it before the line is
  // appended, so there are again two lines and the same numbers, exchanged.
  EXPECT_EQ(extents.width, 18);
  EXPECT_EQ(extents.height, 40);
  EXPECT_TRUE(w.ui.pointer.visible);
}

TEST(EditObjectText, WithoutAnEditorTheTextStaysAndTheHintComes) {
  EditWorld w;
  TextLines text(w.heap);
  SetText("*", text);
  TextExtents extents;
  EXPECT_FALSE(EditObjectText(w.ctx, text, extents, false, 1.0));
  // The blank that an editor would be given in place of "*" must not remain in the text when none
  // runs.
  EXPECT_EQ(TextString(text), "*");
  EXPECT_EQ(DoubleBeeps(w), 1);
}

}  // namespace
}  // namespace zelm::test
