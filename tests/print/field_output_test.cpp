// Sending the print field: the needle regrouping, the laser and image rows, the byte-26 rule,
// the cancel question, the output errors, the left margin, the plotter and PostScript lines and
// the redirection file.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "print/escapes.h"
#include "print_world.h"

namespace zelm {
namespace {

using testing::PrintWorld;
using testing::ReadAll;

std::string Zeros(std::size_t n) { return std::string(n, '\0'); }
std::string Ends(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "\r\n";
  return s;
}

// Simple readable sequences: V/v line spacing, H/h graphics headers with the count.
DriverValues Readable() {
  DriverValues v;
  v.fullVerticalSeq = "V";
  v.halfVerticalSeq = "v";
  v.fullHorizontalSeq = "H&&&&:";
  v.halfHorizontalSeq = "h&&&&:";
  return v;
}

TEST(FieldOutputTest, NineNeedleStripeOfRowZero) {
  PrintWorld w;
  w.Install(PrinterKind::kNeedle9, Readable());
  AllocateField(w.xp, 3, 24);
  SetFieldPixel(w.xp, 1, 0);
  w.Redirect();
  const FieldOutputResult r = OutputField(w.xp, 3, 24);
  EXPECT_EQ(r.error, kOk);
  EXPECT_FALSE(r.cancelled);
  const std::string pass0 = "H0:H3:" + std::string("\0\x80\0", 3) + Zeros(10) + Ends(1);
  const std::string blank = "H0:H3:" + Zeros(3) + Zeros(10) + Ends(1);
  EXPECT_EQ(w.Redirected(), "V" + pass0 + blank + blank + Ends(21));
}

TEST(FieldOutputTest, NineNeedleRegroupsEveryThirdRow) {
  PrintWorld w;
  w.Install(PrinterKind::kNeedle9, Readable());
  AllocateField(w.xp, 1, 30);
  // Rows 1, 4, 22 go to pass 1 as bits 7, 6, 0; row 23 to pass 2 as bit 0. The second stripe
  // (rows 24..29 of a height of 30) holds row 26 in pass 2, bit 7.
  for (int y : {1, 4, 22, 23, 26}) SetFieldPixel(w.xp, 0, y);
  w.Redirect();
  ASSERT_EQ(OutputField(w.xp, 1, 30).error, kOk);
  auto pass = [](char byte) { return "H0:H1:" + std::string(1, byte) + Zeros(10) + Ends(1); };
  const std::string first = "V" + pass(0) + pass(char(0xC1)) + pass(0x01) + Ends(21);
  const std::string second = "V" + pass(0) + pass(0) + pass(char(0x80)) + Ends(30 - 24 - 3);
  EXPECT_EQ(w.Redirected(), first + second);
}

TEST(FieldOutputTest, NineNeedleHalfDensities) {
  PrintWorld w;
  w.Install(PrinterKind::kNeedle9, Readable());
  w.settings.halfVertical = true;
  w.settings.halfHorizontal = true;
  AllocateField(w.xp, 3, 24);
  SetFieldPixel(w.xp, 1, 2);   // column pair 0, rows 0..2: bit 7
  SetFieldPixel(w.xp, 2, 23);  // column pair 1, rows 21..23: bit 0
  w.Redirect();
  ASSERT_EQ(OutputField(w.xp, 3, 24).error, kOk);
  EXPECT_EQ(w.Redirected(),
            "vH0:h2:" + std::string("\x80\x01", 2) + Zeros(10) + Ends(1) + Ends((21 + 1) / 3));
}

TEST(FieldOutputTest, TwentyFourNeedleFullAndHalf) {
  PrintWorld w;
  w.Install(PrinterKind::kNeedle24, Readable());
  AllocateField(w.xp, 2, 48);
  SetFieldPixel(w.xp, 0, 1);   // pass 1, window 0, bit 7
  SetFieldPixel(w.xp, 1, 46);  // pass 0, window 2 (rows 32..47), row 14 of it: bit 0
  w.Redirect();
  ASSERT_EQ(OutputField(w.xp, 2, 48).error, kOk);
  const std::string pass0 = "H0:H2:" + std::string("\0\0\0\0\0\x01", 6) + Zeros(10) + Ends(1);
  const std::string pass1 = "H0:H2:" + std::string("\x80\0\0\0\0\0", 6) + Zeros(10) + Ends(1);
  EXPECT_EQ(w.Redirected(), "V" + pass0 + pass1 + Ends(46));

  // Half vertical: row pairs ORed; half horizontal: column pairs ORed.
  PrintWorld h;
  h.Install(PrinterKind::kNeedle24, Readable());
  h.settings.halfVertical = true;
  h.settings.halfHorizontal = true;
  AllocateField(h.xp, 3, 40);
  SetFieldPixel(h.xp, 1, 1);   // pair 0, window 0, dot 0
  SetFieldPixel(h.xp, 2, 33);  // pair 1, window 2, dot 0
  SetFieldPixel(h.xp, 0, 30);  // pair 0, window 1 (rows 16..31), dot 7
  h.Redirect();
  ASSERT_EQ(OutputField(h.xp, 3, 40).error, kOk);
  EXPECT_EQ(h.Redirected(),
            "vH0:h2:" + std::string("\x80\x01\0\0\0\x80", 6) + Zeros(10) + Ends((40 - 0 + 1) / 2));
}

TEST(FieldOutputTest, LaserRowOfTwelveColumns) {
  PrintWorld w;
  w.Install(PrinterKind::kLaser, Readable());
  AllocateField(w.xp, 12, 8);
  for (int x : {0, 7, 8, 11}) SetFieldPixel(w.xp, x, 0);
  SetFieldPixel(w.xp, 9, 5);
  w.Redirect();
  ASSERT_EQ(OutputField(w.xp, 12, 8).error, kOk);
  std::string expected = "V";
  for (int r = 0; r < 8; ++r) {
    std::string row = Zeros(2);
    if (r == 0) row = "\x81\x90";
    if (r == 5) row = std::string("\0\x40", 2);
    expected += "H2:" + row;
  }
  EXPECT_EQ(w.Redirected(), expected);
}

TEST(FieldOutputTest, LaserHalfHorizontalReducesTwoByTwo) {
  PrintWorld w;
  w.Install(PrinterKind::kLaser, Readable());
  w.settings.halfHorizontal = true;
  AllocateField(w.xp, 20, 8);
  SetFieldPixel(w.xp, 1, 0);   // row pair 0, byte 0, bit 7
  SetFieldPixel(w.xp, 14, 3);  // row pair 1, byte 0, bit 0 (columns 14, 15)
  SetFieldPixel(w.xp, 17, 7);  // row pair 3, byte 1, bit 7 (columns 16, 17)
  w.Redirect();
  ASSERT_EQ(OutputField(w.xp, 20, 8).error, kOk);
  EXPECT_EQ(w.Redirected(), "vH2:" + std::string("\x80\0", 2) + "H2:" + std::string("\x01\0", 2) +
                                "H2:" + Zeros(2) + "H2:" + std::string("\0\x80", 2));
}

TEST(FieldOutputTest, ImageRowsAreComplemented) {
  PrintWorld w;
  w.Install(PrinterKind::kTiff);
  AllocateField(w.xp, 10, 10);
  SetFieldPixel(w.xp, 0, 0);
  SetFieldPixel(w.xp, 9, 9);
  w.Redirect();
  ASSERT_EQ(OutputField(w.xp, 10, 10).error, kOk);
  // Rows below the height are not sent; columns beyond the width are white (1).
  std::string expected;
  for (int r = 0; r < 10; ++r) expected += r == 0 ? "\x7F\xFF" : (r == 9 ? "\xFF\xBF" : "\xFF\xFF");
  EXPECT_EQ(w.Redirected(), expected);

  PrintWorld p;
  p.Install(PrinterKind::kPcx);
  AllocateField(p.xp, 10, 10);
  SetFieldPixel(p.xp, 0, 0);
  std::vector<std::string> rows;
  p.xp.pcxEncoder = [&](const std::uint8_t* line, std::size_t bytes) {
    rows.emplace_back(reinterpret_cast<const char*>(line), bytes);
    return kOk;
  };
  p.Redirect();
  ASSERT_EQ(OutputField(p.xp, 10, 10).error, kOk);
  // Whole bands, each line an even number of bytes.
  ASSERT_EQ(rows.size(), 16u);
  EXPECT_EQ(rows[0], "\x7F\xFF");
  EXPECT_EQ(rows[15], "\xFF\xFF");

  // Half horizontal: four reduced rows per band, each of its own even length.
  rows.clear();
  ClearField(p.xp, 0);
  SetFieldPixel(p.xp, 1, 1);
  p.settings.halfHorizontal = true;
  ASSERT_EQ(OutputField(p.xp, 10, 10).error, kOk);
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[0], "\x7F\xFF");  // one reduced byte and a white padding byte
  EXPECT_EQ(rows[1], "\xFF\xFF");
}

TEST(FieldOutputTest, ByteTwentySixGoesToThePrinterAsTwentySeven) {
  // Column bytes 00011010 in the first band of a laser: the transposed row bytes are 0x1A for
  // rows 3, 4 and 6 (columns 3, 4 and 6 set); driver sequences holding 26 stay as they are.
  for (bool redirected : {false, true}) {
    PrintWorld w;
    DriverValues v = Readable();
    v.fullVerticalSeq = "\x1A";
    w.Install(PrinterKind::kLaser, v);
    AllocateField(w.xp, 8, 8);
    for (int x : {3, 4, 6})
      for (int y : {3, 4, 6}) SetFieldPixel(w.xp, x, y);
    const std::string port = w.dir / "LPT1.OUT";
    if (redirected) {
      w.Redirect();
    } else {
      w.platform->printerPorts.config.lptPaths[0] = port;
      w.xp.port().OpenPrinterPort(0, true, {});
      w.xp.port().OpenChannel();
    }
    ASSERT_EQ(OutputField(w.xp, 8, 8).error, kOk);
    std::string bytes;
    if (redirected) {
      bytes = w.Redirected();
    } else {
      ASSERT_EQ(w.xp.port().CloseChannel(), kOk);
      bytes = ReadAll(port);
    }
    const char data = redirected ? '\x1A' : '\x1B';
    std::string expected = "\x1A";
    for (int r = 0; r < 8; ++r)
      expected += "H1:" + std::string(1, r == 3 || r == 4 || r == 6 ? data : '\0');
    EXPECT_EQ(bytes, expected) << redirected;
  }
}

TEST(FieldOutputTest, CancelQuestion) {
  for (int answer : {1, 2}) {
    PrintWorld w;
    w.Install(PrinterKind::kNeedle9, Readable());
    AllocateField(w.xp, 4, 48);
    w.dialogs.keys = {'x'};  // any key, not only Escape
    w.dialogs.answers = {answer};
    w.Redirect();
    const FieldOutputResult r = OutputField(w.xp, 4, 48);
    EXPECT_EQ(r.error, kOk);
    EXPECT_EQ(r.cancelled, answer == 1);
    ASSERT_EQ(w.dialogs.asked.size(), 1u);
    EXPECT_EQ(w.dialogs.asked[0].text,
              "Sie haben die Abbruch-Taste|bet\x84tigt.||Wollen Sie den Ausdruck|wirklich "
              "abbrechen?");
    EXPECT_EQ(w.dialogs.asked[0].buttons, "    Ja|   Nein");
    // "Nein" goes on with the second stripe.
    const std::string bytes = w.Redirected();
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 'V'), answer == 1 ? 1 : 2);
  }
}

