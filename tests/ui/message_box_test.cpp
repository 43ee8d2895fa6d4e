// Message boxes: answers by pointer and keyboard with the right button number, the screen under
// the box, the three saving modes, the sound requests, the notice and hint wrappers, the text
// layout; and golden pictures of a question box of every icon kind and of an error box.
#include "ui/message_box.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/error_report.h"
#include "ui/pointer.h"
#include "ui/sounds.h"
#include "ui_test_support.h"

namespace zelm {
namespace {

using testing::MakeTestUi;
using testing::TestUi;

// The box stands at its initial position (160, 120); buttons are at y 202 … 219.
constexpr int kBx = 160;
// kBx and kBy only place the cut for the golden pictures. The pointer scripts contain absolute
// coordinates, so they must be changed by hand if the initial box position changes.
constexpr int kBy = 120;
// Labels are separated by '|' and numbered from 1; the leading blanks belong to the label and
// place its text within the button.
constexpr const char* kYesNo = "    Ja|   Nein";

// Fills the screen with a pattern of 7 by 5 pixel blocks in colours 0 to 15, so that a background
// put back incompletely or in the wrong place differs from the original. Pixel (160, 120) gets (22
// + 24) % 16 = 14.
void Prefill(TestUi& t) {
  Graphics& g = t.p().graphics;
  for (int y = 0; y < g.Height(); ++y) {
    for (int x = 0; x < g.Width(); ++x) g.PutPixel(x, y, (x / 7 + y / 5) % 16);
  }
}

// Returns a copy and not a view, so a picture taken before a box can be compared with the live
// screen after it.
std::vector<std::uint8_t> Screen(TestUi& t) {
  const auto pixels = t.p().graphics.Pixels();
  return {pixels.begin(), pixels.end()};
}

// The speaker records one flat list of tones, so the expected sequences are joined in playing
// order.
std::vector<Tone> Concat(std::vector<std::vector<Tone>> parts) {
  std::vector<Tone> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(UiMessageBox, AnswersByPointerAndKeyboard) {
  struct Case {
    const char* name;
    const char* buttons;
    // 0 means no default button; Enter is then ignored and the box stays open.
    int defaultButton;
    const char* script;
    int answer;
  };
  // The x values follow from the box at 160 plus BoxButtonLeft. With two buttons the first starts
  // at 160 + 68 = 228, the first column that hits, and the second at 160 + 164 = 324, so 368 lies
  // inside it.
  const Case cases[] = {
      {"second of two", kYesNo, 1, "move 368 210\nclick left\nwait 5", 2},
      {"first of two", kYesNo, 2, "move 272 210\nclick left\nwait 5", 1},
      {"one button is centred", kOkButton, 1, "move 320 210\nclick left\nwait 5", 1},
      {"third of three", "   Alles|  Aktives| ABBRUCH", 0, "move 416 210\nclick left\nwait 5", 3},
      {"left edge of a button", kYesNo, 0, "move 227 210\nclick left\nwait 2\nmove 228 210\n"
                                            "click left\nwait 5", 1},
      {"bottom row of the area", kYesNo, 0, "move 272 220\nclick left\nwait 2\nmove 272 219\n"
                                             "click left\nwait 5", 1},
      {"Enter takes the default", kYesNo, 2, "key Enter", 2},
      {"Escape does nothing", kYesNo, 2, "key Esc\nwait 2\nkey Enter", 2},
      {"Enter without a default does nothing", kYesNo, 0,
       "key Enter\nwait 2\nmove 368 210\nclick left\nwait 5", 2},
      {"leaving the pressed button cancels it", kYesNo, 1,
       "move 272 210\npress left\nwait 2\nmove 272 260\nwait 2\nrelease left\nwait 2\n"
       "move 368 210\nclick left\nwait 5",
       2},
      {"held presses on the panel and outside are ignored", kYesNo, 0,
       "move 200 140\npress left\nwait 4\nrelease left\nwait 2\nmove 10 10\nclick left\nwait 2\n"
       "move 368 210\nclick left\nwait 5",
       2},
      {"the right button chooses nothing", kYesNo, 0,
       "move 272 210\nclick right\nwait 2\nmove 368 210\nclick left\nwait 5", 2},
  };
  for (const auto& c : cases) {
    auto t = MakeTestUi(c.script);
    // Several rows press beside the buttons on purpose; with this flag off such a miss makes no
    // tone.
    t.u().pointer.beepOnMiss = false;
    // The pattern must be drawn before the copy is taken, otherwise the comparison would be
    // against an empty screen.
    Prefill(t);
    const auto before = Screen(t);
    EXPECT_EQ(MessageBox(t.u(), 1, "|Eine Frage?", c.defaultButton, c.buttons), c.answer) << c.name;
    EXPECT_EQ(Screen(t), before) << c.name << ": the screen under the box is restored";
    EXPECT_FALSE(t.u().box.fullRedrawRequested) << c.name;
  }
}

// Mode 0 refuses the box when its buffer is missing, while mode 1 still shows it without saving.
// Whenever the background could not be saved, fullRedrawRequested tells the caller to draw the
// screen again.
TEST(UiMessageBox, SavingModesAndShortMemory) {
  struct Case {
    const char* name;
    int mode;
    std::size_t memory;
    int answer;
    bool restored;
    bool fullRedraw;
  };
  const Case cases[] = {
      {"kept buffer", 0, SIZE_MAX, 2, true, false},
      {"kept buffer missing", 0, 1000, kBoxNoMemory, true, false},
      {"buffer for each box", 1, SIZE_MAX, 2, true, false},
      {"no memory for the box's buffer", 1, 1000, 2, false, true},
      {"nothing saved", 2, SIZE_MAX, 2, false, true},
  };
  for (const auto& c : cases) {
    // One Enter for each of the two boxes; a refused box leaves its key in the queue.
    auto t = MakeTestUi("key Enter\nwait 2\nkey Enter");
    Prefill(t);
    t.u().box.savingMode = c.mode;
    t.u().maxBufferBytes = c.memory;
    const auto before = Screen(t);
    EXPECT_EQ(MessageBox(t.u(), 1, "Frage", 2, kYesNo), c.answer) << c.name;
    // Checked in both directions: a row with restored = false requires that the box really left
    // the screen changed.
    EXPECT_EQ(Screen(t) == before, c.restored) << c.name;
    EXPECT_EQ(t.u().box.fullRedrawRequested, c.fullRedraw) << c.name;
    // A second box works the same way: the kept buffer is reused.
    EXPECT_EQ(MessageBox(t.u(), 1, "Frage", 2, kYesNo), c.answer) << c.name;
    EXPECT_EQ(Screen(t) == before, c.restored) << c.name;
    if (c.answer == kBoxNoMemory) {
      // kBoxNoMemory comes back without a key being read, so the script's Enter is still waiting.
      EXPECT_TRUE(KeyWaiting(t.u())) << c.name;
    }
  }
}

TEST(UiMessageBox, SoundRequestsPlayInOrder) {
  auto t = MakeTestUi("key Enter");
  // The flags are set in the reverse of the expected playing order, which shows that the order is
  // fixed by MessageBox and not by the caller.
  t.u().box.requestScaleRun = true;
  t.u().box.requestRisingSignal = true;
  t.u().box.requestDoubleBeep = true;
  MessageBox(t.u(), 12, "Fertig!", 1, kOkButton);
  EXPECT_EQ(t.p().speaker.Recorded(),
            Concat({DoubleBeepTones(), RisingSignalTones(), ScaleRunTones(2)}));
  // Argument 2 gives 24 tones. With argument 1 the run goes from 262 to 494 Hz, which is C up to
  // the B above it.
  EXPECT_EQ(ScaleRunTones(2).size(), 24u);
  EXPECT_EQ(ScaleRunTones(1).front().frequency, 262);
  EXPECT_EQ(ScaleRunTones(1).back().frequency, 494);
  EXPECT_EQ(NoteTable()[0][1], 33);
}

// Two separate rules are covered: a notice is shown in every row and beeps by errorBeep alone,
// while a hint takes its box from extraHelp and its tone from warningTones.
TEST(UiMessageBox, NoticesAndHintsFollowTheSettings) {
  struct Case {
    const char* name;
    bool errorBeep, warningTones, extraHelp;
    bool hint;  // ShowOperatorHint instead of ShowNotice
    bool boxShown;
    bool doubleBeep;
  };
  const Case cases[] = {
      {"notice with error beep", true, false, false, false, true, true},
      {"notice without", false, true, true, false, true, false},
      {"hint with extra help and tones", false, true, true, true, true, true},
      {"hint with extra help, no tones", true, false, true, true, true, false},
      {"hint without extra help: the tone only", false, true, false, true, false, true},
      {"hint without extra help or tones: nothing", true, false, false, true, false, false},
  };
  for (const auto& c : cases) {
    auto t = MakeTestUi("key Enter");
    // The braces fill the feedback settings by position, so this order has to follow the
    // declaration order of that structure.
    t.u().feedback = {c.errorBeep, c.warningTones, c.extraHelp};
    if (c.hint) {
      ShowOperatorHint(t.u(), "||Falsche Taste!");
    } else {
      // The answer 1 is the number of the notice's button, taken by Enter.
      EXPECT_EQ(ShowNotice(t.u(), "||Achtung!"), 1) << c.name;
    }
    // A box takes the Enter key; without a box it is still waiting.
    EXPECT_EQ(KeyWaiting(t.u()), !c.boxShown) << c.name;
    EXPECT_EQ(t.p().speaker.Recorded(), c.doubleBeep ? DoubleBeepTones() : std::vector<Tone>{})
        << c.name;
    // The request must not survive the call, even when no box was shown, or the next box would
    // beep without reason.
    EXPECT_FALSE(t.u().box.requestDoubleBeep) << c.name;
  }
  auto t = MakeTestUi("key Enter");
  ShowOperatorHint3(t.u(), "****** Bedienungsfehler ******", "|Eine Liste ist nur", "hier.");
  // The key is gone, so the three-part variant has shown a box under the settings MakeTestUi
  // starts with.
  EXPECT_FALSE(KeyWaiting(t.u()));
}

// The state in the Ui and the driver's own state are checked separately, since a box could restore
// one and forget the other.
TEST(UiMessageBox, PointerVisibilityIsKept) {
  for (const bool visible : {true, false}) {
    auto t = MakeTestUi("key Enter");
    if (visible) ShowPointer(t.u());
    MessageBox(t.u(), 0, "x", 1, kOkButton);
    EXPECT_EQ(t.u().pointer.visible, visible);
    EXPECT_EQ(t.p().mouse.Visible(), visible);
  }
}

TEST(UiMessageBox, PositionSaveAndRestore) {
  auto t = MakeTestUi("key Enter");
  CentreBox(t.u(), 639, 479);
  // Both coordinates are rounded down: (639 - 320) / 2 gives 159 and (479 - 110) / 2 gives 184 for
  // a box of 320 by 110 pixels.
  EXPECT_EQ(t.u().box.x, 159);
  EXPECT_EQ(t.u().box.y, 184);
  SetBoxPosition(t.u(), 10, 20);
  EXPECT_EQ(t.u().box.x, 10);
  // Goes back to the position that was in force before SetBoxPosition, here the centred one and
  // not the initial one.
  RestoreBoxPosition(t.u());
  EXPECT_EQ(t.u().box.x, 159);
  EXPECT_EQ(t.u().box.y, 184);
  // The arguments are the number of buttons and the button's number; the result is relative to the
  // box. Buttons stand 96 pixels apart and the row is centred, so each further button moves the
  // first one left by 48: 116, 68, 20.
  EXPECT_EQ(BoxButtonLeft(1, 1), 116);
  EXPECT_EQ(BoxButtonLeft(2, 1), 68);
  EXPECT_EQ(BoxButtonLeft(2, 2), 164);
  EXPECT_EQ(BoxButtonLeft(3, 1), 20);
  EXPECT_EQ(BoxButtonLeft(3, 2), 116);
  EXPECT_EQ(BoxButtonLeft(3, 3), 212);
}

TEST(UiMessageBox, TextLayout) {
  struct Case {
    const char* text;
    bool centre;
    std::vector<PanelLine> lines;
  };
  // The table keeps only a pointer into this string, so it must live as long as the cases.
  const std::string forty(40, 'x');
  const std::string cut = std::string(31, 'x') + "\xAF";
  const Case cases[] = {
      {"|Diese Einstellungen als|Defaultvorgaben speichern?", true,
       {{16, ""}, {4, "Diese Einstellungen als"}, {3, "Defaultvorgaben speichern?"}}},
      {"1|2|3|4|5|6|7|8", false,
       {{0, "1"}, {0, "2"}, {0, "3"}, {0, "4"}, {0, "5"}, {0, "6"}}},
      {"- Punkt|- Zweiter Punkt", false, {{0, "- Punkt"}, {0, "- Zweiter Punkt"}}},
      {forty.c_str(), true, {{0, cut}}},
      {"", true, {}},
  };
  for (const auto& c : cases) {
    const auto lines = LayoutPanelText(c.text, c.centre);
    // Has to be an ASSERT, because the loop below indexes c.lines with the size of the other list.
    ASSERT_EQ(lines.size(), c.lines.size()) << c.text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].offset, c.lines[i].offset) << c.text << " line " << i;
      EXPECT_EQ(lines[i].text, c.lines[i].text) << c.text << " line " << i;
    }
  }
}

