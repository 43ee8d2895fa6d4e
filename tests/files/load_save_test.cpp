// The load and save commands with their questions, on a program in memory and a temporary
// directory, answered by scripts; and the emergency save.
#include "files/load_save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/open_text_file.h"
#include "files/smd_output.h"
#include "files/smd_writer.h"
#include "load_save_test_support.h"
#include "platform/files.h"
#include "platform/png_image.h"
#include "ui/error_report.h"
#include "ui/pointer.h"

namespace zelm {
namespace {

using test::ClickBoxButton;
using test::ClickRow;
using test::DescribeStored;
using test::Example;
using test::FileSizeLimit;
using test::Program;
using test::ReadAll;
using test::Rig;
using test::ScratchFilesIn;
using test::TempTree;

namespace fs = std::filesystem;

// A button of the load or save question (three buttons at the question's place).
std::string Answer(int button) {
  // Buttons count from 1. In the load question they are Neu, adding and ABBRUCH, in the question
  // about the old program speichern, verwerfen and ABBRUCH, and in the save question Alles,
  // Aktives and ABBRUCH.
  return ClickBoxButton(test::kQuestionX, test::kQuestionY, 3, button);
}

// What a program holds after loading `file` alone.
std::string Loaded(const std::string& file) {
  Program p;
  EXPECT_EQ(p.LoadNew(Example(file)), kOk);
  return DescribeStored(p.stack);
}

std::string ActiveOnly(const std::string& file) {
  Program p;
  EXPECT_EQ(p.LoadNew(Example(file)), kOk);
  // Writes the active structogram straight into memory, so its bytes can be compared with what the
  // save command leaves on disk, or serve as a file to be added.
  SmdOutput out;
  SmdWriter writer{out, p.system, p.printer};
  WriteActive(writer, p.stack.active);
  return out.Bytes();
}

// A directory with the three example programs; saving goes to its subdirectory "ablage".
struct Tree {
  Tree() {
    for (const std::string& name : test::kExamples) t.Put(name, Example(name));
    t.MakeDir("ablage");
  }
  TempTree t;
};
// The load selector's rows: "..", "ablage", GGT.SMD, MENUE.SMD, SORTIER.SMD.
constexpr int kRowGgt = 3;
constexpr int kRowSortier = 5;

// A rig with GGT.SMD loaded, marked as changed and named ALT.SMD. Loading has to come first: it
// clears the modified flag, sets the file name and resets the call stack, and would undo the three
// assignments after it.
struct Started {
  explicit Started(const Tree& tree, const std::string& script) : rig(script) {
    rig.smdLoadDir = tree.t.dir();
    rig.smdSaveDir = tree.t.dir() + "ablage/";
    rig.startDirectory = tree.t.dir();
    LoadSaveContext ctx = rig.Context();
    // The hook keeps a pointer to this object, so a context must not be used once its Started is
    // gone.
    ctx.hooks.resetCallStack = [this] { ++callStackResets; };
    EXPECT_TRUE(LoadNew(ctx, tree.t / "GGT.SMD").opened);
    rig.program.stack.modified = true;
    rig.currentFileName = "ALT.SMD";
    callStackResets = 0;
  }
  LoadSaveContext Context() {
    LoadSaveContext ctx = rig.Context();
    ctx.hooks.resetCallStack = [this] { ++callStackResets; };
    return ctx;
  }
  std::string Stored() const { return DescribeStored(rig.program.stack); }
  Rig rig;
  int callStackResets = 0;
};

TEST(LoadSave, LoadingNewReplacesTheWholeProgram) {
  Tree tree;
  Started s(tree, "");
  LoadSaveContext ctx = s.Context();
  const LoadResult r = LoadNew(ctx, tree.t / "sortier.smd");
  EXPECT_TRUE(r.opened);
  EXPECT_EQ(r.error, kOk);
  EXPECT_EQ(s.Stored(), Loaded("SORTIER.SMD"));
  // After loading anew the head of the stack is active, whereas adding activates the last
  // structogram.
  EXPECT_EQ(s.rig.program.stack.active, s.rig.program.stack.stackHead);
  EXPECT_FALSE(s.rig.program.stack.modified);
  EXPECT_EQ(s.rig.currentFileName, tree.t / "sortier.smd");
  EXPECT_EQ(s.callStackResets, 1);

  // A file that is not there changes nothing; its notice takes the script's answer.
  const std::string before = s.Stored();
  const LoadResult missing = LoadNew(ctx, tree.t / "weg.smd");
  EXPECT_FALSE(missing.opened);
  EXPECT_EQ(missing.error, kDosFileNotFound);
  EXPECT_EQ(s.Stored(), before);
  EXPECT_EQ(s.rig.currentFileName, tree.t / "sortier.smd");
  EXPECT_EQ(s.callStackResets, 1);
  // The script is empty, so the notice took the one answer given beyond its end.
  EXPECT_EQ(s.rig.platform->ExhaustedAnswers(), 1);
}

// A structogram file larger than the bound of the small files loads, new or added: one text line
// of the size carries it (cut as any long line is), so the test stays quick.
TEST(LoadSave, AProgramFileAboveTheSmallFilesBoundLoads) {
  TempTree t;
  const std::string head =
      "PROGRAM Lang\r\nPROCEDURE LANG\r\nATTRIBUTE\r\nTEXT\r\n*\r\nTEXTEND\r\nATTR_END\r\n"
      "BEGIN\r\nANWEISUNG\r\nATTRIBUTE\r\nTEXT\r\n";
  const std::string tail =
      "\r\nTEXTEND\r\nATTR_END\r\nANWEISUNG\r\nATTRIBUTE\r\nTEXT\r\nLetzter Schritt\r\n"
      "TEXTEND\r\nATTR_END\r\nEND\r\n";
  std::string bytes = head;
  // The run of x alone is as long as the small files' bound, so head and tail push the file over
  // it.
  bytes.append(Files::kMaxReadBytes, 'x');
  bytes += tail;
  t.Put("LANG.SMD", bytes);
  bytes = {};
  Rig rig;
  LoadSaveContext ctx = rig.Context();
  for (const bool added : {false, true}) {
    SCOPED_TRACE(added ? "added" : "new");
    const LoadResult r = added ? AddProgram(ctx, t / "LANG.SMD") : LoadNew(ctx, t / "LANG.SMD");
    EXPECT_TRUE(r.opened);
    EXPECT_EQ(r.error, kOk);
    const std::string stored = DescribeStored(rig.program.stack.active);
    // The step after the long line shows that reading went on past it, and 40 of the x show that
    // the line was cut and not dropped.
    EXPECT_NE(stored.find("Letzter Schritt"), std::string::npos) << stored.substr(0, 400);
    EXPECT_NE(stored.find(std::string(40, 'x')), std::string::npos);
    EXPECT_EQ(rig.platform->ExhaustedAnswers(), 0) << "no box";
  }
}

TEST(LoadSave, AddingAppendsTheStructogramsAndMakesTheLastActive) {
  Tree tree;
  tree.t.Put("EINZELN.SMD", ActiveOnly("SORTIER.SMD"));
  Started s(tree, "");
  const int before = StructogramCount(s.rig.program.stack);
  // Copied, because the view refers to the program's own storage, which the calls below could
  // change.
  const std::string name(s.rig.program.stack.programName.view());
  const std::string settings = DescribeStored(s.rig.program.system, s.rig.program.printer);
  LoadSaveContext ctx = s.Context();
  s.rig.program.stack.modified = false;

  EXPECT_TRUE(AddProgram(ctx, tree.t / "EINZELN.SMD").opened);
  EXPECT_EQ(StructogramCount(s.rig.program.stack), before + 1);
  // Indexes start at 0, so the old count is the index of the first structogram added.
  StrukObject* last = StructogramAt(s.rig.program.stack, before);
  EXPECT_EQ(s.rig.program.stack.active, last);
  EXPECT_TRUE(s.rig.program.stack.modified);

  Program sortier;
  ASSERT_EQ(sortier.LoadNew(Example("SORTIER.SMD")), kOk);
  EXPECT_TRUE(AddProgram(ctx, tree.t / "SORTIER.SMD").opened);
  const int all = StructogramCount(s.rig.program.stack);
  EXPECT_EQ(all, before + 1 + StructogramCount(sortier.stack));
  EXPECT_EQ(DescribeStored(s.rig.program.stack.active),
            DescribeStored(StructogramAt(sortier.stack, StructogramCount(sortier.stack) - 1)));
  // The added file's program name and settings are not taken.
  EXPECT_EQ(s.rig.program.stack.programName.view(), name);
  EXPECT_EQ(DescribeStored(s.rig.program.system, s.rig.program.printer), settings);
  // Unlike loading anew, adding does not reset the call stack.
  EXPECT_EQ(s.callStackResets, 0);
}

// Scripts answer in the order the command asks: Neu, then what to do with the unsaved program,
// then the selectors. Saving first runs the save selector with ALT.SMD offered and confirmed by
// Enter; after that row 5 of the load selector picks SORTIER.SMD. In the cases that give up on the
// way, the old program stays loaded and marked as modified, even when verwerfen was already
// chosen.
TEST(LoadSave, TheLoadCommandsQuestions) {
  const std::string ggt = Loaded("GGT.SMD");
  const std::string sortier = Loaded("SORTIER.SMD");
  struct Case {
    const char* name;
    std::string script;
    std::string program;  // what is loaded afterwards
    bool modified;
    bool savedOld;   // the old program was saved as ablage/ALT.SMD
    bool redrawAll;  // the command asked for the whole screen
  } cases[] = {
      {"ABBRUCH", Answer(3), ggt, true, false, false},
      {"Neu, speichern, the selector cancelled", Answer(1) + Answer(1) + "key Esc\n", ggt, true,
       false, false},
      {"Neu, speichern, saved, then loaded",
       Answer(1) + Answer(1) + "key Enter\nwait 5\n" + ClickRow(kRowSortier), sortier, false, true,
       true},
      {"Neu, verwerfen", Answer(1) + Answer(2) + ClickRow(kRowSortier), sortier, false, false,
       true},
      {"Neu, ABBRUCH at the second question", Answer(1) + Answer(3), ggt, true, false, false},
      {"Neu, the selector cancelled", Answer(1) + Answer(2) + "key Esc\n", ggt, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tree tree;
    Started s(tree, c.script);
    LoadSaveContext ctx = s.Context();
    // Set beforehand so that the check below sees the command clear it, which it does even after
    // ABBRUCH.
    s.rig.redrawWorkspace = true;
    LoadCommand(ctx);
    EXPECT_EQ(s.Stored(), c.program);
    EXPECT_EQ(s.rig.program.stack.modified, c.modified);
    EXPECT_EQ(fs::exists(tree.t.path() / "ablage/ALT.SMD"), c.savedOld);
    if (c.savedOld) {
      // Loading the saved file again shows that the old program was written completely before the
      // new one replaced it.
      Program old;
      EXPECT_EQ(old.LoadNew(ReadAll(tree.t / "ablage/ALT.SMD")), kOk);
      EXPECT_EQ(DescribeStored(old.stack), ggt);
    }
    EXPECT_EQ(s.rig.redrawAll, c.redrawAll);
    EXPECT_FALSE(s.rig.redrawWorkspace);
    if (c.program == sortier) {
      EXPECT_EQ(s.rig.currentFileName, tree.t / "SORTIER.SMD");
      // Loading also moves the save directory, from ablage/ to the directory the program came
      // from.
      EXPECT_EQ(s.rig.smdSaveDir, tree.t.dir());
    }
    EXPECT_EQ(s.rig.platform->ExhaustedAnswers(), 0) << "every question was answered";
  }
}

TEST(LoadSave, LoadingAddedThroughTheCommand) {
  Tree tree;
  Started s(tree, Answer(2) + ClickRow(kRowGgt));
  const int before = StructogramCount(s.rig.program.stack);
  LoadSaveContext ctx = s.Context();
  s.rig.program.stack.modified = false;
  LoadCommand(ctx);
  // GGT.SMD is added to itself, so the count doubles. The program keeps its own file name, and the
  // added structograms make it modified.
  EXPECT_EQ(StructogramCount(s.rig.program.stack), 2 * before);
  EXPECT_TRUE(s.rig.program.stack.modified);
  EXPECT_EQ(s.rig.currentFileName, "ALT.SMD");
  EXPECT_TRUE(s.rig.redrawAll);
}

// Both kinds of saving write ablage/ALT.SMD and make it the current file, but only Alles clears
// the modified flag: Aktives does not store the program as a whole.
TEST(LoadSave, TheSaveCommandWritesAllOrTheActiveStructogram) {
  struct Case {
    const char* name;
    std::string script;
    std::string bytes;  // of ablage/ALT.SMD afterwards, empty when none
    bool modified;
  } cases[] = {
      {"Alles", Answer(1) + "key Enter\n", Example("GGT.SMD"), false},
      {"Aktives", Answer(2) + "key Enter\n", ActiveOnly("GGT.SMD"), true},
      {"ABBRUCH", Answer(3), "", true},
      {"the selector cancelled", Answer(1) + "key Esc\n", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tree tree;
    Started s(tree, c.script);
    LoadSaveContext ctx = s.Context();
    SaveCommand(ctx);
    const std::string saved = tree.t / "ablage/ALT.SMD";
    EXPECT_EQ(fs::exists(saved), !c.bytes.empty());
    if (!c.bytes.empty()) {
      EXPECT_EQ(ReadAll(saved), c.bytes);
      EXPECT_EQ(s.rig.currentFileName, saved);
    }
    EXPECT_EQ(s.rig.program.stack.modified, c.modified);
    EXPECT_EQ(s.rig.redrawAll, !c.bytes.empty());
    EXPECT_EQ(s.rig.platform->ExhaustedAnswers(), 0);
  }
}

// ALT.SMD exists, so the second Enter confirms overwriting it. Its content moves to ALT.BAK and
// replaces the older backup there, so one previous version is kept and not two.
TEST(LoadSave, SavingOverAFileKeepsItsPreviousContentAsBackup) {
  Tree tree;
  tree.t.Put("ablage/ALT.SMD", "previous");
  tree.t.Put("ablage/ALT.BAK", "older");
  Started s(tree, "wait 1\nkey Enter\nwait 5\nkey Enter\n");
  LoadSaveContext ctx = s.Context();
  EXPECT_TRUE(SaveAll(ctx));
  EXPECT_EQ(ReadAll(tree.t / "ablage/ALT.SMD"), Example("GGT.SMD"));
  EXPECT_EQ(ReadAll(tree.t / "ablage/ALT.BAK"), "previous");
  EXPECT_FALSE(s.rig.program.stack.modified);
}

TEST(LoadSave, AFullDiskIsReportedAndLosesNothing) {
  Tree tree;
  tree.t.Put("ablage/ALT.SMD", "previous");
  tree.t.Put("ablage/ALT.BAK", "older");
  // The selector's OK, the overwrite question's Ja; the error box takes the script's end.
  Started s(tree, "wait 1\nkey Enter\nwait 5\nkey Enter\n");
  LoadSaveContext ctx = s.Context();
  bool saved = true;
  {
    // The block ends the limit before the checks run. The write fails when it needs more than 512
    // bytes, and both the file and its backup must then be as they were; so neither may be
    // replaced before the new content is complete.
    FileSizeLimit limit(512);
    saved = SaveAll(ctx);
  }
  EXPECT_FALSE(saved);
  EXPECT_TRUE(s.rig.program.stack.modified);
  EXPECT_EQ(ReadAll(tree.t / "ablage/ALT.SMD"), "previous");
  EXPECT_EQ(ReadAll(tree.t / "ablage/ALT.BAK"), "older");
  EXPECT_TRUE(ScratchFilesIn(tree.t.path() / "ablage").empty());
  EXPECT_EQ(s.rig.platform->ExhaustedAnswers(), 1) << "the error was shown";
}

// The pointer's neighbourhood (its hot spot at x, y) in a picture taken while a box waits.
std::vector<std::uint32_t> PointerArea(const std::string& png, int x, int y) {
  RgbImage image;
  EXPECT_EQ(ReadPng(png, image), kOk);
  std::vector<std::uint32_t> area;
  // Covers 20 by 20 pixels, starting two to the left of the hot spot and two above it: for 440,
  // 188 these are columns 438 to 457 and rows 186 to 205. The right and lower sides stop at the
  // picture's edge.
  for (int row = y - 2; row < y + 18 && row < image.height; ++row) {
    for (int col = x - 2; col < x + 18 && col < image.width; ++col)
      area.push_back(image.At(col, row));
  }
  return area;
}

TEST(LoadSave, TheErrorBoxOfAFailedSaveShowsTheNormalPointer) {
  Tree tree;
  const std::string script =
      "move 440 188\nwait 3\nscreenshot " + tree.t / "box.png" + "\nwait 1\nkey Enter\nwait 5\n";
  // The same error box shown with the normal pointer, for comparison.
  {
    Rig rig(script);
    SetPointerShape(*rig.ui, PointerShapeId::kArrow);
    ReportError(*rig.ui, kDosPathNotFound);
  }
  // Read before the next run, because the same script writes its screenshot to the same file
  // again.
  const auto expected = PointerArea(tree.t / "box.png", 440, 188);
  Started s(tree, script);
  LoadSaveContext ctx = s.Context();
  // The directory fehlt does not exist, so the save fails with the error reported above, and the
  // two pictures can differ here just by the pointer.
  EXPECT_FALSE(WriteProgramFile(ctx, tree.t / "fehlt/NEU.SMD"));
  EXPECT_EQ(PointerArea(tree.t / "box.png", 440, 188), expected) << "the busy pointer was shown";
}

TEST(LoadSave, TheEmergencySaveWritesEverythingWithoutAsking) {
  Tree tree;
  // A file left by an earlier emergency must become the backup instead of being lost.
  tree.t.Put("zelmtemp.$$$", "from an earlier crash");
  Started s(tree, "");
  tree.t.Put("MEHR.SMD", Example("SORTIER.SMD"));
  LoadSaveContext ctx = s.Context();
  ASSERT_TRUE(AddProgram(ctx, tree.t / "MEHR.SMD").opened);
  // Taken after adding, so it holds the structograms of both files.
  const std::string expected = s.rig.program.Write();
  // A save that the end interrupts: its scratch file must not stay.
  TextFileWriter interrupted;
  ASSERT_EQ(interrupted.Create(ctx.files, tree.t / "ablage/HALB.SMD"), kOk);
  // Makes sure that the unfinished writer has a scratch file at this moment; otherwise its absence
  // after the emergency save would say nothing.
  ASSERT_EQ(ScratchFilesIn(tree.t.path() / "ablage").size(), 1u);

  EXPECT_EQ(EmergencySave(ctx, 143, 50), kOk);
  EXPECT_EQ(ReadAll(tree.t / "zelmtemp.$$$"), expected);
  EXPECT_EQ(ReadAll(tree.t / "zelmtemp.BAK"), "from an earlier crash");
  EXPECT_TRUE(ScratchFilesIn(tree.t.path() / "ablage").empty());
  EXPECT_TRUE(ScratchFilesIn(tree.t.path()).empty());
  // Two warning squares for an exit code of 143, light red beside their icons.
  const Graphics& g = s.rig.platform->graphics;
  // The squares lie 32 pixels apart, at x = 1 and x = 33; the 0 at x = 65 shows that there is no
  // third.
  EXPECT_EQ(g.RawPixel(1, 81), 12);
  EXPECT_EQ(g.RawPixel(33, 81), 12);
  EXPECT_EQ(g.RawPixel(65, 81), 0);
  // The notice waited once for an answer and no question was asked before writing.
  EXPECT_EQ(s.rig.platform->ExhaustedAnswers(), 1);
}

}  // namespace
}  // namespace zelm
