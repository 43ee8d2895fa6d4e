// The help in the whole program on the headless platform: the help button and F1 open the
// index, a click opens a topic, the left button pages and leads back to the index, the right
// button ends; the text editor's F1 shows the editors' topic and the editor goes on afterwards.
// The index and two topic pages are compared with golden pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/help_commands.h"
#include "app/main_loop.h"
#include "app/zelm.h"
#include "app/zelm_fixture.h"
#include "layout/hit_test.h"
#include "model/text_lines.h"
#include "platform/files.h"
#include "platform/png_image.h"

namespace zelm::test {
namespace {

constexpr const char* kHelpButton = "move 400 459\n";
// A place in the workspace where the pointer covers no text of a page.
constexpr const char* kAside = "move 620 400\n";

std::string OnIndexRow(int k) { return "move 100 " + std::to_string(16 + 50 + 15 * k + 7) + "\n"; }

// Passes of the main loop until the script is used up or the program ends.
void RunScript(Zelm& z, const std::string& text) {
  Script script;
  const ScriptError error = ParseScript(text, script);
  ASSERT_TRUE(error.Ok()) << error.line << ": " << error.message;
  z.platform.SetScript(std::move(script));
  while (!z.platform.ScriptExhausted() && !z.loop.endFlag) LoopPass(z);
}

RgbImage Picture(const std::string& path) {
  RgbImage image;
  EXPECT_EQ(ReadPng(path, image), kOk) << path;
  return image;
}

// Compares a screenshot with tests/help/golden/<name>.png; a missing or different reference
// gets the actual picture written beside it.
void ExpectGolden(const std::string& shot, const std::string& name) {
  const std::string golden = std::string(ZELM_TEST_SOURCE_DIR) + "/golden/" + name + ".png";
  const std::string written = std::string(ZELM_TEST_SOURCE_DIR) + "/golden/" + name + ".actual.png";
  RgbImage expected;
  if (ReadPng(golden, expected) == kOk && expected == Picture(shot)) {
    std::filesystem::remove(written);
    return;
  }
  std::filesystem::copy_file(shot, written, std::filesystem::copy_options::overwrite_existing);
  ADD_FAILURE() << "the picture differs from " << golden << "; see " << written;
}

TEST(HelpProgram, IndexTopicPagesAndBack) {
  TempDirScreenshot index, topic, second, again, after;
  StartedZelm s("");
  Zelm& z = *s.z;
  RunScript(z, std::string(kHelpButton) + "click left\nwait 6\nscreenshot " + index.path + "\n" +
                   OnIndexRow(0) + "click left\nwait 6\n" + kAside + "wait 1\nscreenshot " +
                   topic.path + "\n" + "click left\nwait 6\nscreenshot " + second.path + "\n" +
                   // The last page's press leads back to the index.
                   "click left\nwait 6\n" + kHelpButton + "wait 1\nscreenshot " + again.path +
                   "\n" + "click right\nwait 6\nscreenshot " + after.path + "\nkey Alt+E\n");
  EXPECT_TRUE(z.loop.endFlag);
  EXPECT_EQ(z.platform.ExhaustedAnswers(), 0);
  ExpectGolden(index.path, "program_index");
  ExpectGolden(topic.path, "program_topic");
  EXPECT_NE(Picture(second.path), Picture(topic.path));
  EXPECT_EQ(Picture(again.path), Picture(index.path));
  // After the right button the workspace shows the structogram again.
  EXPECT_NE(Picture(after.path), Picture(index.path));
}

TEST(HelpProgram, F1OpensTheIndexAndTheRightButtonEndsIt) {
  StartedZelm s("");
  Zelm& z = *s.z;
  RunScript(z, "move 300 200\nwait 1\nkey F1\nwait 6\nclick right\nwait 6\nkey Alt+E\n");
  EXPECT_EQ(z.loop.lastKey, KeyCommand::kEndAtOnce);
  EXPECT_TRUE(z.loop.endFlag);
  EXPECT_EQ(z.platform.ExhaustedAnswers(), 0);
}

// Without a help file the index gives its error box, and the screen under it is not redrawn.
TEST(HelpProgram, MissingHelpFileGivesTheBoxAndNoRedraw) {
  StartedZelm s(std::string(kHelpButton) + "click left\nwait 6\nkey Enter\nwait 3\nkey Alt+E\n");
  Zelm& z = *s.z;
  z.ui.programDirectory = s.dir.str();
  LoopPass(z);
  EXPECT_EQ(z.loop.lastCommand, Command::kHelp);
  EXPECT_FALSE(z.view.redrawWorkspace);
  EXPECT_EQ(ShowHelpTopic(z, kEditorHelpTopic), kDosFileNotFound);
}

// A point on the box, from the layout's hit test.
std::string On(Zelm& z, const StrukObject* box) {
  const ScreenGeometry& g = z.view.geometry;
  for (int y = g.WorkspaceY() + 1; y < g.WorkspaceY() + g.WorkspaceHeight(); y += 2) {
    const int x = g.WorkspaceX() + 40;
    const HitResult r = ObjectUnderPointer(z.layout, z.stack.active, WorkspaceOrigin{}, x, y);
    if (r.hit == box && !r.onName) {
      z.ui.lastError = kOk;
      return "move " + std::to_string(x) + " " + std::to_string(y + 2) + "\n";
    }
  }
  ADD_FAILURE() << "the box is not on the screen";
  return "";
}

TEST(HelpProgram, F1InTheTextEditorShowsTheEditorsTopic) {
  TempDirScreenshot help, back;
  StartedZelm s("");
  Zelm& z = *s.z;
  FillWithStatements(z, 1, 10);
  RedrawAll(z.screen);
  StrukObject* statement = z.stack.active->firstChild;
  RunScript(z, On(z, statement) + "click left\nwait 5\ntext \"ab\"\nkey F1\nwait 6\n" + kAside +
                   "wait 1\nscreenshot " + help.path + "\nclick right\nwait 6\nscreenshot " +
                   back.path + "\ntext \"c\"\nkey Alt+F4\nwait 3\nkey Alt+E\n");
  EXPECT_TRUE(z.loop.endFlag);
  EXPECT_EQ(z.platform.ExhaustedAnswers(), 0);
  ExpectGolden(help.path, "program_editor_help");
  // The editor went on after the help where it was: what was typed before and after it is in
  // the text, and the pointer's moves while the help was shown did not move the cursor.
  EXPECT_EQ(std::string(statement->record.text.First()->line.View()), "abcxxxxxxxxxx");
}

}  // namespace
}  // namespace zelm::test