TEST(FieldOutputTest, OutputErrors) {
  PrintWorld none;
  EXPECT_EQ(OutputField(none.xp, 10, 10).error, kNoDriverInstalled);

  PrintWorld half;
  DriverValues v = Readable();
  v.densityHalfVertical = 0;
  half.Install(PrinterKind::kLaser, v);
  half.settings.halfVertical = true;
  AllocateField(half.xp, 8, 8);
  EXPECT_EQ(OutputField(half.xp, 8, 8).error, kSelectedDensityZero);

  // A field made for a needle printer has no work line for laser and image rows.
  for (PrinterKind kind : {PrinterKind::kLaser, PrinterKind::kPcx, PrinterKind::kTiff}) {
    PrintWorld w;
    w.Install(PrinterKind::kNeedle24);
    AllocateField(w.xp, 8, 8);
    w.Install(kind);
    w.Redirect();
    EXPECT_EQ(OutputField(w.xp, 8, 8).error, kWorkLineMissing);
  }
}

TEST(FieldOutputTest, LeftOffsetAndMarginColumns) {
  PrintWorld w;
  DriverValues v = Readable();
  v.densityFullHorizontal = 360;
  v.marginLeft = 36;
  w.Install(PrinterKind::kNeedle24, v);
  SetLeftOffset(w.xp, 25.4);
  EXPECT_EQ(w.xp.leftOffset, 360 - 36);
  EXPECT_DOUBLE_EQ(w.xp.leftMarginMm, 25.4);
  w.Redirect();
  ASSERT_EQ(SendLeftMargin(w.xp), kOk);
  EXPECT_EQ(w.Redirected(), "H324:" + Zeros(3 * 324));

  // Other kinds: in positioning units, from the printable edge; no margin columns.
  PrintWorld laser;
  DriverValues l = Readable();
  l.densityFullVertical = 300;
  l.densityMargin = 720;
  l.marginLeft = 150;
  laser.Install(PrinterKind::kLaser, l);
  SetLeftOffset(laser.xp, 25.4);
  EXPECT_EQ(laser.xp.leftOffset, 360);  // (1 inch - 150 / 300 inch) x 720
  laser.Redirect();
  EXPECT_EQ(SendLeftMargin(laser.xp), kOk);
  EXPECT_EQ(laser.Redirected(), "");

  // A margin left of the printer's own gives no columns rather than a wrapped count.
  PrintWorld nine;
  nine.Install(PrinterKind::kNeedle9, v);
  SetLeftOffset(nine.xp, 0);
  EXPECT_EQ(nine.xp.leftOffset, -36);
  nine.Redirect();
  ASSERT_EQ(SendLeftMargin(nine.xp), kOk);
  EXPECT_EQ(nine.Redirected(), "H0:");
}

