// The configuration files' bytes: files laid out by hand are read field by field, written files
// read back as the same records, and short, bad or random bytes leave every value in range.
#include "settings/config_codec.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace zelm {
namespace {

// Checks the codec that turns the system and printer settings into file bytes and back. Two files
// laid out by hand fix the byte layout: their decoded fields are compared with the values written
// there, and encoding the records again has to give the same bytes. The decoder fills records in
// place and returns how many fields the bytes held, so a rejected value still counts but leaves
// the initial value standing. Seeded random input then covers the ranges and the round trip.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

// Builds a text as the files store it: one length byte, then the characters without a terminating
// zero. Str("tu") gives the three bytes 2, 't' and 'u'.
std::string Str(std::string_view text) {
  return static_cast<char>(text.size()) + std::string(text);
}

// The three records that one system file fills. Refs() lets the decoder write into this object, so
// it has to outlive the call. A fresh Records holds the initial values, which the tests expect
// wherever a field was not taken.
struct Records {
  SystemSettings system;
  HardwareSettings hardware;
  DefaultTexts defaults;
  SystemConfigRecords Refs() { return {system, hardware, defaults}; }
};

// A whole system file written from the layout, every field different from its initial value.
std::string HandMadeSystemFile() {
  std::string f = Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});  // the twelve colours
  f += Bytes({0, 1, 0, 0, 0});                                     // frames .. extra help
  f += Bytes({1, 2, 5});                                           // text factor 1.25
  f += Str("LITT.CHR");
  // Offsets 29 to 43, one byte per field: the print image flag, tab width 4, mouse sensitivities
  // 15 and 1, click time 7, press time 2, then seven beep and confirmation flags and the two name
  // defaults.
  f += Bytes({0, 4, 15, 1, 7, 2, 0, 0, 0, 0, 0, 0, 0, 1, 1});  // print image .. rotate default
  for (const char* t : {"tu", "solange", "bis", "unten", "oben", "wenn", "ja", "nein", "fall",
                        "ruf", "par", "raus"}) {
    f += Str(t);
  }
  f += Str("sonst");
  f += Bytes({1, 0});  // mono box colours, mouse steering
  return f;
}

TEST(ConfigCodec, ReadsAHandMadeSystemFileFieldByField) {
  const std::string file = HandMadeSystemFile();
  // Offsets of the layout: the factor at 17, the font name's length byte at 20.
  ASSERT_EQ(file[17], 1);
  // Twelve colours and five flags fill offsets 0 to 16 and the factor 17 to 19, which puts the
  // length byte at 20. Other tests cut or patch this file at fixed offsets, so a shifted layout
  // would make them hit the wrong field.
  ASSERT_EQ(file[20], 8);
  Records r;
  EXPECT_EQ(DecodeSystemConfig(file, r.Refs(), false), kSystemConfigFields);
  const SystemSettings& s = r.system;
  EXPECT_EQ(s.surfaceBg, 1);
  EXPECT_EQ(s.controlBg, 2);
  EXPECT_EQ(s.controlFg, 3);
  EXPECT_EQ(s.symbolBg, 4);
  EXPECT_EQ(s.symbolFg, 5);
  EXPECT_EQ(s.workspaceBg, 6);
  EXPECT_EQ(s.workspaceFg, 7);
  EXPECT_EQ(s.frameBg, 8);
  EXPECT_EQ(s.frameFg, 9);
  EXPECT_EQ(s.editorBg, 10);
  EXPECT_EQ(s.editorFg, 11);
  EXPECT_EQ(s.surfaceFg, 12);
  EXPECT_FALSE(s.thickFrames);
  EXPECT_TRUE(s.centreHorizontally);
  EXPECT_FALSE(s.centreVertically);
  EXPECT_FALSE(s.objectAligned);
  EXPECT_FALSE(s.extraHelp);
  EXPECT_DOUBLE_EQ(s.globalTextFactor, 1.25);
  EXPECT_EQ(s.fontName, "LITT.CHR");
  EXPECT_FALSE(s.printImageOff);
  EXPECT_EQ(s.tabWidth, 4);
  const HardwareSettings& h = r.hardware;
  EXPECT_EQ(h.mouseSensitivityX, 15);
  EXPECT_EQ(h.mouseSensitivityY, 1);
  EXPECT_EQ(h.clickTime, 7);
  EXPECT_EQ(h.pressTime, 2);
  EXPECT_FALSE(h.errorBeep || h.warningTones || h.outsideBeep || h.finishMelody);
  EXPECT_FALSE(s.binConfirm || s.clipboardConfirm || s.printAllConfirm);
  const DefaultTexts& d = r.defaults;
  EXPECT_TRUE(d.centerNameDefault);
  EXPECT_TRUE(d.rotateNameDefault);
  EXPECT_EQ(d.statement.view(), "tu");
  EXPECT_EQ(d.whileText.view(), "solange");
  EXPECT_EQ(d.forUpper.view(), "oben");
  EXPECT_EQ(d.noBranch.view(), "nein");
  EXPECT_EQ(d.exit.view(), "raus");
  EXPECT_EQ(d.caseBranch.view(), "sonst");
  // The width is not stored in the file. It follows from the case branch text, 8 for each of the
  // five characters of "sonst", which gives 40.
  EXPECT_EQ(d.branchWidth, 8 * 5);
  EXPECT_TRUE(h.monoBoxColours);
  EXPECT_FALSE(s.mouseSteering);
  // Writing the records gives the same bytes.
  EXPECT_EQ(EncodeSystemConfig(r.system, r.hardware, r.defaults), file);
}

