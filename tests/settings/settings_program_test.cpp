// The whole program on the headless platform: the system settings from the control bar, the
// hardware settings from there, the configuration file across a restart, ABBRUCH, and the
// pictures of both dialogs in colour and monochrome.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/zelm_fixture.h"
#include "files/file_selector.h"
#include "layout/vector_font.h"
#include "platform/display.h"
#include "platform/png_image.h"
#include "settings/config_codec.h"
#include "settings/config_files.h"
#include "settings/hardware_settings_dialog.h"
#include "settings/system_settings_dialog.h"
#include "ui/error_report.h"
#include "ui/graphics_text.h"
#include "ui/message_box.h"
#include "ui/sounds.h"
#include "ui/ui_context.h"

namespace zelm {
namespace {

namespace fs = std::filesystem;

// Source of the two fonts copied into the start directories, and the DRIVERS path of their INI
// file.
const std::string kProgramDir = ZELM_PROGRAM_DIR;

// Each script fragment ends with a newline, so fragments can be joined with + in the order in
// which they are to be played.
std::string Click(int x, int y) {
  return "move " + std::to_string(x) + " " + std::to_string(y) + "\nclick left\nwait 10\n";
}
std::string ClickRect(const DialogRect& r) { return Click(r.x + r.width / 2, r.y + r.height / 2); }
// 639 and 479 are the largest coordinates of the 640 × 480 screen. The areas are computed by the
// dialogs' own layout functions, so a moved button needs no change here.
std::string Sys(int area) { return ClickRect(SystemDialogArea(area, 639, 479)); }
std::string Hw(int area) { return ClickRect(HardwareDialogArea(area, 639, 479)); }
// The settings button of the control bar (area 13).
const std::string kOpen = Click(228, 459);
// Button 1 of a two-button question in the centred message box.
const std::string kYes = Click(159 + 64 + 48, 184 + 90);
// The file selector at its place on the 640 × 480 screen.
std::string SelectorClick(int area, int dy = -1) {
  // The rectangle is relative to the selector's corner at (184, 140). A negative dy clicks the
  // middle of the area, otherwise dy counts pixels from its top: SelectorClick(kSelFirstRow + 2,
  // 5) hits five pixels below the upper edge.
  const SelectorRect r = SelectorAreaRect(area);
  return Click(184 + r.x + r.width / 2, 140 + r.y + (dy < 0 ? r.height / 2 : dy));
}
// The pointer is parked at (5, 470) first, which lies outside the rectangles compared in this
// file, so it cannot show up as a difference.
std::string Shot(const std::string& path) { return "move 5 470\nscreenshot " + path + "\n"; }

// The panel (without its buttons) that a centred box of `kind` with `text` shows, drawn on a
// fresh screen, compared with the same rectangle of a screenshot.
::testing::AssertionResult PanelShown(const std::string& shot, int kind, std::string_view text) {
  RgbImage screen;
  if (ReadPng(shot, screen) != kOk) return ::testing::AssertionFailure() << "no " << shot;
  // A second platform draws the expected panel, independent of the program that made the
  // screenshot. It runs in the colour VGA mode, so this comparison suits screenshots of colour
  // runs.
  auto platform = MakeHeadlessPlatform(std::nullopt, kVgaHi);
  Ui ui(*platform);
  ChooseOutputMode(ui);
  // The same corner that kYes counts from. Both must follow if the centred box moves.
  SetBoxPosition(ui, 159, 184);
  DrawMessagePanel(ui, kind, text);
  const RgbImage expected = ComposeScreen(platform->graphics, platform->mouse);
  // 80 rows cover the panel alone; the buttons lie below it, as kYes clicks 90 rows under the top
  // edge.
  for (int y = 184; y < 184 + 80; ++y) {
    for (int x = 159; x < 159 + kBoxWidth; ++x) {
      if (screen.At(x, y) != expected.At(x, y)) {
        return ::testing::AssertionFailure() << "panel differs at (" << x << ", " << y << ")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Binary mode keeps the CR LF pairs as they are. A file that cannot be opened gives an empty
// string, so callers have to check for that.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A start directory with its own fonts folder (the start font and a second one) and, when
// given, a system configuration file.
test::StartedZelm::Prepare StartDirectory(const std::string& config = {}) {
  // The configuration is captured by value because the returned function runs after the argument,
  // often a temporary, is gone.
  return [config](const test::TempDir& dir, Zelm&) {
    fs::create_directory(dir.path() / "fonts");
    fs::copy_file(kProgramDir + "/SANS.CHR", dir.path() / "fonts" / "SANS.CHR");
    // The second font gets a file name that differs from its source, so a test can tell the
    // configured file name (ZWEI.CHR) from the name stored in the font.
    fs::copy_file(kProgramDir + "/SERIF.CHR", dir.path() / "fonts" / "ZWEI.CHR");
    // "fonts" is appended directly to dir.str(), which therefore has to end with a separator.
    // Fonts and configuration live in the temporary directory, and the drivers are taken from the
    // program directory.
    test::WriteFile(dir.path() / "Zelm.INI", "DRIVERS  :" + kProgramDir +
                                                 "\r\nFONTS    :" + dir.str() +
                                                 "fonts\r\nSMD      :" + dir.str() + "\r\n");
    // Written under the colour name, so a start with /MONO does not pick it up. An empty string
    // means no file, and the program starts with its defaults.
    if (!config.empty()) test::WriteFile(dir.path() / kColourSystemFile, config);
  };
}

std::string ChangeEverythingAndSave() {
  // Saving comes after the other changes, because the file receives the values of that moment.
  // kYes answers the question the save button asks, and OK then closes the dialog.
  return kOpen + Sys(SystemColourArea(2, true, false))  // frame background 3 → 4
         + Sys(kSysAlignment)                           // vertical → both
         + Sys(kSysFont) + SelectorClick(kSelFirstRow + 2, 5) + SelectorClick(kSelOk)  // ZWEI
         + Sys(kSysHardware) + Hw(kHwT1Up) + Hw(kHwBack)  // click time 3 → 4
         + Sys(kSysSave) + kYes + Sys(kSysOk);
}

TEST(SettingsProgram, ChangesSavedInTheDialogAreThereAfterARestart) {
  // Declared outside the block because these bytes are the one thing carried into the second run,
  // which gets a fresh directory.
  std::string saved;
  {
    // The dialogs' clicks are consumed within a single LoopPass. Alt+X stays behind them in the
    // script, so the last command is still the system settings.
    test::StartedZelm run(ChangeEverythingAndSave() + "key Alt+X\n", {}, StartDirectory());
    ASSERT_FALSE(run.result.has_value());
    Zelm& z = *run.z;
    LoopPass(z);
    EXPECT_EQ(z.loop.lastCommand, Command::kSystemSettings);
    EXPECT_EQ(z.system.frameBg, 4);
    EXPECT_TRUE(z.system.centreHorizontally && z.system.centreVertically);
    EXPECT_EQ(z.system.fontName, "ZWEI.CHR");
    EXPECT_EQ(z.hardware.clickTime, 4);
    EXPECT_EQ(z.ui.pointer.t1, 4);  // the click classification follows at once
    EXPECT_TRUE(z.view.redrawAll);  // a frame colour changed
    saved = ReadBytes(run.dir.path() / kColourSystemFile);
    // Stops here on an empty file: StartDirectory would take an empty string as "no
    // configuration", and the second start would merely show defaults.
    ASSERT_FALSE(saved.empty());
    // Nothing but the configuration (and the INI file) was written.
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(run.dir.path())) {
      written.push_back(entry.path().filename().string());
    }
    // The directory iterator gives no fixed order. Sorting is by byte value, so the capital Z of
    // Zelm.INI comes before the small f of fonts, and the expected list has to be written in that
    // order.
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"Zelm.INI", kColourSystemFile, "fonts"}));
  }
  test::StartedZelm again("", {}, StartDirectory(saved));
  ASSERT_FALSE(again.result.has_value());
  Zelm& z = *again.z;
  // Checked without a LoopPass, so these values can come from start-up alone.
  EXPECT_EQ(z.system.frameBg, 4);
  EXPECT_TRUE(z.system.centreHorizontally && z.system.centreVertically);
  EXPECT_EQ(z.system.fontName, "ZWEI.CHR");
  EXPECT_EQ(z.hardware.clickTime, 4);
  EXPECT_EQ(z.ui.pointer.t1, 4);
  // The font of the configuration is the one loaded at start-up.
  VectorFont second;
  ASSERT_EQ(LoadFont(second, kProgramDir + "/SERIF.CHR"), kOk);
  VectorFont start;
  ASSERT_EQ(LoadFont(start, kProgramDir + "/SANS.CHR"), kOk);
  // Guards the last check: if both fonts carried the same name, comparing names could not tell
  // which one was loaded.
  ASSERT_NE(second.fontName, start.fontName);
  EXPECT_EQ(z.text.font.fontName, second.fontName);
}

TEST(SettingsProgram, AbbruchRestoresTheSystemSettingsButKeepsTheHardwareOnes) {
  // The system settings are changed first, then the hardware dialog is opened and left with its
  // back button, and the system dialog is cancelled last. The hardware values are thus already
  // accepted when ABBRUCH comes.
  const std::string script =
      kOpen + Sys(SystemColourArea(5, true, false)) + Sys(SystemColourArea(0, false, true)) +
      Sys(kSysAlignment) + Sys(kSysAlignment) + Sys(kSysFrames) + Sys(kSysExtraHelp) +
      Sys(kSysTabWidth) + "key Backspace\nkey Backspace\ntext \"21\"\nkey Enter\nwait 2\n" +
      Sys(kSysHardware) + Hw(kHwT2Down) + Hw(kHwT2Down) + Hw(kHwT2Down) + Hw(kHwXUp) + Hw(kHwBack) +
      Sys(kSysCancel);
  test::StartedZelm run(script, {}, StartDirectory());
  ASSERT_FALSE(run.result.has_value());
  Zelm& z = *run.z;
  const SystemSettings before = z.system;
  // Drops tones from the start, so that the comparison below sees those of this pass alone.
  z.platform.speaker.ClearRecorded();
  LoopPass(z);
  // Comparing the encoded files covers the stored settings in one step, including fields added to
  // the encoder later. A field that is not encoded needs a check of its own.
  EXPECT_EQ(EncodeSystemConfig(z.system, {}, {}), EncodeSystemConfig(before, {}, {}));
  // The feedback part holds its own copy of the switch, so restoring the settings alone would not
  // be enough.
  EXPECT_EQ(z.ui.feedback.extraHelp, before.extraHelp);
  EXPECT_FALSE(z.view.redrawAll);
  // t2 down from 3 three times: 2, 1, then round to 7; X up from 8 gives 9.
  EXPECT_EQ(z.hardware.pressTime, 7);
  EXPECT_EQ(z.ui.pointer.t2, 7);
  EXPECT_EQ(z.hardware.mouseSensitivityX, 9);
  // A tab width of 21 is refused with the double beep.
  EXPECT_EQ(z.platform.speaker.Recorded(), DoubleBeepTones());
  EXPECT_EQ(z.system.tabWidth, 8);
}

// The workspace part of a screenshot, compared with its golden picture.
void ExpectGolden(const std::string& shot, const std::string& name) {
  RgbImage screen;
  ASSERT_EQ(ReadPng(shot, screen), kOk) << shot;
  RgbImage picture;
  // Columns 55 to 634 and rows 16 to 423. The control bar, clicked at y = 459, is left out, so
  // changes there do not affect the golden pictures.
  picture.width = 580;
  picture.height = 408;
  for (int y = 16; y < 16 + picture.height; ++y) {
    for (int x = 55; x < 55 + picture.width; ++x) picture.pixels.push_back(screen.At(x, y));
  }
  const std::string base = std::string(ZELM_TEST_SOURCE_DIR) + "/golden/" + name;
  RgbImage expected;
  // A match removes the .actual.png of an earlier failure. A golden picture that is missing or
  // unreadable counts as a difference, so the first run of a new one leaves a picture to inspect.
  if (ReadPng(base + ".png", expected) == kOk && expected == picture) {
    fs::remove(base + ".actual.png");
  } else {
    ASSERT_EQ(WritePng(base + ".actual.png", picture), kOk);
    ADD_FAILURE() << "picture differs from " << base << ".png; see " << base << ".actual.png";
  }
}

TEST(SettingsProgram, GoldenPicturesOfBothDialogs) {
  for (const bool mono : {false, true}) {
    const std::string kind = mono ? "mono" : "colour";
    test::TempDirScreenshot system, hardware;
    // The hardware screenshot is taken while that dialog lies over the system dialog. The first
    // Esc leaves the hardware dialog, the second the system dialog.
    test::StartedZelm run(kOpen + Shot(system.path) + Sys(kSysHardware) + Shot(hardware.path) +
                              "key Esc\nwait 1\nkey Esc\nwait 1\n",
                          mono ? std::vector<std::string>{"/MONO"} : std::vector<std::string>{},
                          StartDirectory());
    ASSERT_FALSE(run.result.has_value());
    LoopPass(*run.z);
    // A fatal assertion inside ExpectGolden returns from that helper alone, so the hardware
    // picture and the next display kind are still compared.
    ExpectGolden(system.path, "system_dialog_" + kind);
    ExpectGolden(hardware.path, "hardware_dialog_" + kind);
  }
}

TEST(SettingsProgram, LoadingTheConfigurationInTheDialogAppliesItAtOnce) {
  test::StartedZelm run(kOpen + Sys(kSysLoad) + kYes + Sys(kSysOk), {}, StartDirectory());
  ASSERT_FALSE(run.result.has_value());
  Zelm& z = *run.z;
  // The file appears after start-up: the dialog's load button reads it.
  SystemSettings system;
  // The three values differ from the defaults (3 for the frame, 8 for X, 3 for t2), so none of
  // them can pass without the file being read.
  system.frameBg = 12;
  HardwareSettings hardware;
  hardware.mouseSensitivityX = 13;
  hardware.pressTime = 5;
  test::WriteFile(run.dir.path() / kColourSystemFile,
                  EncodeSystemConfig(system, hardware, DefaultTexts{}));
  LoopPass(z);
  EXPECT_EQ(z.system.frameBg, 12);
  EXPECT_EQ(z.hardware.mouseSensitivityX, 13);
  // The pointer keeps its own sensitivity and click times. Loading has to hand the new values on,
  // or the mouse would go on with the old ones.
  EXPECT_EQ(z.ui.pointer.sensitivityX, 13);
  EXPECT_EQ(z.ui.pointer.t2, 5);
  EXPECT_TRUE(z.view.redrawAll);
}

TEST(SettingsProgram, TheDisplayKindChoosesItsPairOfFiles) {
  struct Case {
    std::vector<std::string> words;
    int tabWidth;
    double leftMm;
  };
  // /HERCMONO reads the same pair as /MONO. The tab widths 4 and 6 both differ from the default 8,
  // so a file that was not read shows as well as a wrong one.
  const Case cases[] = {{{}, 4, 11.0}, {{"/MONO"}, 6, 22.5}, {{"/HERCMONO"}, 6, 22.5}};
  for (const Case& c : cases) {
    const auto files = [](const test::TempDir& dir, Zelm& z) {
      // The common directory is built first by calling the returned function on the spot; both
      // pairs of files are then added, so the display kind alone decides which is read.
      StartDirectory()(dir, z);
      SystemSettings colour, mono;
      colour.tabWidth = 4;
      mono.tabWidth = 6;
      test::WriteFile(dir.path() / kColourSystemFile, EncodeSystemConfig(colour, {}, {}));
      test::WriteFile(dir.path() / kMonoSystemFile, EncodeSystemConfig(mono, {}, {}));
      PrinterSettings colourPrinter, monoPrinter;
      colourPrinter.leftMm = 11.0;
      monoPrinter.leftMm = 22.5;
      test::WriteFile(dir.path() / kColourPrinterFile, EncodePrinterConfig(colourPrinter));
      test::WriteFile(dir.path() / kMonoPrinterFile, EncodePrinterConfig(monoPrinter));
    };
    test::StartedZelm run("", c.words, files);
    ASSERT_FALSE(run.result.has_value());
    EXPECT_EQ(run.z->system.tabWidth, c.tabWidth) << c.tabWidth;
    EXPECT_EQ(run.z->printer.leftMm, c.leftMm) << c.tabWidth;
    // The tab settings of the user interface have their own copy, which must be filled at start-up
    // too.
    EXPECT_EQ(run.z->ui.tabs.tabWidth, c.tabWidth);
  }
}

TEST(SettingsProgram, MonochromeBoxColoursSwitchAtOnce) {
  for (const bool toggled : {false, true}) {
    test::TempDirScreenshot selector;
    // The run has no /MONO, so the display is a colour one and black and white in the selector can
    // come from the switch alone.
    std::string script = kOpen + Sys(kSysHardware);
    if (toggled) script += Hw(kHwMonoBoxColours);
    // Then the load command's file selector, left with its ABBRUCH button.
    script += Hw(kHwBack) + Sys(kSysOk) + "wait 2\n" + Click(271, 459) + Shot(selector.path) +
              SelectorClick(kSelCancel);
    test::StartedZelm run(script, {}, StartDirectory());
    ASSERT_FALSE(run.result.has_value());
    Zelm& z = *run.z;
    LoopPass(z);
    EXPECT_EQ(z.hardware.monoBoxColours, toggled);
    EXPECT_EQ(z.ui.box.monochrome, toggled);
    // The first pass ends with the OK of the system dialog. The click on the load button is left
    // for this second pass, which also takes the screenshot.
    LoopPass(z);
    EXPECT_EQ(z.loop.lastCommand, Command::kLoad);
    RgbImage screen;
    ASSERT_EQ(ReadPng(selector.path, screen), kOk);
    // Checked in both directions: with the switch on, one coloured pixel in the selector's
    // rectangle fails the test; with it off, at least one has to be there.
    bool onlyBlackAndWhite = true;
    for (int y = 140; y < 140 + kSelectorHeight; ++y) {
      for (int x = 184; x < 184 + kSelectorWidth; ++x) {
        const std::uint32_t rgb = screen.At(x, y);
        if (rgb != 0x000000 && rgb != 0xFFFFFF) onlyBlackAndWhite = false;
      }
    }
    EXPECT_EQ(onlyBlackAndWhite, toggled);
  }
}

TEST(HardwareValues, StepRoundWithinTheirRanges) {
  struct Case {
    int value, min, max;
    bool up;
    int next;
  };
  // Both limits belong to the range, and stepping past one lands on the other: 15 up in 1 to 15
  // gives 1, and 1 down in 1 to 7 gives 7.
  const Case cases[] = {
      {15, 1, 15, true, 1}, {1, 1, 15, false, 15}, {8, 1, 15, true, 9},
      {1, 1, 7, false, 7},  {7, 1, 7, true, 1},    {3, 1, 7, false, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CycleValue(c.value, c.min, c.max, c.up), c.next) << c.value << " " << c.up;
  }
}

TEST(SettingsProgram, TheAlignmentCyclesThroughItsFourStates) {
  std::vector<std::pair<bool, bool>> seen;
  // A fresh program for each number of clicks records the state after 0, 1, 2, 3 and 4 of them.
  // The fourth is needed to show that the cycle closes.
  for (int clicks = 0; clicks <= 4; ++clicks) {
    std::string script = kOpen;
    for (int i = 0; i < clicks; ++i) script += Sys(kSysAlignment);
    test::StartedZelm r(script + Sys(kSysOk), {}, StartDirectory());
    LoopPass(*r.z);
    // The pair is (horizontal, vertical), the order of the expected list.
    seen.push_back({r.z->system.centreHorizontally, r.z->system.centreVertically});
  }
  // Vertical at the start, then both, neither, horizontal, and vertical again.
  EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{
                      {false, true}, {true, true}, {false, false}, {true, false}, {false, true}}));
}

