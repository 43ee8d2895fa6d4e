// The zelm program itself, started as a separate process in its headless mode: exit codes as the
// shell sees them (modulo 256), console output and the screenshots of its scripts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/exit_codes.h"
#include "app/zelm_fixture.h"
#include "platform/png_image.h"

namespace zelm {
namespace {

using test::TempDir;
using test::WriteFile;

struct ProgramRun {
  int exitCode = -1;
  std::string output;
};

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs zelm in `dir` with the arguments; its standard output and error are collected.
ProgramRun RunProgram(const TempDir& dir, const std::string& arguments) {
  const std::string command = "cd '" + dir.str() + "' && '" + test::ProgramPath() + "' " +
                              arguments + " > output.txt 2>&1; echo $? > status.txt";
  EXPECT_EQ(std::system(command.c_str()), 0);
  ProgramRun run;
  run.exitCode = std::stoi(ReadText(dir.path() / "status.txt"));
  run.output = ReadText(dir.path() / "output.txt");
  return run;
}

TEST(Program, HeadlessScriptDrawsTheScreenAndAltXEndsWithZero) {
  TempDir dir;
  WriteFile(dir.path() / "start.txt", "wait 2\nscreenshot shot.png\nkey Alt+X\n");
  const ProgramRun run = RunProgram(dir, "--headless --script start.txt");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  RgbImage shot;
  ASSERT_EQ(ReadPng((dir.path() / "shot.png").string(), shot), kOk);
  EXPECT_EQ(shot.width, 640);
  EXPECT_EQ(shot.height, 480);
  // A white palette tile at the top left on the grey surface, the cyan title strip.
  EXPECT_EQ(shot.At(10, 10), 0xFFFFFFu);
  EXPECT_EQ(shot.At(1, 200), 0xAAAAAAu);
  EXPECT_EQ(shot.At(100, 8), 0x00AAAAu);
}

TEST(Program, ExitCodesReachTheShellModulo256) {
  struct Case {
    const char* what;
    const char* ini;
    const char* arguments;
    int exitCode;
    const char* output;
  };
  const Case cases[] = {
      {"bad EXTMODE", "EXTMODE  :x\r\n", "--headless", kExitBadModeNumber % 256,
       "Fehlerhaftes Zahlenformat f\xC3\xBCr die Modus-Nummer in der INI-Datei!"},
      // The error-exit handler names the full number.
      {"bad EXTMODE", "EXTMODE  :x\r\n", "--headless", kExitBadModeNumber % 256, "Fehler 996"},
      {"script ended", "", "--headless --script empty.txt", 3, ""},
      {"unknown option", "", "--frobnicate", 2, "unknown option"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    if (*c.ini != '\0') WriteFile(dir.path() / "Zelm.INI", c.ini);
    WriteFile(dir.path() / "empty.txt", "# nothing\n");
    const ProgramRun run = RunProgram(dir, c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.what << "\n" << run.output;
    EXPECT_NE(run.output.find(c.output), std::string::npos) << c.what << "\n" << run.output;
  }
}

}  // namespace
}  // namespace zelm
