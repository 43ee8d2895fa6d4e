// The whole program on the headless platform: the real start-up and main loop, driven by
// scripted drags (press, hold past the hold threshold, move, release) and keys. A structogram
// with every kind of box is built from the palette, boxes and columns go through the clipboard,
// boxes go to the waste bin with and without the question, texts are handed over, a called
// procedure is created and left again; and the picture of a drag in progress is compared with
// golden pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/main_loop.h"
#include "app/startup.h"
#include "app/zelm.h"
#include "edit_world.h"
#include "model/tree_3d.h"
#include "model/tree_check.h"
#include "platform/png_image.h"
#include "platform/script.h"

namespace zelm::test {
namespace {

std::string TestName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(info->test_suite_name()) + "_" + info->name();
}

// The program started in an empty directory of its own.
class Program {
 public:
  Program()
      : dir_(std::filesystem::temp_directory_path() / ("zelm_edit_" + TestName())),
        saved_(std::filesystem::current_path()) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
    z = std::make_unique<Zelm>(MakeHeadlessPlatform(zelm::Script{}));
    z->console = &console_;
    started = !StartUp(*z, std::string(ZELM_PROGRAM_DIR) + "/zelm", {}).has_value();
  }
  ~Program() {
    z.reset();
    std::filesystem::current_path(saved_);
    std::filesystem::remove_all(dir_);
  }

  // Passes of the main loop until the script is used up.
  void Run(const std::string& text) {
    zelm::Script script;
    const ScriptError error = ParseScript(text, script);
    ASSERT_TRUE(error.Ok()) << error.line << ": " << error.message;
    z->platform.SetScript(std::move(script));
    while (!z->platform.ScriptExhausted()) LoopPass(*z);
  }

  ScreenPoint On(const StrukObject* box, bool onName = false) {
    return FindPointOn(z->editing, box, onName);
  }
  StrukObject* Body() const { return z->stack.active->firstChild; }
  StrukObject* Last() const { return ColumnLast(Body()); }
  StrukObject* Nth(int n) const {
    StrukObject* b = Body();
    while (n-- > 0 && b != nullptr) b = b->below;
    return b;
  }
  std::string BodyText() const { return ChainShape(Body()); }
  std::string TempPath(const std::string& name) const { return (dir_ / name).string(); }

  std::unique_ptr<Zelm> z;
  bool started = false;

 private:
  std::filesystem::path dir_;
  std::filesystem::path saved_;
  std::ostringstream console_;
};

std::string DoubleClick(ScreenPoint p, const char* button) {
  const std::string b(button);
  return "wait 5\nmove " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nclick " + b +
         "\nwait 1\nclick " + b + "\n";
}

