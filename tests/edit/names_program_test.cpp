// The whole program on the headless platform, driven by scripts: clicks on the workspace edit
// box texts, names and parameters (left and middle button) and change text attributes (right
// button): turning, the relative size through the text-size dialog, and the print attributes of
// a structogram with "Merken". Each message box is checked by the panel it shows; the model,
// the modified flag and the loop's redraw request by what the pass left.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_loop.h"
#include "app/zelm_fixture.h"
#include "edit/box_texts.h"
#include "edit/edit_support.h"
#include "edit/root_attributes_dialog.h"
#include "edit/text_attributes.h"
#include "editor/editor_records.h"
#include "editor/ui_editor.h"
#include "layout/layout.h"
#include "layout/text_size_dialog.h"
#include "platform/png_image.h"
#include "platform/script.h"
#include "settings/config_codec.h"
#include "ui/error_report.h"
#include "ui/input_line.h"
#include "ui/message_box.h"
#include "ui/pointer.h"
#include "ui/ui_context.h"

namespace zelm {
namespace {

namespace at = text_attribute_texts;
namespace rt = root_dialog_texts;

// --- The program and its script --------------------------------------------------------------

// A started Zelm whose main structogram HAUPT holds a statement, a FOR, a procedure call DRUCKE,
// an exit ENDE and a PARALLEL, with the real text editor installed for box texts.
struct Program {
  Program() : started(""), z(*started.z), editor(z.ui, records) {
    EXPECT_FALSE(started.result.has_value());
    StrukObject* root = z.stack.active;
    root->record.Name()->Assign("HAUPT");
    z.stack.activeName = "HAUPT";
    statement = Add(root->firstChild, ObjectKind::kAnweisung, "a := 1");
    loop = Add(statement, ObjectKind::kFor, "bis 10");
    SetText("i := 1", loop->record.ForPart()->text2);
    call = Add(loop, ObjectKind::kProcedure, "(x)");
    call->record.Name()->Assign("DRUCKE");
    exit = Add(call, ObjectKind::kExit, "bei Fehler");
    exit->record.Name()->Assign("ENDE");
    parallel = Add(exit, ObjectKind::kParallel, "");
    const TextEditorHook real = editor.Hook(z.system);
    z.textEditor.run = [this, real](TextLines& text, EditTextArgs& args) {
      ++editorRuns;
      real.run(text, args);
    };
    LayoutActive(z.layout, z.stack, true);
    RedrawAll(z.screen);
    z.stack.modified = false;
  }

  StrukObject* Add(StrukObject* above, ObjectKind kind, std::string_view text) {
    ErrorCode code = kOk;
    StrukObject* box = InsertBelow(z.struk, above, kind, code);
    EXPECT_EQ(code, kOk);
    if (!text.empty()) SetText(text, box->record.text);
    return box;
  }

  // A point on the box's name line (or a FOR's upper half) or on its other part, near the middle
  // of that part.
  ScreenPoint On(const StrukObject* box, bool onName = false) {
    const ErrorCode saved = z.ui.lastError;
    const ScreenGeometry& g = z.view.geometry;
    std::vector<ScreenPoint> hits;
    long long sx = 0, sy = 0;
    for (int y = g.WorkspaceY(); y < g.WorkspaceY() + g.WorkspaceHeight(); ++y) {
      for (int x = g.WorkspaceX(); x < g.WorkspaceX() + g.WorkspaceWidth(); ++x) {
        const HitResult r = BoxAtScreen(z.editing, x, y);
        if (r.hit == box && r.onName == onName) {
          hits.push_back({x, y});
          sx += x;
          sy += y;
        }
      }
    }
    z.ui.lastError = saved;
    EXPECT_FALSE(hits.empty()) << "no such point on the screen";
    if (hits.empty()) return {};
    const long long cx = sx / static_cast<long long>(hits.size());
    const long long cy = sy / static_cast<long long>(hits.size());
    ScreenPoint best = hits.front();
    long long bestDistance = -1;
    for (const ScreenPoint& p : hits) {
      const long long d = (p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy);
      if (bestDistance < 0 || d < bestDistance) {
        bestDistance = d;
        best = p;
      }
    }
    return best;
  }

  void Play(const std::string& text) {
    Script script;
    const ScriptError error = ParseScript(text, script);
    ASSERT_TRUE(error.Ok()) << error.line << ": " << error.message;
    z.platform.SetScript(std::move(script));
  }

  // One pass of the main loop for the action that the script starts with.
  void Pass() { LoopPass(z); }