TEST(SettingsProgram, OnAMonochromeDisplayTheColourArrowsSwitchBlackAndWhite) {
  const std::string frameUp = Sys(SystemColourArea(2, true, false));
  const std::string frameDown = Sys(SystemColourArea(2, true, true));
  test::StartedZelm run(kOpen + frameUp + Sys(kSysOk), {"/MONO"}, StartDirectory());
  ASSERT_FALSE(run.result.has_value());
  // Makes sure that the monochrome start is white (15), since the steps below are counted from
  // there.
  ASSERT_EQ(run.z->system.frameBg, 15);
  LoopPass(*run.z);
  EXPECT_EQ(run.z->system.frameBg, 0);
  // A new run begins at 15 again, so up and down lead through 0 back to 15.
  test::StartedZelm twice(kOpen + frameUp + frameDown + Sys(kSysOk), {"/MONO"}, StartDirectory());
  LoopPass(*twice.z);
  EXPECT_EQ(twice.z->system.frameBg, 15);
  // On a colour display the arrows step through the sixteen colours, round at the ends.
  test::StartedZelm colour(kOpen + frameDown + frameDown + frameDown + frameDown + Sys(kSysOk), {},
                           StartDirectory());
  LoopPass(*colour.z);
  EXPECT_EQ(colour.z->system.frameBg, 15);  // 3, 2, 1, 0, 15
}

