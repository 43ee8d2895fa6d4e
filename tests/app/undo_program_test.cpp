// Undo and redo in the whole program: Ctrl+Z and Ctrl+Y after a drop from the palette, a box
// dropped on the waste bin, a text edited in the editor and a CASE column removed, each compared
// with the program before and after and with a golden picture of the screen after the undo; a
// structogram created from a call and undone again; and a history that runs out of memory.
#include <gtest/gtest.h>

#include <string>

#include "app/undo_commands.h"
#include "model/tree_3d.h"
#include "platform/png_image.h"
#include "undo_fixture.h"

namespace zelm::test {
namespace {

std::string GoldenPath(const std::string& name) {
  return std::string(ZELM_TEST_SOURCE_DIR) + "/golden/" + name + ".png";
}

// Compares the screen with a golden picture; a missing or different one is written beside it.
void ExpectScreenMatchesGolden(Zelm& z, const std::string& name) {
  const RgbImage actual = ComposeScreen(z.platform.graphics, z.platform.mouse);
  RgbImage expected;
  if (ReadPng(GoldenPath(name), expected) == kOk && expected == actual) return;
  const std::string actualPath =
      std::string(ZELM_TEST_SOURCE_DIR) + "/golden/" + name + ".actual.png";
  WritePng(actualPath, actual);
  ADD_FAILURE() << "screen differs from " << GoldenPath(name) << "; see " << actualPath;
}

std::string DoubleClick(ScreenPoint p) {
  const std::string at = "move " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
  return "wait 5\n" + at + "click left\nwait 1\nclick left\nwait 10\n" + at + "wait 10\n";
}

TEST(UndoProgram, CtrlZAndCtrlYAfterEachKindOfChange) {
  struct Case {
    const char* golden;
    // The change, given the filled program.
    std::string (*change)(UndoProgram& p);
  };
  const Case cases[] = {
      {"undo_drop", [](UndoProgram& p) { return Drag("left", PaletteSymbol(2), p.On(p.Body())); }},
      {"undo_waste_bin",
       [](UndoProgram& p) { return Drag("left", p.On(p.Body()->below), kWasteBin); }},
      {"undo_text_edit",
       [](UndoProgram& p) {
         return ClickAt(p.On(p.Body())) + "wait 10\nkey Ctrl+Y\ntext \"x := 42\"\nkey Alt+F4\n";
       }},
      {"undo_column", [](UndoProgram& p) {
         StrukObject* cases = p.Body()->below->below->below;
         return Drag("left", p.On(ChildColumn(cases, 1)), kWasteBin);
       }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    UndoProgram p;
    Zelm& z = p.z;
    z.system.binConfirm = false;
    p.Fill();
    const std::string before = p.Bytes();
    p.Run(c.change(p) + "wait 10\n");
    const std::string after = p.Bytes();
    ASSERT_NE(after, before);
    ASSERT_TRUE(z.stack.modified);

    p.Run(Key("Ctrl+Z") + "wait 5\n");
    EXPECT_EQ(p.Bytes(), before);
    EXPECT_FALSE(z.stack.modified);
    ExpectScreenMatchesGolden(z, c.golden);

    p.Run(Key("Ctrl+Y"));
    EXPECT_EQ(p.Bytes(), after);
    EXPECT_TRUE(z.stack.modified);
    EXPECT_EQ(z.undo.history.UndoSteps(), 1);
    EXPECT_EQ(z.undo.history.RedoSteps(), 0);
  }
}

TEST(UndoProgram, UndoingACreatedStructogramShowsTheCallerAndCutsTheCallStack) {
  UndoProgram p;
  Zelm& z = p.z;
  p.Fill();
  StrukObject* main = z.stack.active;
  // The call DRUCKE opens a structogram that does not exist: "Erzeugen" (the default).
  StrukObject* call = ColumnLast(p.Body());
  p.Run(DoubleClick(p.On(call)) + "wait 5\nkey Enter\nwait 5\n");
  ASSERT_EQ(StructogramCount(z.stack), 2);
  ASSERT_EQ(z.stack.activeName, "DRUCKE");
  ASSERT_EQ(z.edit.callStack.depth, 2);
  // Inside DRUCKE a call of its own, opened and created as well: the call stack is 3 deep.
  p.Run(Drag("left", PaletteSymbol(7), p.On(p.Body())));
  p.Run(DoubleClick(p.On(p.Body())) + "wait 5\nkey Enter\nwait 5\n");
  ASSERT_EQ(StructogramCount(z.stack), 3);
  ASSERT_EQ(z.edit.callStack.depth, 3);

  // Back over the second creation and the call box: the entries still name existing
  // structograms. Then the first creation: DRUCKE goes, and so does the entry that left it.
  p.Run(Key("Ctrl+Z") + Key("Ctrl+Z"));
  EXPECT_EQ(StructogramCount(z.stack), 2);
  EXPECT_EQ(z.edit.callStack.depth, 3);
  p.Run(Key("Ctrl+Z"));
  EXPECT_EQ(StructogramCount(z.stack), 1);
  EXPECT_EQ(z.stack.active, main);
  EXPECT_EQ(z.edit.callStack.depth, 2);
  EXPECT_FALSE(z.stack.modified);

  // Redo brings DRUCKE back and shows it.
  p.Run(Key("Ctrl+Shift+Z"));
  EXPECT_EQ(StructogramCount(z.stack), 2);
  EXPECT_EQ(z.stack.activeName, "DRUCKE");
}

// The load button, an answer to the question "Neu | Dazu | ABBRUCH", then the second row of the
// file selector (the first file) chosen and confirmed with Enter.
std::string Load(int answer) {
  auto button = [](int x) {
    const std::string at = "move " + std::to_string(x) + " 396\n";
    return at + "click left\nwait 10\n" + at + "wait 10\n";
  };
  std::string script =
      ClickAt(ScreenPoint{271, 459}) + "wait 10\n" + button(answer == 1 ? 222 : 320);
  return script + "move 280 204\nclick left\nwait 10\nkey Enter\nwait 10\n";
}

TEST(UndoProgram, AddingAProgramIsAStepLoadingOneNewClearsTheHistory) {
  UndoProgram p;
  Zelm& z = p.z;
  // The selector starts in the program directory, which holds the example programs.
  z.paths.smdLoadDir = std::string(ZELM_PROGRAM_DIR) + "/";
  p.Fill();
  const std::string before = p.Bytes();
  p.Run(Load(2));
  ASSERT_GT(StructogramCount(z.stack), 1);
  EXPECT_EQ(z.undo.history.UndoSteps(), 1);
  EXPECT_EQ(z.undo.history.Current()->label, "Dazuladen");
  p.Run(Key("Ctrl+Z"));
  EXPECT_EQ(p.Bytes(), before);
  EXPECT_EQ(StructogramCount(z.stack), 1);

  // A change, saved as far as the question before loading knows, then the program loaded new.
  p.Run(Drag("left", PaletteSymbol(1), p.On(p.Body())));
  ASSERT_EQ(z.undo.history.UndoSteps(), 1);
  z.stack.modified = false;
  p.Run(Load(1));
  ASSERT_NE(z.stack.programName, "UNBEKANNT");
  EXPECT_FALSE(z.stack.modified);
  EXPECT_EQ(z.undo.history.UndoSteps(), 0);
  EXPECT_EQ(z.undo.history.RedoSteps(), 0);
  const std::string loaded = p.Bytes();
  const int beeps = p.DoubleBeeps();
  p.Run(Key("Ctrl+Z"));
  EXPECT_EQ(p.Bytes(), loaded);
  EXPECT_EQ(p.DoubleBeeps(), beeps + 1);
}

TEST(UndoProgram, AHistoryWithoutMemoryIsDroppedAndTheChangeStays) {
  UndoProgram p;
  Zelm& z = p.z;
  p.Fill();
  const std::string before = p.Bytes();
  // Memory runs out within the first state: what was frozen of it goes with the history.
  z.undoHeap.FailFrom(5);
  p.Run(Drag("left", PaletteSymbol(1), p.On(p.Body())));
  const std::string changed = p.Bytes();
  EXPECT_NE(changed, before);
  EXPECT_EQ(z.undo.history.UndoSteps(), 0);
  EXPECT_GT(z.undoHeap.FailedRequests(), 0u);
  EXPECT_EQ(z.undoHeap.LiveBytes(), 0u);
  const int beeps = p.DoubleBeeps();
  p.Run(Key("Ctrl+Z"));
  EXPECT_EQ(p.Bytes(), changed);
  EXPECT_EQ(p.DoubleBeeps(), beeps + 1);
  EXPECT_TRUE(z.stack.modified);

  // With memory again the next change is a step, undone to the program as it was then.
  z.undoHeap.ResetRequests();
  p.Run(Drag("left", PaletteSymbol(1), p.On(p.Body())));
  EXPECT_NE(p.Bytes(), changed);
  p.Run(Key("Ctrl+Z"));
  EXPECT_EQ(p.Bytes(), changed);
  EXPECT_TRUE(z.stack.modified);
}

}  // namespace
}  // namespace zelm::test
