// The INI file's reading rules and its written form.
#include "app/path_settings.h"

#include <gtest/gtest.h>

#include "app/exit_codes.h"

namespace zelm {
namespace {

// Relative directories are taken from /cwd, as the platform's expansion does.
std::string Expand(std::string_view dir) {
  // An absolute directory passes unchanged and no separator is appended: "/p" stays "/p", so the
  // "/p/" the tests expect must come from ApplyIniText. An empty value would become "/cwd/".
  if (!dir.empty() && dir.front() == '/') return std::string(dir);
  return "/cwd/" + std::string(dir);
}

// Applies the text to fresh settings, so nothing carries over between calls. The exit code is
// dropped when the caller passes no pointer.
PathSettings Read(std::string_view text, int* exitCode = nullptr) {
  PathSettings s;
  const int code = ApplyIniText(text, s, Expand);
  if (exitCode) *exitCode = code;
  return s;
}

// Mixes CRLF and LF line ends; neither may leak into a value. A value that already ends in a
// separator, such as "fonts/", gets no second one.
TEST(IniRead, EachKeySetsItsDirectoryWithTrailingSeparator) {
  const PathSettings s = Read(
      "DRIVERS  :/opt/zelm/bgi\r\n"
      "FONTS    :fonts/\r\n"
      "PRINTERS :/p\n"
      "OUTPUTS  :out\n"
      "SMD      :/home/anna/smd\n"
      "SSD      :/lang\n"
      "SSD_OUT  :gen\n");
  EXPECT_EQ(s.driversDir, "/opt/zelm/bgi/");
  EXPECT_EQ(s.fontsDir, "/cwd/fonts/");
  EXPECT_EQ(s.printersDir, "/p/");
  EXPECT_EQ(s.outputsDir, "/cwd/out/");
  // The single SMD line sets both the load and the save directory.
  EXPECT_EQ(s.smdLoadDir, "/home/anna/smd/");
  EXPECT_EQ(s.smdSaveDir, "/home/anna/smd/");
  EXPECT_EQ(s.ssdDir, "/lang/");
  EXPECT_EQ(s.ssdOutDir, "/cwd/gen/");
  EXPECT_EQ(s.extDriverName, "");
}

// Each case reads one line without a line end and checks one field, chosen by a pointer to member.
// A field that the line doesn't set is expected to be "/", which is how the cases show that a key
// was not matched.
TEST(IniRead, KeysAreFoundAnywhereBeforeTheColonRegardlessOfCase) {
  struct Case {
    const char* line;
    std::string PathSettings::*field;
    const char* expected;
  };
  const Case cases[] = {
      {"  my fonts:/f", &PathSettings::fontsDir, "/f/"},
      {"Drivers:/d", &PathSettings::driversDir, "/d/"},
      // SSD_OUT is not also taken as SSD.
      {"SSD_OUT:/gen", &PathSettings::ssdOutDir, "/gen/"},
      {"SSD_OUT:/gen", &PathSettings::ssdDir, "/"},
      // A key word inside the value is a directory's name, not a key.
      {"SMD:/home/ssd", &PathSettings::ssdDir, "/"},
      {"SMD:/home/ssd", &PathSettings::smdSaveDir, "/home/ssd/"},
      {"DRIVERS  :/opt/smd-tools/fonts", &PathSettings::smdLoadDir, "/"},
      {"DRIVERS  :/opt/smd-tools/fonts", &PathSettings::fontsDir, "/"},
      // The value keeps its case; only the key search is case-blind.
      {"fonts:/Mixed/Case", &PathSettings::fontsDir, "/Mixed/Case/"},
      // The value begins after the first colon.
      {"FONTS:/a:b", &PathSettings::fontsDir, "/a:b/"},
      // A line without a colon has no value.
      {"FONTS /nowhere", &PathSettings::fontsDir, "/"},
      // No key: nothing changes.
      {"COMMENT:/x", &PathSettings::fontsDir, "/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Read(c.line).*c.field, c.expected) << c.line;
  }
}

TEST(IniRead, ExternalDriverNameAndMode) {
  int code = -1;
  PathSettings s = Read("EXTBGI   :SVGA\r\nEXTMODE  :3\r\n", &code);
  EXPECT_EQ(code, kExitNormal);
  EXPECT_EQ(s.extDriverName, "SVGA");
  EXPECT_EQ(s.extDriverMode, 3);

  // The sixteen letters are cut to the first twelve, and the blanks around -2 are ignored. Unlike
  // the directories, the driver name is neither expanded nor given a separator.
  s = Read("EXTBGI:ABCDEFGHIJKLMNOP\nEXTMODE: -2 \n", &code);
  EXPECT_EQ(code, kExitNormal);
  EXPECT_EQ(s.extDriverName, "ABCDEFGHIJKL");
  EXPECT_EQ(s.extDriverMode, -2);
}

TEST(IniRead, ModeThatIsNoSixteenBitNumberEndsWith996) {
  // Covers letters, an empty value, trailing characters, a number above 32767, a fraction and a
  // sign without digits.
  for (const char* value : {"abc", "", "3x", "40000", "1.5", "+"}) {
    int code = 0;
    Read(std::string("EXTMODE  :") + value + "\n", &code);
    EXPECT_EQ(code, kExitBadModeNumber) << value;
  }
}

// The directories are absolute and end in a separator, so Expand and the reader leave them
// unchanged and the values can be compared directly.
TEST(IniRoundTrip, WrittenFileReadsBackTheSameSettings) {
  PathSettings s;
  s.driversDir = "/a/";
  s.fontsDir = "/b/";
  s.printersDir = "/c/";
  s.outputsDir = "/d/";
  s.smdLoadDir = "/e/";
  // Load and save directory must be equal here, because the file has only one SMD line for both.
  s.smdSaveDir = "/e/";
  s.ssdDir = "/f/";
  s.ssdOutDir = "/g/";
  // Compares the whole text: key order, keys padded to nine characters before the colon, and CRLF
  // line ends. With no external driver name set, the EXTBGI and EXTMODE lines are absent.
  EXPECT_EQ(FormatIniText(s),
            "DRIVERS  :/a/\r\nFONTS    :/b/\r\nPRINTERS :/c/\r\nOUTPUTS  :/d/\r\n"
            "SMD      :/e/\r\nSSD      :/f/\r\nSSD_OUT  :/g/\r\n");

  s.extDriverName = "SVGA";
  s.extDriverMode = 12;
  const std::string text = FormatIniText(s);
  // Requires the two driver lines to be adjacent and in this order, wherever they stand in the
  // text.
  EXPECT_NE(text.find("EXTBGI   :SVGA\r\nEXTMODE  :12\r\n"), std::string::npos);
  const PathSettings back = Read(text);
  EXPECT_EQ(back.driversDir, s.driversDir);
  EXPECT_EQ(back.fontsDir, s.fontsDir);
  EXPECT_EQ(back.printersDir, s.printersDir);
  EXPECT_EQ(back.outputsDir, s.outputsDir);
  EXPECT_EQ(back.smdLoadDir, s.smdLoadDir);
  EXPECT_EQ(back.ssdDir, s.ssdDir);
  EXPECT_EQ(back.ssdOutDir, s.ssdOutDir);
  EXPECT_EQ(back.extDriverName, s.extDriverName);
  EXPECT_EQ(back.extDriverMode, s.extDriverMode);
}

}  // namespace
}  // namespace zelm
