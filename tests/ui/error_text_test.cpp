// Origin labels and the message-file lookup, against a small fixture and the shipped file.
#include "ui/error_text.h"
#include "ui/text_helpers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace zelm {
namespace {

const std::string kFixtures = std::string(ZELM_TEST_SOURCE_DIR) + "/fixtures/";

TEST(UiErrorText, LookupFollowsTheLineRules) {
  const std::string dir = kFixtures + "messages/";
  struct Case {
    ErrorCode code;
    std::string text;
  };
  const Case cases[] = {
      {1234, "Ein Text"},                 // blanks after the colon are dropped
      {12, "Zwoelf"},                     // the 123 line is skipped: a digit follows the key
      {123, "Hundertdreiundzwanzig"},
      {305, "Eingabefeld"},               // found inside 1305, which comes first
      {77, "77 ohne Doppelpunkt"},        // no colon: the whole line without leading blanks
      {500, "Zeilenende DOS"},            // a carriage return before the line end is no text
      {-5, "Negativ"},
      {4321, "Unbekannter Fehler! Nr:>4321<"},
      {9, "Unbekannter Fehler! Nr:>9<"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorText(dir, c.code), c.text) << c.code;
}

TEST(UiErrorText, MissingFileAndCaseInsensitiveName) {
  EXPECT_EQ(ErrorText(kFixtures + "no_such_dir/", 2), "Datei ERROR.MSG nicht gefunden!");
  // A directory named like the file cannot be read either.
  EXPECT_EQ(ErrorText(kFixtures, 2), "Datei ERROR.MSG nicht gefunden!");
  EXPECT_EQ(ErrorText(kFixtures + "lower_case", 2), "Klein geschrieben");
}

TEST(UiErrorText, OriginLabels) {
  struct Case {
    ErrorCode code;
    std::string label;
  };
  const Case cases[] = {
      {2, "Laufzeitbibliothek:|"},
      {-5, "Laufzeitbibliothek:|"},
      {204, "Laufzeitbibliothek:|"},
      {150, "Diskettenzugriff:|"},
      {803, "Grafiktreiber:|"},
      {991, "Zelm-Installation:|"},
      {1005, "S_OutPRT - Druckerausgabe:|"},
      {1181, "S_OutPut - Obere Ausgabeeinheit:|"},
      {1234, "STR_DSK  - Disketten-I/O:|"},
      {1305, "STR_IO_U - Tarni-Bibliothek:|"},
      {1421, "Struk_U  - Datenbaum:|"},
      {1501, "Tree_3D  - Zeigerbaum:|"},
      {1642, "Work_U   - Formatierungsarbeiten:|"},
      {2002, "OutText  - Vektorzeichen:|"},
      {6720, "XPrinter - Druckfeldausgabe:|"},
      {4321, "Ort nicht gefunden:4321"},
      {-250, "Ort nicht gefunden:-250"},
      {1750, "Ort nicht gefunden:1750"},
  };
  for (const auto& c : cases) EXPECT_EQ(OriginLabel(c.code), c.label) << c.code;
}

// Every entry of the shipped file must be what its own number finds: the lookup takes the first
// line that contains the number, so an entry out of order, or a text with digits, hides others.
TEST(UiShippedMessageFile, EveryEntryIsFoundByItsNumber) {
  const std::string dir = std::string(ZELM_PROGRAM_DIR) + "/";
  std::ifstream file(dir + kMessageFileName, std::ios::binary);
  ASSERT_TRUE(file) << "ERROR.MSG missing in the program directory";
  std::string line;
  int entries = 0;
  while (std::getline(file, line)) {
    const auto colon = line.find(':');
    ASSERT_NE(colon, std::string::npos) << line;
    const ErrorCode code = std::stoi(line.substr(0, colon));
    EXPECT_EQ(ErrorText(dir, code), line.substr(colon + 2)) << code;
    EXPECT_EQ(line.find_first_of("0123456789", colon), std::string::npos) << line;
    for (unsigned char c : line) EXPECT_TRUE(c >= 32 && c != 0x7F) << code;
    // Texts fit where they are shown: box lines hold 32 characters (the graphics driver's and
    // start-up's numbers only end the program), the operating-system box adds " !" to the
    // numbers 1..255, and the exit message line holds 80.
    const std::string text = line.substr(colon + 2);
    int position = 1;
    const bool exitOnly = code >= 800 && code < 1000;
    while (!exitOnly && position <= static_cast<int>(text.size())) {
      EXPECT_LE(NextToken(text, position, "|").size(), 32u) << code;
    }
    if (code < 256) {
      EXPECT_LE(text.size(), 30u) << code;
    }
    if (code < 1000) {
      EXPECT_EQ(text.find('|'), std::string::npos) << code;
      EXPECT_LE(("Fehler " + std::to_string(code) + ": " + text + " bei 0000:0000").size(), 80u);
    }
    ++entries;
  }
  EXPECT_GT(entries, 0);
}

TEST(UiShippedMessageFile, NamesEveryErrorOfTheSystem) {
  const std::string dir = std::string(ZELM_PROGRAM_DIR) + "/";
  const ErrorCode codes[] = {
      2,    3,    4,    5,    100,  101,  102,  103,  104,  105,  106,  150,  152,  162,
      129,  130,  134,  135,  136,  139,  143,  801,  805,  808,  809,  812,  813,  814,
      200,  202,  203,  204,  207,  215,  216,  802,  803,  810,  811,  991,  992,  994,
      995,  996,  1002, 1004, 1005, 1181, 1182, 1183, 1184, 1261, 1267, 1269, 1270, 1271,
      1272, 1273, 1274, 1275, 1276, 1277, 1278, 1279, 1280, 1285, 1301, 1304, 1305, 1421,
      1422, 1423, 1426, 1428, 1430, 1431, 1432, 1433, 1501, 1503, 1504, 1505, 1507, 1642,
      1643, 1644, 1645, 1646, 1647, 1648, 1650, 1651, 1652, 1653, 1654, 1655, 1656, 1657,
      2001, 2002, 2003, 2004, 2005, 6701, 6703, 6704, 6705, 6706, 6708, 6711, 6712, 6713,
      6714, 6715, 6716, 6717, 6720, 6721, 6722, 6724,
  };
  for (ErrorCode code : codes) {
    EXPECT_EQ(ErrorText(dir, code).rfind("Unbekannter Fehler", 0), std::string::npos) << code;
  }
}

}  // namespace
}  // namespace zelm