  std::string Shot(const std::string& name) { return (started.dir.path() / name).string(); }

  test::StartedZelm started;
  Zelm& z;
  EditorRecords records;
  UiEditor editor;
  int editorRuns = 0;
  StrukObject* statement = nullptr;
  StrukObject* loop = nullptr;
  StrukObject* call = nullptr;
  StrukObject* exit = nullptr;
  StrukObject* parallel = nullptr;
};

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Move(ScreenPoint p) {
  return "move " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}

// A click on the workspace, classified as a click once the gap for a second press has passed.
std::string ClickOn(ScreenPoint p, const char* button = "left") {
  return Move(p) + "click " + button + "\nwait 10\n" + Move(p) + "wait 10\n";
}

// A click on a button of a dialog or message box.
std::string Press(ScreenPoint p) { return Move(p) + "click left\nwait 2\n"; }

// Button i of a message box of `count` buttons whose panel stands at `corner`.
ScreenPoint Button(ScreenPoint corner, int count, int i) {
  return {corner.x + BoxButtonLeft(count, i) + 44, corner.y + 90};
}

// A picture of the screen while a box or dialog waits, with the pointer out of the way.
std::string ShotCommand(const std::string& path) {
  return "move 630 475\nwait 1\nscreenshot " + path + "\n";
}

// The panel (without its buttons) that a box of `kind` with `text` shows at `corner`, drawn on
// a fresh screen, compared with the same rectangle of a screenshot.
::testing::AssertionResult PanelShown(const std::string& shot, ScreenPoint corner, int kind,
                                      std::string_view text) {
  RgbImage screen;
  if (ReadPng(shot, screen) != kOk) return ::testing::AssertionFailure() << "no " << shot;
  std::filesystem::remove(shot);
  auto platform = MakeHeadlessPlatform(std::nullopt, kVgaHi);
  Ui ui(*platform);
  ChooseOutputMode(ui);
  SetBoxPosition(ui, corner.x, corner.y);
  DrawMessagePanel(ui, kind, text);
  const RgbImage expected = ComposeScreen(platform->graphics, platform->mouse);
  for (int y = corner.y; y < corner.y + 80; ++y) {
    for (int x = corner.x; x < corner.x + kBoxWidth; ++x) {
      if (screen.At(x, y) != expected.At(x, y)) {
        return ::testing::AssertionFailure() << "panel differs at (" << x << ", " << y << ")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// The centred box of the 640 × 480 screen.
constexpr ScreenPoint kCentredBox{159, 184};

// The text-size dialog of the text attributes: its scale and OK button.
constexpr int kScaleY = 160;
constexpr ScreenPoint kSizeOk{240, 269};

// The marker of a relative size on the scale that starts at x 121.
int MarkerX(double value) { return 121 + TextSizeMarker(value, TextSizeRangeFor(true, 0)); }

std::string DragScale(int fromX, int toX) {
  return "move " + std::to_string(fromX) + " " + std::to_string(kScaleY) +
         "\npress left\nwait 1\n" + "move " + std::to_string(toX) + " " + std::to_string(kScaleY) +
         "\nwait 1\nrelease left\nwait 1\n";
}

// The print-attributes dialog at (55, 24): its buttons and rows.
constexpr ScreenPoint kRootOk{190, 127};
constexpr ScreenPoint kRootCancel{275, 127};
constexpr ScreenPoint kRootRemember{105, 127};
constexpr ScreenPoint kRootPrintKind{100, 50};
constexpr ScreenPoint kRootOrientation{100, 90};

// --- Where the questions stand -----------------------------------------------------------------

TEST(TextAttributes, QuestionsStandNearThePointerInsideTheWorkspace) {
  struct Case {
    int px, py, x, y;
  };
  // The 640 × 480 workspace: (55, 16), 579 × 408.
  const Case cases[] = {
      {100, 100, 55, 16},    // held at the top left
      {400, 300, 240, 190},  // 160 left of and 110 above the pointer
      {630, 420, 294, 304},  // held at the right and bottom: 55 + 579 - 340, 16 + 408 - 120
  };
  const ScreenGeometry g{639, 479};
  for (const Case& c : cases) {
    const ScreenPoint p = AttributeBoxPosition(g, c.px, c.py);
    EXPECT_EQ(p.x, c.x) << c.px;
    EXPECT_EQ(p.y, c.y) << c.py;
  }
}

// --- Box texts, names and parameters -----------------------------------------------------------

TEST(EditBoxTextsProgram, TextsOfBoxesAndOfBothHalvesOfAForInTheEditor) {
  struct Case {
    const char* what;
    const char* button;
    bool upper;
    const char* expected;
  };
  const Case cases[] = {
      {"statement, left button", "left", false, "b := a + 2"},
      {"statement, middle button", "middle", false, "b := a + 2"},
      {"FOR, upper half", "left", true, "j := 10"},
      {"FOR, lower half", "left", false, "bis n + 1"},
  };
  for (const Case& c : cases) {
    Program p;
    const bool onFor = std::string_view(c.what).starts_with("FOR");
    StrukObject* box = onFor ? p.loop : p.statement;
    TextLines& text = c.upper ? box->record.ForPart()->text2 : box->record.text;
    // The editor starts on the first character: the old text is cleared with ^Y.
    p.Play(ClickOn(p.On(box, c.upper), c.button) + "key Ctrl+Y\ntext \"" + c.expected +
           "\"\nkey Alt+F4\nwait 2\n");
    const std::int16_t oldWidth =
        c.upper ? box->record.ForPart()->text2Width : box->record.textWidth;
    p.Pass();
    EXPECT_EQ(p.editorRuns, 1) << c.what;
    EXPECT_EQ(LineCount(text), 1) << c.what;
    EXPECT_EQ(GetLine(text, 1), c.expected) << c.what;
    // Measured again: in character cells 8 pixels a character.
    const std::int16_t width = c.upper ? box->record.ForPart()->text2Width : box->record.textWidth;
    EXPECT_EQ(width, 8 * static_cast<int>(std::string_view(c.expected).size())) << c.what;
    EXPECT_NE(width, oldWidth) << c.what;
    EXPECT_TRUE(p.z.stack.modified) << c.what;
    EXPECT_TRUE(p.z.view.redrawWorkspace) << c.what;
  }
}

TEST(EditBoxTextsProgram, NamesInTheInputFieldThenParametersInTheEditor) {
  struct Case {
    const char* what;
    int box;  // 0 ROOT, 1 PROCEDURE, 2 EXIT
    const char* keys;
    const char* name;
    int editorRuns;
  };
  const Case cases[] = {
      {"ROOT renamed", 0, "key Ctrl+Y\ntext \"SORTIEREN\"\nkey Enter\n", "SORTIEREN", 1},
      {"PROCEDURE renamed", 1, "text \"2\"\nkey Enter\n", "DRUCKE2", 1},
      // Esc keeps the name, and the parameters are edited all the same.
      {"PROCEDURE, Esc", 1, "text \"2\"\nkey Esc\n", "DRUCKE", 1},
      // An exit has no parameters: no editor opens.
      {"EXIT renamed", 2, "key Ctrl+Y\ntext \"FERTIG\"\nkey Enter\n", "FERTIG", 0},
      {"EXIT, Esc", 2, "key Esc\n", "ENDE", 0},
  };
  for (const Case& c : cases) {
    Program p;
    StrukObject* boxes[] = {p.z.stack.active, p.call, p.exit};
    StrukObject* box = boxes[c.box];
    TextLines* parameters = box->record.Parameters();
    const std::string oldParameters = parameters != nullptr ? GetLine(*parameters, 1) : "";
    p.Play(ClickOn(p.On(box, true)) + "wait 2\n" + c.keys + "wait 2\nkey End\ntext \", n\"\n" +
           "key Alt+F4\nwait 2\n");
    p.Pass();
    EXPECT_EQ(box->record.Name()->view(), c.name) << c.what;
    EXPECT_EQ(p.editorRuns, c.editorRuns) << c.what;
    if (c.editorRuns == 1) {
      EXPECT_EQ(GetLine(*parameters, 1), oldParameters + ", n") << c.what;
    }
    EXPECT_TRUE(p.z.stack.modified) << c.what;
    EXPECT_TRUE(p.z.view.redrawWorkspace) << c.what;
  }
}

TEST(EditBoxTextsProgram, RenamingTheRootRenamesTheActiveStructogram) {
  Program p;
  p.Play(ClickOn(p.On(p.z.stack.active, true)) + "key Ctrl+Y\ntext \"SORTIEREN\"\nkey Enter\n" +
         "wait 2\nkey Alt+F4\nwait 2\n");
  p.Pass();
  EXPECT_EQ(p.z.stack.activeName, "SORTIEREN");
  EXPECT_EQ(FindStructogram(p.z.stack, "SORTIEREN"), p.z.stack.active);
  EXPECT_EQ(FindStructogram(p.z.stack, "HAUPT"), nullptr);
  // The next pass redraws the whole workspace and finds the structogram under its new name.
  p.Play("key Home\nwait 1\n");
  p.Pass();
  EXPECT_EQ(p.z.ui.lastError, kOk);
}

TEST(EditBoxTextsProgram, NameFieldWithoutMemoryReportsTheErrorAndStillEditsParameters) {
  Program p;
  // The input field cannot save the screen under it; message boxes still show (and ask for a
  // full redraw), the editor still runs.
  p.z.ui.maxBufferBytes = 0;
  const std::string shot = p.Shot("error.png");
  p.Play(ClickOn(p.On(p.call, true)) + "wait 2\n" + ShotCommand(shot) +
         Press(Button(kCentredBox, 1, 1)) + "wait 2\nkey End\ntext \"!\"\nkey Alt+F4\nwait 2\n");
  p.Pass();
  EXPECT_TRUE(PanelShown(shot, kCentredBox, 5, ErrorBoxText(p.z.ui, kErrorInputNoMemory)));
  EXPECT_EQ(p.call->record.Name()->view(), "DRUCKE");
  EXPECT_EQ(p.editorRuns, 1);
  EXPECT_EQ(GetLine(*p.call->record.Parameters(), 1), "PARAMETER!");
  EXPECT_TRUE(p.z.stack.modified);
}

TEST(EditBoxTextsProgram, OutsideTheStructogramAHintOnAParallelOrEmptyBoxNothing) {
  struct Case {
    const char* what;
    int target;  // 0 outside, 1 PARALLEL, 2 the FOR's empty body
    bool hint;
  };
  const Case cases[] = {
      {"outside", 0, true},
      {"PARALLEL", 1, false},
      {"UNDEFINED", 2, false},
  };
  for (const Case& c : cases) {
    Program p;
    const ScreenPoint target = c.target == 0   ? ScreenPoint{400, 100}
                               : c.target == 1 ? p.On(p.parallel)
                                               : p.On(p.loop->firstChild);
    const std::string shot = p.Shot("hint.png");
    p.Play(ClickOn(target) + ShotCommand(shot) + Press(Button(kCentredBox, 1, 1)));
    p.Pass();
    if (c.hint) {
      EXPECT_TRUE(PanelShown(shot, kCentredBox, 6,
                             "||Diese Operation wird leider|von Zelm nicht unterst\x81tzt!"))
          << c.what;
    } else {
      EXPECT_FALSE(PanelShown(shot, kCentredBox, 6,
                              "||Diese Operation wird leider|von Zelm nicht unterst\x81tzt!"))
          << c.what;
    }
    EXPECT_EQ(p.editorRuns, 0) << c.what;
    EXPECT_FALSE(p.z.stack.modified) << c.what;
    EXPECT_FALSE(p.z.view.redrawWorkspace) << c.what;
  }
}

TEST(EditBoxTextsProgram, WithoutATextEditorNothingChanges) {
  Program p;
  p.z.textEditor.run = nullptr;
  const std::string shot = p.Shot("hint.png");
  p.Play(ClickOn(p.On(p.statement)) + ShotCommand(shot) + Press(Button(kCentredBox, 1, 1)));
  p.Pass();
  EXPECT_TRUE(PanelShown(shot, kCentredBox, 6,
                         "||Diese Operation wird leider|von Zelm nicht unterst\x81tzt!"));
  EXPECT_EQ(GetLine(p.statement->record.text, 1), "a := 1");
  EXPECT_FALSE(p.z.stack.modified);
  EXPECT_FALSE(p.z.view.redrawWorkspace);
}

// --- Turning texts -----------------------------------------------------------------------------

TEST(ChangeTextAttributesProgram, TurningTextsAndTheirRefusals) {
  struct Case {
    const char* what;
    int box;  // 0 statement, 1 FOR, 2 PROCEDURE
    bool onName;
    int turnAnswer;  // button of the turning question; 0: not asked
    const char* subject;
    bool changed;
    bool rotated;
  };
  const Case cases[] = {
      {"statement turned", 0, false, 1, at::kText, true, true},
      {"statement normal", 0, false, 2, at::kText, true, false},
      {"statement, ABBRUCH", 0, false, 3, at::kText, false, false},
      {"FOR upper text turned", 1, true, 1, at::kUpperText, true, true},
      {"FOR lower text turned", 1, false, 1, at::kLowerText, true, true},
      {"procedure name", 2, true, 0, at::kNames, false, false},
  };
  for (const Case& c : cases) {
    Program p;
    StrukObject* boxes[] = {p.statement, p.loop, p.call};
    StrukObject* box = boxes[c.box];
    if (c.what == std::string_view("statement normal")) box->record.textRotated = true;
    const ScreenPoint at = p.On(box, c.onName);
    const ScreenPoint corner = AttributeBoxPosition(p.z.view.geometry, at.x, at.y);
    const std::string first = p.Shot("first.png");
    const std::string second = p.Shot("second.png");
    p.Play(ClickOn(at, "right") + ShotCommand(first) + Press(Button(corner, 3, 1)) +
           ShotCommand(second) +
           Press(Button(corner, c.turnAnswer == 0 ? 1 : 3, c.turnAnswer == 0 ? 1 : c.turnAnswer)));
    const std::int16_t width = box->record.textWidth;
    const std::int16_t height = box->record.textHeight;
    p.Pass();
    EXPECT_TRUE(PanelShown(first, corner, 1, at::kQuestion)) << c.what;
    if (c.turnAnswer == 0) {
      EXPECT_TRUE(PanelShown(second, corner, 2, at::kNamesNotTurned)) << c.what;
    } else {
      EXPECT_TRUE(PanelShown(second, corner, 1, std::string(c.subject) + at::kTurnQuestion))
          << c.what;
    }
    const bool upper = c.box == 1 && c.onName;
    const bool rotated = upper ? box->record.ForPart()->text2Rotated : box->record.textRotated;
    EXPECT_EQ(rotated, c.rotated) << c.what;
    EXPECT_EQ(p.z.stack.modified, c.changed) << c.what;
    EXPECT_EQ(p.z.view.redrawWorkspace, c.changed) << c.what;
    if (c.changed && !upper) {
      // The main text measured again with its new turn: a one-line text turned stands upright.
      EXPECT_EQ(box->record.textWidth, c.rotated ? height : width) << c.what;
    }
    // The question box stood near the pointer only for this operation.
    EXPECT_EQ(p.z.ui.box.x, kCentredBox.x) << c.what;
    EXPECT_EQ(p.z.ui.box.y, kCentredBox.y) << c.what;
  }
}

TEST(ChangeTextAttributesProgram, FirstQuestionCancelledOrNoBoxUnderThePointer) {
  struct Case {
    const char* what;
    int target;  // 0 outside, 1 PARALLEL, 2 statement with ABBRUCH
  };
  const Case cases[] = {{"outside", 0}, {"PARALLEL", 1}, {"ABBRUCH", 2}};
  for (const Case& c : cases) {
    Program p;
    const ScreenPoint at = c.target == 0   ? ScreenPoint{400, 100}
                           : c.target == 1 ? p.On(p.parallel)
                                           : p.On(p.statement);
    const ScreenPoint corner = AttributeBoxPosition(p.z.view.geometry, at.x, at.y);
    const std::string shot = p.Shot("box.png");
    std::string script = ClickOn(at, "right") + ShotCommand(shot);
    script += c.target == 0 ? Press(Button(kCentredBox, 1, 1)) : Press(Button(corner, 3, 3));
    p.Play(script);
    p.Pass();
    if (c.target == 0) {
      EXPECT_TRUE(
          PanelShown(shot, kCentredBox, 6,
                     "|Durch Mausklick L oder R ist|keine Operation mit diesem|Objekt m\x94glich!"))
          << c.what;
    } else if (c.target == 2) {
      EXPECT_TRUE(PanelShown(shot, corner, 1, at::kQuestion)) << c.what;
    }
    EXPECT_FALSE(p.statement->record.textRotated) << c.what;
    EXPECT_FALSE(p.z.stack.modified) << c.what;
    EXPECT_FALSE(p.z.view.redrawWorkspace) << c.what;
  }
}

// --- Sizes -------------------------------------------------------------------------------------

TEST(ChangeTextAttributesProgram, RelativeSizesOfTextsAndNames) {
  struct Case {
    const char* what;
    int box;  // 0 statement, 1 FOR, 2 PROCEDURE, 3 ROOT
    bool onName;
    double start;
    double expected;  // after dragging the marker 30 pixels to the right
  };
  // 30 pixels on the scale are 30 × 2.99 / 100 = 0.897.
  const Case cases[] = {
      {"statement", 0, false, 1.0, 1.9},      {"FOR upper text", 1, true, 1.0, 1.9},
      {"FOR lower text", 1, false, 1.0, 1.9}, {"procedure name", 2, true, 1.5, 2.4},
      {"root name", 3, true, 2.0, 2.9},
  };
  for (const Case& c : cases) {
    Program p;
    StrukObject* boxes[] = {p.statement, p.loop, p.call, p.z.stack.active};
    StrukObject* box = boxes[c.box];
    const bool upper = c.box == 1 && c.onName;
    double& size = c.onName && c.box >= 2 ? *box->record.NameSize()
                   : upper                ? box->record.ForPart()->text2Size
                                          : box->record.textSize;
    ASSERT_DOUBLE_EQ(size, c.start) << c.what;
    const ScreenPoint at = p.On(box, c.onName);
    const ScreenPoint corner = AttributeBoxPosition(p.z.view.geometry, at.x, at.y);
    const int startX = MarkerX(c.start);
    const std::string shot = p.Shot("notice.png");
    p.Play(ClickOn(at, "right") + Press(Button(corner, 3, 2)) + DragScale(startX, startX + 30) +
           Press(kSizeOk) + ShotCommand(shot) + Press(Button(corner, 1, 1)));
    p.Pass();
    EXPECT_DOUBLE_EQ(size, c.expected) << c.what;
    // The print image is off and extra help on: the notice says where the size shows.
    EXPECT_TRUE(PanelShown(shot, corner, 2, at::kSizeNotShown)) << c.what;
    EXPECT_TRUE(p.z.stack.modified) << c.what;
    EXPECT_TRUE(p.z.view.redrawWorkspace) << c.what;
  }
}

TEST(ChangeTextAttributesProgram, AnUnchangedSizeStillMeasuresAndLaysOut) {
  struct Case {
    const char* what;
    bool printImage;
    bool extraHelp;
    bool notice;
  };
  const Case cases[] = {
      {"print image off, extra help on", false, true, true},
      {"print image off, extra help off", false, false, false},
      {"print image on", true, true, false},
  };
  for (const Case& c : cases) {
    Program p;
    p.z.system.printImageOff = !c.printImage;
    p.z.system.extraHelp = c.extraHelp;
    p.z.ui.feedback.extraHelp = c.extraHelp;
    LayoutActive(p.z.layout, p.z.stack, true);
    RedrawAll(p.z.screen);
    const ScreenPoint at = p.On(p.statement);
    const ScreenPoint corner = AttributeBoxPosition(p.z.view.geometry, at.x, at.y);
    // Extents and sizes that only a new measuring and layout put right (the hit test reads
    // neither).
    const TextExtents measured = MeasureText(p.z.layout, false, p.statement->record.text, 1.0);
    const std::int16_t boxWidthOut = p.z.stack.active->record.boxWidthOut;
    p.statement->record.textWidth = 1;
    p.z.stack.active->record.boxWidthOut = 2;
    const std::string shot = p.Shot("notice.png");
    std::string script =
        ClickOn(at, "right") + Press(Button(corner, 3, 2)) + Press(kSizeOk) + ShotCommand(shot);
    if (c.notice) script += Press(Button(corner, 1, 1));
    p.Play(script);
    p.Pass();
    EXPECT_DOUBLE_EQ(p.statement->record.textSize, 1.0) << c.what;
    EXPECT_EQ(p.statement->record.textWidth, measured.width) << c.what;
    EXPECT_EQ(p.z.stack.active->record.boxWidthOut, boxWidthOut) << c.what;
    EXPECT_EQ(PanelShown(shot, corner, 2, at::kSizeNotShown), c.notice) << c.what;
    EXPECT_TRUE(p.z.stack.modified) << c.what;
    EXPECT_TRUE(p.z.view.redrawWorkspace) << c.what;
  }
}

TEST(ChangeTextAttributesProgram, WithoutAVectorFontNoSizeCanBeSet) {
  Program p;
  p.z.text.font.loaded = false;
  const ScreenPoint at = p.On(p.statement);
  const ScreenPoint corner = AttributeBoxPosition(p.z.view.geometry, at.x, at.y);
  const std::string shot = p.Shot("error.png");
  p.Play(ClickOn(at, "right") + Press(Button(corner, 3, 2)) + ShotCommand(shot) +
         Press(Button(corner, 1, 1)));
  p.Pass();
  EXPECT_TRUE(PanelShown(shot, corner, 6, at::kNoFont));
  EXPECT_DOUBLE_EQ(p.statement->record.textSize, 1.0);
  EXPECT_FALSE(p.z.stack.modified);
  EXPECT_FALSE(p.z.view.redrawWorkspace);
}

// --- The print attributes of the structogram ---------------------------------------------------

// A right click on the root's name line and "Layout", then the dialog's clicks.
std::string RootDialogScript(Program& p, ScreenPoint& corner, const std::string& clicks) {
  const ScreenPoint at = p.On(p.z.stack.active, true);
  corner = AttributeBoxPosition(p.z.view.geometry, at.x, at.y);
  return ClickOn(at, "right") + Press(Button(corner, 3, 1)) + "wait 2\n" + clicks;
}

TEST(RootAttributesProgram, OkStoresTheTogglesAbbruchRestoresThemAndBothCountAsChanges) {
  struct Case {
    const char* what;
    std::vector<ScreenPoint> toggles;
    ScreenPoint end;
    bool centred;
    bool turned;
    const char* keys = "";  // typed before the end button: they end nothing
  };
  const Case cases[] = {
      {"orientation, OK", {kRootOrientation}, kRootOk, false, true},
      {"both, OK", {kRootPrintKind, kRootOrientation}, kRootOk, true, true},
      {"orientation twice, OK", {kRootOrientation, kRootOrientation}, kRootOk, false, false},
      {"orientation, ABBRUCH", {kRootOrientation}, kRootCancel, false, false},
      {"both, ABBRUCH", {kRootPrintKind, kRootOrientation}, kRootCancel, false, false},
      {"orientation, Enter, ABBRUCH", {kRootOrientation}, kRootCancel, false, false, "key Enter\n"},
      {"orientation, Esc, OK", {kRootOrientation}, kRootOk, false, true, "key Esc\n"},
  };
  for (const Case& c : cases) {
    Program p;
    std::string clicks;
    for (const ScreenPoint& t : c.toggles) clicks += Press(t);
    clicks += c.keys;
    ScreenPoint corner;
    p.Play(RootDialogScript(p, corner, clicks + Press(c.end)));
    StrukObject* root = p.z.stack.active;
    root->record.boxWidthOut = 2;  // only a new layout puts it right
    p.Pass();
    const RootFields& f = *root->record.RootPart();
    EXPECT_EQ(f.centerName, c.centred) << c.what;
    EXPECT_EQ(f.rotateName, c.turned) << c.what;
    EXPECT_GT(root->record.boxWidthOut, 2) << c.what;
    EXPECT_TRUE(p.z.stack.modified) << c.what;
    EXPECT_TRUE(p.z.view.redrawWorkspace) << c.what;
    // The defaults of new structograms are not touched without "Merken".
    EXPECT_FALSE(p.z.defaults.centerNameDefault) << c.what;
    EXPECT_FALSE(p.z.defaults.rotateNameDefault) << c.what;
  }
}

TEST(RootAttributesProgram, MerkenKeepsTheDefaultsForTheSessionWhateverTheAnswer) {
  struct Case {
    const char* what;
    int answer;  // 1 "Ja", 2 "ABBRUCH"
  };
  const Case cases[] = {{"Ja", 1}, {"ABBRUCH", 2}};
  for (const Case& c : cases) {
    Program p;
    const std::string question = p.Shot("question.png");
    ScreenPoint corner;
    std::string script = RootDialogScript(p, corner, Press(kRootOrientation));
    script += Press(kRootRemember) + ShotCommand(question) + Press(Button(corner, 2, c.answer));
    script += Press(kRootCancel);
    p.Play(script);
    p.Pass();
    EXPECT_TRUE(PanelShown(question, corner, 2, rt::kSaveDefaults)) << c.what;
    // "Ja" saves the system configuration, with the new defaults, in the start directory.
    const std::filesystem::path saved = p.started.dir.path() / "Zelm_CS.CFG";
    EXPECT_EQ(std::filesystem::exists(saved), c.answer == 1) << c.what;
    if (c.answer == 1) {
      SystemSettings system;
      HardwareSettings hardware;
      DefaultTexts defaults;
      DecodeSystemConfig(ReadBytes(saved), {system, hardware, defaults}, false);
      EXPECT_TRUE(defaults.rotateNameDefault);
      EXPECT_FALSE(defaults.centerNameDefault);
    }
    EXPECT_FALSE(p.z.defaults.centerNameDefault) << c.what;
    EXPECT_TRUE(p.z.defaults.rotateNameDefault) << c.what;
    // ABBRUCH in the dialog gives the structogram its own value back.
    EXPECT_FALSE(p.z.stack.active->record.RootPart()->rotateName) << c.what;
    // A new structogram takes the remembered defaults.
    ErrorCode code = kOk;
    StrukObject* next = NewProcedure(p.z.struk, p.z.stack, "NEU", code);
    ASSERT_EQ(code, kOk);
    EXPECT_TRUE(next->record.RootPart()->rotateName) << c.what;
    EXPECT_FALSE(next->record.RootPart()->centerName) << c.what;
  }
}

TEST(RootAttributesProgram, ASaveHookIsCalledForJa) {
  Program p;
  int saves = 0;
  const TextAttributeHooks hooks{[&saves] {
    ++saves;
    return kOk;
  }};
  ScreenPoint corner;
  // The question's buttons are known once the script has found the corner.
  std::string script = RootDialogScript(p, corner, Press(kRootPrintKind) + Press(kRootRemember));
  script += Press(Button(corner, 2, 1)) + Press(kRootOk);
  p.Play(script);
  // The pointer action of the script, dispatched to the operation with the hook installed.
  const PollResult r = PollClick(p.z.ui, p.z.areas);
  ASSERT_EQ(r.event, kAreaWorkspace);
  ASSERT_EQ(r.kind, kClickRight);
  ChangeTextAttributes(p.z.editing, hooks);
  EXPECT_EQ(saves, 1);
  EXPECT_TRUE(p.z.defaults.centerNameDefault);
  EXPECT_TRUE(p.z.stack.active->record.RootPart()->centerName);
}

// The printed size on the status line (x 354 … maxX - 47 at y maxY - 51) of a picture.
RgbImage StatusDimensions(const RgbImage& screen) {
  RgbImage part;
  part.width = 592 - 354;
  part.height = 10;
  for (int y = 427; y < 437; ++y) {
    for (int x = 354; x < 592; ++x) part.pixels.push_back(screen.At(x, y));
  }
  return part;
}

TEST(RootAttributesProgram, ThePrintedSizeFollowsTheOrientationBeingChosen) {
  Program p;
  p.z.driver.installed = true;
  RedrawAll(p.z.screen);
  const std::string before = p.Shot("before.png");
  const std::string toggled = p.Shot("toggled.png");
  ScreenPoint corner;
  p.Play(RootDialogScript(p, corner,
                          ShotCommand(before) + Press(kRootOrientation) + ShotCommand(toggled) +
                              Press(kRootOk)) +
         "key Home\nwait 1\n");
  p.Pass();
  ASSERT_TRUE(p.z.stack.active->record.RootPart()->rotateName);
  p.Pass();  // redraws the workspace with the structogram turned, then takes the key
  RgbImage beforeShot, toggledShot;
  ASSERT_EQ(ReadPng(before, beforeShot), kOk);
  ASSERT_EQ(ReadPng(toggled, toggledShot), kOk);
  const RgbImage turned =
      StatusDimensions(ComposeScreen(p.z.platform.graphics, p.z.platform.mouse));
  EXPECT_EQ(StatusDimensions(toggledShot), turned);
  EXPECT_NE(StatusDimensions(beforeShot), turned);
}

TEST(RootAttributesProgram, GoldenPictureOfTheDialog) {
  Program p;
  const std::string shot = p.Shot("dialog.png");
  ScreenPoint corner;
  p.Play(RootDialogScript(p, corner, Press(kRootOrientation) + ShotCommand(shot) + Press(kRootOk)));
  p.Pass();
  RgbImage screen;
  ASSERT_EQ(ReadPng(shot, screen), kOk);
  // The panel with its title strip over the workspace.
  RgbImage picture;
  picture.width = 300;
  picture.height = 150;
  for (int y = 14; y < 14 + picture.height; ++y) {
    for (int x = 45; x < 45 + picture.width; ++x) picture.pixels.push_back(screen.At(x, y));
  }
  const std::string base = std::string(ZELM_TEST_SOURCE_DIR) + "/golden/root_attributes";
  RgbImage expected;
  if (ReadPng(base + ".png", expected) == kOk && expected == picture) {
    std::filesystem::remove(base + ".actual.png");
  } else {
    ASSERT_EQ(WritePng(base + ".actual.png", picture), kOk);
    ADD_FAILURE() << "picture differs from " << base << ".png; see " << base << ".actual.png";
  }
}

}  // namespace
}  // namespace zelm
