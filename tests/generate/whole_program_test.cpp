// The zelm program started headless: source generation through the menu, with the save
// button's right click, the scope question, both selectors and the tabs question.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../files/load_save_test_support.h"
#include "generate/language_definition.h"
#include "generate/source_generator.h"

namespace zelm {
namespace {

using test::ClickAt;
using test::ClickBoxButton;
using test::ClickRow;
using test::ReadAll;
using test::TempTree;

namespace fs = std::filesystem;

// The path is put between single quotes in a shell command below, so it must not contain one
// itself.
const std::string kProgramDir = ZELM_PROGRAM_DIR;

// The corner of the questions on the 640 × 480 editor screen.
constexpr int kQuestionX = 160;
constexpr int kQuestionY = 424 - 120;

// The field's rectangle counts from the selector's corner, hence the added 184 and 140; the click
// goes to its middle. Ctrl+Y comes before the text so that the name is not added to what the field
// already holds.
std::string TypedName(const std::string& name) {
  const SelectorRect r = SelectorAreaRect(kSelNameField);
  return ClickAt(184 + r.x + r.width / 2, 140 + r.y + r.height / 2) + "key Ctrl+Y\ntext \"" + name +
         "\"\nkey Enter\nwait 5\n";
}

// What the generation gives for `file` with the definition at `definitionPath`.
std::string Expected(const std::string& file, const std::string& definitionPath, bool convertTabs) {
  test::Program program;
  EXPECT_EQ(program.LoadNew(ReadAll(file)), kOk);
  LanguageDefinition definition;
  bool valid = false;
  EXPECT_EQ(ReadLanguageDefinition(definitionPath, definition, valid), kOk);
  EXPECT_TRUE(valid);
  // Without a file to write to, the text stays in the output and Pending() returns all of it.
  SourceOutput out(nullptr, convertTabs, 8);
  EXPECT_EQ(GenerateProgram(definition, program.stack, {}, out, {}), kOk);
  return out.Pending();
}

TEST(WholeProgram, GeneratesSourceThroughTheMenu) {
  TempTree t;
  t.MakeDir("defs");
  t.MakeDir("quellen");
  // The program reads the copy in defs, while Expected() uses this one.
  const std::string definition = kProgramDir + "/PASCAL.SSD";
  t.Put("defs/PASCAL.SSD", ReadAll(definition));
  t.Put("SORT_PAS.SMD", ReadAll(kProgramDir + "/SORT_PAS.SMD"));
  // The output gets a directory of its own, so whatever turns up in quellen was written by this
  // run.
  t.Put("Zelm.INI", "DRIVERS:" + kProgramDir + "/\r\nFONTS:" + kProgramDir + "/\r\nSMD:" + t.dir() +
                        "\r\nSSD:" + t.dir() + "defs/\r\nSSD_OUT:" + t.dir() + "quellen/\r\n");
  // The steps must keep the order in which the program asks: scope, definition, tabs, output name.
  // The second button declines the conversion of tabs, which matches the false given to Expected()
  // below. Alt+E then ends the program.
  const std::string script = "wait 5\nmove 313 455\nclick right\nwait 5\n" + ClickAt(224, 394) +
                             ClickRow(2) + ClickBoxButton(kQuestionX, kQuestionY, 2, 2) +
                             TypedName("sort") + "key Alt+E\nwait 10\n";
  t.Put("script.txt", script);
  // The program starts in the temporary directory, where it finds Zelm.INI and the script; timeout
  // turns a hang into a nonzero exit status.
  const std::string command = "cd '" + t.path().string() + "' && timeout 120 '" + kProgramDir +
                              "/zelm' --headless --script script.txt SORT_PAS > log.txt 2>&1";
  const int status = std::system(command.c_str());
  // The exit status has a meaning only if the shell ended normally, so this has to stop the test.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadAll(t / "log.txt");

  std::string written;
  // A further file fails by its name; with no file at all, written stays empty and the comparison
  // fails.
  for (const fs::directory_entry& e : fs::directory_iterator(t.path() / "quellen")) {
    EXPECT_EQ(e.path().filename().string(), "sort.PAS")
        << "the name as typed, the mask's extension";
    written = ReadAll(e.path().string());
  }
  EXPECT_EQ(written, Expected(t / "SORT_PAS.SMD", definition, false));
  EXPECT_NE(written.find("\n\tSortiere(a);\n"), std::string::npos) << "TABs were chosen";
}

}  // namespace
}  // namespace zelm
