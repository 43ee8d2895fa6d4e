// Writing the generated source into a file: the overwrite question, the ".BAK" copy, a write
// that fails part-way, a generation stopped by the user, and includes read from a directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../files/load_save_test_support.h"
#include "files/open_text_file.h"
#include "generate/generate_command.h"
#include "generate/generate_error.h"
#include "smd_builder.h"

namespace zelm {
namespace {

using namespace test::smd;
using test::ClickBoxButton;
using test::FileSizeLimit;
using test::ReadAll;
using test::Rig;
using test::TempTree;

namespace fs = std::filesystem;

// Each template is reduced to the least that shows up in the file: the frame gives the line
// "frame", the root adds nothing around its body, and a statement gives its own text and a line
// end. Expected() spells out the result, so a change to a template here needs the same change
// there.
LanguageDefinition LineDefinition() {
  LanguageDefinition d;
  d.programFrame = "frame\\N";
  d.rootTemplate = "\\@";
  d.statementTemplate = "\\#\\N";
  d.undefinedTemplate = "\\?stop\\N";
  return d;
}

struct Fixture {
  explicit Fixture(std::string_view script = {}) : rig(script) {
    // With 200 statements the source is 6 + 200 * 10 = 2006 bytes, long enough to run into the
    // limit of 1000 bytes that the write error test sets.
    std::vector<test::smd::Lines> body(200, S({"statement"}));
    EXPECT_EQ(rig.program.LoadNew(File("Prog", {Root("Haupt", {"*"}, {}, body)})), kOk);
    SetActive(rig.program.stack, rig.program.stack.stackHead);
  }
  SourceFileResult Write(const std::string& name, bool ask, const GenerateHooks& hooks = {}) {
    return WriteSourceFile(*rig.ui, rig.files(), name, ask, definition, rig.program.stack, {},
                           false, 8, hooks);
  }
  Rig rig;
  LanguageDefinition definition = LineDefinition();
};

std::string Expected() {
  std::string s = "frame\n";
  for (int i = 0; i < 200; ++i) s += "statement\n";
  return s;
}

TEST(SourceFile, ReplacingAFileKeepsThePreviousAsBakAndNeinWritesNothing) {
  TempTree t;
  t.Put("OUT.PAS", "previous");
  t.Put("OUT.BAK", "older");
  {
    Fixture f;
    const SourceFileResult r = f.Write(t / "OUT.PAS", false);
    EXPECT_TRUE(r.written);
    EXPECT_EQ(r.error, kOk);
  }
  EXPECT_EQ(ReadAll(t / "OUT.PAS"), Expected());
  // Only one earlier version is kept: "older" is replaced, not moved on to another name.
  EXPECT_EQ(ReadAll(t / "OUT.BAK"), "previous");

  // The script answers the question with the second of its two buttons, Nein.
  Fixture asked(ClickBoxButton(160, 120, 2, 2));
  const SourceFileResult declined = asked.Write(t / "OUT.PAS", true);
  EXPECT_FALSE(declined.written);
  // Declining is no error, so a caller has to look at written as well as at the code.
  EXPECT_EQ(declined.error, kOk);
  // A second write would have moved the generated text here.
  EXPECT_EQ(ReadAll(t / "OUT.BAK"), "previous");
  EXPECT_EQ(ReadAll(t / "OUT.PAS"), Expected());
}

TEST(SourceFile, AWriteErrorStopsWithItsCodeAndThePreviousFileStays) {
  TempTree t;
  t.Put("OUT.PAS", "previous");
  Fixture f;
  SourceFileResult r;
  {
    FileSizeLimit limit(1000);
    r = f.Write(t / "OUT.PAS", false);
  }
  EXPECT_FALSE(r.written);
  EXPECT_GT(r.error, 0);
  EXPECT_LE(r.error, 255) << "a platform file number";
  EXPECT_EQ(ReadAll(t / "OUT.PAS"), "previous");
  // The old file may become the backup only once the new text is complete, so a failed write
  // leaves no OUT.BAK.
  EXPECT_FALSE(fs::exists(t.path() / "OUT.BAK"));
  EXPECT_TRUE(test::ScratchFilesIn(t.path()).empty());
}

TEST(SourceFile, AbbruchKeepsWhatWasGeneratedUpToThere) {
  TempTree t;
  t.Put("OUT.PAS", "previous");
  Fixture f;
  // The walk along below ends at the last of the 200 statements, so 199 are generated before the
  // undefined box raises the question.
  StrukObject* last = f.rig.program.stack.stackHead->firstChild;
  while (last->below != nullptr) last = last->below;
  ASSERT_EQ(InitRecord(f.rig.program.ctx, last, ObjectKind::kUndefined), kOk);
  GenerateHooks hooks;
  // Answering false stands for the user's Abbruch and ends the generation with kGenCancelled.
  hooks.confirmUntranslatable = [](std::string_view) { return false; };
  const SourceFileResult r = f.Write(t / "OUT.PAS", false, hooks);
  EXPECT_EQ(r.error, kGenCancelled);
  std::string expected = Expected();
  // Only the last line is missing: 2006 - 10 = 1996 bytes. Unlike a write error, a cancelled
  // generation does replace the file and makes the backup.
  expected.resize(expected.size() - std::string("statement\n").size());
  EXPECT_EQ(ReadAll(t / "OUT.PAS"), expected);
  EXPECT_EQ(ReadAll(t / "OUT.BAK"), "previous");
}

TEST(SourceFile, IncludesAreFoundInTheirDirectoryWithoutRegardToCase) {
  TempTree t;
  t.Put("defs/kopf.inc", "eins\r\n");
  t.Put("geheim.inc", "nicht hier");
  const Files files;
  const auto read = IncludeReader(files, t.dir() + "defs/");
  std::string bytes;
  EXPECT_EQ(read("KOPF.INC", bytes), kOk);
  EXPECT_EQ(bytes, "eins\r\n");
  // This file lies one level above defs/, and case does not matter, so only the directory can be
  // the reason that it is not found.
  EXPECT_NE(read("GEHEIM.INC", bytes), kOk);
  EXPECT_NE(read("", bytes), kOk) << "the directory itself is no file";
}

}  // namespace
}  // namespace zelm
