// The program on a modern desktop: typed characters outside code page 437, the window title,
// where the user's files go, long file names and the mouse wheel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/main_loop.h"
#include "app/window_title.h"
#include "app/zelm_fixture.h"
#include "layout/workspace_view.h"
#include "ui/area_table.h"
#include "ui/pointer.h"
#include "ui/sounds.h"

namespace zelm {
namespace {

using test::StartedZelm;
using test::TempDir;
using test::WriteFile;

constexpr const char* kTitleLine = "200 8";

std::string ClickAt(const char* point) {
  return std::string("move ") + point + "\nclick left\nwait 10\nmove " + point + "\nwait 10\n";
}

TEST(Desktop, TypedCharactersTakeTheirNearestFormOrBeep) {
  // "A–B≠C…”": the dash and the quote have plain forms, "≠" has none and is refused.
  StartedZelm s(ClickAt(kTitleLine) +
                "key Ctrl+Y\ntext \"A\xE2\x80\x93"
                "B\xE2\x89\xA0"
                "C\xE2\x80\xA6\xE2\x80\x9D\"\n"
                "key Enter\nkey Alt+E\n");
  Zelm& z = *s.z;
  z.platform.speaker.ClearRecorded();
  LoopPass(z);
  EXPECT_EQ(z.stack.programName, "A-BC...\"");
  EXPECT_EQ(z.platform.speaker.Recorded(), BeepTones()) << "one error beep for the refused sign";
}

TEST(Desktop, RefusedCharacterIsSilentWithTheErrorBeepOff) {
  StartedZelm s(ClickAt(kTitleLine) + "key Ctrl+Y\ntext \"x\xE2\x89\xA0\"\nkey Enter\nkey Alt+E\n");
  Zelm& z = *s.z;
  z.ui.feedback.errorBeep = false;
  z.platform.speaker.ClearRecorded();
  LoopPass(z);
  EXPECT_EQ(z.stack.programName, "x");
  EXPECT_TRUE(z.platform.speaker.Recorded().empty());
}

TEST(Desktop, WindowTitleNamesFileAndProgramAndMarksChanges) {
  StartedZelm s(ClickAt(kTitleLine) + "key Ctrl+Y\ntext \"Bubblesort\"\nkey Enter\nwait 5\n");
  Zelm& z = *s.z;
  LoopPass(z);
  EXPECT_EQ(z.platform.display.Title(), "OHNENAME.SMD - Zelm");
  LoopPass(z);
  EXPECT_EQ(z.platform.display.Title(), "*OHNENAME.SMD (Bubblesort) - Zelm");
  EXPECT_EQ(z.platform.display.BackdropColour(), z.system.frameBg);
}

TEST(Desktop, WheelScrollsTheWorkspaceByTheButtonsSteps) {
  struct Case {
    const char* key;
    int sx, sy;  // the direction of the change
  } cases[] = {{"WheelDown", 0, 1}, {"Shift+WheelDown", 1, 0}, {"WheelRight", 1, 0}};
  for (const Case& c : cases) {
    StartedZelm s(std::string("key ") + c.key + "\nwait 2\nkey " + c.key + "\nwait 2\n");
    Zelm& z = *s.z;
    test::FillWithStatements(z, 200, 300);
    LoopPass(z);
    const int sx1 = z.view.sx, sy1 = z.view.sy;
    EXPECT_EQ(sx1 > 0, c.sx > 0) << c.key;
    EXPECT_EQ(sy1 > 0, c.sy > 0) << c.key;
    LoopPass(z);
    EXPECT_EQ(z.view.sx, 2 * sx1) << c.key;
    EXPECT_EQ(z.view.sy, 2 * sy1) << c.key;
    // The same step as a click on the scroll button.
    const int before = c.sy ? z.view.sy : z.view.sx;
    ScrollStep(z.screen, c.sy ? kAreaScrollDownTop : kAreaScrollRightLeft, kClickLeft);
    EXPECT_EQ((c.sy ? z.view.sy : z.view.sx) - before, c.sy ? sy1 : sx1) << c.key;
  }
  StartedZelm s("key WheelDown\nwait 2\nkey WheelUp\nwait 2\n");
  test::FillWithStatements(*s.z, 200, 10);
  LoopPass(*s.z);
  EXPECT_GT(s.z->view.sy, 0);
  LoopPass(*s.z);
  EXPECT_EQ(s.z->view.sy, 0);
}

TEST(Desktop, CommandLineFileIsFoundInTheCurrentDirectory) {
  // The INI file sends loading elsewhere; a bare name on the command line still means the file
  // in the folder Zelm was started in, as for any program.
  const auto prepare = [](const TempDir& dir, Zelm&) {
    std::filesystem::create_directories(dir.path() / "elsewhere");
    WriteFile(dir.path() / "Zelm.INI", "DRIVERS  :" + std::string(ZELM_PROGRAM_DIR) +
                                           "\r\nFONTS    :" + ZELM_PROGRAM_DIR +
                                           "\r\nSMD      :" + dir.str() + "elsewhere/\r\n");
    std::filesystem::copy_file(std::string(ZELM_PROGRAM_DIR) + "/GGT.SMD",
                               dir.path() / "Euklid.smd");
  };
  StartedZelm s("", {"Euklid.smd"}, prepare);
  ASSERT_FALSE(s.result.has_value());
  EXPECT_EQ(s.z->files.fileName, s.dir.str() + "Euklid.smd");
  EXPECT_FALSE(s.z->stack.programName == std::string_view("UNBEKANNT"));
}

TEST(Desktop, LargerModesOfTheirOwnOptions) {
  struct Case {
    const char* option;
    int maxX, maxY;
  } cases[] = {{"/XGA", 1023, 767}, {"/sxga", 1279, 1023}, {"/XGA /VGA", 639, 479}};
  for (const Case& c : cases) {
    std::vector<std::string> words;
    std::istringstream in(c.option);
    for (std::string w; in >> w;) words.push_back(w);
    StartedZelm s("", words);
    ASSERT_FALSE(s.result.has_value()) << c.option;
    EXPECT_EQ(s.z->display.maxX, c.maxX) << c.option;
    EXPECT_EQ(s.z->display.maxY, c.maxY) << c.option;
    EXPECT_EQ(s.z->view.geometry.maxX, c.maxX) << "the screen's layout follows the mode";
  }
}

// An installed Zelm (binary in PREFIX/bin, data in PREFIX/share/zelm) started from any folder
// finds its data and keeps the user's files in that folder.
TEST(Desktop, InstalledProgramRunsFromAnyFolder) {
  TempDir prefix, work;
  const std::string buildDir = std::string(ZELM_PROGRAM_DIR) + "/..";
  const std::string install = "cmake --install '" + buildDir + "' --prefix '" + prefix.str() +
                              "' > '" + prefix.str() + "install.log' 2>&1";
  ASSERT_EQ(std::system(install.c_str()), 0);
  ASSERT_TRUE(std::filesystem::exists(prefix.path() / "share/zelm/ERROR.MSG"));
  ASSERT_TRUE(std::filesystem::exists(prefix.path() / "share/zelm/SANS.CHR"));
  // F4 turns on the vector-font preview, which needs the font from the data folder.
  WriteFile(work.path() / "run.txt", "wait 2\nkey F4\nwait 2\nscreenshot shot.png\nkey Alt+X\n");
  const std::string run = "cd '" + work.str() + "' && '" + prefix.str() +
                          "bin/zelm' --headless --script run.txt > out.txt 2>&1";
  EXPECT_EQ(std::system(run.c_str()), 0);
  std::ifstream out(work.path() / "out.txt");
  std::stringstream text;
  text << out.rdbuf();
  EXPECT_EQ(text.str(), "");
  EXPECT_TRUE(std::filesystem::exists(work.path() / "shot.png"));
  EXPECT_FALSE(std::filesystem::exists(prefix.path() / "bin/shot.png"));
}

}  // namespace
}  // namespace zelm