// A real takes three bytes: the whole part, then one byte for each of two decimal digits. Digits
// are cut, not rounded, so 12.999 becomes 12, 9, 9. Values beyond the format are clamped: 300.0 is
// stored as 255.99 and -1.0 as 0. Numbers such as 2.54 or 70.82 have no exact binary form, so
// careless truncation could store a last digit one too small.
TEST(ConfigCodec, RealsKeepTwoTruncatedDecimals) {
  struct Case {
    double value;
    std::vector<int> bytes;
    double readBack;
  };
  const Case cases[] = {
      {20.0, {20, 0, 0}, 20.0},     {12.75, {12, 7, 5}, 12.75},  {0.3, {0, 3, 0}, 0.3},
      {2.54, {2, 5, 4}, 2.54},      {4.0, {4, 0, 0}, 4.0},       {255.99, {255, 9, 9}, 255.99},
      {300.0, {255, 9, 9}, 255.99}, {-1.0, {0, 0, 0}, 0.0},      {0.019, {0, 0, 1}, 0.01},
      {70.82, {70, 8, 2}, 70.82},   {12.999, {12, 9, 9}, 12.99},
  };
  for (const Case& c : cases) {
    std::uint8_t b[3];
    EncodeConfigReal(c.value, b);
    EXPECT_EQ((std::vector<int>{b[0], b[1], b[2]}), c.bytes) << c.value;
    EXPECT_NEAR(DecodeConfigReal(b), c.readBack, 1e-9) << c.value;
  }
}

// Cuts the file at each length from 0 to one byte short of the whole. A field whose bytes are
// incomplete is neither taken nor counted, and nothing after it is read.
TEST(ConfigCodec, AShortFileChangesOnlyTheFieldsItHolds) {
  const std::string file = HandMadeSystemFile();
  for (std::size_t n = 0; n < file.size(); ++n) {
    Records r;
    // With 19 bytes the factor lacks its last digit and the count is 17; 20 bytes make it 18. The
    // font name needs its length byte and eight characters, so field 19 arrives at 29 bytes and
    // the click time, field 24, at 34.
    const int fields = DecodeSystemConfig(file.substr(0, n), r.Refs(), false);
    Records whole;
    DecodeSystemConfig(file, whole.Refs(), false);
    const Records initial;
    // The text factor (field 18) and the font name (19) are taken only when complete.
    EXPECT_EQ(r.system.globalTextFactor,
              fields >= 18 ? whole.system.globalTextFactor : initial.system.globalTextFactor)
        << n;
    EXPECT_EQ(r.system.fontName, fields >= 19 ? whole.system.fontName : initial.system.fontName)
        << n;
    EXPECT_EQ(r.hardware.clickTime,
              fields >= 24 ? whole.hardware.clickTime : initial.hardware.clickTime)
        << n;
    // Mouse steering is the last byte, so no shortened file contains it. The whole file stores
    // false where the initial value is true, which makes a wrongly taken value visible.
    EXPECT_EQ(r.system.mouseSteering, initial.system.mouseSteering) << n;
    EXPECT_LT(fields, kSystemConfigFields);
  }
  // Bytes after the last field are ignored.
  Records r;
  EXPECT_EQ(DecodeSystemConfig(file + "garbage", r.Refs(), false), kSystemConfigFields);
  EXPECT_FALSE(r.system.mouseSteering);
}