TEST(SettingsProgram, ThePrintImageStaysOffWithoutItsFontAndReports2002) {
  test::TempDirScreenshot box;
  // Without its font the start reports the error at once (answered by the first Enter).
  const auto withoutFont = [](const test::TempDir& dir, Zelm& z) {
    StartDirectory()(dir, z);
    // The removal must follow StartDirectory, which copies the font in. The second font stays, so
    // the folder itself is still valid.
    fs::remove(dir.path() / "fonts" / "SANS.CHR");
  };
  // The screenshot comes before the second Enter, while the error box is still open; that Enter
  // closes it so that the OK click reaches the dialog.
  test::StartedZelm run("key Enter\nwait 2\n" + kOpen + Sys(kSysPrintImage) + Shot(box.path) +
                            "key Enter\nwait 2\n" + Sys(kSysOk),
                        {}, withoutFont);
  ASSERT_FALSE(run.result.has_value());
  Zelm& z = *run.z;
  // The click is meant to switch the print image on, so the test says something only if it is off
  // beforehand.
  ASSERT_TRUE(z.system.printImageOff);
  LoopPass(z);
  EXPECT_TRUE(z.system.printImageOff);
  EXPECT_TRUE(PanelShown(box.path, 5, ErrorBoxText(z.ui, kFontCannotOpen)));
}

