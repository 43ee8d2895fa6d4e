// Pasting the clipboard with each button, the branch-head rules, and emptying it on the bin.
#include "edit/clipboard.h"

#include <gtest/gtest.h>

#include "edit_world.h"
#include "model/tree_check.h"
#include "platform/png_image.h"

namespace zelm::test {
namespace {

// Fills the clipboard, drags from its button with the left, right or middle mouse button and
// compares the body with an expected shape text. Left pastes below the target, right above it, and
// middle adds a branch to a case or parallel. The clipboard owns its chain and must still hold the
// same content after a paste, so the tests check both the body and the clipboard. Others drop it
// on the waste bin or outside the workspace, and the last one makes memory requests fail to see
// that neither side is left half changed.
TEST(PasteClipboard, EachButtonPutsTheContentInItsPlace) {
  struct Case {
    const char* name;
    const char* body;
    const char* clipboard;
    const char* button;
    const char* target;
    const char* expected;  // null: nothing changes, with a hint
  };
  // The second branch holds only a place holder, so a middle paste on "q" shows that the new
  // branch goes to the right of it rather than into it.
  const char* kCase = "CASE:s[XCASE:p ANWEISUNG:a|XCASE:q UNDEFINED]";
  // Label writes only texts that begin with a small letter, so the bare XCASE in an expected shape
  // is a head without such a text. "ROOT" is no label but stands for the structogram itself.
  const Case cases[] = {
      {"left below", "ANWEISUNG:a", "ANWEISUNG:c ANWEISUNG:d", "left", "a",
       "ANWEISUNG:a ANWEISUNG:c ANWEISUNG:d"},
      {"right above", "ANWEISUNG:a", "ANWEISUNG:c ANWEISUNG:d", "right", "a",
       "ANWEISUNG:c ANWEISUNG:d ANWEISUNG:a"},
      {"a place holder is replaced", "WHILE:w[UNDEFINED:u]", "ANWEISUNG:c ANWEISUNG:d", "right",
       "u", "WHILE:w[ANWEISUNG:c ANWEISUNG:d]"},
      {"a branch head in front is dropped", "ANWEISUNG:a", "XCASE:h ANWEISUNG:c", "left", "a",
       "ANWEISUNG:a ANWEISUNG:c"},
      {"above a branch head is the top of its branch", kCase, "ANWEISUNG:c", "right", "p",
       "CASE:s[XCASE:p ANWEISUNG:c ANWEISUNG:a|XCASE:q UNDEFINED]"},
      {"middle into a case turns an if head into a case head", kCase, "XIF:h ANWEISUNG:c", "middle",
       "a", "CASE:s[XCASE:p ANWEISUNG:a|XCASE:h ANWEISUNG:c|XCASE:q UNDEFINED]"},
      {"middle into a case gives a new branch a head", kCase, "ANWEISUNG:c", "middle", "q",
       "CASE:s[XCASE:p ANWEISUNG:a|XCASE:q UNDEFINED|XCASE ANWEISUNG:c]"},
      {"middle into a parallel drops a branch head", "PARALLEL[ANWEISUNG:a|UNDEFINED|UNDEFINED]",
       "XCASE:h ANWEISUNG:c", "middle", "a",
       "PARALLEL[ANWEISUNG:a|ANWEISUNG:c|UNDEFINED|UNDEFINED]"},
      {"middle elsewhere is an operator error", "WHILE:w[ANWEISUNG:a]", "ANWEISUNG:c", "middle",
       "a", nullptr},
      {"not onto the root", "ANWEISUNG:a", "ANWEISUNG:c", "left", "ROOT", nullptr},
  };
  for (const Case& c : cases) {
    EditWorld w;
    w.SetBody(c.body);
    // BuildChain enters its labels in the same map as SetBody. A clipboard text must not reuse a
    // target's label, or Find would return the clipboard's box, which is not on the screen.
    w.state.clipboard.content = w.BuildChain(c.clipboard);
    // Both shapes are taken before the drag; `before` is what a refused paste has to leave behind.
    const std::string before = BodyShape(w);
    const std::string clipboard = ChainShape(w.state.clipboard.content.get());
    const ScreenPoint target =
        std::string(c.target) == "ROOT" ? w.PointOn(w.stack.active) : w.PointOn(w.Find(c.target));
    w.Play(Drag(c.button, kClipboardButton, target));
    EXPECT_EQ(CheckStack(w.stack), "") << c.name;
    EXPECT_EQ(BodyShape(w), c.expected != nullptr ? c.expected : before) << c.name;
    EXPECT_EQ(w.stack.modified, c.expected != nullptr) << c.name;
    EXPECT_EQ(w.lastRedraw, c.expected != nullptr) << c.name;
    // A refused paste gives exactly one double beep, a successful one none.
    EXPECT_EQ(DoubleBeeps(w), c.expected != nullptr ? 0 : 1) << c.name;
    // The clipboard keeps an identical copy, detached.
    ASSERT_TRUE(w.state.clipboard.Filled()) << c.name;
    EXPECT_EQ(ChainShape(w.state.clipboard.content.get()), clipboard) << c.name;
    EXPECT_EQ(CheckChain(w.state.clipboard.content.get()), "") << c.name;
  }
}

TEST(PasteClipboard, PastingTwiceGivesTwoCopies) {
  EditWorld w;
  w.SetBody("ANWEISUNG:a");
  w.state.clipboard.content = w.BuildChain("WHILE:w[ANWEISUNG:c]");
  const ScreenPoint a = w.PointOn(w.Find("a"));
  // The second drag reuses the point, which works because "a" stays under it when boxes are added
  // below. It also needs the first paste to have left the clipboard filled.
  w.Play(Drag("left", kClipboardButton, a) + Drag("left", kClipboardButton, a));
  EXPECT_EQ(BodyShape(w), "ANWEISUNG:a WHILE:w[ANWEISUNG:c] WHILE:w[ANWEISUNG:c]");
  EXPECT_EQ(CheckStack(w.stack), "");
}

// The 32 x 32 picture of the clipboard button.
RgbImage ClipboardPicture(EditWorld& w) {
  const RgbImage screen = ComposeScreen(w.platform->graphics, w.platform->mouse);
  RgbImage out;
  // The pixels are added row by row, from (169, 443) to (200, 474), so two pictures can be
  // compared as a whole.
  out.width = out.height = 32;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) out.pixels.push_back(screen.At(169 + x, 443 + y));
  return out;
}

TEST(PasteClipboard, TheWasteBinEmptiesTheClipboardAfterTheAnswer) {
  struct Case {
    bool confirm;
    // Script text for the confirmation box: button 1 of 2 empties the clipboard, button 2 keeps
    // it. Without confirmation no answer is needed.
    std::string answer;
    bool emptied;
  };
  const Case cases[] = {
      {true, ClickAt(CentredBoxButton(2, 1)), true},
      {true, ClickAt(CentredBoxButton(2, 2)), false},
      {false, "", true},
  };
  for (const Case& c : cases) {
    EditWorld w;
    w.system.binConfirm = c.confirm;
    // Each world takes its own reference pictures, the empty one before the filling, so no stored
    // image is needed.
    const RgbImage empty = ClipboardPicture(w);
    // FillClipboard is used instead of setting the content directly, because the button's picture
    // has to change along with it.
    FillClipboard(w.ctx, w.BuildChain("ANWEISUNG:c"));
    const RgbImage filled = ClipboardPicture(w);
    EXPECT_NE(filled, empty);
    w.SetBody("ANWEISUNG:a");
    w.Play(Drag("left", kClipboardButton, kWasteBin) + c.answer);
    EXPECT_EQ(w.state.clipboard.Filled(), !c.emptied) << c.answer;
    EXPECT_EQ(ClipboardPicture(w), c.emptied ? empty : filled) << c.answer;
    EXPECT_EQ(BodyShape(w), "ANWEISUNG:a");
    // Only the clipboard changes, so the workspace is not redrawn and the stack stays unmodified,
    // whatever the answer.
    EXPECT_FALSE(w.lastRedraw);
    EXPECT_FALSE(w.stack.modified);
  }
}

TEST(PasteClipboard, ReleasedOutsideTheWorkspaceOnlyHints) {
  EditWorld w;
  w.state.clipboard.content = w.BuildChain("ANWEISUNG:c");
  // The button is released over the palette, so there is no target box and the content has to stay
  // in the clipboard.
  w.Play(Drag("left", kClipboardButton, PaletteSymbol(4)));
  EXPECT_TRUE(w.state.clipboard.Filled());
  EXPECT_EQ(BodyShape(w), "UNDEFINED");
  EXPECT_EQ(DoubleBeeps(w), 1);
  EXPECT_FALSE(w.lastRedraw);
}

}  // namespace
}  // namespace zelm::test