// Each case spoils one field of a valid file. That field must keep its initial value while its
// neighbours take theirs from the file, so a bad value is dropped on its own and not clamped to
// the nearest bound.
TEST(ConfigCodec, ValuesOutsideTheirRangeAreNotTaken) {
  struct Case {
    const char* what;
    std::size_t offset;
    std::string bytes;
  };
  const std::string base = HandMadeSystemFile();
  // The name's length byte is at 20 and its eight characters at 21 to 28, so the print image flag
  // is at 29 and the tab width at 30.
  const std::size_t afterFont = 21 + 8;  // print image flag
  const Case cases[] = {
      {"colour 16", 0, Bytes({16})},
      {"colour 255", 11, Bytes({255})},
      {"decimal digit 10", 18, Bytes({10})},
      {"text factor 0", 17, Bytes({0, 0, 0})},
      {"tab width 0", afterFont + 1, Bytes({0})},
      {"tab width 1", afterFont + 1, Bytes({1})},
      {"tab width 21", afterFont + 1, Bytes({21})},
      {"sensitivity 0", afterFont + 2, Bytes({0})},
      {"sensitivity 16", afterFont + 3, Bytes({16})},
      {"click time 0", afterFont + 4, Bytes({0})},
      {"click time 8", afterFont + 5, Bytes({8})},
  };
  for (const Case& c : cases) {
    std::string file = base;
    // As many bytes are overwritten as are put in, so the fields behind the spoilt one keep their
    // offsets.
    file.replace(c.offset, c.bytes.size(), c.bytes);
    Records r;
    const Records initial;
    // A rejected value has still been read from its place, so the count stays complete. The count
    // therefore says how much the file held, not how much was accepted.
    EXPECT_EQ(DecodeSystemConfig(file, r.Refs(), false), kSystemConfigFields) << c.what;
    EXPECT_EQ(r.system.surfaceBg, c.offset == 0 ? initial.system.surfaceBg : 1) << c.what;
    EXPECT_EQ(r.system.surfaceFg, c.offset == 11 ? initial.system.surfaceFg : 12) << c.what;
    // One bad decimal digit discards the whole factor, not just the digit. The bytes 0, 0, 0 are
    // valid digits but make a factor of 0, which is refused because the factor has to be positive.
    const bool factorBad = c.offset == 17 || c.offset == 18;
    EXPECT_EQ(r.system.globalTextFactor, factorBad ? initial.system.globalTextFactor : 1.25)
        << c.what;
    EXPECT_EQ(r.system.tabWidth, c.offset == afterFont + 1 ? initial.system.tabWidth : 4) << c.what;
    EXPECT_EQ(r.hardware.mouseSensitivityX,
              c.offset == afterFont + 2 ? initial.hardware.mouseSensitivityX : 15)
        << c.what;
    EXPECT_EQ(r.hardware.mouseSensitivityY,
              c.offset == afterFont + 3 ? initial.hardware.mouseSensitivityY : 1)
        << c.what;
    EXPECT_EQ(r.hardware.clickTime, c.offset == afterFont + 4 ? initial.hardware.clickTime : 7)
        << c.what;
    EXPECT_EQ(r.hardware.pressTime, c.offset == afterFont + 5 ? initial.hardware.pressTime : 2)
        << c.what;
    EXPECT_EQ(r.defaults.caseBranch.view(), "sonst") << c.what;  // later fields still read
  }
}

TEST(ConfigCodec, FontNamesAndTextsThatDoNotFitAreNotTaken) {
  // The first 20 bytes end right before the font name's length byte, so each name below can be
  // appended with a length of its own.
  const std::string head = HandMadeSystemFile().substr(0, 20);
  for (const std::string& name :
       {std::string("../../etc/passwd"), std::string("/abs/X.CHR"), std::string("sub\\X.CHR"),
        std::string(".."), std::string(""), std::string("A\nB.CHR"), std::string(81, 'A')}) {
    Records r;
    // The two bytes after the name are the print image flag and a tab width of 4. Reading that 4
    // shows that the decoder skipped a refused name by its stored length.
    DecodeSystemConfig(head + Str(name) + Bytes({0, 4}), r.Refs(), false);
    EXPECT_EQ(r.system.fontName, "SANS.CHR") << name;
    // The fields after the name are still in their places.
    EXPECT_EQ(r.system.tabWidth, 4) << name;
  }
  // A default text longer than its 41 characters keeps the initial text.
  std::string file = HandMadeSystemFile();
  const std::size_t statement = file.find(Str("tu"));
  // Three bytes, the length and "tu", give way to 43, which moves the rest of the file by 40. The
  // texts behind it are found only if the decoder skips all 42 characters of the refused one.
  file.replace(statement, 3, Str(std::string(42, 'x')));
  Records r;
  EXPECT_EQ(DecodeSystemConfig(file, r.Refs(), false), kSystemConfigFields);
  EXPECT_EQ(r.defaults.statement.view(), "*");
  EXPECT_EQ(r.defaults.whileText.view(), "solange");
}

