// Reading, checking and installing printer driver files: the shipped drivers, the keyword and
// number rules, the line numbers of faults, the installation errors and the boxes.
#include "print/driver_file.h"

#include <gtest/gtest.h>

#include <random>

#include "print/print_error.h"
#include "print_world.h"

namespace zelm {
namespace {

using testing::PrintWorld;
using testing::ShippedDriver;

// A complete 9-needle driver, one entry per line, without comments.
std::vector<std::string> BaseLines() {
  return {"TYP: 9-NADEL-DRUCKER",
          "NAME:Testdrucker",
          "zweite Zeile",
          "BREITE:1920",
          "H\x99HE:2450",
          "RAND_OBEN:10",
          "RAND_UNTEN:11",
          "RAND_LINKS:12",
          "RAND_RECHTS:13",
          "RESET:^[@",
          "RANDX:",
          "RANDY:",
          "VOLL VERTIKAL:^[3#1",
          "HALB VERTIKAL:^[3#3",
          "VOLL HORIZONTAL:^[*#3$$$$",
          "HALB HORIZONTAL:^[*#1$$$$",
          "GRAFIK ENDE:",
          "NEUE SEITE:^L",
          "DICHTE VOLL VERTIKAL:216",
          "DICHTE HALB VERTIKAL:72",
          "DICHTE VOLL HORIZONTAL:240",
          "DICHTE HALB HORIZONTAL:120",
          "DICHTE RAND:240",
          "EXTENSION:*.PRN"};
}

// The line end follows the last line too, so a test for a file without a final line end must
// remove it itself. The parameter lets the same entries be tried with CR LF, LF alone and CR
// alone.
std::string Join(const std::vector<std::string>& lines, std::string_view end = "\r\n") {
  std::string s;
  for (const std::string& l : lines) s += l + std::string(end);
  return s;
}

TEST(DriverFileTest, EveryShippedDriverLoads) {
  const struct {
    const char* file;
    PrinterKind kind;
  } shipped[] = {
      {"LASERPCL.PRT", PrinterKind::kLaser},     {"ESCP2_24.PRT", PrinterKind::kNeedle24},
      {"ESCP_9.PRT", PrinterKind::kNeedle9},     {"HPGL.PRT", PrinterKind::kPlotter},
      {"POSTSCR.PRT", PrinterKind::kPostScript}, {"PCX.PRT", PrinterKind::kPcx},
      {"TIFF.PRT", PrinterKind::kTiff},
  };
  // A fresh world for each driver keeps a box or a setting from one load from showing up in the
  // checks of the next. Besides the kind, a good load must ask nothing, remember the bare file
  // name and set the printers directory with its closing slash.
  for (const auto& s : shipped) {
    PrintWorld w;
    EXPECT_TRUE(w.Load(ShippedDriver(s.file))) << s.file;
    EXPECT_TRUE(w.driver.installed) << s.file;
    EXPECT_EQ(w.driver.kind, s.kind) << s.file;
    EXPECT_TRUE(w.dialogs.asked.empty()) << s.file;
    EXPECT_EQ(w.settings.driverFileName, s.file);
    EXPECT_EQ(w.printersDir, std::string(ZELM_PROGRAM_DIR) + "/");
  }
}

// Blanks after the colon are skipped for numbers and for the kind, but belong to the value of
// names, sequences and the extension. The length limits therefore count them: the name is cut to
// 24 characters including its two leading blanks, and " *.PRN" to the five characters " *.PR".
TEST(DriverFileTest, ValuesOfAnEntryAreTakenAsWritten) {
  PrintWorld w;
  std::vector<std::string> lines = BaseLines();
  lines[0] = "; Kommentar";  // comments count as lines
  // From here on the entries stand one index later than in BaseLines(): NAME is 2, BREITE 4, RESET
  // 10 and EXTENSION 24. The comment took the place of the old TYP entry, so this line supplies
  // the kind.
  lines.insert(lines.begin() + 1, "Typ : 9  pin dot matrix printer");
  lines[2] = "  name:  Mein Drucker mit einem sehr langen Namen";
  lines[3] = "";  // the second name line is taken whatever it holds
  lines[4] = "width:   2400";
  lines[5] = "h\x94he:100";  // lower-case umlaut
  lines[10] = "RESET: ^[E";
  lines[24] = "EXTENSION: *.PRN";
  ASSERT_TRUE(w.LoadText(Join(lines)));
  EXPECT_EQ(w.driver.kind, PrinterKind::kNeedle9);
  EXPECT_EQ(w.driver.nameLine1, "  Mein Drucker mit einem");
  EXPECT_EQ(w.driver.nameLine1.size(), 24u);
  EXPECT_EQ(w.driver.nameLine2, "");
  EXPECT_EQ(w.driver.pageWidth, 2400);
  EXPECT_EQ(w.driver.pageHeight, 100);
  // The literal is in two pieces because a hex escape takes in as many hex digits as follow, and E
  // is one of them.
  EXPECT_EQ(w.driver.resetSeq,
            " \x1B"
            "E");
  EXPECT_EQ(w.driver.fullHorizontalSeq, "\x1B*\x03$$$$");
  EXPECT_EQ(w.driver.outputMask, " *.PR");
  EXPECT_EQ(w.driver.densityHalfVertical, 72);
}

TEST(DriverFileTest, KindKeywordsInTableOrder) {
  const struct {
    const char* line;
    PrinterKind kind;
  } cases[] = {
      {"TYP: LASER-DRUCKER", PrinterKind::kLaser},
      {"type: laser printer", PrinterKind::kLaser},
      {"TYPE: 24 PIN DOT MATRIX PRINTER", PrinterKind::kNeedle24},
      {"TYP: 9-nadel-drucker", PrinterKind::kNeedle9},
      {"TYP: PLOTTER", PrinterKind::kPlotter},
      {"TYP: PostScript", PrinterKind::kPostScript},
      {"TYP: PCX", PrinterKind::kPcx},
      {"TYP: TIFF", PrinterKind::kTiff},
      {"TYP: TIFF oder PCX", PrinterKind::kPcx},  // the first kind of the table wins
  };
  // Only the reader runs here, without installation or boxes. The kind is searched for inside the
  // value regardless of case, so a line that names two kinds is valid and the table order decides,
  // not the order of the words on the line.
  for (const auto& c : cases) {
    std::vector<std::string> lines = BaseLines();
    lines[0] = c.line;
    const DriverText t = ReadDriverText(Join(lines));
    EXPECT_TRUE(t.ok) << c.line;
    EXPECT_EQ(t.values.kind, c.kind) << c.line;
  }
}

TEST(DriverFileTest, HeightKeywordInEveryCaseAndEncoding) {
  const struct {
    const char* line;
    bool ok;
  } cases[] = {
      {"H\x99HE:5", true},      // code page 437
      {"h\x94he:5", true},      //   lower case
      {"H\xC3\x96HE:5", true},  // UTF-8
      {"h\xC3\xB6he:5", true},  //   lower case
      {"Height:5", true},      {"HOHE:5", false},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines = BaseLines();
    lines[4] = c.line;
    const DriverText t = ReadDriverText(Join(lines));
    EXPECT_EQ(t.ok, c.ok) << c.line;
    if (c.ok) {
      EXPECT_EQ(t.values.pageHeight, 5) << c.line;
    } else {
      // This 5 is the line of the entry at index 4, not the height of 5 used in the good cases.
      EXPECT_EQ(t.lineNumber, 5) << c.line;
    }
  }
}

TEST(DriverFileTest, FaultsGiveTheirLine) {
  struct Case {
    const char* what;
    int index;            // line to replace (-1: none)
    std::string replace;  // its new text
    int line;             // expected fault line
  };
  const Case cases[] = {
      {"no kind", 0, "TYP: NADELDRUCKER", 1},
      {"no TYP keyword", 0, "LASER-DRUCKER", 1},
      {"no NAME", 1, "Testdrucker", 2},
      {"number with a trailing blank", 3, "BREITE:1920 ", 4},
      {"number with a sign", 3, "BREITE:-5", 4},
      {"empty number", 6, "RAND_UNTEN:", 7},
      {"number without colon", 8, "RAND_RECHTS 13", 9},
      {"height not a number", 4, "H\x99HE:zwei", 5},
      {"number beyond 16 bits", 18, "DICHTE VOLL VERTIKAL:40000", 19},
      {"entry out of order", 5, "RAND_UNTEN:11", 6},
      {"#999 in RESET", 9, "RESET:#999", 10},
      {"#256 in RANDY", 11, "RANDY:#256", 12},
      {"#300 in HALB HORIZONTAL", 15, "HALB HORIZONTAL:#300", 16},
      {"#999 in NEUE SEITE", 17, "NEUE SEITE:#999", 18},
      {"control characters instead of a keyword", 12, "\x01\x02\x1B\x07", 13},
      {"an empty line between entries", 13, "", 14},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = BaseLines();
    lines[std::size_t(c.index)] = c.replace;
    const DriverText t = ReadDriverText(Join(lines));
    EXPECT_FALSE(t.ok) << c.what;
    EXPECT_EQ(t.lineNumber, c.line) << c.what;
  }
}

TEST(DriverFileTest, LineEndsCommentsAndLongLines) {
  std::vector<std::string> lines = BaseLines();
  // Comment blocks with blank lines in them are passed over, and their lines counted.
  lines.insert(lines.begin() + 3, ";");
  lines.insert(lines.begin() + 4, "");
  lines.insert(lines.begin() + 5, "; noch ein Kommentar");
  lines[8] = "RAND_OBEN:" + std::string(10000, '7');  // cut to 255 characters, beyond 16 bits
  const DriverText t = ReadDriverText(Join(lines, "\n"));
  EXPECT_FALSE(t.ok);
  EXPECT_EQ(t.lineNumber, 9);

  // A long line is cut: the value is what is left of the 255 characters.
  lines = BaseLines();
  lines[2] = std::string(10000, 'x');
  // The limit of 255 applies to the whole line with its keyword. "RESET:" takes 6 characters,
  // which leaves 249 of the 300 for the sequence. The rest of the line is dropped and must not be
  // read as the next entry, or RANDX would fail.
  lines[9] = "RESET:" + std::string(300, 'A');
  std::string bytes = Join(lines, "\n");
  bytes.pop_back();  // no line end after the last line
  DriverText cut = ReadDriverText(bytes);
  ASSERT_TRUE(cut.ok);
  EXPECT_EQ(cut.nameLine2, std::string(24, 'x'));
  EXPECT_EQ(cut.values.resetSeq.size(), 255u - 6u);
  EXPECT_EQ(cut.values.outputMask, "*.PRN");

  // A file that ends early fails at the line after its last one, an empty file at line 1.
  lines = BaseLines();
  lines.resize(10);
  const DriverText early = ReadDriverText(Join(lines, "\r"));
  EXPECT_FALSE(early.ok);
  EXPECT_EQ(early.lineNumber, 11);
  EXPECT_EQ(ReadDriverText("").lineNumber, 1);
}

// An empty entry falls back to "*.OUT". Anything else is put into capitals and cut to five
// characters, and a leading blank uses up one of them.
TEST(DriverFileTest, ExtensionEntry) {
  const struct {
    const char* line;
    const char* mask;
  } cases[] = {
      {"EXTENSION:", "*.OUT"},
      {"EXTENSION:*.prn", "*.PRN"},
      {"EXTENSION: *.PRN", " *.PR"},
      {"extension:*.ps", "*.PS"},
  };
  for (const auto& c : cases) {
    PrintWorld w;
    std::vector<std::string> lines = BaseLines();
    lines[23] = c.line;
    ASSERT_TRUE(w.LoadText(Join(lines))) << c.line;
    EXPECT_EQ(w.driver.outputMask, c.mask) << c.line;
  }
}

TEST(DriverFileTest, FailedReadShowsTheLineBoxAndInstallsNothing) {
  PrintWorld w;
  // A working driver is loaded first so that the checks below prove the failed read removes it,
  // rather than merely finding a world that never had one. The settings still take over the name
  // of the failed file, while their driver kind goes back to kNone.
  ASSERT_TRUE(w.Load(ShippedDriver("LASERPCL.PRT")));
  std::vector<std::string> lines = BaseLines();
  lines[3] = "BREITE:1920 ";
  EXPECT_FALSE(w.LoadText(Join(lines)));
  EXPECT_FALSE(w.driver.installed);
  EXPECT_EQ(w.driver.kind, PrinterKind::kNone);
  ASSERT_EQ(w.dialogs.asked.size(), 1u);
  EXPECT_EQ(w.dialogs.asked[0].kind, 5);
  EXPECT_EQ(w.dialogs.asked[0].text,
            "*********** FEHLER ***********||Im Druckerkonfigurationsfile in|Zeile 4!");
  EXPECT_EQ(w.dialogs.asked[0].buttons, "    OK");
  EXPECT_EQ(w.settings.driverFileName, "TEST.PRT");
  EXPECT_EQ(w.settings.driverKind, PrinterKind::kNone);
}

TEST(DriverFileTest, MissingFileShowsTheFileBox) {
  PrintWorld w;
  EXPECT_FALSE(w.Load(w.dir / "FEHLT.PRT"));
  ASSERT_EQ(w.dialogs.asked.size(), 1u);
  EXPECT_EQ(w.dialogs.asked[0].text, DriverFileMissingText());
  EXPECT_EQ(w.driver.kind, PrinterKind::kNone);
  // The directory is taken from the requested path even though the file could not be opened.
  // Joining with an empty name gives the directory with its closing slash.
  EXPECT_EQ(w.printersDir, w.dir / "");
  // A directory is not a driver file either.
  PrintWorld d;
  EXPECT_FALSE(d.Load(d.dir.path().string()));
  EXPECT_EQ(d.dialogs.asked.size(), 1u);
}

TEST(DriverFileTest, InstallationErrors) {
  // Decoded twice: "#35" gives "#" and "#57" a "9", so the second decoding meets "#999".
  const std::string kHash999 = "#35#57#57#57";
  struct Case {
    int index;
    std::string replace;
    ErrorCode code;
  };
  const Case cases[] = {
      {3, "BREITE:0", kPageWidthZero},
      {4, "H\x99HE:0", kPageHeightZero},
      {18, "DICHTE VOLL VERTIKAL:0", kFullDensityZero},
      {20, "DICHTE VOLL HORIZONTAL:0", kFullDensityZero},
      // Found only by the installation: RANDX and GRAFIK ENDE.
      {10, "RANDX:#999", kMarginXSequence},
      {16, "GRAFIK ENDE:#256", kResetOrEndGraphicsSequence},
      {11, "RANDY:" + kHash999, kMarginYSequence},
      {12, "VOLL VERTIKAL:" + kHash999, kFullVerticalSequence},
      {13, "HALB VERTIKAL:" + kHash999, kHalfVerticalSequence},
      {14, "VOLL HORIZONTAL:" + kHash999, kFullHorizontalSequence},
      {15, "HALB HORIZONTAL:" + kHash999, kHalfHorizontalSequence},
      {17, "NEUE SEITE:" + kHash999, kNewPageSequence},
      {9, "RESET:" + kHash999, kResetOrEndGraphicsSequence},
  };
  for (const Case& c : cases) {
    PrintWorld w;
    std::vector<std::string> lines = BaseLines();
    lines[std::size_t(c.index)] = c.replace;
    EXPECT_FALSE(w.LoadText(Join(lines))) << c.replace;
    EXPECT_FALSE(w.driver.installed) << c.replace;
    EXPECT_EQ(w.driver.kind, PrinterKind::kNone) << c.replace;
    // Exactly one error code is reported, even though two boxes follow: first the installation
    // error, then the same text as for a missing file. Faults found by the reader take another
    // path and show the box with the line number instead.
    EXPECT_EQ(w.dialogs.reported, std::vector<ErrorCode>{c.code}) << c.replace;
    ASSERT_EQ(w.dialogs.asked.size(), 2u) << c.replace;
    EXPECT_EQ(w.dialogs.asked[0].text, DriverInstallErrorText());
    EXPECT_EQ(w.dialogs.asked[1].text, DriverFileMissingText());
  }
}

TEST(DriverFileTest, ZeroHalfDensityTurnsItsSwitchOff) {
  PrintWorld w;
  // Both switches start on, so each load shows which one it turns off. The first load has only the
  // vertical half density at zero and must leave the horizontal switch alone.
  w.settings.halfVertical = true;
  w.settings.halfHorizontal = true;
  std::vector<std::string> lines = BaseLines();
  lines[19] = "DICHTE HALB VERTIKAL:0";
  ASSERT_TRUE(w.LoadText(Join(lines)));
  EXPECT_FALSE(w.settings.halfVertical);
  EXPECT_TRUE(w.settings.halfHorizontal);
  lines[21] = "DICHTE HALB HORIZONTAL:0";
  lines[3] = "BREITE:0";  // the switches follow the densities even when installing fails
  EXPECT_FALSE(w.LoadText(Join(lines)));
  EXPECT_FALSE(w.settings.halfHorizontal);
}

TEST(DriverFileTest, DoubleDecodingOfSequences) {
  PrintWorld w;
  std::vector<std::string> lines = BaseLines();
  // The first pass turns #94 into "^" and #35#50#55 into "#27", without looking again at what it
  // has produced. The second pass then reads "^[" and "#27", each of which is an ESC.
  lines[9] = "RESET:#94[#35#50#55";  // "^[#27" after the first pass
  ASSERT_TRUE(w.LoadText(Join(lines)));
  EXPECT_EQ(w.driver.resetSeq, "\x1B\x1B");
}

TEST(DriverFileTest, DensitiesForImageFollowTheHalfSwitches) {
  PrintWorld w;
  ASSERT_TRUE(w.Load(ShippedDriver("PCX.PRT")));
  ImageDensities d = DensitiesForImage(w.driver, w.settings);
  EXPECT_EQ(d.horizontal, 300);
  EXPECT_EQ(d.vertical, 300);
  // Only the horizontal value is halved, from 300 to 150, since each switch acts on its own
  // direction.
  w.settings.halfHorizontal = true;
  d = DensitiesForImage(w.driver, w.settings);
  EXPECT_EQ(d.horizontal, 150);
  EXPECT_EQ(d.vertical, 300);
}

// Arbitrary bytes never crash the reader, and a failure never leaves a printer installed.
TEST(DriverFileTest, AnyBytes) {
  // The fixed seed makes the rounds repeat from run to run, so a failing round can be reproduced.
  std::mt19937 random(16);
  const std::string base = Join(BaseLines());
  for (int round = 0; round < 300; ++round) {
    std::string bytes = base;
    const int edits = 1 + int(random() % 8);
    for (int i = 0; i < edits; ++i) {
      const std::size_t at = random() % bytes.size();
      switch (random() % 3) {
        case 0:
          bytes[at] = char(random() % 256);
          break;
        case 1:
          bytes.erase(at, random() % 40);
          break;
        default:
          bytes.insert(at, std::string(random() % 300, char(random() % 256)));
          break;
      }
      // The next edit takes a random position modulo the size, which would divide by zero on an
      // empty string.
      if (bytes.empty()) bytes = "x";
    }
    PrinterDriver driver;
    DriverText t = ReadDriverText(bytes);
    // A text that fails in the reader is not passed to InstallDriver; it only has to name a line,
    // counted from 1. What the reader accepts may still fail to install, so the checks below allow
    // both results and hold the length limits in either case.
    if (!t.ok) {
      EXPECT_GT(t.lineNumber, 0);
      continue;
    }
    const ErrorCode code = InstallDriver(driver, t.values);
    EXPECT_EQ(driver.installed, code == kOk);
    if (code != kOk) {
      EXPECT_EQ(driver.kind, PrinterKind::kNone);
    }
    EXPECT_LE(driver.resetSeq.size(), kLongSequenceMax);
    EXPECT_LE(driver.fullHorizontalSeq.size(), kShortSequenceMax);
  }
}

}  // namespace
}  // namespace zelm
