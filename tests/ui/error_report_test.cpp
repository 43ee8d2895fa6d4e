// Error boxes and the error-exit handler: the composed box texts with their cuts, the exit
// message on the graphics screen and in text mode, and the handler's place in the exit chain.
#include "ui/error_report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "platform/cp437.h"
#include "ui/error_text.h"
#include "ui_test_support.h"

namespace zelm {
namespace {

using testing::MakeTestUi;

const std::string kFixture = std::string(ZELM_TEST_SOURCE_DIR) + "/fixtures/messages/";

TEST(UiErrorBox, TextsOfTheTwoBoxes) {
  auto t = MakeTestUi();
  t.u().programDirectory = kFixture;
  struct Case {
    ErrorCode code;
    std::string text;
  };
  const std::string long80 = std::string("Sehr lang ").append("Sehr lang ").append(60, ' ');
  const Case cases[] = {
      {1234, "*********** FEHLER ***********||STR_DSK  - Disketten-I/O:||Ein Text"},
      {4321, "*********** FEHLER ***********||Ort nicht gefunden:4321|Unbekannter Fehler! Nr:>4321<"},
      {-5, "*********** FEHLER ***********||Laufzeitbibliothek:||Negativ"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorBoxText(t.u(), c.code), c.text) << c.code;
  // A message longer than 80 characters is cut to 80 in the error box.
  const std::string box = ErrorBoxText(t.u(), 1299);
  const std::string message = box.substr(box.rfind('|') + 1);
  EXPECT_EQ(message.size(), 80u);
  EXPECT_EQ(message, ErrorText(kFixture, 1299).substr(0, 80));
  // The operating-system box cuts its whole text, frame lines included, to 120.
  EXPECT_EQ(DosErrorBoxText(t.u(), 305),
            "  *********************|       DOS-Fehler|  *********************||Eingabefeld !");
  EXPECT_EQ(DosErrorBoxText(t.u(), 1299).size(), 120u);
  // Without a message file the box still names the origin and the missing file.
  t.u().programDirectory = kFixture + "nowhere/";
  EXPECT_EQ(ErrorBoxText(t.u(), 1501),
            "*********** FEHLER ***********||Tree_3D  - Zeigerbaum:||Datei ERROR.MSG nicht gefunden!");
}

TEST(UiErrorBox, ReportAndDosBoxesWaitForTheirButton) {
  auto t = MakeTestUi("key Enter\nwait 2\nkey Enter\nwait 2\nkey Enter");
  t.u().programDirectory = kFixture;
  t.u().lastError = 1234;
  ReportLastError(t.u());
  EXPECT_EQ(t.u().lastError, kOk);
  EXPECT_EQ(DosErrorBox(t.u(), 2), 0);
  ReportLastError(t.u());  // nothing pending: no box, the last Enter stays
  EXPECT_TRUE(t.p().keyboard.KeyWaiting());
}

struct ExitCase {
  const char* name;
  ExitInfo info;
  bool colour;
  std::string line;  // empty: nothing is shown
};

TEST(UiErrorExit, ShowsTheExitNumberWithItsText) {
  const ExitCase cases[] = {
      {"normal end", {0, 0, false}, true, ""},
      {"start-up halt", {991, 0, false}, true,
       "Fehler 991: Die Bildschirmaufl\x94sung ist zu gering! bei 0000:0000"},
      {"graphics error", {803, 0, false}, false,
       "Fehler 803: Grafiktreiber-Datei nicht gefunden bei 0000:0000"},
      {"low byte below 256", {512 + 0, 0, false}, true,
       "Fehler 512: Unbekannter Fehler! Nr:>512< bei 0000:0000"},
      {"a fatal signal", {139, 11, true}, true,
       "Fehler 139: Speicherschutzverletzung bei 0000:0000"},
  };
  for (const auto& c : cases) {
    const auto shot = testing::TempPng("exit");
    auto t = MakeTestUi("wait 1\nscreenshot " + shot.string() + "\nkey Enter\nwait 1\nkey x");
    std::ostringstream out;
    t.u().textScreen = &out;
    t.u().colourDisplay = c.colour;
    ExitInfo info = c.info;
    ErrorExitHandler(t.u(), info);
    if (c.line.empty()) {
      EXPECT_EQ(out.str(), "") << c.name;
      EXPECT_TRUE(t.p().graphics.IsOpen()) << c.name;
      EXPECT_FALSE(std::filesystem::exists(shot)) << c.name;
      continue;
    }
    const std::string attribute = c.colour ? "\x1b[5;1;37;41m" : "\x1b[4m";
    EXPECT_EQ(out.str(), attribute + "\n" + Cp437ToUtf8(c.line) + "\n<<< TASTE >>>\x1b[0m\n")
        << c.name;
    EXPECT_FALSE(t.p().graphics.IsOpen()) << c.name;
    EXPECT_FALSE(t.p().keyboard.KeyWaiting()) << c.name << ": one key for each wait";
    // On the graphics screen: white on light red at y 112, the key prompt at y 122.
    RgbImage screen;
    ASSERT_EQ(ReadPng(shot.string(), screen), kOk) << c.name;
    std::filesystem::remove(shot);
    int white = 0, red = 0;
    for (int x = 0; x < 8 * static_cast<int>(c.line.size()); ++x) {
      for (int y = 112; y < 120; ++y) {
        white += screen.At(x, y) == kEgaColours[15];
        red += screen.At(x, y) == kEgaColours[12];
      }
    }
    EXPECT_GT(white, 100) << c.name;
    EXPECT_GT(red, 1000) << c.name;
    EXPECT_EQ(screen.At(4, 125) == kEgaColours[15] || screen.At(4, 125) == kEgaColours[12], true)
        << c.name;
  }
}

TEST(UiErrorExit, CutsLongTextsAndKeepsTheFirstRecord) {
  auto t = MakeTestUi("key Enter\nwait 1\nkey Enter");
  t.u().programDirectory = kFixture;
  std::ostringstream out;
  t.u().textScreen = &out;
  ExitInfo info{1299, 0, false};
  ErrorExitHandler(t.u(), info);
  EXPECT_EQ(t.u().exitRecord.text, ErrorText(kFixture, 1299).substr(0, 80));
  EXPECT_NE(out.str().find("Fehler 1299: " + t.u().exitRecord.text + " bei 0000:0000\n"),
            std::string::npos);
}

TEST(UiErrorExit, RunsFromTheExitChainBeforeEarlierHandlers) {
  auto t = MakeTestUi("key Enter\nwait 1\nkey Enter");
  std::ostringstream out;
  t.u().textScreen = &out;
  std::vector<std::string> order;
  ExitChain& chain = t.p().exitChain;
  chain.PutInFront([&](ExitInfo&) { order.push_back("earlier"); });
  const ExitChain::Mark mark = InstallErrorHandling(t.u());
  chain.PutInFront([&](ExitInfo&) { order.push_back("later: " + std::to_string(out.str().size())); });
  EXPECT_EQ(chain.Size(), 3u);
  ExitInfo info{994, 0, false};
  chain.Run(info);
  // The handler put in front later runs first, before anything was shown.
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], "later: 0");
  EXPECT_EQ(order[1], "earlier");
  EXPECT_NE(out.str().find("Fehler 994: Kein Maustreiber im System! bei 0000:0000"),
            std::string::npos);
  chain.Restore(mark);
  EXPECT_EQ(chain.Size(), 1u);
}

TEST(UiErrorExit, NeverHangsWithoutKeys) {
  // A long quiet script: no key comes, and each wait gives up after its time.
  auto t = MakeTestUi("wait 100");
  std::ostringstream out;
  t.u().textScreen = &out;
  t.u().exitRecord.keyWaitTicks = 5;
  ExitInfo info{991, 0, false};
  ErrorExitHandler(t.u(), info);
  EXPECT_FALSE(out.str().empty());
  EXPECT_GE(t.p().clock.Ticks(), 10u);
  EXPECT_LE(t.p().clock.Ticks(), 20u);
}

}  // namespace
}  // namespace zelm
