// The configuration files in a start directory of their own: saving and loading through the
// display kind's file, a missing file, a failed write that keeps the previous file, and the
// printer file's driver and margin hooks.
#include "settings/config_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "settings/config_codec.h"
#include "settings/settings_context.h"
#include "ui/graphics_text.h"
#include "ui/ui_context.h"

namespace zelm {
namespace {

// Runs saving and loading of the configuration files against a real temporary directory and a
// headless platform. A Rig owns the records, the hooks and the directory, and its Context() ties
// them together for the functions under test, which read and change the Rig's records. The tests
// save, reset or alter the records and load again, then look at the records, the files on disk and
// the hook calls. Hooks are set before the context is made.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Members are initialised in the order of their declaration, and that order matters: ui is built
// on the platform and start on dir. The process id and test name keep tests that run at the same
// time out of each other's directory.
struct Rig {
  Rig()
      : platform(MakeHeadlessPlatform(std::nullopt, kVgaHi)),
        ui(*platform),
        dir(std::filesystem::temp_directory_path() /
            ("zelm_settings_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        start(dir.string() + "/"),
        printers("/drivers/") {
    // Clears what an interrupted run with the same name may have left, because several tests
    // depend on a file being absent.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ChooseOutputMode(ui);
    ui.programDirectory = std::string(ZELM_PROGRAM_DIR) + "/";
  }
  ~Rig() { std::filesystem::remove_all(dir); }

  // The colour and monochrome flags are opposites, and the choice between them decides which pair
  // of files is read and written.
  SettingsContext Context(bool colour = true) {
    return SettingsContext{ui,    platform->files, system,   hardware, defaults, printer,
                           fonts, start,           printers, colour,   !colour,  hooks};
  }

  std::unique_ptr<Platform> platform;
  Ui ui;
  std::filesystem::path dir;
  std::string start;
  std::string fonts = "/fonts/";
  std::string printers;
  SystemSettings system;
  HardwareSettings hardware;
  DefaultTexts defaults;
  PrinterSettings printer;
  SettingsHooks hooks;
};

TEST(ConfigFiles, SavedSettingsComeBackAndEachDisplayKindKeepsItsOwn) {
  Rig rig;
  int iniWrites = 0;
  rig.hooks.writeIniFile = [&] {
    ++iniWrites;
    return kOk;
  };
  rig.system.frameBg = 5;
  rig.system.tabWidth = 3;
  rig.hardware.clickTime = 6;
  rig.hardware.errorBeep = false;
  rig.defaults.rotateNameDefault = true;
  SettingsContext colour = rig.Context(true);
  EXPECT_EQ(SaveSystemConfig(colour), kOk);
  EXPECT_EQ(iniWrites, 1);
  EXPECT_EQ(ReadAll(rig.dir / kColourSystemFile),
            EncodeSystemConfig(rig.system, rig.hardware, rig.defaults));
  EXPECT_FALSE(std::filesystem::exists(rig.dir / kMonoSystemFile));

  // Back to initial values, so anything found later must have come from the file. The colour
  // context made earlier still works on these same records.
  rig.system = {};
  rig.hardware = {};
  rig.defaults = {};
  SettingsContext mono = rig.Context(false);
  EXPECT_FALSE(LoadSystemConfig(mono));  // no monochrome file: nothing changes
  // 3 is the initial frame colour; the saved 5 must not leak in from the colour file.
  EXPECT_EQ(rig.system.frameBg, 3);
  EXPECT_TRUE(LoadSystemConfig(colour));
  EXPECT_EQ(rig.system.frameBg, 5);
  EXPECT_EQ(rig.hardware.clickTime, 6);
  EXPECT_TRUE(rig.defaults.rotateNameDefault);
  // The user interface follows at once.
  EXPECT_EQ(rig.ui.pointer.t1, 6);
  EXPECT_FALSE(rig.ui.feedback.errorBeep);
  EXPECT_EQ(rig.ui.tabs.tabWidth, 3);
}

TEST(ConfigFiles, AFailedWriteKeepsThePreviousFile) {
  Rig rig;
  rig.system.frameBg = 5;
  SettingsContext ctx = rig.Context();
  ASSERT_EQ(SaveSystemConfig(ctx), kOk);
  const std::string before = ReadAll(rig.dir / kColourSystemFile);
  // The previous file cannot become the backup where a directory of the backup's name stands.
  const std::string backup =
      std::string(kColourSystemFile).substr(0, std::strlen(kColourSystemFile) - 4) + ".BAK";
  // The entry inside keeps the directory from being empty, so it can be neither replaced by a
  // rename nor removed by a plain delete.
  std::filesystem::create_directories(rig.dir / backup / "keep");
  // Differs from the saved 5, so unchanged file bytes prove that the new settings did not reach
  // the file.
  rig.system.frameBg = 9;
  rig.platform->SetScript({});  // the error box is answered with Enter
  EXPECT_NE(SaveSystemConfig(ctx), kOk);
  EXPECT_EQ(ReadAll(rig.dir / kColourSystemFile), before);
}

TEST(ConfigFiles, ThePrinterFileLoadsTheDriverItNames) {
  struct Case {
    PrinterKind kind;
    ErrorCode loaderResult;
    int loads;
    PrinterKind after;
  };
  // A loader result other than kOk turns the kind into kNone, so no printer is left selected
  // without its driver. With kNone stored, the loader is not called at all, although the file
  // still names a driver.
  const Case cases[] = {
      {PrinterKind::kLaser, kOk, 1, PrinterKind::kLaser},
      {PrinterKind::kPostScript, 6720, 1, PrinterKind::kNone},
      {PrinterKind::kNone, kOk, 0, PrinterKind::kNone},
  };
  for (const Case& c : cases) {
    Rig rig;
    std::vector<std::string> loaded;
    std::vector<double> offsets;
    rig.hooks.loadPrinterDriver = [&](const std::string& path) {
      loaded.push_back(path);
      return c.loaderResult;
    };
    rig.hooks.setLeftOffset = [&](double mm) { offsets.push_back(mm); };
    rig.printer.driverKind = c.kind;
    rig.printer.driverFileName = "LASER.PRT";
    rig.printer.leftMm = 12.75;
    SettingsContext ctx = rig.Context(false);
    ASSERT_EQ(SavePrinterConfig(ctx), kOk);
    EXPECT_TRUE(std::filesystem::exists(rig.dir / kMonoPrinterFile));
    rig.printer = {};
    ASSERT_TRUE(LoadPrinterConfig(ctx));
    EXPECT_EQ(static_cast<int>(loaded.size()), c.loads);
    if (!loaded.empty()) {
      EXPECT_EQ(loaded[0], "/drivers/LASER.PRT");
    }
    EXPECT_EQ(rig.printer.driverKind, c.after);
    // The margin is passed on exactly once in each case, even when the driver failed to load or
    // there is none.
    EXPECT_EQ(offsets, std::vector<double>{12.75});
  }
}

TEST(ConfigFiles, AMissingPrinterFileChangesNothing) {
  Rig rig;
  bool called = false;
  rig.hooks.setLeftOffset = [&](double) { called = true; };
  rig.printer.leftMm = 7.0;
  SettingsContext ctx = rig.Context();
  EXPECT_FALSE(LoadPrinterConfig(ctx));
  EXPECT_EQ(rig.printer.leftMm, 7.0);
  // A missing file ends the load before any hook runs, so the margin already in effect stays as it
  // is.
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace zelm