TEST(SettingsProgram, TheGlobalSizeIsLockedWhileThePrintImageIsOff) {
  test::TempDirScreenshot box;
  test::StartedZelm run(
      kOpen + Sys(kSysGlobalSize) + Shot(box.path) + "key Enter\nwait 2\n" + Sys(kSysOk), {},
      StartDirectory());
  ASSERT_FALSE(run.result.has_value());
  // Read before the pass. The locked button must not touch the factor, so an exact comparison of
  // the doubles is right.
  const double before = run.z->system.globalTextFactor;
  LoopPass(*run.z);
  EXPECT_EQ(run.z->system.globalTextFactor, before);
  // The notice uses box kind 6, while the font error above uses kind 5. The kind is part of the
  // drawn panel and has to match.
  EXPECT_TRUE(PanelShown(box.path, 6, system_dialog_texts::kSizeLocked));
}

TEST(SettingsProgram, AbbruchAfterAFontChangeGivesBackTheFontOfTheStart) {
  const std::string chooseSecond =
      Sys(kSysFont) + SelectorClick(kSelFirstRow + 2, 5) + SelectorClick(kSelOk);
  // The print image is switched on before the font is changed, so ABBRUCH has to take back both,
  // together with the loaded font and not just its file name.
  test::StartedZelm run(kOpen + Sys(kSysPrintImage) + chooseSecond + Sys(kSysCancel), {},
                        StartDirectory());
  ASSERT_FALSE(run.result.has_value());
  Zelm& z = *run.z;
  // This is the name inside the loaded font, not the file name. It is copied here because the pass
  // replaces the font in between.
  const std::string startName = z.text.font.fontName;
  const double startFactor = z.system.globalTextFactor;
  const std::string fontsDir = z.paths.fontsDir;
  LoopPass(z);
  EXPECT_EQ(z.system.fontName, "SANS.CHR");
  EXPECT_EQ(z.text.font.fontName, startName);
  EXPECT_EQ(z.system.globalTextFactor, startFactor);
  EXPECT_TRUE(z.system.printImageOff);
  EXPECT_EQ(z.paths.fontsDir, fontsDir);
}

TEST(SettingsProgram, TheOutsideBeepFollowsItsSwitchAtOnce) {
  for (const bool toggled : {false, true}) {
    std::string script = kOpen + Sys(kSysHardware);
    if (toggled) script += Hw(kHwOutsideBeep);
    // The click beside the buttons comes before the back button, so the switch has to work while
    // the hardware dialog is still open.
    script += Click(300, 380) + Hw(kHwBack) + Sys(kSysOk);  // nothing sensitive at (300, 380)
    test::StartedZelm run(script, {}, StartDirectory());
    ASSERT_FALSE(run.result.has_value());
    run.z->platform.speaker.ClearRecorded();
    LoopPass(*run.z);
    EXPECT_EQ(run.z->hardware.outsideBeep, !toggled);
    // With the switch off the list must be empty, so the pass may not make other sounds either.
    // With it on, exactly one beep is expected.
    EXPECT_EQ(run.z->platform.speaker.Recorded(), toggled ? std::vector<Tone>{} : BeepTones())
        << toggled;
  }
}

}  // namespace
}  // namespace zelm