namespace zelm::test {
namespace {

TEST(Clipboard, ShortOfMemoryNothingIsLostOrHalfDone) {
  struct Case {
    const char* name;
    bool paste;  // paste below "a", else cut "a" onto the empty clipboard
  };
  for (const Case& c : {Case{"paste", true}, Case{"cut", false}}) {
    EditWorld w;
    w.SetBody("WHILE:w[ANWEISUNG:a]");
    if (c.paste) w.state.clipboard.content = w.BuildChain("ANWEISUNG:c ANWEISUNG:d");
    const ScreenPoint a = w.PointOn(w.Find("a"));
    // Set only after the body, the clipboard and the target point are ready, so that the failure
    // hits the operation and not the preparation.
    w.heap.FailFrom(w.heap.Requests() + 1);
    w.Play(c.paste ? Drag("left", kClipboardButton, a) : Drag("right", a, kClipboardButton));
    // Memory requests work again before the results are inspected.
    w.heap.ResetRequests();
    EXPECT_EQ(BodyShape(w), "WHILE:w[ANWEISUNG:a]") << c.name;
    // A failed paste keeps the clipboard filled; a failed cut leaves it as empty as it was and "a"
    // in its place.
    EXPECT_EQ(w.state.clipboard.Filled(), c.paste) << c.name;
    if (c.paste) {
      EXPECT_EQ(ChainShape(w.state.clipboard.content.get()), "ANWEISUNG:c ANWEISUNG:d");
    }
    // Step collects the error an operation leaves in `ui.lastError`, so the shortage must have
    // been reported and not swallowed.
    EXPECT_FALSE(w.errors.empty()) << c.name;
    EXPECT_FALSE(w.stack.modified) << c.name;
    EXPECT_EQ(CheckStack(w.stack), "") << c.name;
  }
}

}  // namespace
}  // namespace zelm::test