// On a monochrome display a background other than 0 or 15 becomes 15 and such a foreground becomes
// 0, which keeps text readable. This also applies to colours the file did not contain: only five
// are read here, yet all twelve are converted.
TEST(ConfigCodec, AMonochromeDisplayGetsOnlyBlackAndWhite) {
  Records r;
  DecodeSystemConfig(HandMadeSystemFile().substr(0, 5), r.Refs(), true);
  // Read: surfaceBg 1, controlBg 2, controlFg 3, symbolBg 4, symbolFg 5; the rest initial.
  for (std::uint8_t c : {r.system.surfaceBg, r.system.controlBg, r.system.symbolBg,
                         r.system.frameBg, r.system.workspaceBg, r.system.editorBg}) {
    EXPECT_EQ(c, 15);
  }
  for (std::uint8_t c : {r.system.controlFg, r.system.symbolFg, r.system.frameFg,
                         r.system.workspaceFg, r.system.editorFg, r.system.surfaceFg}) {
    EXPECT_EQ(c, 0);
  }
  Records kept;
  // Colours that are already black or white are left alone, even a black background, so the
  // conversion does not force one fixed scheme.
  DecodeSystemConfig(Bytes({0, 15}), kept.Refs(), true);
  EXPECT_EQ(kept.system.surfaceBg, 0);
  EXPECT_EQ(kept.system.controlBg, 15);
}

// The bounds hold for decoded and initial values alike, since a short or bad input leaves initial
// values in place. A failing ASSERT here ends this helper only; the calling test goes on with its
// next round.
void ExpectInRange(const Records& r) {
  const SystemSettings& s = r.system;
  for (std::uint8_t c :
       {s.symbolFg, s.symbolBg, s.controlFg, s.controlBg, s.frameFg, s.frameBg, s.workspaceFg,
        s.workspaceBg, s.editorFg, s.editorBg, s.surfaceFg, s.surfaceBg}) {
    ASSERT_LE(c, 15);
  }
  ASSERT_GE(s.tabWidth, kMinTabWidth);
  ASSERT_LE(s.tabWidth, kMaxTabWidth);
  ASSERT_GT(s.globalTextFactor, 0.0);
  ASSERT_TRUE(IsPlainFileName(s.fontName)) << s.fontName;
  ASSERT_LE(s.fontName.size(), kFontNameMax);
  const HardwareSettings& h = r.hardware;
  ASSERT_GE(h.mouseSensitivityX, 1);
  ASSERT_LE(h.mouseSensitivityX, 15);
  ASSERT_GE(h.mouseSensitivityY, 1);
  ASSERT_LE(h.mouseSensitivityY, 15);
  ASSERT_GE(h.clickTime, 1);
  ASSERT_LE(h.clickTime, 7);
  ASSERT_GE(h.pressTime, 1);
  ASSERT_LE(h.pressTime, 7);
}

