// The editor on the headless platform: the standard window drawn in the 8 × 8 character set,
// keys, umlauts and pointer actions from an input script, the model's EditText hook, and a
// golden picture of the window with a marked block and the status line.
#include "editor/ui_editor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "editor_rig.h"
#include "model/edit_text.h"
#include "model/struk_u.h"
#include "platform/platform.h"
#include "settings/records/system_settings.h"
#include "ui/graphics_text.h"
#include "ui/pointer.h"
#include "ui/ui_context.h"

namespace zelm::test {
namespace {

struct HeadlessEditor {
  explicit HeadlessEditor(std::string_view scriptText, const GraphicsMode& mode = kVgaHi) {
    Script script;
    const ScriptError error = ParseScript(scriptText, script);
    EXPECT_TRUE(error.Ok()) << "script line " << error.line << ": " << error.message;
    platform = MakeHeadlessPlatform(std::move(script), mode);
    ui = std::make_unique<Ui>(*platform);
    ChooseOutputMode(*ui);
    InitPointer(*ui);
    ApplySystemSettings(records, SystemSettings{});
    editor = std::make_unique<UiEditor>(*ui, records);
  }

  RgbImage Window() const {
    const RgbImage screen = ComposeScreen(platform->graphics, platform->mouse);
    RgbImage out;
    out.width = kEditorWindowRight - kEditorFrameX + 2;
    out.height = kEditorWindowBottom - kEditorFrameY + 2;
    for (int y = 0; y < out.height; ++y) {
      for (int x = 0; x < out.width; ++x) {
        out.pixels.push_back(screen.At(kEditorFrameX + x, kEditorFrameY + y));
      }
    }
    return out;
  }

  std::unique_ptr<Platform> platform;
  std::unique_ptr<Ui> ui;
  EditorRecords records;
  std::unique_ptr<UiEditor> editor;
};

// Compares with tests/editor/golden/<name>.png; a missing or different reference gets the
// actual picture written beside it as <name>.actual.png, and the comparison fails.
::testing::AssertionResult MatchesGolden(const RgbImage& actual, const std::string& name) {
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
  WritePng(written.string(), actual);
  return ::testing::AssertionFailure()
         << (found ? "differs from " : "no reference ") << reference << "; wrote " << written;
}

const std::vector<std::string> kProcedure = {
    "PROCEDURE Fl\x84"
    "che;",
    "  Gr\x94\xe1"
    "e := L\x84nge * Breite;",
    "  IF Gr\x94\xe1"
    "e > 100 THEN",
    "\tSchreibe('gro\xe1');",
    "  END;",
};

TEST(UiEditor, GoldenWindowWithBlockAndStatusLine) {
  // The block runs from "Größe" in line 2 to after "IF" in line 3; an umlaut is typed at the end
  // of line 1.
  HeadlessEditor h(
      "key End\ntext \" (\xc3\xbc)\"\n"
      "key Down\nkey Home\nkey Right\nkey Right\nkey F11\n"
      "key Down\nkey Right\nkey Right\nkey F12\nkey Down\n"
      "key Alt+F4\n");
  TextLines text(SystemHeap());
  FillText(text, kProcedure);
  EditTextArgs args;
  h.editor->Edit(text, args);
  EXPECT_EQ(LinesOf(text)[0],
            "PROCEDURE Fl\x84"
            "che; (\x81)");
  EXPECT_EQ(args.lineNumber, 4);
  EXPECT_EQ(args.column, 9);  // column 5 lies in the fillers of the tab
  EXPECT_FALSE(args.keepBackup);
  EXPECT_TRUE(MatchesGolden(h.Window(), "editor_block_status"));
}

TEST(UiEditor, CellsAndCursorOnThePixels) {
  HeadlessEditor h("key Right\nwait 2\nkey Alt+F4\n");
  TextLines text(SystemHeap());
  FillText(text, {"ab"});
  EditTextArgs args;
  h.editor->Edit(text, args);
  const Graphics& g = h.platform->graphics;
  const std::uint8_t textColours = h.records.colours.text;
  // Cell (1, 2) of the window holds the a: its 8 × 8 pattern in the text colours.
  const int x0 = kEditorWindowLeft;
  const int y0 = kEditorWindowTop + kEditorCellHeight;
  int foreground = 0;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const int pixel = g.RawPixel(x0 + x, y0 + y);
      EXPECT_TRUE(pixel == (textColours & 0x0F) || pixel == (textColours >> 4));
      if (pixel == (textColours & 0x0F)) ++foreground;
    }
  }
  EXPECT_GT(foreground, 0);
  // The two rows under the cells keep the window's cleared background, the cursor gone again.
  for (int x = 0; x < 16; ++x) {
    EXPECT_EQ(g.RawPixel(x0 + x, y0 + 8), textColours >> 4);
    EXPECT_EQ(g.RawPixel(x0 + x, y0 + 9), textColours >> 4);
  }
  // The view port is the whole screen again.
  EXPECT_EQ(h.ui->output.left, 0);
  EXPECT_EQ(h.ui->output.right, g.GetMaxX());
}