DriverValues Plotter(std::string thick) {
  DriverValues v;
  v.pageHeight = 1000;
  v.fullVerticalSeq = thick;
  v.halfVerticalSeq = ";";
  v.fullHorizontalSeq = "PU";
  v.halfHorizontalSeq = "PD";
  v.endGraphicsSeq = ",";
  return v;
}

TEST(FieldOutputTest, PlotterLines) {
  for (const char* thick : {"ja", "NEIN"}) {
    PrintWorld w;
    w.Install(PrinterKind::kPlotter, Plotter(thick));
    w.xp.leftOffset = 5;
    w.xp.lineThickness = 3;
    w.Redirect();
    DrawDeviceLine(w.xp, 10, 20, 110, 20, kModeCopy, 0, 800);
    std::string expected = ";\r\nPU15,220;PD115,220";
    if (std::string(thick) == "NEIN")
      for (int off : {-1, 0, 1})
        expected +=
            "PU15," + std::to_string(220 + off) + ";PD115," + std::to_string(220 + off) + ";\r\n";
    EXPECT_EQ(w.Redirected(), expected) << thick;
    EXPECT_EQ(w.xp.plotLastX, 115);
    EXPECT_EQ(w.xp.plotLastY, 220);
  }

  // VIDEO turns the y axis; SINGLE_POS continues a line that starts where the last one ended;
  // turned drawing maps (x, y) to (y, rotationRef - x).
  PrintWorld w;
  DriverValues v = Plotter("JA");
  v.marginYSeq = "VIDEO";
  v.marginXSeq = "SINGLE_POS";
  w.Install(PrinterKind::kPlotter, v);
  w.Redirect();
  DrawDeviceLine(w.xp, 0, 0, 10, -5, kModeCopy, 0, 800);
  DrawDeviceLine(w.xp, 11, -4, 20, 30, kModeCopy, 0, 800);
  w.xp.rotated = true;
  DrawDeviceLine(w.xp, 1, 2, 3, 4, kModeCopy, 100, 800);
  EXPECT_EQ(w.Redirected(), ";\r\nPU0,800;PD10,805,20,770;\r\nPU2,701;PD4,703");
}

