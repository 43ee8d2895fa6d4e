// Loading and saving Structorizer diagrams through the load and save commands' functions, in a
// temporary folder on the headless platform: the called diagrams of the folder, the notice of
// what was dropped, one file per structogram with the overwrite question and the backup.
#include <gtest/gtest.h>

#include <string>

#include "files/load_save.h"
#include "files/nsd_files.h"
#include "load_save_test_support.h"
#include "model/object_record.h"
#include "model/tree_check.h"
#include "nsd_test_support.h"

namespace zelm {
namespace {

using test::ClickBoxButton;
using test::DescribeHeld;
using test::NsdFixture;
using test::ReadAll;
using test::Rig;
using test::TempTree;

// A folder with the diagrams of the "calls" fixture.
struct Folder {
  Folder() {
    for (const char* name : {"haupt.nsd", "Sortieren.nsd", "tausche.nsd", "fremd.nsd"}) {
      t.Put(name, NsdFixture(std::string("calls/") + name));
    }
  }
  TempTree t;
};

std::string Names(const StructogramStack& stack) {
  std::string names;
  for (const StrukObject* root = stack.stackHead; root != nullptr; root = root->below) {
    names += std::string(root->record.Name()->view()) + " ";
  }
  return names;
}

TEST(NsdLoadSave, LoadingNewBringsTheCalledDiagramsOfTheFolder) {
  Folder folder;
  Rig rig;
  LoadSaveContext ctx = rig.Context();
  int layouts = 0;
  rig.program.stack.hooks.layoutActive = [&layouts](bool) { ++layouts; };
  rig.program.stack.modified = true;

  const LoadResult r = LoadNew(ctx, folder.t / "HAUPT.NSD");
  EXPECT_TRUE(r.opened);
  EXPECT_EQ(r.error, kOk);
  // "Sort" finds "sort" of Sortieren.nsd, which calls tausche, which calls sort again; nothing
  // calls "fremd", and "fehlt" is no diagram of the folder.
  EXPECT_EQ(Names(rig.program.stack), "Haupt sort tausche ");
  EXPECT_EQ(layouts, 3);
  EXPECT_EQ(rig.program.stack.active, rig.program.stack.stackHead);
  EXPECT_EQ(rig.program.stack.programName.view(), "Haupt");
  EXPECT_FALSE(rig.program.stack.modified);
  EXPECT_EQ(rig.currentFileName, folder.t / "HAUPT.NSD");
  EXPECT_EQ(CheckStack(rig.program.stack), "");
  const StrukObject* sort = rig.program.stack.stackHead->below;
  EXPECT_EQ(TextString(*sort->record.Parameters()), "a: array; n: int");
  EXPECT_EQ(TextString(sort->record.text), "sortiert a");
  // Sortieren.nsd has a colour: one notice for the whole load.
  EXPECT_EQ(rig.platform->ExhaustedAnswers(), 1);
}

TEST(NsdLoadSave, AddingKeepsTheProgramAndSkipsWhatItHasAlready) {
  Folder folder;
  Rig rig;
  LoadSaveContext ctx = rig.Context();
  *rig.program.stack.stackHead->record.Name() = "TAUSCHE";
  rig.program.stack.modified = false;

  EXPECT_TRUE(AddProgram(ctx, folder.t / "Sortieren.nsd").opened);
  EXPECT_EQ(Names(rig.program.stack), "TAUSCHE sort ");
  EXPECT_EQ(rig.program.stack.active, rig.program.stack.stackHead->below);
  EXPECT_TRUE(rig.program.stack.modified);
  EXPECT_EQ(rig.currentFileName, "OHNENAME.SMD");

  // A file that is no diagram: its error is reported and nothing is added.
  folder.t.Put("kaputt.nsd", "<root><children>");
  const LoadResult bad = AddProgram(ctx, folder.t / "kaputt.nsd");
  EXPECT_TRUE(bad.opened);
  EXPECT_EQ(bad.error, 1290);
  EXPECT_EQ(Names(rig.program.stack), "TAUSCHE sort ");
  EXPECT_FALSE(AddProgram(ctx, folder.t / "weg.nsd").opened);
}

TEST(NsdLoadSave, SavingAllWritesOneDiagramPerStructogramAndReadsBack) {
  Folder folder;
  Rig rig;
  LoadSaveContext ctx = rig.Context();
  ASSERT_TRUE(LoadNew(ctx, folder.t / "haupt.nsd").opened);
  std::string before;
  for (const StrukObject* root = rig.program.stack.stackHead; root; root = root->below) {
    before += DescribeHeld(root);
  }
  folder.t.MakeDir("ablage");
  folder.t.Put("ablage/sort.nsd", "alt");
  rig.program.stack.modified = true;

  // Every file is new but sort.nsd, whose question takes the script's Enter ("Ja").
  EXPECT_TRUE(WriteProgramFile(ctx, folder.t / "ablage/Programm.NSD"));
  EXPECT_FALSE(rig.program.stack.modified);
  EXPECT_EQ(ReadAll(folder.t / "ablage/sort.BAK"), "alt");
  EXPECT_NE(ReadAll(folder.t / "ablage/Programm.NSD").find("type=\"program\""), std::string::npos);
  EXPECT_NE(ReadAll(folder.t / "ablage/tausche.nsd").find("type=\"sub\""), std::string::npos);

  Rig again;
  LoadSaveContext ctx2 = again.Context();
  ASSERT_EQ(LoadNew(ctx2, folder.t / "ablage/Programm.NSD").error, kOk);
  std::string after;
  for (const StrukObject* root = again.program.stack.stackHead; root; root = root->below) {
    after += DescribeHeld(root);
  }
  EXPECT_EQ(after, before);
}

TEST(NsdLoadSave, AnsweringNoKeepsThatFileAndSavesTheOthers) {
  TempTree t;
  t.Put("b.nsd", "alt");
  // The overwrite question for b.nsd stands at the centre of the 640 x 480 screen.
  Rig rig(ClickBoxButton(160, 120, 2, 2));
  LoadSaveContext ctx = rig.Context();
  ErrorCode code = kOk;
  ASSERT_NE(NewProcedure(rig.program.ctx, rig.program.stack, "b", code), nullptr);
  ASSERT_NE(NewProcedure(rig.program.ctx, rig.program.stack, "c/d", code), nullptr);
  rig.program.stack.modified = true;

  EXPECT_FALSE(WriteProgramFile(ctx, t / "a.nsd"));
  EXPECT_TRUE(rig.program.stack.modified);
  EXPECT_EQ(ReadAll(t / "b.nsd"), "alt");
  EXPECT_NE(ReadAll(t / "a.nsd"), "");
  EXPECT_NE(ReadAll(t / "c_d.nsd"), "");
}

TEST(NsdLoadSave, FileNamesForStructograms) {
  EXPECT_EQ(NsdFileNameFor("sort"), "sort.nsd");
  EXPECT_EQ(NsdFileNameFor("Gr\x94\xE1"
                           "e"),
            "Größe.nsd");
  EXPECT_EQ(NsdFileNameFor("a/b\\c"), "a_b_c.nsd");
  EXPECT_EQ(NsdFileNameFor(".."), "_...nsd");
  EXPECT_EQ(NsdFileNameFor(""), "_.nsd");
  EXPECT_TRUE(IsNsdName("x/Euklid.NSD"));
  EXPECT_FALSE(IsNsdName("x.nsd/PROG.SMD"));
}

}  // namespace
}  // namespace zelm
