// The help viewer on a headless screen, driven by scripted pointer actions and keys: how many
// pages a topic shows before the user leaves, which error box appears for a missing topic,
// index or file, where a click in the index picks a topic, and what a page looks like (the
// vertical lines of a table joined across rows, the two footers).
#include "help/help_viewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "help/help_file.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/png_image.h"
#include "platform/script.h"
#include "ui/graphics_text.h"
#include "ui/pointer.h"
#include "ui/ui_context.h"

namespace zelm {
namespace {

std::string Fixture(const std::string& name) {
  return std::string(ZELM_TEST_SOURCE_DIR) + "/fixtures/" + name;
}

// A 640 × 480 screen with the editor's workspace; the help file is one of the fixtures.
struct Viewer {
  // The script starts after the viewer has drawn its first page: a press at once would count as
  // the press that opened it.
  explicit Viewer(const std::string& script, const std::string& file) {
    Script parsed;
    const ScriptError error = ParseScript("wait 1\n" + script, parsed);
    EXPECT_TRUE(error.Ok()) << error.line << ": " << error.message;
    platform = MakeHeadlessPlatform(std::move(parsed), kVgaHi);
    ui = std::make_unique<Ui>(*platform);
    ChooseOutputMode(*ui);
    ui->programDirectory = std::string(ZELM_PROGRAM_DIR) + "/";
    InitPointer(*ui);
    screen.emplace(HelpScreen{*ui, ScreenGeometry{}, 0, 15, file, "/programme/zelm/"});
  }
  std::unique_ptr<Platform> platform;
  std::unique_ptr<Ui> ui;
  std::optional<HelpScreen> screen;
};

// The viewer left the rest of the script alone: it never waited beyond the script's end, and the
// Alt+X that follows its part arrives as the next key.
::testing::AssertionResult LeftTheRestAlone(Viewer& v) {
  if (v.platform->ExhaustedAnswers() != 0) {
    return ::testing::AssertionFailure() << "the viewer waited beyond the script";
  }
  for (int i = 0; i < 20 && !v.platform->keyboard.KeyWaiting(); ++i) v.platform->Idle();
  if (!v.platform->keyboard.KeyWaiting()) {
    return ::testing::AssertionFailure() << "the viewer took the key after its part";
  }
  const KeyStroke key = v.platform->keyboard.ReadKey();
  if (key.scan != 45) return ::testing::AssertionFailure() << "next key has scan " << key.scan;
  return ::testing::AssertionSuccess();
}

// A point on index row k (counted from 0) at workspace x + dx.
std::string OnIndexRow(int k, int dx = 40) {
  const ScreenGeometry g;
  return "move " + std::to_string(g.WorkspaceX() + dx) + " " +
         std::to_string(g.WorkspaceY() + 50 + 15 * k + 7) + "\n";
}

constexpr const char* kLeft = "click left\nwait 2\n";
constexpr const char* kRight = "click right\nwait 2\n";
constexpr const char* kCloseBox = "key Enter\nwait 2\n";

TEST(HelpViewer, TopicPagesUntilTheUserLeaves) {
  struct Case {
    const char* name;
    const char* file;
    const char* topic;
    std::string script;
    HelpBox box;
    int pages;
  };
  const std::string two = std::string(kLeft) + kLeft;
  const Case cases[] = {
      {"left pages to the end", "pages.hlp", "Dreissig", two, HelpBox::kNone, 2},
      {"right ends at once", "pages.hlp", "Dreissig", kRight, HelpBox::kNone, 1},
      {"middle pages too", "pages.hlp", "Dreissig", std::string("click middle\nwait 2\n") + kLeft,
       HelpBox::kNone, 2},
      {"Enter pages, Escape ends", "pages.hlp", "Dreissig", "key Enter\nwait 2\nkey Esc\n",
       HelpBox::kNone, 2},
      {"other keys are ignored", "pages.hlp", "Dreissig", "key x\nkey F1\nwait 2\nkey Esc\n",
       HelpBox::kNone, 1},
      {"empty first page", "pages.hlp", "Umbruch zuerst", two, HelpBox::kNone, 2},
      {"MD in the text breaks", "pages.hlp", "MD im Text", two, HelpBox::kNone, 2},
      {"the file's end ends", "pages.hlp", "Ohne Ende", kLeft, HelpBox::kNone, 1},
      {"unknown topic", "pages.hlp", "Nirgends", kCloseBox, HelpBox::kTopicMissing, 0},
      {"name differs in case", "odd_bytes.hlp", " - die editoren", kCloseBox,
       HelpBox::kTopicMissing, 0},
      {"empty file", "empty.hlp", "Nirgends", kCloseBox, HelpBox::kTopicMissing, 0},
  };
  for (const Case& c : cases) {
    Viewer v(c.script + "key Alt+X\n", Fixture(c.file));
    const HelpResult r = ShowHelpTopic(*v.screen, c.topic);
    EXPECT_EQ(r.code, kOk) << c.name;
    EXPECT_EQ(r.box, c.box) << c.name;
    EXPECT_EQ(r.pages, c.pages) << c.name;
    EXPECT_TRUE(LeftTheRestAlone(v)) << c.name;
    EXPECT_FALSE(ButtonDown(*v.ui, kButtonLeft | kButtonRight | kButtonMiddle)) << c.name;
  }
}

TEST(HelpViewer, MissingFileShowsNothingForATopic) {
  Viewer v("key Alt+X\n", Fixture("no such file.hlp"));
  const std::uint64_t before = v.platform->graphics.Version();
  const HelpResult r = ShowHelpTopic(*v.screen, "Eins");
  EXPECT_EQ(r.code, kDosFileNotFound);
  EXPECT_EQ(r.box, HelpBox::kNone);
  EXPECT_EQ(v.platform->graphics.Version(), before);
}

TEST(HelpViewer, IndexPicksTopicsUntilTheRightButton) {
  struct Case {
    const char* name;
    const char* file;
    std::string script;
    HelpBox box;
    int pages;
  };
  const ScreenGeometry g;
  const Case cases[] = {
      {"right ends", "index.hlp", kRight, HelpBox::kNone, 0},
      {"Escape ends", "index.hlp", "key Esc\n", HelpBox::kNone, 0},
      {"first topic, then back", "index.hlp", OnIndexRow(0) + kLeft + kLeft + kRight,
       HelpBox::kNone, 1},
      {"third topic has two pages", "index.hlp", OnIndexRow(2) + kLeft + kLeft + kLeft + kRight,
       HelpBox::kNone, 2},
      {"listed but missing topic", "index.hlp", OnIndexRow(1) + kLeft + kCloseBox + kRight,
       HelpBox::kTopicMissing, 0},
      {"two topics in a row", "index.hlp",
       OnIndexRow(0) + kLeft + kLeft + OnIndexRow(2) + kLeft + kLeft + kLeft + kRight,
       HelpBox::kNone, 3},
      {"below the last topic", "index.hlp", OnIndexRow(3) + kLeft + kRight, HelpBox::kNone, 0},
      {"above the list", "index.hlp", OnIndexRow(-1) + kLeft + kRight, HelpBox::kNone, 0},
      {"right of the workspace", "index.hlp",
       OnIndexRow(0, g.WorkspaceWidth() + 2) + kLeft + kRight, HelpBox::kNone, 0},
      {"Enter picks nothing", "index.hlp", OnIndexRow(0) + "key Enter\n" + kRight, HelpBox::kNone,
       0},
      {"no index", "no_index.hlp", kCloseBox, HelpBox::kIndexMissing, 0},
      {"empty file", "empty.hlp", kCloseBox, HelpBox::kIndexMissing, 0},
      {"no file", "no such file.hlp", kCloseBox, HelpBox::kFileMissing, 0},
  };
  for (const Case& c : cases) {
    Viewer v(c.script + "key Alt+X\n", Fixture(c.file));
    const HelpResult r = ShowHelpIndex(*v.screen);
    EXPECT_EQ(r.box, c.box) << c.name;
    EXPECT_EQ(r.pages, c.pages) << c.name;
    EXPECT_EQ(r.code, c.box == HelpBox::kFileMissing ? kDosFileNotFound : kOk) << c.name;
    EXPECT_TRUE(LeftTheRestAlone(v)) << c.name;
  }
}

// An index opened by a press that is still held (the end of a double press) waits for its
// release before it takes a press as a choice.
TEST(HelpViewer, IndexIgnoresTheButtonThatOpenedIt) {
  Viewer v(OnIndexRow(0) + "press right\nwait 4\nrelease right\nwait 2\n" + kRight + "key Alt+X\n",
           Fixture("index.hlp"));
  for (int i = 0; i < 20 && !ButtonDown(*v.ui, kButtonRight); ++i) v.platform->Idle();
  ASSERT_TRUE(ButtonDown(*v.ui, kButtonRight));
  const HelpResult r = ShowHelpIndex(*v.screen);
  EXPECT_EQ(r.pages, 0);
  // The second right click ended it, not the held one.
  EXPECT_TRUE(LeftTheRestAlone(v));
}

// Rows of a table: each vertical line character is drawn a second time 2 pixels lower, so its
// stroke reaches into the two blank rows between text rows; other characters leave them empty.
TEST(HelpViewer, VerticalLinesJoinAcrossRows) {
  Viewer v(std::string(kRight) + "key Alt+X\n", Fixture("pages.hlp"));
  ASSERT_EQ(ShowHelpTopic(*v.screen, "Zwei Seiten").pages, 1);
  const ScreenGeometry g;
  const Graphics& gr = v.platform->graphics;
  const int top = g.WorkspaceY() + 10;  // the first text row
  auto gapInked = [&](int column) {
    const int x0 = g.WorkspaceX() + 10 + 8 * column;
    for (int x = x0; x < x0 + 8; ++x) {
      const bool strokeAtBottom = gr.RawPixel(x, top + 7) == 0;
      if (strokeAtBottom && gr.RawPixel(x, top + 8) == 0 && gr.RawPixel(x, top + 9) == 0) {
        return true;
      }
    }
    return false;
  };
  // "│ a ┼ b ║ c ╬ d │"
  for (int column : {0, 4, 8, 12, 16}) EXPECT_TRUE(gapInked(column)) << column;
  for (int column : {1, 2, 6, 10, 14}) EXPECT_FALSE(gapInked(column)) << column;
  // The row of "─" below is not drawn twice.
  for (int column : {0, 1, 2}) {
    const int x = g.WorkspaceX() + 10 + 8 * column + 4;
    EXPECT_EQ(gr.RawPixel(x, top + 10 + 8), 15) << column;
  }
}

// Compares with tests/help/golden/<name>.png; a missing or different reference gets the actual
// picture written beside it as <name>.actual.png.
::testing::AssertionResult MatchesGolden(const std::string& shot, const std::string& name) {
  RgbImage actual;
  if (ReadPng(shot, actual) != kOk) return ::testing::AssertionFailure() << "no " << shot;
  const std::filesystem::path dir = std::filesystem::path(ZELM_TEST_SOURCE_DIR) / "golden";
  const std::filesystem::path reference = dir / (name + ".png");
  const std::filesystem::path written = dir / (name + ".actual.png");
  RgbImage expected;
  const bool found = ReadPng(reference.string(), expected) == kOk;
  if (found && expected == actual) {
    std::filesystem::remove(written);
    return ::testing::AssertionSuccess();
  }
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(shot, written, std::filesystem::copy_options::overwrite_existing);
  return ::testing::AssertionFailure()
         << (found ? "differs from " : "no reference ") << reference << "; wrote " << written;
}

// Both pages of a short topic: a table with joined lines and the paging footer, then the
// last page with the footer that leads back.
TEST(HelpViewer, GoldenPagesWithBothFooters) {
  const std::string stem = (std::filesystem::temp_directory_path() /
                            ("zelm_help_" + std::to_string(std::random_device{}())))
                               .string();
  const std::string first = stem + "_first_page.png";
  const std::string last = stem + "_last_page.png";
  Viewer v("move 600 300\nwait 1\nscreenshot " + first + "\n" + kLeft + "screenshot " + last +
               "\n" + kLeft + "key Alt+X\n",
           Fixture("pages.hlp"));
  ASSERT_EQ(ShowHelpTopic(*v.screen, "Zwei Seiten").pages, 2);
  EXPECT_TRUE(MatchesGolden(first, "first_page"));
  EXPECT_TRUE(MatchesGolden(last, "last_page"));
  std::filesystem::remove(first);
  std::filesystem::remove(last);
}

}  // namespace
}  // namespace zelm
