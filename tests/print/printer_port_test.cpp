// The printer port layer: the status codes and messages, the repeat/ignore/abort question at
// open and per byte, the abort flags, and bytes reaching a port that stands in for a printer.
#include "print/printer_port.h"

#include <gtest/gtest.h>

#include "print_world.h"

namespace zelm {
namespace {

using testing::AskedBox;
using testing::PrintWorld;
using testing::ReadAll;
using testing::ScratchDir;

TEST(PrinterPortTest, StatusCodes) {
  const struct {
    std::uint8_t status;
    int code;
  } cases[] = {
      {kPrinterReady, kStatusOk},
      {kPrinterSelected | kPrinterPaperEnd, kStatusOk},  // paper end without a time-out
      {kPrinterSelected | kPrinterTimeOut, kStatusTimeOut},
      {kPrinterSelected | kPrinterTimeOut | kPrinterPaperEnd, kStatusPaperEnd},
      {kPrinterSelected | kPrinterTimeOut | kPrinterPaperEnd | kPrinterIoError, kStatusPaperEnd},
      {0, kStatusNotSelected},
      {kPrinterTimeOut | kPrinterPaperEnd, kStatusNotSelected},  // the last test overrides
  };
  for (const auto& c : cases) EXPECT_EQ(StatusCode(c.status), c.code) << int(c.status);
  EXPECT_EQ(StatusMessage(kStatusPaperEnd), "Kein Papier - bitte einlegen!|");
  EXPECT_EQ(StatusMessage(kStatusTimeOut),
            "Wartezeit \x81"
            "berschritten und|keine Reaktion!|");
  EXPECT_EQ(StatusMessage(kStatusNotSelected),
            "Drucker nicht eingeschaltet;|nicht angeschlossen oder nicht|selektiert; d.h. "
            "ON-LINE?");
  EXPECT_EQ(StatusMessage(7), "!!!Unbekannter Druckerfehler!!!|");
}

// A port layer whose questions are answered from a list.
struct PortWorld {
  PortMessageFunction Answers(std::vector<int> list) {
    answers = std::move(list);
    return [this](int kind, std::string_view text, int def, std::string_view buttons) {
      asked.push_back({kind, std::string(text), def, std::string(buttons)});
      if (next >= answers.size()) return 1;
      return answers[next++];
    };
  }
  std::unique_ptr<Platform> platform = MakeHeadlessPlatform();
  PrinterPort port{platform->printerPorts};
  std::vector<int> answers;
  std::size_t next = 0;
  std::vector<AskedBox> asked;
  ScratchDir dir;
};

TEST(PrinterPortTest, MissingPortAsksAtOpenAndForEveryByteAfterIgnore) {
  PortWorld w;
  w.platform->printerPorts.config.lptPaths[1] = "/dev/zelm-no-such-printer";
  // Open: "Wiederhole" asks again, "Ignorieren" lets the print run; then each byte asks.
  w.port.OpenPrinterPort(1, true, w.Answers({2, 3, 3, 3, 3}));
  w.port.OpenChannel();
  EXPECT_FALSE(w.port.printAborted);
  EXPECT_TRUE(w.port.ignoreError);
  EXPECT_TRUE(w.port.RawMode());
  ASSERT_EQ(w.asked.size(), 2u);
  EXPECT_EQ(w.asked[0].kind, 2);
  EXPECT_EQ(w.asked[0].defaultButton, 2);
  EXPECT_EQ(w.asked[0].buttons, " Abbruch|Wiederhole|Ignorieren");
  EXPECT_EQ(w.asked[0].text,
            "    Fehler bei der Ausgabe :|Drucker nicht eingeschaltet;|nicht angeschlossen oder "
            "nicht|selektiert; d.h. ON-LINE?|Ignoriere=Nur f\x81r diesen Fehler|Abbruch  =F\x81r "
            "gesamten Ausdruck");
  EXPECT_EQ(w.port.Write("abc"), kOk);
  EXPECT_EQ(w.port.Flush(), kOk);
  EXPECT_EQ(w.asked.size(), 5u);

  // "Abbruch" at a byte ends the print: the rest is dropped without further questions.
  w.port.OpenPrinterPort(1, true, w.Answers({3, 2, 1}));
  w.next = 0;
  w.asked.clear();
  w.port.OpenChannel();
  EXPECT_EQ(w.port.Write("abcdef"), kOk);
  EXPECT_EQ(w.port.Flush(), kOk);
  EXPECT_TRUE(w.port.printAborted);
  EXPECT_FALSE(w.port.ignoreError);
  EXPECT_EQ(w.asked.size(), 3u);

  // The next print sets the channel up anew.
  w.port.OpenPrinterPort(1, true, w.Answers({1}));
  EXPECT_FALSE(w.port.printAborted);
}

TEST(PrinterPortTest, OtherAnswersRepeatAndNoMessageFunctionAborts) {
  PortWorld w;
  w.platform->printerPorts.config.lptPaths[0] = "/dev/zelm-no-such-printer";
  w.port.OpenPrinterPort(0, true, w.Answers({0, 7, 1}));
  w.port.OpenChannel();
  EXPECT_EQ(w.asked.size(), 3u);
  EXPECT_TRUE(w.port.printAborted);

  PortWorld silent;
  silent.platform->printerPorts.config.lptPaths[0] = "/dev/zelm-no-such-printer";
  silent.port.OpenPrinterPort(0, true, {});
  silent.port.OpenChannel();
  EXPECT_TRUE(silent.port.printAborted);
  EXPECT_FALSE(silent.port.ignoreError);

  // A port number beyond PRN has no device.
  PortWorld none;
  none.port.OpenPrinterPort(9, true, none.Answers({1}));
  none.port.OpenChannel();
  EXPECT_EQ(none.asked.size(), 1u);
  EXPECT_TRUE(none.port.printAborted);
}

TEST(PrinterPortTest, PrinterThatRefusesBytesAsksUntilAbort) {
  PortWorld w;
  // Every write to /dev/full fails as a printer out of paper would.
  w.platform->printerPorts.config.lptPaths[2] = "/dev/full";
  w.port.OpenPrinterPort(2, true, w.Answers({2, 2, 1}));
  w.port.OpenChannel();
  EXPECT_TRUE(w.asked.empty());
  EXPECT_EQ(w.port.Write(std::string(10000, 'x')), kOk);
  EXPECT_EQ(w.port.Flush(), kOk);
  ASSERT_EQ(w.asked.size(), 3u);
  EXPECT_NE(w.asked[0].text.find("Kein Papier - bitte einlegen!"), std::string::npos);
  EXPECT_TRUE(w.port.printAborted);
  EXPECT_EQ(w.port.CloseChannel(), kOk);
}

TEST(PrinterPortTest, BytesReachThePortUnchanged) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(char(b));
  for (bool bios : {true, false}) {
    PortWorld w;
    const std::string file = w.dir / "LPT3.OUT";
    w.platform->printerPorts.config.lptPaths[2] = file;
    w.port.OpenPrinterPort(2, bios, w.Answers({}));
    w.port.OpenChannel();
    EXPECT_TRUE(w.port.ChannelOpen());
    for (int i = 0; i < 40; ++i) EXPECT_EQ(w.port.Write(all), kOk);
    EXPECT_EQ(w.port.CloseChannel(), kOk);
    EXPECT_TRUE(w.asked.empty());
    std::string expected;
    for (int i = 0; i < 40; ++i) expected += all;
    EXPECT_EQ(ReadAll(file), expected) << bios;
  }
}

TEST(PrinterPortTest, DosModeReportsAFailedDeviceAsWriteFault) {
  PortWorld w;
  w.platform->printerPorts.config.lptPaths[0] = "/dev/full";
  w.port.OpenPrinterPort(0, false, w.Answers({}));
  w.port.OpenChannel();
  EXPECT_EQ(w.port.Write("abc"), kOk);  // still buffered
  EXPECT_EQ(w.port.Flush(), kDeviceWriteFault);
  EXPECT_TRUE(w.asked.empty());
  EXPECT_FALSE(w.port.printAborted);
}

}  // namespace
}  // namespace zelm