// In a mode too large for direct output the graphics layer draws the text, which leaves the
// background alone; the cells still get their background.
TEST(UiEditor, CellBackgroundThroughTheGraphicsLayer) {
  const GraphicsMode large{kVga, 5, 1024, 768, 16, kAspectBase};
  HeadlessEditor h("key F11\nkey End\nkey F12\nkey Alt+F4\n", large);
  ASSERT_EQ(h.ui->output.mode, kOutputGraphicsLayer);
  TextLines text(SystemHeap());
  FillText(text, {"a b"});
  EditTextArgs args;
  h.editor->Edit(text, args);
  const Graphics& g = h.platform->graphics;
  const int blockBackground = h.records.colours.block >> 4;
  const int textBackground = h.records.colours.text >> 4;
  ASSERT_NE(blockBackground, textBackground);
  // The blank between a and b is a block cell: its whole 8 x 8 pattern area has the block's
  // background; the cell after the block has the text's.
  const int y0 = kEditorWindowTop + kEditorCellHeight;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(g.RawPixel(kEditorWindowLeft + 8 + x, y0 + y), blockBackground);
      EXPECT_EQ(g.RawPixel(kEditorWindowLeft + 24 + x, y0 + y), textBackground);
    }
  }
}

TEST(UiEditor, BoxTextWithUmlautsThroughTheModelHook) {
  HeadlessEditor h(
      "text \"Gr\xc3\xb6\xc3\x9f"
      "e \xc3\x84nderung\"\nkey Ctrl+K\nkey D\n");
  DefaultTexts defaults;
  StrukContext context{SystemHeap(), defaults};
  ErrorCode code = kOk;
  ObjectPtr box = CreateObject(context, ObjectKind::kAnweisung, code);
  ASSERT_EQ(code, kOk);
  TextLines& text = box->record.text;
  SetText(" ", text);
  SystemSettings settings;
  settings.editorFg = 1;
  settings.editorBg = 7;
  settings.tabWidth = 4;
  const TextEditorHook hook = h.editor->Hook(settings);
  EditTextArgs args;
  ASSERT_TRUE(EditText(hook, text, args));
  EXPECT_EQ(h.records.colours.text, 0x71);
  EXPECT_EQ(h.records.colours.block, 0x17);
  EXPECT_EQ(h.records.options.tabWidth, 4);
  EXPECT_EQ(GetLine(text, 1),
            "Gr\x94\xe1"
            "e \x8enderung");
  EXPECT_EQ(LineCount(text), 1);
  EXPECT_FALSE(args.keepBackup);
}

TEST(UiEditor, AFileTooLargeForTheEditorIsRefusedWithANotice) {
  const std::filesystem::path big =
      std::filesystem::temp_directory_path() / ("zelm_kr_" + std::to_string(getpid()) + ".txt");
  { std::ofstream create(big); }
  std::filesystem::resize_file(big, std::size_t(64) << 20);
  const std::string shot = big.string() + ".png";
  // ^KR with the name, the notice's picture, OK, and the editor left.
  HeadlessEditor h("key Ctrl+K\nkey R\ntext \"" + big.string() +
                   "\"\nkey Enter\nwait 3\nscreenshot " + shot +
                   "\nkey Enter\nwait 2\nkey Alt+F4\n");
  TextLines text(SystemHeap());
  FillText(text, {"vorher"});
  EditTextArgs args;
  h.editor->Edit(text, args);
  // Without the notice, its Enter would have split the line.
  EXPECT_EQ(LinesOf(text), std::vector<std::string>{"vorher"});
  EXPECT_TRUE(h.platform->ScriptExhausted());
  EXPECT_EQ(h.platform->ExhaustedAnswers(), 0);
  std::filesystem::remove(big);
  std::filesystem::remove(shot);
}

TEST(UiEditor, ClickAcceptsAndCancelQuestionDefaultsToNo) {
  {
    HeadlessEditor h("text \"x\"\nclick left\n");
    TextLines text(SystemHeap());
    FillText(text, {"abc"});
    EditTextArgs args;
    h.editor->Edit(text, args);
    EXPECT_EQ(LinesOf(text), std::vector<std::string>{"xabc"});
    EXPECT_FALSE(args.keepBackup);
  }
  {
    // Esc asks; Enter takes the default "Nein" and editing goes on until Alt+F4.
    HeadlessEditor h("text \"x\"\nkey Esc\nwait 2\nkey Enter\nwait 2\nkey Alt+F4\n");
    TextLines text(SystemHeap());
    FillText(text, {"abc"});
    EditTextArgs args;
    h.editor->Edit(text, args);
    EXPECT_EQ(LinesOf(text), std::vector<std::string>{"xabc"});
    EXPECT_FALSE(args.keepBackup);
  }
}

TEST(UiEditor, PointerMotionSteersTheCursor) {
  HeadlessEditor h("wait 1\nmove 400 250\nwait 2\ntext \"x\"\nkey Alt+F4\n");
  TextLines text(SystemHeap());
  FillText(text, {"abc"});
  EditTextArgs args;
  h.editor->Edit(text, args);
  EXPECT_EQ(LinesOf(text), std::vector<std::string>{"axbc"});
}

// The way to the box that was clicked is motion too; it must not move the cursor when the editor
// opens.
TEST(UiEditor, MotionBeforeTheEditorOpensIsDropped) {
  HeadlessEditor h("move 400 250\nwait 1\ntext \"x\"\nkey Alt+F4\n");
  ReadPointer(*h.ui);
  TextLines text(SystemHeap());
  FillText(text, {"abc"});
  EditTextArgs args;
  h.editor->Edit(text, args);
  EXPECT_EQ(LinesOf(text), std::vector<std::string>{"xabc"});
}

TEST(UiEditor, FirstMovementAfterOpeningSteers) {
  // The pointer moves well to the right once the editor is open: the cursor follows at once.
  HeadlessEditor h("move 400 250\nmove 600 250\nwait 1\ntext \"x\"\nkey Alt+F4\n");
  ReadPointer(*h.ui);
  TextLines text(SystemHeap());
  FillText(text, {"abc"});
  EditTextArgs args;
  h.editor->Edit(text, args);
  EXPECT_EQ(LinesOf(text), std::vector<std::string>{"axbc"});
}

}  // namespace
}  // namespace zelm::test