TEST(EditProgram, BuildCopyDeleteTransferAndVisitAProcedure) {
  Program p;
  ASSERT_TRUE(p.started);
  Zelm& z = *p.z;

  // New statements get the text typed into the statement symbol's default.
  p.Run(ClickAt(PaletteSymbol(1)) + "wait 5\nkey Ctrl+Y\ntext \"lies x\"\nkey Enter\n");
  EXPECT_EQ(z.defaults.statement, "lies x");

  // One box of every kind, each dropped below the last with the left button.
  p.Run(Drag("left", PaletteSymbol(1), p.On(p.Body())));
  for (int area = 2; area <= 9; ++area) p.Run(Drag("left", PaletteSymbol(area), p.On(p.Last())));
  EXPECT_EQ(p.BodyText(),
            "ANWEISUNG:lies x WHILE[UNDEFINED] REPEAT[UNDEFINED] FOR[UNDEFINED] "
            "IF[XIF UNDEFINED|XIF UNDEFINED] CASE[XCASE UNDEFINED|XCASE UNDEFINED|XCASE UNDEFINED] "
            "PROCEDURE PARALLEL[UNDEFINED|UNDEFINED|UNDEFINED] EXIT");
  EXPECT_TRUE(z.stack.modified);
  EXPECT_EQ(CheckStack(z.stack), "");

  // The statement's text goes onto the REPEAT, whose "*" is replaced without a question.
  StrukObject* repeat = p.Nth(2);
  p.Run(Drag("left", p.On(p.Nth(0)), p.On(repeat)));
  EXPECT_EQ(TextString(repeat->record.text), "lies x");

  // A copy of the WHILE through the clipboard, pasted below the EXIT.
  p.Run(Drag("left", p.On(p.Nth(1)), kClipboardButton));
  p.Run(Drag("left", kClipboardButton, p.On(p.Last())));
  EXPECT_EQ(ChainShape(p.Last()), "WHILE[UNDEFINED]");

  // A statement into the CASE's second branch; that branch, head and all, copied onto the
  // filled clipboard (the overwrite question answered "Ja") and pasted with the middle button
  // as a new column of the PARALLEL, which drops the branch head.
  StrukObject* caseBox = p.Nth(5);
  StrukObject* branch = ChildColumn(caseBox, 1);
  p.Run(Drag("left", PaletteSymbol(1), p.On(branch->below)));
  p.Run(Drag("left", p.On(branch), kClipboardButton) + ClickAt(BoxButton(75, 305, 2, 1)));
  EXPECT_EQ(ChainShape(z.edit.clipboard.content.get()), "XCASE ANWEISUNG:lies x");
  StrukObject* parallel = p.Nth(7);
  p.Run(Drag("middle", kClipboardButton, p.On(parallel->firstChild)));
  EXPECT_EQ(Shape(parallel), "PARALLEL[UNDEFINED|ANWEISUNG:lies x|UNDEFINED|UNDEFINED]");

  // The FOR to the waste bin, answering the question; the EXIT without the question.
  p.Run(Drag("left", p.On(p.Nth(3)), kWasteBin) + ClickAt(CentredBoxButton(2, 1)));
  z.system.binConfirm = false;
  p.Run(Drag("right", p.On(p.Nth(7)), kWasteBin));
  EXPECT_EQ(p.BodyText(),
            "ANWEISUNG:lies x WHILE[UNDEFINED] REPEAT:lies x[UNDEFINED] "
            "IF[XIF UNDEFINED|XIF UNDEFINED] "
            "CASE[XCASE UNDEFINED|XCASE ANWEISUNG:lies x|XCASE UNDEFINED] PROCEDURE "
            "PARALLEL[UNDEFINED|ANWEISUNG:lies x|UNDEFINED|UNDEFINED] WHILE[UNDEFINED]");

  // The call opens a structogram that does not exist: "Erzeugen", a statement in it, back.
  StrukObject* main = z.stack.active;
  p.Run(DoubleClick(p.On(p.Nth(5)), "left") + "wait 5\nkey Enter\n");
  ASSERT_EQ(StructogramCount(z.stack), 2);
  StrukObject* called = StructogramAt(z.stack, 1);
  EXPECT_EQ(z.stack.active, called);
  EXPECT_EQ(z.stack.activeName, "#");
  EXPECT_EQ(z.edit.callStack.depth, 2);
  p.Run(Drag("left", PaletteSymbol(1), p.On(p.Body())));
  EXPECT_EQ(p.BodyText(), "ANWEISUNG:lies x");
  p.Run(DoubleClick({400, 300}, "right"));
  EXPECT_EQ(z.stack.active, main);
  EXPECT_EQ(z.edit.callStack.depth, 1);

  EXPECT_EQ(CheckStack(z.stack), "");
  EXPECT_EQ(TextString(called->record.text), "#");
  EXPECT_EQ(ChainShape(called->firstChild), "ANWEISUNG:lies x");
  // No pass of all of this left an error for the loop to report.
  EXPECT_EQ(z.ui.lastError, kOk);
}

// A click on a box opens the program's own text editor: two lines with umlauts are typed, the
// editor is left with Alt+F4, and the box is measured again for its new text, in character cells
// and, after F4, in the vector font.
TEST(EditProgram, BoxTextWithUmlautsIsEditedAndLaidOut) {
  Program p;
  ASSERT_TRUE(p.started);
  Zelm& z = *p.z;
  p.Run(Drag("left", PaletteSymbol(1), p.On(p.Body())));
  StrukObject* box = p.Body();
  ASSERT_EQ(box->kind(), ObjectKind::kAnweisung);
  const int oneLineHeight = box->record.boxHeight;

  p.Run(ClickAt(p.On(box)) +
        "wait 5\nkey Ctrl+Y\ntext \"Gr\xc3\xb6\xc3\x9f"
        "e := Fl\xc3\xa4"
        "che\"\nkey Enter\ntext \"f\xc3\xbcr \xc3\x9c"
        "bel\"\nwait 2\nkey Alt+F4\n");
  ASSERT_EQ(LineCount(box->record.text), 2);
  EXPECT_EQ(GetLine(box->record.text, 1), "Gr\x94\xe1" "e := Fl\x84" "che");
  EXPECT_EQ(GetLine(box->record.text, 2), "f\x81r \x9a" "bel");
  EXPECT_TRUE(z.stack.modified);
  // Eight pixels a character and ten a line while the text preview is off.
  EXPECT_EQ(box->record.textWidth, 8 * 15);
  EXPECT_EQ(box->record.textHeight, 10 * 2 - 2);
  EXPECT_GT(box->record.boxHeight, oneLineHeight);
  EXPECT_GE(z.stack.active->record.boxWidth, box->record.textWidth);

  p.Run("wait 2\nkey F4\nwait 2\n");
  ASSERT_TRUE(z.system.PrintImage());
  EXPECT_EQ(box->record.textWidth, box->record.textWidthOut);
  EXPECT_GT(box->record.textWidthOut, 0);
  EXPECT_EQ(CheckStack(z.stack), "");
  EXPECT_EQ(z.ui.lastError, kOk);
}