TEST(FieldOutputTest, PostScriptLinesAndFirstWriteError) {
  PrintWorld w;
  DriverValues v;
  v.fullVerticalSeq = "moveto";
  v.halfVerticalSeq = "lineto";
  v.fullHorizontalSeq = "stroke";
  w.Install(PrinterKind::kPostScript, v);
  w.xp.leftOffset = 100;
  w.Redirect();
  DrawDeviceLine(w.xp, 0, 10, 50, -10, kModeCopy, 0, 3000);
  EXPECT_EQ(w.Redirected(), "100 2990 moveto 150 3010 lineto stroke\r\n");

  // Without a channel the first failure is kept and nothing more is sent.
  PrintWorld p;
  p.Install(PrinterKind::kPlotter, Plotter("JA"));
  p.xp.port().OpenPrinterPort(0, false, {});
  p.platform->printerPorts.config.lptPaths[0] = p.dir / "missing/dir/LPT1";
  p.xp.port().OpenChannel();
  for (int i = 0; i < 20; ++i) DrawDeviceLine(p.xp, 0, 0, 100, 100, kModeCopy, 0, 500);
  EXPECT_NE(p.xp.port().Flush(), kOk);
  EXPECT_NE(p.xp.plotError, kOk);
}

TEST(FieldOutputTest, RedirectionFile) {
  PrintWorld w;
  EXPECT_EQ(OpenDiskOutput(w.xp, w.dir / "no/such/dir/OUT.PRN"), kRedirectionNotCreated);
  EXPECT_FALSE(w.xp.redirected());
  ASSERT_EQ(OpenDiskOutput(w.xp, w.dir / "OUT.PRN"), kOk);
  EXPECT_TRUE(w.xp.redirected());
  EXPECT_EQ(OpenDiskOutput(w.xp, w.dir / "OTHER.PRN"), kRedirectionAlreadyOpen);
  EXPECT_EQ(SendLine(w.xp, "abc"), kOk);
  EXPECT_EQ(CloseDiskOutput(w.xp), kOk);
  EXPECT_FALSE(w.xp.redirected());
  EXPECT_EQ(ReadAll(w.dir / "OUT.PRN"), "abc\r\n");
}

