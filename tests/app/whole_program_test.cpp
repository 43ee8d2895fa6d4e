// The real start-up and main loop on the headless platform, driven by scripts of pointer actions
// and keys: the screen, scrolling, the dispatch of click kinds, program end and the program name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/exit_codes.h"
#include "app/main_loop.h"
#include "app/zelm_fixture.h"
#include "platform/png_image.h"
#include "ui/area_table.h"
#include "ui/input_line.h"
#include "ui/pointer.h"

namespace zelm {
namespace {

using test::FillWithStatements;
using test::StartedZelm;
using test::TempDirScreenshot;

// Screen points of the 640 × 480 editor screen.
constexpr const char* kHelpButton = "400 459";
constexpr const char* kStackButton = "142 459";
constexpr const char* kWasteBin = "56 459";
constexpr const char* kClipboardButton = "185 459";
constexpr const char* kTitleLine = "200 8";
// The centred message box of a 640 × 480 screen has its corner at (159, 184); its buttons lie
// at y 266 … 282.
constexpr const char* kSecondOfThree = "319 274";
constexpr const char* kThirdOfThree = "415 274";
constexpr const char* kFirstOfTwo = "271 274";

std::string At(const char* point) { return std::string("move ") + point + "\n"; }

// A click, then a pause that lets the click's classification and the redraw after it pass:
// while the click waits for a second press the virtual clock jumps to the next event, and the
// drawing reads the keys that wait. The repeated move is that next event.
std::string ClickAt(const char* point, const char* button = "left") {
  return At(point) + "click " + button + "\nwait 10\n" + At(point) + "wait 10\n";
}

std::string GoldenPath(const std::string& name) {
  return std::string(ZELM_TEST_SOURCE_DIR) + "/golden/" + name + ".png";
}

// Compares the screen with a golden picture; a missing or different one is written beside it.
void ExpectScreenMatchesGolden(Zelm& z, const std::string& name) {
  const RgbImage actual = ComposeScreen(z.platform.graphics, z.platform.mouse);
  RgbImage expected;
  const bool same = ReadPng(GoldenPath(name), expected) == kOk && expected == actual;
  if (!same) {
    const std::string actualPath =
        std::string(ZELM_TEST_SOURCE_DIR) + "/golden/" + name + ".actual.png";
    WritePng(actualPath, actual);
    ADD_FAILURE() << "screen differs from " << GoldenPath(name) << "; see " << actualPath;
  }
}

int Raw(Zelm& z, int x, int y) { return z.platform.graphics.RawPixel(x, y); }

TEST(WholeProgram, StartDrawsTheEditorScreen) {
  StartedZelm s("", {}, test::NoIni);
  ASSERT_FALSE(s.result.has_value());
  Zelm& z = *s.z;
  EXPECT_EQ(z.display.maxX, 639);
  EXPECT_EQ(z.display.maxY, 479);
  EXPECT_TRUE(z.display.colourDisplay);
  EXPECT_EQ(z.stack.programName, "UNBEKANNT");
  EXPECT_EQ(z.stack.active, z.stack.stackHead);
  EXPECT_TRUE(z.text.font.loaded);
  // Without an INI file Zelm's own data comes from the program directory and the user's files
  // stay where Zelm was started.
  EXPECT_EQ(z.paths.fontsDir, z.paths.programDirectory);
  EXPECT_EQ(z.paths.ssdDir, z.paths.programDirectory);
  for (const std::string* dir :
       {&z.paths.smdLoadDir, &z.paths.smdSaveDir, &z.paths.ssdOutDir, &z.paths.outputsDir})
    EXPECT_EQ(*dir, s.dir.str());
  ExpectScreenMatchesGolden(z, "start_screen");
}

TEST(WholeProgram, DisplayOptionsChooseTheMode) {
  struct Case {
    const char* option;
    int maxX;
    int maxY;
    bool colour;
    int tile;
  };
  // The tile is white: colour 15, or 1 on the two-colour Hercules screen.
  const Case cases[] = {
      {"/ega", 639, 349, true, 15},
      {"/SUPERVGA", 799, 599, true, 15},
      {"/HercMono", 719, 347, false, 1},
      {"/MONO", 639, 479, false, 15},
  };
  for (const Case& c : cases) {
    StartedZelm s("", {c.option});
    ASSERT_FALSE(s.result.has_value()) << c.option;
    EXPECT_EQ(s.z->display.maxX, c.maxX) << c.option;
    EXPECT_EQ(s.z->display.maxY, c.maxY) << c.option;
    EXPECT_EQ(s.z->display.colourDisplay, c.colour) << c.option;
    EXPECT_EQ(s.z->hardware.monoBoxColours, !c.colour) << c.option;
    // The bottom row's first icon tile sits at (40, maxY - 36) on every screen.
    EXPECT_EQ(Raw(*s.z, 40, c.maxY - 36), c.tile) << c.option;
  }
}

// Plays keys one pass each and checks where the scroll position ends up.
TEST(WholeProgram, ArrowKeysScrollATallWideStructogramAndStop) {
  // Drawing the workspace reads the keys that wait (looking for Escape), so each key comes a
  // tick after the one before.
  std::string script;
  for (int i = 0; i < 12; ++i) script += "key Down\nwait 1\n";
  script += "key Up\nwait 1\n";
  for (int i = 0; i < 4; ++i) script += "key Right\nwait 1\n";
  script += "key Left\nwait 1\nkey Home\nwait 1\nkey Alt+E\n";
  StartedZelm s(script);
  ASSERT_FALSE(s.result.has_value());
  Zelm& z = *s.z;
  FillWithStatements(z, 60, 120);
  const int w = z.stack.active->record.boxWidth;
  const int h = z.stack.active->record.boxHeight;
  const int W = z.view.geometry.WorkspaceWidth();
  const int H = z.view.geometry.WorkspaceHeight();
  ASSERT_GT(h, H + 400);
  ASSERT_GT(w, W + 400);

  // Down by 200 until only the top quarter of the workspace shows the structogram.
  const int bottom = h - H / 4 + 3;
  int expected = 0;
  for (int i = 0; i < 12; ++i) {
    LoopPass(z);
    EXPECT_EQ(z.loop.lastKey, KeyCommand::kScroll) << z.loop.area;
    const bool moves = H / 4 + expected < h;
    if (moves) expected = std::min(expected + 200, bottom);
    if (H / 4 + expected >= h) expected = bottom;
    EXPECT_EQ(z.view.sy, expected) << "Down " << i;
    EXPECT_EQ(z.view.redrawWorkspace, moves) << "Down " << i;
  }
  EXPECT_EQ(z.view.sy, bottom);
  LoopPass(z);  // Up
  EXPECT_EQ(z.view.sy, bottom - 200);

  // Right by 400 until the right edge reaches the workspace's right edge.
  const int rightmost = w - W + 3;
  int sx = 0;
  for (int i = 0; i < 4; ++i) {
    LoopPass(z);
    if (sx + W < w) sx += 400;
    if (sx + W >= w) sx = rightmost;
    EXPECT_EQ(z.view.sx, sx) << "Right " << i;
  }
  EXPECT_EQ(z.view.sx, rightmost);
  LoopPass(z);  // Left
  EXPECT_EQ(z.view.sx, std::max(0, rightmost - 400));
  LoopPass(z);  // Home
  EXPECT_EQ(z.view.sx, 0);
  EXPECT_EQ(z.view.sy, 0);
  LoopPass(z);  // Alt+E
  EXPECT_TRUE(z.loop.endFlag);
}

TEST(WholeProgram, ScrollButtonsStepByButtonAndJumpToCorners) {
  // Down button 23 at (40, 29), up button 21 at (40, 15), corners 30 (620, 424), 29 (40, 1).
  const std::string script = ClickAt("47 36") + ClickAt("47 36", "right") + ClickAt("47 22") +
                             ClickAt("627 431") + ClickAt("47 8") + "key Alt+E\n";
  StartedZelm s(script);
  Zelm& z = *s.z;
  FillWithStatements(z, 60, 120);
  const int w = z.stack.active->record.boxWidth;
  const int h = z.stack.active->record.boxHeight;
  const int W = z.view.geometry.WorkspaceWidth();
  const int H = z.view.geometry.WorkspaceHeight();
  struct Step {
    int sx;
    int sy;
  };
  const Step steps[] = {
      {0, 200},                // left click on a down button: 200
      {0, 250},                // right click: 50
      {0, 50},                 // left click on an up button
      {w - W + 3, h - H + 3},  // bottom-right corner
      {0, 0},                  // top-left corner
  };
  for (const Step& step : steps) {
    LoopPass(z);
    EXPECT_EQ(z.view.sx, step.sx);
    EXPECT_EQ(z.view.sy, step.sy);
  }
  LoopPass(z);
  EXPECT_TRUE(z.loop.endFlag) << z.loop.area << " " << static_cast<int>(z.loop.lastCommand);
}

TEST(WholeProgram, SmallStructogramDoesNotScrollOrRedraw) {
  StartedZelm s(ClickAt("47 36") + "key Down\nwait 1\nkey Right\nwait 1\nkey Alt+E\n");
  Zelm& z = *s.z;
  for (int i = 0; i < 3; ++i) {
    LoopPass(z);
    EXPECT_EQ(z.view.sx, 0);
    EXPECT_EQ(z.view.sy, 0);
    EXPECT_FALSE(z.view.redrawWorkspace) << i;
  }
}

TEST(WholeProgram, ScrollButtonShowsPressedUntilTheNextPass) {
  StartedZelm s("key Down\nwait 1\nkey a\nwait 1\nkey Alt+E\n");
  Zelm& z = *s.z;
  FillWithStatements(z, 60, 10);
  // Button 23 at (40, 29): its inner top-left bevel is dark while pressed, light when raised.
  const int light = 15;
  const int dark = 8;
  EXPECT_EQ(Raw(z, 41, 30), light);
  LoopPass(z);  // Down: the button is drawn pressed
  EXPECT_EQ(Raw(z, 41, 30), dark);
  LoopPass(z);  // the next pass draws it raised before it waits
  EXPECT_EQ(Raw(z, 41, 30), light);
}

TEST(WholeProgram, ClickKindsOnAreasReachTheirCommands) {
  struct Case {
    std::string events;
    Command command;
    int clickKind;
    // The help index stays until Escape and asks for the workspace to be drawn again.
    const char* leave = "";
    bool redraw = false;
  };
  const std::string doubleRight =
      "press right\nwait 1\nrelease right\nwait 1\npress right\nwait 6\nrelease right\n";
  const std::string doubleLeft =
      "press left\nwait 1\nrelease left\nwait 1\npress left\nwait 6\nrelease left\n";
  const Case cases[] = {
      {At(kHelpButton) + doubleRight, Command::kHelp, kDoublePressRight, "key Esc\nwait 2\n", true},
      {At(kHelpButton) + doubleLeft, Command::kHelp, kDoublePressLeft, "key Esc\nwait 2\n", true},
      {At(kStackButton) + doubleRight, Command::kNoOperation, kDoublePressRight},
      {ClickAt(kWasteBin), Command::kNoOperation, kClickLeft},
      {At(kClipboardButton) + "press left\nwait 6\nrelease left\n", Command::kClipboard,
       kLongPressLeft},
  };
  for (const Case& c : cases) {
    // Enter closes whatever box the command showed; Alt+E ends.
    StartedZelm s(c.events + "wait 2\nkey Enter\n" + c.leave + "key Alt+E\n");
    Zelm& z = *s.z;
    LoopPass(z);
    EXPECT_EQ(z.loop.lastCommand, c.command) << c.events;
    EXPECT_EQ(z.loop.clickKind, c.clickKind) << c.events;
    // The others showed a box and asked for no redraw.
    EXPECT_EQ(z.view.redrawWorkspace, c.redraw) << c.events;
    RunMainLoop(z);
    EXPECT_TRUE(z.loop.endFlag);
  }
}

TEST(WholeProgram, AltEEndsAtOnceEvenWithUnsavedChanges) {
  StartedZelm s("key Alt+E\n");
  Zelm& z = *s.z;
  z.stack.modified = true;
  z.platform.speaker.ClearRecorded();
  RunMainLoop(z);
  EXPECT_TRUE(z.loop.endFlag);
  // No question: the warning tone of the question box never sounded.
  EXPECT_TRUE(z.platform.speaker.Recorded().empty());
  EXPECT_EQ(EndProgram(z), kExitNormal);
}

TEST(WholeProgram, AltXAsksOnlyWithUnsavedChanges) {
  struct Case {
    bool modified;
    std::string answer;
    bool ends;
  };
  const Case cases[] = {
      {false, "", true},
      {true, ClickAt(kSecondOfThree), true},  // " beenden"
      {true, ClickAt(kThirdOfThree), false},  // " ABBRUCH"
      // "speichern" (the default) saves all through the file selector, which offers
      // OHNENAME.SMD in the structogram directory; the end follows the saving.
      {true, "key Enter\nwait 5\nkey Enter\n", true},
  };
  for (const Case& c : cases) {
    TempDirScreenshot shot;
    StartedZelm s("key Alt+X\nwait 2\nscreenshot " + shot.path + "\n" + c.answer +
                  "wait 10\nkey Alt+E\n");
    Zelm& z = *s.z;
    z.stack.modified = c.modified;
    z.platform.speaker.ClearRecorded();
    LoopPass(z);
    EXPECT_EQ(z.loop.lastKey, KeyCommand::kProgramEnd);
    EXPECT_EQ(z.loop.endFlag, c.ends) << c.answer;
    EXPECT_FALSE(z.view.redrawWorkspace);
    // The question comes with the warning tone (on by default).
    EXPECT_EQ(z.platform.speaker.Recorded().empty(), !c.modified) << c.answer;
    if (!c.modified) continue;
    // The question box covers the middle of the workspace in its panel colour while it waits.
    RgbImage picture;
    ASSERT_EQ(ReadPng(shot.path, picture), kOk);
    EXPECT_NE(picture.At(200, 230), 0xFFFFFFu) << c.answer;
    EXPECT_EQ(Raw(z, 200, 230), z.system.workspaceBg) << "the box is gone";
    const bool saved = std::filesystem::exists(s.dir.path() / "OHNENAME.SMD");
    EXPECT_EQ(saved, c.answer.starts_with("key Enter")) << c.answer;
  }
}

TEST(WholeProgram, ProgramNameIsEditedOnTheTitleLine) {
  struct Case {
    std::string typing;
    const char* name;
    bool modified;
  };
  const Case cases[] = {
      {"key Ctrl+Y\ntext \"Bubblesort\"\nkey Enter\n", "Bubblesort", true},
      {"text \"X\"\nkey Esc\n", "UNBEKANNT", false},
  };
  for (const Case& c : cases) {
    StartedZelm s(ClickAt(kTitleLine) + c.typing + "key Alt+E\n");
    Zelm& z = *s.z;
    LoopPass(z);
    EXPECT_EQ(z.loop.lastCommand, Command::kEditProgramName);
    EXPECT_EQ(z.stack.programName, c.name);
    EXPECT_EQ(z.stack.modified, c.modified);
    EXPECT_FALSE(z.view.redrawWorkspace);
  }
}

TEST(WholeProgram, DeleteProgramOnlyByReleasingOnTheWasteBin) {
  struct Case {
    const char* releaseAt;
    std::string answer;
    bool deleted;
  };
  const Case cases[] = {
      {kWasteBin, ClickAt(kFirstOfTwo), true},  // "    Ja"
      {kWasteBin, "key Enter\n", false},        // default "   Nein"
      {"300 200", "key Enter\n", false},        // not on the waste bin
  };
  for (const Case& c : cases) {
    StartedZelm s(At(kTitleLine) + "press left\nwait 6\n" + At(c.releaseAt) +
                  "release left\nwait 3\n" + c.answer + "wait 2\nkey Alt+E\n");
    Zelm& z = *s.z;
    FillWithStatements(z, 5, 10);
    z.stack.programName = "Sortieren";
    LoopPass(z);
    EXPECT_EQ(z.loop.lastCommand, Command::kDeleteProgram);
    const StrukObject* body = z.stack.active->firstChild;
    EXPECT_EQ(body->kind() == ObjectKind::kUndefined && body->below == nullptr, c.deleted)
        << c.releaseAt;
    EXPECT_EQ(z.stack.programName, c.deleted ? "OHNE_NAME" : "Sortieren");
    EXPECT_EQ(z.view.redrawAll, c.deleted);
    EXPECT_EQ(z.stack.modified, c.deleted);
  }
}

TEST(WholeProgram, KeysOfTheKeyTable) {
  struct Case {
    const char* key;
    KeyCommand command;
    bool redraw;
    const char* after = "";
  };
  const Case cases[] = {
      {"Esc", KeyCommand::kResetPointer, false},
      {"F4", KeyCommand::kTogglePreview, true},
      {"F1", KeyCommand::kHelp, true, "key Esc\nwait 2\n"},  // the help index, left with Escape
      {"Home", KeyCommand::kScrollHome, true},
      {"x", KeyCommand::kNone, false},
      {"F2", KeyCommand::kNone, false},
  };
  for (const Case& c : cases) {
    StartedZelm s(At("300 200") + "wait 1\nkey " + c.key + "\nwait 2\nkey Enter\nwait 2\n" +
                  c.after + "key Alt+E\n");
    Zelm& z = *s.z;
    const bool printImageOff = z.system.printImageOff;
    LoopPass(z);
    EXPECT_EQ(z.loop.lastKey, c.command) << c.key;
    EXPECT_EQ(z.view.redrawWorkspace, c.redraw) << c.key;
    EXPECT_EQ(z.system.printImageOff,
              c.command == KeyCommand::kTogglePreview ? !printImageOff : printImageOff)
        << c.key;
    // Escape resets the mouse and leaves the pointer visible where it was.
    EXPECT_TRUE(z.platform.mouse.Visible()) << c.key;
    EXPECT_EQ(z.platform.mouse.Peek().x, 300) << c.key;
    EXPECT_EQ(z.platform.mouse.Peek().y, 200) << c.key;
  }
}

// Without a loaded font the preview cannot show a text: F4 leaves it off and reports the font.
TEST(WholeProgram, F4WithoutAFontKeepsThePreviewOff) {
  StartedZelm s("wait 1\nkey F4\nwait 2\nkey Enter\nwait 2\nkey Alt+E\n");
  Zelm& z = *s.z;
  z.text.font = VectorFont{};
  z.system.printImageOff = true;
  LoopPass(z);
  EXPECT_EQ(z.loop.lastKey, KeyCommand::kTogglePreview);
  EXPECT_TRUE(z.system.printImageOff);
  EXPECT_EQ(z.ui.lastError, kFontCannotOpen);
  EXPECT_FALSE(z.view.redrawWorkspace);
}

TEST(WholeProgram, ErrorOfACommandIsShownBeforeTheNextAction) {
  TempDirScreenshot shot;
  // The program name's input field cannot save the screen under it: error 1305.
  StartedZelm s(ClickAt(kTitleLine) + "wait 2\nscreenshot " + shot.path +
                "\nkey Enter\nwait 2\nkey Alt+E\n");
  Zelm& z = *s.z;
  z.ui.maxBufferBytes = 0;
  LoopPass(z);
  EXPECT_EQ(z.loop.lastCommand, Command::kEditProgramName);
  EXPECT_EQ(z.ui.lastError, kErrorInputNoMemory);
  z.platform.speaker.ClearRecorded();
  LoopPass(z);  // the error box comes first, then the pass waits for Alt+E
  EXPECT_EQ(z.ui.lastError, kOk);
  EXPECT_TRUE(z.loop.endFlag);
  RgbImage picture;
  ASSERT_EQ(ReadPng(shot.path, picture), kOk);
  EXPECT_NE(picture.At(200, 230), 0xFFFFFFu);
  // The error box sounds the error beep first (on by default).
  EXPECT_FALSE(z.platform.speaker.Recorded().empty());
}

TEST(WholeProgram, ExtraHelpPanelIsDrawnAfterRedrawsAndClickedAway) {
  // The panel's outer border runs along x = 434 at the workspace's lower right.
  StartedZelm s("key Home\nwait 1\n" + ClickAt("500 380") + "key Alt+E\n");
  Zelm& z = *s.z;
  const int border = z.view.geometry.WorkspaceX() + z.view.geometry.WorkspaceWidth() - 200;
  const int y = 380;
  LoopPass(z);  // Home: the redraw comes with the next pass
  EXPECT_EQ(Raw(z, border, y), z.system.workspaceBg);
  LoopPass(z);  // redrawn with the panel; the click in the panel switches extra help off
  EXPECT_FALSE(z.system.extraHelp);
  EXPECT_FALSE(z.ui.feedback.extraHelp);
  EXPECT_EQ(Raw(z, border, y), z.system.workspaceFg);
  LoopPass(z);  // redrawn without the panel
  EXPECT_EQ(Raw(z, border, y), z.system.workspaceBg);
  EXPECT_TRUE(z.loop.endFlag) << z.loop.area << " " << static_cast<int>(z.loop.lastCommand);
}

TEST(WholeProgram, PageViewWithoutPrinterDriverShowsItsNotice) {
  TempDirScreenshot shot;
  StartedZelm s("key F9\nwait 2\nscreenshot " + shot.path + "\nkey Enter\nkey Alt+E\n");
  ASSERT_FALSE(s.result.has_value()) << *s.result << s.console.str();
  Zelm& z = *s.z;
  LoopPass(z);
  EXPECT_EQ(z.loop.lastKey, KeyCommand::kPageView);
  RgbImage picture;
  ASSERT_EQ(ReadPng(shot.path, picture), kOk);
  EXPECT_NE(picture.At(200, 230), 0xFFFFFFu);
  // The notice is gone and the workspace is white again.
  EXPECT_EQ(Raw(z, 200, 230), z.system.workspaceBg);
}

}  // namespace
}  // namespace zelm
