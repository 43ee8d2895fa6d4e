// The line input field: editing keys, limits, allowed characters, the ways the input ends, the
// screen under the field and the short-memory path; and a golden picture of a field.
#include "ui/input_line.h"

#include <gtest/gtest.h>

#include "ui/pointer.h"
#include "ui_test_support.h"

namespace zelm {
namespace {

using testing::MakeTestUi;

// Each row replays its script, one command per line, on a fresh MakeTestUi, so no insert mode,
// cursor or waiting key carries over from the row before.
TEST(UiInputLine, EditingKeysLimitsAndCharacterSets) {
  const CharSet all = CharRange(32, 255);
  const CharSet upper = CharRange('A', 'Z');
  struct Case {
    const char* name;
    int maxLength;
    const char* initial;
    // Held by reference, so `all` and `upper` have to be declared before the table and outlive it;
    // a temporary CharRange written into a row would not be a safe replacement.
    const CharSet& allowed;
    const char* script;
    // The expected value is in code page 437 although scripts are typed in UTF-8: the umlaut row
    // sends C3 A4 C3 9F and gets the two bytes 84 E1.
    std::string value;
    bool escaped;
  };
  // Traced example for the full field in overwrite mode: with 8 of 8 places used, X replaces H,
  // the cursor cannot move on, and Y then replaces X, which gives ABCDEFGY.
  const Case cases[] = {
      {"typing appends", 10, "abc", all, "text \"de\"\nkey Enter", "abcde", false},
      {"overwrite at the last place keeps the cursor there", 8, "ABCDEFGH", all,
       "key Ins\nkey X\nkey Y\nkey Enter", "ABCDEFGY", false},
      {"insert into a full field is refused", 8, "ABCDEFGH", all, "key X\nkey Enter", "ABCDEFGH",
       false},
      {"overwrite grows at the end", 5, "ab", all, "key Ins\nkey Home\nkey x\nkey End\nkey y\nkey Enter",
       "xby", false},
      {"lower case becomes upper case when only that is allowed", 12, "", upper,
       "text \"ab1c\"\nkey Enter", "ABC", false},
      {"characters outside the set are refused", 12, "", all, "key Tab\nkey a\nkey Enter", "a",
       false},
      {"umlauts", 12, "", all, "text \"\xC3\xA4\xC3\x9F\"\nkey Enter", "\x84\xE1", false},
      {"^Y clears", 10, "hallo", all, "key Ctrl+Y\nkey Enter", "", false},
      {"^Y then PgUp brings the value back", 10, "hallo", all, "key Ctrl+Y\nkey PgUp\nkey Enter",
       "hallo", false},
      {"PgDn swaps back and forth", 10, "eins", all,
       "key Ctrl+Y\ntext \"zwei\"\nkey PgDn\nkey PgDn\nkey Enter", "zwei", false},
      {"Home and Del", 10, "abc", all, "key Home\nkey Del\nkey Enter", "bc", false},
      {"Backspace at the end", 10, "abc", all, "key Backspace\nkey Enter", "ab", false},
      {"Backspace at the first place does nothing", 10, "abc", all,
       "key Home\nkey Backspace\nkey Enter", "abc", false},
      {"Left then insert", 10, "ac", all, "key Left\nkey b\nkey Enter", "abc", false},
      {"Right stops behind the last character", 10, "ab", all,
       "key Home\nkey Right\nkey Right\nkey Right\nkey Right\nkey x\nkey Enter", "abx", false},
      {"Del at the end does nothing", 10, "ab", all, "key Del\nkey Enter", "ab", false},
      {"F10 restores the value at entry", 10, "abc", all,
       "key Backspace\nkey Backspace\ntext \"zz\"\nkey F10\nkey Enter", "abc", false},
      {"Esc ends with the edited value", 10, "abc", all, "key d\nkey Esc", "abcd", true},
      {"Alt+F4 acts as Enter", 10, "x", all, "key Alt+F4", "x", false},
      {"a pointer button acts as Enter", 10, "abc", all, "key d\nwait 1\nclick right\nwait 5",
       "abcd", false},
      {"the initial value is cut to the maximum", 3, "abcdef", all, "key Enter", "abc", false},
      {"other extended keys are ignored", 10, "ab", all, "key F1\nkey Up\nkey Enter", "ab", false},
  };
  for (const auto& c : cases) {
    auto t = MakeTestUi(c.script);
    // A copy is needed because the same pixel buffer is read again after InputLine has drawn its
    // field and ended.
    const auto before = std::vector<std::uint8_t>(t.p().graphics.Pixels().begin(),
                                                  t.p().graphics.Pixels().end());
    const InputLineResult r =
        InputLine(t.u(), 100, 50, c.maxLength, 0x1F, "Name: ", c.initial, c.allowed);
    EXPECT_EQ(r.value, c.value) << c.name;
    EXPECT_EQ(r.escaped, c.escaped) << c.name;
    EXPECT_FALSE(r.noMemory) << c.name;
    EXPECT_TRUE(std::equal(before.begin(), before.end(), t.p().graphics.Pixels().begin()))
        << c.name << ": the screen under the field is restored";
  }
}

TEST(UiInputLine, ShortMemoryShowsNothing) {
  auto t = MakeTestUi("key a\nkey Enter");
  // 100 bytes cannot hold the background of the field, so InputLine has to give up before it draws
  // or reads a key.
  t.u().maxBufferBytes = 100;
  const InputLineResult r = InputLine(t.u(), 10, 10, 20, 0x70, "Vorgabe-Text: ", "alt",
                                      CharRange(32, 255));
  EXPECT_TRUE(r.noMemory);
  // The value comes back empty and not as the initial "alt"; a caller has to look at noMemory
  // before using it.
  EXPECT_EQ(r.value, "");
  EXPECT_FALSE(r.escaped);
  // The scripted keys must still be there: a refused field consumes no input.
  EXPECT_TRUE(KeyWaiting(t.u()));
  // The screen starts as all zeros, and ASSERT stops at the first wrong pixel instead of reporting
  // each one.
  for (std::uint8_t p : t.p().graphics.Pixels()) ASSERT_EQ(p, 0);
  EXPECT_EQ(kErrorInputNoMemory, 1305);
}

TEST(UiInputLine, WaitsForTheButtonsToBeReleasedFirst) {
  // The button held at the start does not end the input; the key typed afterwards counts.
  auto t = MakeTestUi("press left\nwait 3\nrelease left\nwait 1\nkey z\nkey Enter");
  EXPECT_EQ(InputLine(t.u(), 10, 10, 5, 0x0F, "", "", CharRange(32, 255)).value, "z");
}

TEST(UiInputLineGolden, FieldWithPromptValueAndCursor) {
  const auto shot = testing::TempPng("input");
  // The screenshot has to come before Enter, while the field is still open. The x is appended to
  // the 9 initial characters and Left puts the cursor back on it.
  auto t = MakeTestUi("wait 1\nkey x\nkey Left\nwait 1\nscreenshot " + shot.string() +
                      "\nkey Enter");
  t.p().graphics.ClearDevice();
  InputLine(t.u(), 20, 20, 12, 0x1E, "Programm-Name: ", "UNBEKANNT", CharRange(32, 255));
  RgbImage screen;
  ASSERT_EQ(ReadPng(shot.string(), screen), kOk);
  std::filesystem::remove(shot);
  // The cut starts 8 pixels left of and 6 above the field. Its width covers 28 cells of 8 pixels
  // plus 16 for the margins: 15 cells of prompt, 12 of value and one more.
  EXPECT_TRUE(testing::MatchesGolden(testing::Crop(screen, 12, 14, 8 * 28 + 16, 20),
                                     "input_line"));
}

}  // namespace
}  // namespace zelm
