// Start-up's checks and their exit codes: the INI file, the graphics driver files and modes, the
// mouse and the national characters.
#include "app/startup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "app/exit_codes.h"
#include "app/zelm_fixture.h"

namespace zelm {
namespace {

using test::StartedZelm;
using test::TempDir;
using test::WriteFile;

// Writes Zelm.INI into the start directory; "@" in the text stands for the start directory.
StartedZelm::Prepare WithIni(std::string text, std::string modeFile = {}) {
  return [text, modeFile](const TempDir& dir, Zelm&) mutable {
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@')) {
      text.replace(at, 1, dir.str());
    }
    WriteFile(dir.path() / "Zelm.INI", text);
    if (!modeFile.empty()) WriteFile(dir.path() / "SMALL.BGI", modeFile);
  };
}

TEST(StartUp, IniDirectoriesAreTakenFromTheStartDirectory) {
  StartedZelm s("key Alt+E\n", {},
                WithIni("SMD      :@smd\r\nOUTPUTS  :out\r\nDRIVERS  :" ZELM_PROGRAM_DIR
                        "\r\nFONTS    :" ZELM_PROGRAM_DIR "/\r\n"));
  ASSERT_FALSE(s.result.has_value());
  const PathSettings& p = s.z->paths;
  EXPECT_EQ(p.smdLoadDir, s.dir.str() + "smd/");
  EXPECT_EQ(p.outputsDir, s.dir.str() + "out/");
  EXPECT_EQ(p.fontsDir, std::string(ZELM_PROGRAM_DIR) + "/");
  // Keys that the file does not name stay at the root.
  EXPECT_EQ(p.printersDir, "/");
  EXPECT_TRUE(s.z->text.font.loaded);
}

TEST(StartUp, FatalConditionsEndWithTheirExitCodes) {
  const std::string drivers = "DRIVERS  :@\r\n";
  struct Case {
    const char* what;
    StartedZelm::Prepare prepare;
    int exitCode;
    std::string console;
  };
  const Case cases[] = {
      {"mode number", WithIni("EXTMODE  :drei\r\n"), kExitBadModeNumber,
       "Fehlerhaftes Zahlenformat f\xC3\xBCr die Modus-Nummer in der INI-Datei!\n"},
      {"driver file missing", WithIni("DRIVERS  :/nonexistent/zelm/bgi\r\n"), 803,
       "BGI-Treiber EGAVGA.BGI oder HERC.BGI nicht unter dem Pfad\n"
       "/nonexistent/zelm/bgi/ gefunden! Programm beendet!\n"},
      {"screen too small",
       WithIni(drivers + "EXTBGI   :SMALL\r\nEXTMODE  :0\r\n", "0 600 400 16 10000\n"),
       kExitScreenTooSmall, ""},
      {"mode not in the driver file",
       WithIni(drivers + "EXTBGI   :SMALL\r\nEXTMODE  :7\r\n", "0 640 480 16 10000\n"),
       kExitGraphicsErrorBase + 10, ""},
      {"no mouse", [](const TempDir&, Zelm& z) { z.platform.mouse.SetPresent(false); },
       kExitNoMouse, ""},
  };
  for (const Case& c : cases) {
    // The message boxes of the mouse checks are answered by the Enter of the ended script.
    StartedZelm s("", {}, c.prepare);
    ASSERT_TRUE(s.result.has_value()) << c.what;
    EXPECT_EQ(*s.result, c.exitCode) << c.what;
    EXPECT_EQ(s.console.str(), c.console) << c.what;
  }
}

TEST(StartUp, APipeInPlaceOfTheIniOrAModeFileDoesNotHang) {
  // The INI file a pipe nobody writes to: taken as no INI file, so everything is the program
  // directory.
  {
    StartedZelm s("key Alt+E\n", {}, [](const TempDir& dir, Zelm&) {
      ASSERT_EQ(mkfifo((dir.path() / "Zelm.INI").c_str(), 0600), 0);
    });
    ASSERT_FALSE(s.result.has_value());
    // As without any INI file: the user's programs in the start directory, the data beside Zelm.
    EXPECT_EQ(s.z->paths.smdLoadDir, s.z->paths.startDirectory);
    EXPECT_EQ(s.z->paths.fontsDir, s.z->paths.programDirectory);
  }
  // The external driver's mode file a pipe: the driver file cannot be read.
  StartedZelm s("", {}, [](const TempDir& dir, Zelm& z) {
    WithIni("DRIVERS  :@\r\nEXTBGI   :SMALL\r\nEXTMODE  :0\r\n")(dir, z);
    ASSERT_EQ(mkfifo((dir.path() / "SMALL.BGI").c_str(), 0600), 0);
  });
  ASSERT_TRUE(s.result.has_value());
  EXPECT_EQ(*s.result, kExitGraphicsErrorBase + 3);
}

TEST(StartUp, ExternalDriverFileAddsLargerModes) {
  StartedZelm s(
      "key Alt+E\n", {},
      WithIni("DRIVERS  :@\r\nEXTBGI   :SMALL\r\nEXTMODE  :1\r\nFONTS:" ZELM_PROGRAM_DIR "\r\n",
              "0 640 480 16 10000\n1 1024 768 16 10000\n"));
  ASSERT_FALSE(s.result.has_value());
  EXPECT_EQ(s.z->display.maxX, 1023);
  EXPECT_EQ(s.z->display.maxY, 767);
  EXPECT_EQ(s.z->view.geometry.WorkspaceWidth(), 1023 - 60);
}

TEST(StartUp, MissingNationalCharactersLetTheUserGoOnOrStop) {
  const auto noUmlauts = [](const TempDir&, Zelm& z) { z.display.nationalCharacters = false; };
  // "    OK" is the default button; " ABBRUCH" is the second of two.
  StartedZelm goOn("key Enter\nwait 2\nkey Alt+E\n", {}, noUmlauts);
  EXPECT_FALSE(goOn.result.has_value());
  StartedZelm stop("move 367 274\nclick left\n", {}, noUmlauts);
  ASSERT_TRUE(stop.result.has_value());
  EXPECT_EQ(*stop.result, kExitNormal);
  EXPECT_FALSE(stop.z->platform.graphics.IsOpen());
}

TEST(StartUp, CommandLineFilesLoadInOrderAndTheLastOneRemains) {
  // The two example programs lie in the structogram directory of the INI file.
  const auto examplesInSmdDir = [](const TempDir& dir, Zelm&) {
    const std::string program = ZELM_PROGRAM_DIR;
    for (const char* name : {"GGT.SMD", "SORTIER.SMD"}) {
      std::filesystem::copy_file(program + "/" + name, dir.path() / name);
    }
    WriteFile(dir.path() / "Zelm.INI", "DRIVERS  :" + program + "\r\nFONTS    :" + program +
                                           "\r\nSMD      :" + dir.str() + "\r\n");
  };
  struct Case {
    std::vector<std::string> words;
    const char* programName;
    const char* present;  // a structogram of the program that remains
    const char* gone;     // one of the program loaded before it
    const char* file;     // the program file named in the title
  };
  const Case cases[] = {
      {{"GGT", "SORTIER"}, "Sortieren", "Bubblesort", "ggT", "SORTIER.SMD"},
      {{"sortier.smd", "GGT.SMD"}, "Euklid", "ggT", "Bubblesort", "GGT.SMD"},
      // A file that cannot be read is reported (the box is answered by the ended script) and
      // start-up goes on with the next.
      {{"SORTIER", "FEHLT", "GGT"}, "Euklid", "ggT", "Bubblesort", "GGT.SMD"},
  };
  for (const Case& c : cases) {
    StartedZelm s("", c.words, examplesInSmdDir);
    ASSERT_FALSE(s.result.has_value()) << c.words.front();
    const Zelm& z = *s.z;
    EXPECT_EQ(z.stack.programName, c.programName) << c.words.front();
    EXPECT_NE(FindStructogram(z.stack, c.present), nullptr) << c.words.front();
    EXPECT_EQ(FindStructogram(z.stack, c.gone), nullptr) << c.words.front();
    EXPECT_FALSE(z.stack.modified) << c.words.front();
    EXPECT_EQ(z.view.sources.programFile(), c.file) << c.words.front();
  }
}

TEST(StartUp, IniFileIsWrittenIntoTheStartDirectory) {
  StartedZelm s("key Alt+E\n");
  ASSERT_FALSE(s.result.has_value());
  Zelm& z = *s.z;
  z.paths.fontsDir = "/fonts/";
  z.paths.extDriverName = "SVGA";
  z.paths.extDriverMode = 1;
  EXPECT_EQ(WriteIniFile(z), kOk);
  PathSettings back;
  back.startDirectory = z.paths.startDirectory;
  std::ifstream in(s.dir.path() / "Zelm.INI", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(ApplyIniText(text, back, [](std::string_view d) { return std::string(d); }),
            kExitNormal);
  EXPECT_EQ(back.fontsDir, "/fonts/");
  EXPECT_EQ(back.extDriverName, "SVGA");
  EXPECT_EQ(back.extDriverMode, 1);
  EXPECT_EQ(back.smdLoadDir, z.paths.smdLoadDir);

  // A start directory that cannot be written reports the error and returns it.
  z.paths.startDirectory = "/nonexistent/zelm/";
  EXPECT_NE(WriteIniFile(z), kOk);
}

TEST(StartUp, EndingRestoresTheStartDirectoryAndTheExitChain) {
  StartedZelm s("key Alt+E\n");
  ASSERT_FALSE(s.result.has_value());
  Zelm& z = *s.z;
  const std::size_t handlers = z.platform.exitChain.Size();
  std::filesystem::current_path("/");
  EXPECT_EQ(EndProgram(z), kExitNormal);
  EXPECT_EQ(std::filesystem::current_path(), s.dir.path());
  // The emergency save is gone; the error-exit handler stays for the end.
  EXPECT_EQ(z.platform.exitChain.Size(), handlers - 1);
  EXPECT_FALSE(z.platform.graphics.IsOpen());
}

}  // namespace
}  // namespace zelm