// The picture of a box while it waits, taken by the script and cut to the box and its shadow.
RgbImage BoxPicture(const std::filesystem::path& shot) {
  RgbImage screen;
  // An ASSERT macro cannot be used in a function that returns a value, so a failed read is only
  // recorded here and the width check below ends the function early.
  EXPECT_EQ(ReadPng(shot.string(), screen), kOk);
  std::filesystem::remove(shot);
  if (screen.width == 0) return screen;
  return testing::Crop(screen, kBx, kBy, 324, 114);
}

// The pointer is parked at (5, 470), outside the cut, so it cannot appear in the picture. The
// screenshot is taken while the box waits, and Enter then closes it.
std::string ShotScript(const std::filesystem::path& shot) {
  return "move 5 470\nwait 1\nscreenshot " + shot.string() + "\nkey Enter";
}

TEST(UiMessageBoxGolden, QuestionBoxOfEveryKind) {
  // Every kind from 0 to 12 needs its own golden file; a new icon kind means a larger limit here
  // and another picture.
  for (int kind = 0; kind <= 12; ++kind) {
    const auto shot = testing::TempPng("kind" + std::to_string(kind));
    auto t = MakeTestUi(ShotScript(shot));
    t.p().graphics.ClearDevice();
    EXPECT_EQ(MessageBox(t.u(), kind, "|Soll der Text wirklich|gespeichert werden?", 2, kYesNo), 2);
    EXPECT_TRUE(testing::MatchesGolden(BoxPicture(shot), "question_kind" + std::to_string(kind)));
  }
  const auto shot = testing::TempPng("mono");
  auto t = MakeTestUi(ShotScript(shot));
  SetMonoBoxColours(t.u(), true);
  MessageBox(t.u(), 1, "|Soll der Text wirklich|gespeichert werden?", 2, kYesNo);
  EXPECT_TRUE(testing::MatchesGolden(BoxPicture(shot), "question_mono"));
}

TEST(UiMessageBoxGolden, ErrorBoxWithItsOriginLabel) {
  const auto shot = testing::TempPng("error");
  auto t = MakeTestUi(ShotScript(shot));
  // Must be set before ReportError, so that the box is built with the test's own message fixtures.
  t.u().programDirectory = std::string(ZELM_TEST_SOURCE_DIR) + "/fixtures/messages/";
  ReportError(t.u(), 1234);
  EXPECT_TRUE(testing::MatchesGolden(BoxPicture(shot), "error_box_1234"));
}

}  // namespace
}  // namespace zelm