TEST(ConfigCodec, RandomBytesLeaveEveryValueInRange) {
  // A fixed seed makes the generator deliver the same sequence in each run, so a failing round can
  // be repeated.
  std::mt19937 random(18);
  for (int round = 0; round < 500; ++round) {
    // Lengths run from 0 to 199, so the input may be empty, end within a field or go on for many.
    std::string bytes(random() % 200, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    Records r;
    // Odd rounds decode for a monochrome display, so the colour conversion meets random values
    // too.
    DecodeSystemConfig(bytes, r.Refs(), round % 2 == 1);
    ExpectInRange(r);
    PrinterSettings p;
    DecodePrinterConfig(bytes, p);
    ASSERT_LE(p.fitMode, 4);
    ASSERT_LE(p.printerPort, 4);
    ASSERT_LE(static_cast<int>(p.driverKind), static_cast<int>(kLastPrinterKind));
    ASSERT_GT(p.enlargement, 0.0);
    ASSERT_LE(p.driverFileName.size(), kDriverFileNameMax);
  }
}

// A value with at most two decimals that the three bytes keep exactly.
double RandomReal(std::mt19937& random, int maxWhole) {
  // Both bounds are included: a maxWhole of 3 gives 0.00 to 3.99. Whole part 3 and remainder 7
  // make 3.07, stored as 3, 0, 7.
  return static_cast<int>(random() % (maxWhole + 1)) + static_cast<int>(random() % 100) / 100.0;
}

// Draws values from the accepted ranges only, because a refused value would come back as the
// initial one and the comparison would fail.
TEST(ConfigCodec, WrittenFilesReadBackAsTheSameRecords) {
  std::mt19937 random(1818);
  for (int round = 0; round < 300; ++round) {
    Records in;
    SystemSettings& s = in.system;
    for (std::uint8_t* c :
         {&s.symbolFg, &s.symbolBg, &s.controlFg, &s.controlBg, &s.frameFg, &s.frameBg,
          &s.workspaceFg, &s.workspaceBg, &s.editorFg, &s.editorBg, &s.surfaceFg, &s.surfaceBg}) {
      *c = static_cast<std::uint8_t>(random() % 16);
    }
    for (bool* b :
         {&s.thickFrames, &s.centreHorizontally, &s.centreVertically, &s.objectAligned,
          &s.printImageOff, &s.mouseSteering, &s.extraHelp, &s.binConfirm, &s.printAllConfirm,
          &s.clipboardConfirm, &in.hardware.errorBeep, &in.hardware.warningTones,
          &in.hardware.outsideBeep, &in.hardware.finishMelody, &in.hardware.monoBoxColours,
          &in.defaults.centerNameDefault, &in.defaults.rotateNameDefault}) {
      *b = random() % 2 == 1;
    }
    // A draw of 0.00 is raised to 0.01, the smallest positive value the three bytes can hold,
    // since a factor of 0 is not taken.
    s.globalTextFactor = std::max(0.01, RandomReal(random, 3));
    s.fontName = std::string(1 + random() % 12, static_cast<char>('A' + random() % 26)) + ".CHR";
    // Gives 2 to 20, both ends of the accepted range; 1 and 21 are refused.
    s.tabWidth = static_cast<std::uint8_t>(2 + random() % 19);
    in.hardware.mouseSensitivityX = static_cast<std::uint8_t>(1 + random() % 15);
    in.hardware.mouseSensitivityY = static_cast<std::uint8_t>(1 + random() % 15);
    in.hardware.clickTime = static_cast<std::uint8_t>(1 + random() % 7);
    in.hardware.pressTime = static_cast<std::uint8_t>(1 + random() % 7);
    // Lengths of 0 to 41 reach both the empty text and the longest one allowed. The character lies
    // above 127, so it also shows that such bytes survive the trip through char.
    in.defaults.statement = std::string(random() % 42, '\x84');
    in.defaults.exit = std::string(random() % 42, 'e');
    // Set through the function and not by assignment, so that branchWidth matches the text. The
    // decoder has to work out the same width from the text alone.
    SetCaseBranchText(in.defaults, std::string(1 + random() % 40, '?'));

    Records out;
    const std::string bytes = EncodeSystemConfig(in.system, in.hardware, in.defaults);
    ASSERT_EQ(DecodeSystemConfig(bytes, out.Refs(), false), kSystemConfigFields);
    // Comparing the bytes of a second encoding covers the stored fields without naming each; the
    // checks below compare some of them with the input directly.
    ASSERT_EQ(EncodeSystemConfig(out.system, out.hardware, out.defaults), bytes);
    ASSERT_NEAR(out.system.globalTextFactor, s.globalTextFactor, 1e-9);
    ASSERT_EQ(out.system.fontName, s.fontName);
    ASSERT_EQ(out.defaults.branchWidth, in.defaults.branchWidth);

    PrinterSettings p;
    p.enlargement = std::max(0.01, RandomReal(random, 255));
    p.fitMode = static_cast<std::uint8_t>(random() % 5);
    p.halfVertical = random() % 2 == 1;
    // The values 0 to 7 are written as 1 to 8. The picture and PDF kinds, stored as 9 to 11, are
    // covered by the hand-made printer file.
    p.driverKind = static_cast<PrinterKind>(random() % 8);
    p.lineThicknessFactor = std::max(0.01, RandomReal(random, 9));
    p.leftMm = RandomReal(random, 255);
    p.bottomMm = RandomReal(random, 255);
    p.useBios = random() % 2 == 1;
    p.driverFileName = std::string(random() % 9, 'P') + ".PRT";
    p.printerPort = static_cast<std::uint8_t>(random() % 5);
    p.redirected = random() % 2 == 1;
    PrinterSettings q;
    const std::string printerBytes = EncodePrinterConfig(p);
    ASSERT_EQ(DecodePrinterConfig(printerBytes, q), kPrinterConfigFields);
    ASSERT_EQ(EncodePrinterConfig(q), printerBytes);
    ASSERT_EQ(q.driverKind, p.driverKind);
    ASSERT_NEAR(q.leftMm, p.leftMm, 1e-9);
  }
}

// Unlike the system file's bytes, these have their driver name near the end, so the offsets up to
// its length byte at 25 are fixed. Only the port and the redirection flag move with the name's
// length.
TEST(ConfigCodec, ReadsAHandMadePrinterFile) {
  const std::string file = Bytes({4,  5, 0,     // enlargement, offset 0
                                  3,  1, 0, 2,  // fit mode, half densities, kind at offset 6
                                  1,  0, 0,     // line thickness factor
                                  12, 7, 5,     // left margin, offset 10
                                  15, 0, 0, 10, 0, 0, 25, 5, 0,  // right, top, bottom
                                  1,  0, 1}) +                   // one per page, BIOS, inch
                           Str("LASER.PRT") +
                           Bytes({4, 1});
  PrinterSettings p;
  EXPECT_EQ(DecodePrinterConfig(file, p), kPrinterConfigFields);
  EXPECT_DOUBLE_EQ(p.enlargement, 4.5);
  EXPECT_EQ(p.fitMode, 3);
  EXPECT_TRUE(p.halfVertical);
  EXPECT_FALSE(p.halfHorizontal);
  EXPECT_EQ(p.driverKind, PrinterKind::kNeedle24);  // stored as kind + 1
  EXPECT_DOUBLE_EQ(p.lineThicknessFactor, 1.0);
  EXPECT_DOUBLE_EQ(p.leftMm, 12.75);
  EXPECT_DOUBLE_EQ(p.rightMm, 15.0);
  EXPECT_DOUBLE_EQ(p.topMm, 10.0);
  EXPECT_DOUBLE_EQ(p.bottomMm, 25.5);
  EXPECT_TRUE(p.onePerPage);
  EXPECT_FALSE(p.useBios);
  EXPECT_TRUE(p.showInch);
  EXPECT_EQ(p.driverFileName, "LASER.PRT");
  EXPECT_EQ(p.printerPort, 4);
  EXPECT_TRUE(p.redirected);
  EXPECT_EQ(EncodePrinterConfig(p), file);

  // The kind byte: 1 … 7 are the devices of old, 9 … 11 the PNG, SVG and PDF files, anything
  // else no printer, written back as 8.
  for (const auto& [stored, kind] :
       std::vector<std::pair<int, PrinterKind>>{{0, PrinterKind::kNone},
                                                {1, PrinterKind::kLaser},
                                                {7, PrinterKind::kTiff},
                                                {8, PrinterKind::kNone},
                                                {9, PrinterKind::kPng},
                                                {10, PrinterKind::kSvg},
                                                {11, PrinterKind::kPdf},
                                                {12, PrinterKind::kNone},
                                                {255, PrinterKind::kNone}}) {
    std::string f = file;
    f[6] = static_cast<char>(stored);
    PrinterSettings k;
    DecodePrinterConfig(f, k);
    EXPECT_EQ(k.driverKind, kind) << stored;
    // Stored 0, 12 and 255 are all written back as 8, so an unknown kind does not survive a load
    // and save.
    if (kind == PrinterKind::kNone) {
      EXPECT_EQ(EncodePrinterConfig(k)[6], 8);
    }
  }
  // A driver name with a directory, a port of 5 and a fit mode of 5 are not taken.
  std::string bad = file;
  bad[3] = 5;
  // The old name takes ten bytes, its length and "LASER.PRT", and the new one eleven. The port
  // therefore moves from offset 35 to 36, where the next line spoils it.
  bad.replace(25, 10, Str("../LAS.PRT"));
  bad[36] = 5;
  PrinterSettings b;
  EXPECT_EQ(DecodePrinterConfig(bad, b), kPrinterConfigFields);
  EXPECT_EQ(b.fitMode, 0);
  EXPECT_EQ(b.driverFileName, "");
  EXPECT_EQ(b.printerPort, 0);
  // The flag is the last byte, so reading it correctly shows that the three refused values did not
  // disturb the position.
  EXPECT_TRUE(b.redirected);
}

}  // namespace
}  // namespace zelm
