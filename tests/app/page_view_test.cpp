// The page view through the real main loop: F9 opens it over an installed driver, the buttons
// toggle centring and turning, Page Up/Down and the arrows step through the structograms,
// Escape and the right button end it; golden pictures of the screen, and every setting back
// as it was afterwards.
#include <gtest/gtest.h>

#include <string>

#include "app/main_loop.h"
#include "app/zelm_fixture.h"
#include "platform/png_image.h"
#include "print/driver_file.h"

namespace zelm {
namespace {

using test::StartedZelm;

std::string GoldenPath(const std::string& name) {
  return std::string(ZELM_TEST_SOURCE_DIR) + "/golden/" + name + ".png";
}

// Compares a screenshot the script took with a golden picture; a missing or different one is
// written beside it.
void ExpectShotMatchesGolden(const std::string& shot, const std::string& name) {
  RgbImage actual, expected;
  ASSERT_EQ(ReadPng(shot, actual), kOk) << shot;
  const bool same = ReadPng(GoldenPath(name), expected) == kOk && expected == actual;
  if (!same) {
    const std::string actualPath =
        std::string(ZELM_TEST_SOURCE_DIR) + "/golden/" + name + ".actual.png";
    WritePng(actualPath, actual);
    ADD_FAILURE() << "screen differs from " << GoldenPath(name) << "; see " << actualPath;
  }
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void LoadDriver(Zelm& z, const std::string& name) {
  DriverLoadContext load{z.platform.files, z.printDialogs, z.driver, z.printer,
                         z.paths.printersDir};
  ASSERT_TRUE(LoadPrinterDriver(load, std::string(ZELM_PROGRAM_DIR) + "/" + name));
}

// The buttons of the view on a 640 × 480 screen: centring (65, 26), turning (65, 66), previous
// (65, 345), next (65, 385), each 32 × 32.
constexpr const char* kCentre = "80 40";
constexpr const char* kTurn = "80 80";
constexpr const char* kNext = "80 400";

std::string ClickAt(const char* point, const char* button = "left") {
  return std::string("move ") + point + "\nclick " + button + "\nwait 3\n";
}

// A click on the editor screen, then a pause that lets its classification pass (the loop waits
// for a possible second press); the repeated move is the next event the clock jumps to.
std::string EditorClickAt(const char* point) {
  const std::string at = std::string("move ") + point + "\n";
  return at + "click left\nwait 10\n" + at + "wait 10\n";
}

TEST(PageView, AreasKeysAndRestoredSettings) {
  const std::string program = std::string(ZELM_PROGRAM_DIR) + "/SORTIER.SMD";
  std::string script;
  script += "key F9\nwait 3\nscreenshot @/first.png\n";
  script += ClickAt(kCentre) + "screenshot @/centred.png\n";
  script += ClickAt(kTurn) + "screenshot @/turned.png\n";
  script += ClickAt(kNext) + "screenshot @/next.png\n";
  script += "key PgDn\nwait 3\nkey PgUp\nwait 3\nkey PgUp\nwait 3\n";
  script += "key Esc\nwait 3\nscreenshot @/after.png\n";
  // The right button ends the view; its press does not reach the editor.
  script += "key F9\nwait 3\n" + ClickAt("300 300", "right") + "key Alt+E\n";
  const test::TempDir shots;
  const std::string dir = shots.path().string();
  std::string::size_type at;
  while ((at = script.find('@')) != std::string::npos) script.replace(at, 1, dir);

  StartedZelm s(script, {program});
  ASSERT_FALSE(s.result.has_value());
  Zelm& z = *s.z;
  LoadDriver(z, "LASERPCL.PRT");
  z.view.sx = 7;
  z.view.sy = 3;
  const bool printImageOff = z.system.printImageOff;
  StrukObject* main = z.stack.stackHead;
  ASSERT_NE(main, nullptr);
  z.stack.modified = false;
  RunMainLoop(z);
  EXPECT_TRUE(z.loop.endFlag);

  // The toggles are changes of the first structogram; everything else is as it was.
  EXPECT_TRUE(main->record.RootPart()->centerName);
  EXPECT_TRUE(main->record.RootPart()->rotateName);
  EXPECT_TRUE(z.stack.modified);
  EXPECT_EQ(z.stack.active, main);
  EXPECT_EQ(z.view.sx, 7);
  EXPECT_EQ(z.view.sy, 3);
  EXPECT_EQ(z.system.printImageOff, printImageOff);
  for (const char* name : {"first", "centred", "turned", "next", "after"})
    ExpectShotMatchesGolden(dir + "/" + name + ".png", std::string("page_view_") + name);
}

TEST(PrintButton, ImageOfTheActiveStructogramIntoTheOfferedFile) {
  const std::string program = std::string(ZELM_PROGRAM_DIR) + "/SORTIER.SMD";
  const test::TempDir shots;
  const std::string dir = shots.path().string();
  std::string script = EditorClickAt("357 460");
  script += "screenshot " + dir + "/question.png\n";
  script += ClickAt("271 274");  // "Weiter"
  // The file selector offers the program's name with the driver's extension: Enter takes it.
  script += "key Enter\nwait 3\nkey Alt+E\n";
  StartedZelm s(script, {program});
  ASSERT_FALSE(s.result.has_value());
  Zelm& z = *s.z;
  LoadDriver(z, "TIFF.PRT");
  z.printer.redirected = true;
  RunMainLoop(z);
  EXPECT_TRUE(z.loop.endFlag);
  ExpectShotMatchesGolden(dir + "/question.png", "print_button_question");
  const std::string image = ReadAll(s.dir.path() / "SORTIER.TIF");
  ASSERT_GE(image.size(), 254u);
  EXPECT_EQ(image.substr(0, 4), std::string("II*\0", 4));
}

TEST(PrintButton, PngAndSvgPicturesIntoTheOfferedFile) {
  struct Case {
    const char* driver;
    const char* file;
    std::string start;  // the file's first bytes
  };
  const Case cases[] = {{"PNG.PRT", "SORTIER.PNG", "\x89PNG"}, {"SVG.PRT", "SORTIER.SVG", "<?xml"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.driver);
    const std::string program = std::string(ZELM_PROGRAM_DIR) + "/SORTIER.SMD";
    std::string script = EditorClickAt("357 460");
    script += ClickAt("271 274");  // "Weiter"
    script += "key Enter\nwait 3\nkey Alt+E\n";
    StartedZelm s(script, {program});
    ASSERT_FALSE(s.result.has_value());
    Zelm& z = *s.z;
    LoadDriver(z, c.driver);
    z.printer.redirected = true;
    RunMainLoop(z);
    EXPECT_TRUE(z.loop.endFlag);
    const std::string picture = ReadAll(s.dir.path() / c.file);
    EXPECT_EQ(picture.substr(0, c.start.size()), c.start);
  }
}

}  // namespace
}  // namespace zelm