TEST(EditProgram, TheHeadlessProgramDragsAsTheLoopDoes) {
  // A WHILE from the palette onto the place holder and a statement into its body, then a
  // picture and Alt+E; once in the real program's headless mode, once in this process.
  auto script = [](const std::string& shot) {
    return Drag("left", PaletteSymbol(2), {95, 50}) + Drag("left", PaletteSymbol(1), {100, 64}) +
           "wait 5\nscreenshot " + shot + "\nkey Alt+E\n";
  };
  Program p;
  ASSERT_TRUE(p.started);
  const std::string ownShot = p.TempPath("own.png");
  p.Run(script(ownShot));
  EXPECT_EQ(p.BodyText(), "WHILE[ANWEISUNG]");
  EXPECT_TRUE(p.z->loop.endFlag);

  const std::string programShot = p.TempPath("program.png");
  const std::string scriptPath = p.TempPath("drags.txt");
  std::ofstream(scriptPath) << script(programShot);
  const std::string command = "'" + std::string(ZELM_PROGRAM_DIR) + "/zelm' --headless --script '" +
                              scriptPath + "' > /dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  RgbImage own, program;
  ASSERT_EQ(ReadPng(ownShot, own), kOk);
  ASSERT_EQ(ReadPng(programShot, program), kOk);
  // The workspace, where the drags happened (the status line shows the machine's free memory).
  ASSERT_EQ(own.width, program.width);
  ASSERT_EQ(own.height, program.height);
  int differing = 0;
  for (int y = 16; y < 16 + 409; ++y)
    for (int x = 55; x < 55 + 580; ++x) differing += own.At(x, y) != program.At(x, y);
  EXPECT_EQ(differing, 0);
}

// Compares a screenshot with tests/edit/golden/<name>.png; a missing or different reference gets
// the actual picture written beside it, and the comparison fails.
void ExpectGolden(const std::string& shot, const std::string& name) {
  RgbImage actual;
  ASSERT_EQ(ReadPng(shot, actual), kOk) << shot;
  const std::string golden = std::string(ZELM_TEST_SOURCE_DIR) + "/golden/" + name + ".png";
  RgbImage expected;
  if (ReadPng(golden, expected) == kOk && expected == actual) return;
  const std::string written = std::string(ZELM_TEST_SOURCE_DIR) + "/golden/" + name + ".actual.png";
  WritePng(written, actual);
  ADD_FAILURE() << "the picture differs from " << golden << "; see " << written;
}

// Drags the box at `from` towards `to` and takes a picture before releasing it.
std::string DragWithPicture(const char* button, ScreenPoint from, ScreenPoint to,
                            const std::string& shot) {
  const std::string b(button);
  return "wait 5\nmove " + std::to_string(from.x) + " " + std::to_string(from.y) + "\npress " + b +
         "\nwait 5\nmove " + std::to_string(to.x) + " " + std::to_string(to.y) +
         "\nwait 2\nscreenshot " + shot + "\nwait 1\nrelease " + b + "\n";
}

TEST(EditProgram, PicturesOfDragsInProgress) {
  Program p;
  ASSERT_TRUE(p.started);
  Zelm& z = *p.z;
  // The pictures do not depend on the machine's free memory.
  z.view.sources.freeBytes = [] { return std::uint64_t{99999999}; };
  z.system.extraHelp = false;
  z.ui.feedback.extraHelp = false;
  // A few boxes to carry: statements, a loop and a CASE with three branches.
  p.Run(Drag("left", PaletteSymbol(1), p.On(p.Body())));
  p.Run(Drag("left", PaletteSymbol(2), p.On(p.Last())));
  p.Run(Drag("left", PaletteSymbol(1), p.On(p.Last()->firstChild)));
  p.Run(Drag("left", PaletteSymbol(6), p.On(p.Last())));
  StrukObject* caseBox = p.Last();
  for (int k = 0; k < 3; ++k)
    p.Run(Drag("left", PaletteSymbol(1), p.On(ChildColumn(caseBox, k)->below)));
  ASSERT_EQ(CheckStack(z.stack), "");

  // The WHILE carried towards the clipboard button: its frame in exclusive-or.
  const std::string box = p.TempPath("box.png");
  p.Run(DragWithPicture("left", p.On(p.Nth(1)), {185, 459}, box));
  ExpectGolden(box, "drag_box");
  // The CASE's middle branch carried by its head: outlined along the slanted head line.
  const std::string column = p.TempPath("column.png");
  p.Run(DragWithPicture("left", p.On(ChildColumn(caseBox, 1)), {300, 380}, column));
  ExpectGolden(column, "drag_case_column");
  // Both drags changed nothing (the copy went to the clipboard, the column onto empty space).
  EXPECT_EQ(ChainShape(z.edit.clipboard.content.get()), "WHILE[ANWEISUNG]");
}

}  // namespace
}  // namespace zelm::test
