// The whole program on the headless platform: the printer settings from a double click on the
// print button, with every shipped driver, the settings reaching a redirected print, ABBRUCH,
// the number fields' refusals, a driver edited into a broken one, the configuration across a
// restart and the dialog's pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/zelm_fixture.h"
#include "files/file_selector.h"
#include "platform/display.h"
#include "platform/png_image.h"
#include "print/driver_file.h"
#include "settings/config_codec.h"
#include "settings/config_files.h"
#include "settings/printer_settings_dialog.h"
#include "ui/graphics_text.h"
#include "ui/message_box.h"
#include "ui/sounds.h"
#include "ui/ui_context.h"

namespace zelm {
namespace {

namespace fs = std::filesystem;
using namespace printer_dialog_texts;

const std::string kProgramDir = ZELM_PROGRAM_DIR;

std::string Click(int x, int y) {
  return "move " + std::to_string(x) + " " + std::to_string(y) + "\nclick left\nwait 10\n";
}
std::string Prn(int area) {
  const DialogRect r = PrinterDialogArea(area, 639, 479);
  return Click(r.x + r.width / 2, r.y + r.height / 2);
}
// A double click on the print button opens the dialog.
const std::string kOpen = "wait 5\nmove 357 459\nclick left\nwait 1\nclick left\nwait 10\n";
// A single click on the print button prints; "Aktives" answers the question before it.
const std::string kPrint = "move 357 460\nclick left\nwait 10\nmove 357 460\nwait 10\n" +
                           Click(159 + BoxButtonLeft(3, 2) + 20, 184 + 90);
// Button 1 of a two-button question in the centred message box.
const std::string kYes = Click(159 + 64 + 48, 184 + 90);
// Typed into the input field that a click opened, replacing its value.
std::string Type(const std::string& text) {
  return "key Ctrl+Y\ntext \"" + text + "\"\nkey Enter\nwait 2\n";
}
// The start directory with a printers folder "prt" holding copies of the shipped drivers named,
// and Zelm.INI naming it.
test::StartedZelm::Prepare Printers(std::vector<std::string> drivers) {
  return [drivers](const test::TempDir& dir, Zelm&) {
    fs::create_directory(dir.path() / "prt");
    for (const std::string& d : drivers)
      fs::copy_file(kProgramDir + "/" + d, dir.path() / "prt" / d);
    test::WriteFile(dir.path() / "Zelm.INI",
                    "DRIVERS  :" + kProgramDir + "\r\nFONTS    :" + kProgramDir +
                        "\r\nPRINTERS :" + dir.str() + "prt\r\nOUTPUTS  :" + dir.str() + "\r\n");
  };
}
const std::vector<std::string> kShipped = {
    "ESCP2_24.PRT", "ESCP_9.PRT", "HPGL.PRT", "LASERPCL.PRT", "PCX.PRT", "POSTSCR.PRT", "TIFF.PRT"};
// A driver of kShipped chosen in the selector: its row comes after "..".
std::string Choose(const std::string& name) {
  int row = 1;
  while (kShipped[row - 1] != name) ++row;
  const SelectorRect r = SelectorAreaRect(kSelFirstRow + row);
  return Click(184 + r.x + r.width / 2, 140 + r.y + 5);
}
// The driver loaded through the dialog; Enter closes the box about the margins.
std::string LoadDriver(const std::string& name) {
  return Prn(kPrnDriver) + Choose(name) + "key Enter\nwait 2\n";
}
// A shipped driver installed from the printers folder.
void Install(Zelm& z, const std::string& name) {
  DriverLoadContext load{z.platform.files, z.printDialogs, z.driver, z.printer,
                         z.paths.printersDir};
  ASSERT_TRUE(LoadPrinterDriver(load, Files::Join(z.paths.printersDir, name)));
}
std::string Shot(const std::string& path) { return "move 5 470\nscreenshot " + path + "\n"; }

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The panel of a centred box of `kind` with `text` is on the screenshot.
::testing::AssertionResult PanelShown(const std::string& shot, int kind, std::string_view text) {
  RgbImage screen;
  if (ReadPng(shot, screen) != kOk) return ::testing::AssertionFailure() << "no " << shot;
  auto platform = MakeHeadlessPlatform(std::nullopt, kVgaHi);
  Ui ui(*platform);
  ChooseOutputMode(ui);
  SetBoxPosition(ui, 159, 184);
  DrawMessagePanel(ui, kind, text);
  const RgbImage expected = ComposeScreen(platform->graphics, platform->mouse);
  for (int y = 184; y < 184 + 80; ++y) {
    for (int x = 159; x < 159 + kBoxWidth; ++x) {
      if (screen.At(x, y) != expected.At(x, y)) {
        return ::testing::AssertionFailure() << "panel differs at (" << x << ", " << y << ")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(PrinterDialogProgram, EveryShippedDriverLoadsAndKeepsThePrintedSize) {
  struct Case {
    const char* file;
    PrinterKind kind;
    int density;  // the horizontal raster density
  };
  const Case cases[] = {
      {"ESCP_9", PrinterKind::kNeedle9, 240}, {"ESCP2_24", PrinterKind::kNeedle24, 360},
      {"LASERPCL", PrinterKind::kLaser, 300}, {"POSTSCR", PrinterKind::kPostScript, 300},
      {"HPGL", PrinterKind::kPlotter, 1016},  {"PCX", PrinterKind::kPcx, 300},
      {"TIFF", PrinterKind::kTiff, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The redirection switch is clicked twice after loading: image files cannot go to a printer.
    test::StartedZelm run(kOpen + LoadDriver(std::string(c.file) + ".PRT") + Prn(kPrnRedirected) +
                              Prn(kPrnRedirected) + Prn(kPrnOk),
                          {}, Printers(kShipped));
    ASSERT_FALSE(run.result.has_value());
    Zelm& z = *run.z;
    Install(z, "ESCP_9.PRT");  // 240 dpi before
    LoopPass(z);
    EXPECT_EQ(z.loop.lastCommand, Command::kPrinterSettings);
    EXPECT_TRUE(z.driver.installed);
    EXPECT_EQ(z.driver.kind, c.kind);
    EXPECT_EQ(z.printer.driverKind, c.kind);
    EXPECT_EQ(z.printer.driverFileName, std::string(c.file) + ".PRT");
    EXPECT_EQ(z.printer.redirected, c.kind == PrinterKind::kPcx || c.kind == PrinterKind::kTiff);
    EXPECT_DOUBLE_EQ(z.printer.enlargement, 4.0 * c.density / 240);
  }
}

// The printer settings that a run of the dialog sets, given directly.
void LaserSettingsInCode(Zelm& z) {
  Install(z, "LASERPCL.PRT");
  z.printer.showInch = true;
  z.printer.leftMm = 1.5 * 25.4;
  z.printer.topMm = 40;
  z.printer.fitMode = 1;
  z.printer.redirected = true;
  z.printer.enlargement = 6.5;
}

std::string PrintedBytes(const std::string& dialogScript, bool settingsInCode) {
  test::StartedZelm run(dialogScript + kPrint + "key Enter\nwait 3\nkey Alt+X\n",
                        {kProgramDir + "/SORTIER.SMD"}, Printers(kShipped));
  EXPECT_FALSE(run.result.has_value());
  Zelm& z = *run.z;
  if (settingsInCode) {
    LaserSettingsInCode(z);
  } else if (dialogScript.empty()) {
    Install(z, "LASERPCL.PRT");
    z.printer.redirected = true;
  }
  RunMainLoop(z);
  std::string bytes;
  for (const auto& entry : fs::directory_iterator(run.dir.path())) {
    if (entry.path().stem() == "SORTIER") bytes = ReadBytes(entry.path());
  }
  return bytes;
}

TEST(PrinterDialogProgram, TheDialogsSettingsReachARedirectedPrint) {
  // In the dialog: the laser driver, a top margin of 40 mm, inch, a left margin of 1.5 inch,
  // "Kleine auf Blattbreite", the disk file and an enlargement of 6.5.
  const std::string dialog = kOpen + LoadDriver("LASERPCL.PRT") + Prn(kPrnTop) + Type("40") +
                             Prn(kPrnUnit) + Prn(kPrnLeft) + Type("1.5") + Prn(kPrnFitMode) +
                             Prn(kPrnRedirected) + Prn(kPrnEnlargement) + Type("6,5") + Prn(kPrnOk);
  const std::string viaDialog = PrintedBytes(dialog, false);
  const std::string inCode = PrintedBytes("", true);
  const std::string defaults = PrintedBytes("", false);
  ASSERT_FALSE(viaDialog.empty());
  ASSERT_FALSE(defaults.empty());
  EXPECT_EQ(viaDialog, inCode);
  EXPECT_NE(viaDialog, defaults);
  // The left margin positions every graphics line of the laser: 1.5 inch less its 40 dots.
  EXPECT_NE(viaDialog.find("\x1b*p410X"), std::string::npos);
}

TEST(PrinterDialogProgram, AbbruchRestoresTheStartAndItsDriver) {
  const std::string script = kOpen + LoadDriver("ESCP_9.PRT") + Prn(kPrnResolution) +
                             Prn(kPrnBios) + Prn(kPrnPort) + Prn(kPrnPort) + Prn(kPrnRedirected) +
                             Prn(kPrnLeft) + Type("30") + Prn(kPrnOnePerPage) + Prn(kPrnFitMode) +
                             Prn(kPrnUnit) + Prn(kPrnLineThickness) + Type("2.5") + Prn(kPrnCancel);
  test::StartedZelm run(script, {}, Printers(kShipped));
  ASSERT_FALSE(run.result.has_value());
  Zelm& z = *run.z;
  Install(z, "LASERPCL.PRT");
  z.printer.halfVertical = z.printer.halfHorizontal = true;
  const std::string before = EncodePrinterConfig(z.printer);
  const std::string dirBefore = z.paths.printersDir;
  LoopPass(z);
  EXPECT_EQ(EncodePrinterConfig(z.printer), before);
  EXPECT_EQ(z.paths.printersDir, dirBefore);
  EXPECT_TRUE(z.driver.installed);
  EXPECT_EQ(z.driver.kind, PrinterKind::kLaser);
  EXPECT_EQ(z.driver.densityFullHorizontal, 300);
  EXPECT_TRUE(z.printer.halfVertical && z.printer.halfHorizontal);
  EXPECT_TRUE(z.xprinter.port().printAborted);
}

TEST(PrinterDialogProgram, NumberFieldsRefuseWhatTheirRangeDoesNotAllow) {
  struct Case {
    const char* name;
    int area;
    std::string typed;  // answers of the boxes included
    double PrinterSettings::*field;
    double expected;
    bool beeped;  // the double beep of a refused number sounded
  };
  const Case cases[] = {
      {"an enlargement of 0", kPrnEnlargement, Type("0") + "key Enter\nwait 2\n",
       &PrinterSettings::enlargement, 4.0, true},
      {"an enlargement above 99.99", kPrnEnlargement, Type("100") + "key Enter\nwait 2\n",
       &PrinterSettings::enlargement, 4.0, true},
      {"letters in an enlargement", kPrnEnlargement, Type("4x") + "key Enter\nwait 2\n",
       &PrinterSettings::enlargement, 4.0, true},
      {"an enlargement with a decimal comma", kPrnEnlargement, Type("12,25"),
       &PrinterSettings::enlargement, 12.25, false},
      {"a line thickness below 0.01", kPrnLineThickness, Type("0.001") + "key Enter\nwait 2\n",
       &PrinterSettings::lineThicknessFactor, 1.0, true},
      {"letters in the distance", kPrnDistance, Type("fuenf") + "key Enter\nwait 2\n",
       &PrinterSettings::distanceMm, 5.0, true},
      {"a distance", kPrnDistance, Type("7.5"), &PrinterSettings::distanceMm, 7.5, false},
      // Margins: the box's OK asks again, where Esc gives up; ABBRUCH keeps the old value.
      {"letters in a margin, then a good value", kPrnLeft,
       Type("zehn") + "key Enter\nwait 2\n" + Type("10"), &PrinterSettings::leftMm, 10.0, true},
      {"a margin below the unprintable one", kPrnLeft, Type("2") + "key Enter\nwait 2\nkey Esc\n",
       &PrinterSettings::leftMm, 20.0, false},
      {"margins wider than the paper, given up", kPrnLeft,
       Type("190") + Click(159 + BoxButtonLeft(2, 2) + 48, 184 + 90), &PrinterSettings::leftMm,
       20.0, false},
      {"a margin that fits beside the right one", kPrnLeft, Type("183"), &PrinterSettings::leftMm,
       183.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::StartedZelm run(kOpen + Prn(c.area) + c.typed + "wait 2\n" + Prn(kPrnOk), {},
                          Printers(kShipped));
    ASSERT_FALSE(run.result.has_value());
    Zelm& z = *run.z;
    Install(z, "LASERPCL.PRT");
    z.platform.speaker.ClearRecorded();
    LoopPass(z);
    EXPECT_NEAR(z.printer.*c.field, c.expected, 1e-9);
    EXPECT_EQ(z.platform.speaker.Recorded().empty(), !c.beeped);
  }
}

TEST(PrinterDialogProgram, TheMinimumMarginIsShownInTheUnitOfDisplay) {
  for (const bool inch : {false, true}) {
    test::TempDirScreenshot shot;
    test::StartedZelm run(kOpen + (inch ? Prn(kPrnUnit) : "") + Prn(kPrnTop) + Type("0.01") +
                              Shot(shot.path) + "key Enter\nwait 2\nkey Esc\nwait 2\n" +
                              Prn(kPrnOk),
                          {}, Printers(kShipped));
    ASSERT_FALSE(run.result.has_value());
    Zelm& z = *run.z;
    Install(z, "LASERPCL.PRT");
    LoopPass(z);
    // 50 dots at 300 dpi.
    EXPECT_TRUE(PanelShown(shot.path, 2,
                           std::string(kMarginTooSmall) + (inch ? "0.17 inch!" : "4.23 mm!")));
    EXPECT_EQ(z.printer.topMm, 20.0);
  }
}

TEST(PrinterDialogProgram, ADriverEditedIntoABrokenOneLeavesNoPrinterWhenLoaded) {
  // The editor: the first line deleted twenty times (every line up to the densities), kept
  // with ^K D; saved under its own name; then the driver is loaded again (the box of the line
  // in error).
  std::string edit = kOpen + Prn(kPrnEditDriver) + Choose("LASERPCL.PRT") + "wait 3\n";
  for (int i = 0; i < 20; ++i) edit += "key Ctrl+Y\n";
  edit += "key Ctrl+K\nkey D\nwait 3\n" + kYes + "key Enter\nwait 3\n";
  const std::string script = edit + Prn(kPrnDriver) + Choose("LASERPCL.PRT") +
                             "key Enter\nwait 2\n" + Prn(kPrnResolution) + Prn(kPrnOk);
  test::StartedZelm run(script, {}, Printers(kShipped));
  ASSERT_FALSE(run.result.has_value());
  Zelm& z = *run.z;
  const fs::path driver = run.dir.path() / "prt" / "LASERPCL.PRT";
  Install(z, "LASERPCL.PRT");
  const std::string original = ReadBytes(driver);
  LoopPass(z);
  EXPECT_NE(ReadBytes(driver), original);
  EXPECT_EQ(ReadBytes(run.dir.path() / "prt" / "LASERPCL.BAK"), original);
  EXPECT_FALSE(z.driver.installed);
  EXPECT_EQ(z.driver.kind, PrinterKind::kNone);
  EXPECT_EQ(ResolutionText(z.driver, {}), "??? x ??? dpi");
}

TEST(PrinterDialogProgram, TheSavedConfigurationIsThereAfterARestart) {
  const std::string script = kOpen + LoadDriver("ESCP_9.PRT") + Prn(kPrnUnit) + Prn(kPrnBottom) +
                             Type("1.25") + Prn(kPrnOnePerPage) + Prn(kPrnBios) + Prn(kPrnPort) +
                             Prn(kPrnPort) + Prn(kPrnPort) + Prn(kPrnPort) + Prn(kPrnResolution) +
                             Prn(kPrnSave) + kYes + Prn(kPrnOk) + "key Alt+X\n";
  std::string saved;
  {
    test::StartedZelm run(script, {}, Printers(kShipped));
    ASSERT_FALSE(run.result.has_value());
    RunMainLoop(*run.z);
    EXPECT_TRUE(run.z->loop.endFlag);
    saved = ReadBytes(run.dir.path() / kColourPrinterFile);
  }
  ASSERT_FALSE(saved.empty());
  test::StartedZelm again("", {}, [&saved](const test::TempDir& dir, Zelm& z) {
    Printers(kShipped)(dir, z);
    test::WriteFile(dir.path() / kColourPrinterFile, saved);
  });
  ASSERT_FALSE(again.result.has_value());
  const Zelm& z = *again.z;
  EXPECT_TRUE(z.driver.installed);
  EXPECT_EQ(z.driver.kind, PrinterKind::kNeedle9);
  EXPECT_EQ(z.printer.driverFileName, "ESCP_9.PRT");
  EXPECT_TRUE(z.printer.showInch);
  EXPECT_NEAR(z.printer.bottomMm, 31.75, 0.011);  // two decimals, truncated
  EXPECT_TRUE(z.printer.onePerPage);
  EXPECT_FALSE(z.printer.useBios);
  EXPECT_EQ(z.printer.printerPort, 4);  // LPT2, LPT3, LPT4, PRN
  EXPECT_TRUE(z.printer.halfVertical);
  EXPECT_FALSE(z.printer.halfHorizontal);
}

TEST(PrinterDialogProgram, TheFitModeRoundTheCircleSetsTheEnlargementFromTheDensity) {
  std::string script = kOpen;
  for (int i = 0; i < 5; ++i) script += Prn(kPrnFitMode);
  test::StartedZelm run(script + Prn(kPrnOk), {}, Printers(kShipped));
  ASSERT_FALSE(run.result.has_value());
  Zelm& z = *run.z;
  Install(z, "LASERPCL.PRT");
  z.printer.fitMode = 1;
  LoopPass(z);
  EXPECT_EQ(z.printer.fitMode, 1);               // 2, 3, 4, 0 (the enlargement set), 1
  EXPECT_EQ(z.printer.enlargement, 300 / 90.0);  // shown as 3.33
}

TEST(PrinterDialogProgram, TheLoadButtonReadsTheConfigurationWithItsDriver) {
  test::StartedZelm run(kOpen + Prn(kPrnLoad) + kYes + Prn(kPrnOk), {}, Printers(kShipped));
  ASSERT_FALSE(run.result.has_value());
  Zelm& z = *run.z;
  // The file appears after start-up: the dialog's load button reads it.
  PrinterSettings stored;
  stored.driverKind = PrinterKind::kNeedle9;
  stored.driverFileName = "ESCP_9.PRT";
  stored.leftMm = 12.5;
  stored.fitMode = 3;
  test::WriteFile(run.dir.path() / kColourPrinterFile, EncodePrinterConfig(stored));
  LoopPass(z);
  EXPECT_TRUE(z.driver.installed);
  EXPECT_EQ(z.driver.kind, PrinterKind::kNeedle9);
  EXPECT_EQ(z.printer.leftMm, 12.5);
  EXPECT_EQ(z.printer.fitMode, 3);
  // The left offset belongs to the driver that was loaded: 12.5 mm at 240 dpi less 24 dots.
  EXPECT_EQ(z.xprinter.leftOffset, 94);
}

// The workspace part of a screenshot, compared with its golden picture.
void ExpectGolden(const std::string& shot, const std::string& name) {
  RgbImage screen;
  ASSERT_EQ(ReadPng(shot, screen), kOk) << shot;
  RgbImage picture;
  picture.width = 580;
  picture.height = 408;
  for (int y = 16; y < 16 + picture.height; ++y) {
    for (int x = 55; x < 55 + picture.width; ++x) picture.pixels.push_back(screen.At(x, y));
  }
  const std::string base = std::string(ZELM_TEST_SOURCE_DIR) + "/golden/" + name;
  RgbImage expected;
  if (ReadPng(base + ".png", expected) == kOk && expected == picture) {
    fs::remove(base + ".actual.png");
  } else {
    ASSERT_EQ(WritePng(base + ".actual.png", picture), kOk);
    ADD_FAILURE() << "picture differs from " << base << ".png; see " << base << ".actual.png";
  }
}

TEST(PrinterDialogProgram, GoldenPictures) {
  struct Case {
    const char* name;
    const char* driver;  // none when empty
  };
  const Case cases[] = {{"laser", "LASERPCL.PRT"}, {"needle9", "ESCP_9.PRT"}, {"none", ""}};
  for (const bool mono : {false, true}) {
    for (const Case& c : cases) {
      const std::string name =
          std::string("printer_dialog_") + c.name + (mono ? "_mono" : "_colour");
      SCOPED_TRACE(name);
      test::TempDirScreenshot shot;
      test::StartedZelm run(kOpen + Shot(shot.path) + "key Esc\nwait 2\n",
                            mono ? std::vector<std::string>{"/MONO"} : std::vector<std::string>{},
                            Printers(kShipped));
      ASSERT_FALSE(run.result.has_value());
      Zelm& z = *run.z;
      if (*c.driver != '\0') Install(z, c.driver);
      LoopPass(z);
      ExpectGolden(shot.path, name);
    }
  }
}

}  // namespace
}  // namespace zelm