// Image and laser rows of random fields against the field's own dots: widths around the 8- and
// 64-column groups, heights that end inside a band, and a width handed to the output below the
// field's (the dots right of it must not show).
TEST(FieldOutputTest, RowsOfRandomFieldsAreTheFieldsDots) {
  std::mt19937 random(23);
  auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int round = 0; round < 30; ++round) {
    const int fieldWidth = between(1, 200), fieldHeight = between(1, 40);
    const int w = between(1, fieldWidth), h = between(1, fieldHeight);
    const bool dense = round % 3 == 0;  // mostly black, or a few dots on white
    auto fill = [&](PrintWorld& p) {
      AllocateField(p.xp, fieldWidth, fieldHeight);
      std::mt19937 dots{static_cast<unsigned>(round)};
      for (int y = 0; y < fieldHeight; ++y)
        for (int x = 0; x < fieldWidth; ++x)
          if (std::uniform_int_distribution<int>(0, 9)(dots) < (dense ? 8 : 1))
            SetFieldPixel(p.xp, x, y);
    };
    const int bytes = (w - 1) / 8 + 1;
    // Row y as the bits of the field, white beyond the width (and below the height).
    auto row = [&](const PrintField& f, int y, bool complement) {
      std::string r(std::size_t(bytes), '\0');
      for (int x = 0; x < bytes * 8; ++x) {
        const bool black = x < w && y < h && f.Get(x, y);
        if (black != complement) r[std::size_t(x / 8)] |= char(0x80 >> (x % 8));
      }
      return r;
    };
    SCOPED_TRACE(std::to_string(fieldWidth) + " x " + std::to_string(fieldHeight) + ", sent " +
                 std::to_string(w) + " x " + std::to_string(h));

    PrintWorld tiff;
    tiff.Install(PrinterKind::kTiff);
    fill(tiff);
    tiff.Redirect();
    ASSERT_EQ(OutputField(tiff.xp, w, h).error, kOk);
    std::string expected;
    for (int y = 0; y < h; ++y) expected += row(tiff.xp.field, y, true);
    EXPECT_EQ(tiff.Redirected(), expected);

    PrintWorld png;
    png.Install(PrinterKind::kPng);
    fill(png);
    std::vector<std::string> rows;
    png.xp.pngRows = [&](const std::uint8_t* data, std::size_t n) {
      rows.emplace_back(reinterpret_cast<const char*>(data), n);
      return kOk;
    };
    png.Redirect();
    ASSERT_EQ(OutputField(png.xp, w, h).error, kOk);
    ASSERT_EQ(rows.size(), std::size_t(h));
    for (int y = 0; y < h; ++y) EXPECT_EQ(rows[std::size_t(y)], row(png.xp.field, y, true));

    PrintWorld laser;
    laser.Install(PrinterKind::kLaser, Readable());
    fill(laser);
    laser.Redirect();
    ASSERT_EQ(OutputField(laser.xp, w, h).error, kOk);
    expected = "V";
    for (int y = 0; y < (h + 7) / 8 * 8; ++y)
      expected += FillPlaceholder("H&&&&:", bytes) + row(laser.xp.field, y, false);
    EXPECT_EQ(laser.Redirected(), expected);
  }
}

}  // namespace
}  // namespace zelm
