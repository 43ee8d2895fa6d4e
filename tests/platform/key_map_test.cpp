// The PC codes of keys and the CP437 conversions behind keyboard text input.
#include "platform/key_map.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"

namespace zelm {
namespace {

// Table-driven checks that key names, typed UTF-8 text and single characters turn into the
// expected PC codes. Names and text both end as KeyStroke pairs of character and scan code, where
// extended keys have character 0. The later tests take the conversion layer beneath by itself,
// first the nearest-form substitution, then the exact mapping in both directions. The scan codes
// follow a German layout: Z is 21, the place of Y on a US keyboard.
TEST(KeyMap, NamesGiveTheBiosCodes) {
  struct Case {
    const char* name;
    int ch, scan;
  } cases[] = {
      {"F1", 0, 59},         {"F10", 0, 68},        {"F11", 0, 133},       {"F12", 0, 134},
      {"Alt+X", 0, 45},      {"Alt+x", 0, 45},      {"Alt+E", 0, 18},      {"Up", 0, 72},
      {"Left", 0, 75},       {"Right", 0, 77},      {"Down", 0, 80},       {"Home", 0, 71},
      {"End", 0, 79},        {"PgUp", 0, 73},       {"PgDn", 0, 81},       {"Ins", 0, 82},
      {"Del", 0, 83},        {"Enter", 13, 28},     {"Esc", 27, 1},        {"Backspace", 8, 14},
      {"Tab", 9, 15},        {"Shift+Tab", 0, 15},  {"Ctrl+A", 1, 30},     {"Ctrl+K", 11, 37},
      {"Ctrl+Z", 26, 21},    {"Ctrl+Left", 0, 115}, {"Ctrl+PgUp", 0, 132}, {"Alt+F4", 0, 107},
      {"Shift+F1", 0, 84},   {"a", 'a', 30},        {"Shift+a", 'A', 30},  {"Z", 'Z', 21},
      {"Space", ' ', 57},    {"+", '+', 27},        {"Ctrl++", -1, -1},    {"Alt+1", 0, 120},
      {"\xC3\xA4", 132, 40},  // ä
      {"\xC3\xB6", 148, 39},  // ö
      {"\xC3\xBC", 129, 26},  // ü
      {"\xC3\x84", 142, 40},  // Ä
      {"\xC3\x96", 153, 39},  // Ö
      {"\xC3\x9C", 154, 26},  // Ü
      {"\xC3\x9F", 225, 12},  // ß
      {"NoSuchKey", -1, -1}, {"", -1, -1},          {"Alt+", -1, -1},
  };
  for (const Case& c : cases) {
    const auto key = ParseKeyName(c.name);
    // A negative ch marks a name that must be refused, such as "Alt+" with no key after the plus.
    if (c.ch < 0) {
      EXPECT_FALSE(key.has_value()) << c.name;
      continue;
    }
    // ASSERT stops the test here, because the next lines dereference the optional.
    ASSERT_TRUE(key.has_value()) << c.name;
    EXPECT_EQ(key->ch, c.ch) << c.name;
    EXPECT_EQ(key->scan, c.scan) << c.name;
  }
}

TEST(KeyMap, TextBecomesCp437Keys) {
  // The literal is split before the e because a hex escape takes in following hex digits, so \x9F
  // and e would become one escape.
  const auto keys = TextToKeys(
      "Gr\xC3\xB6\xC3\x9F"
      "e \xE2\x82\xAC!\n");  // "Größe €!" + newline
  const std::vector<KeyStroke> expected = {{'G', 34},          {'r', 19}, {148, 39},
                                           {225, 12},          {'e', 18}, {' ', 57},
                                           kRejectedCharacter, {'!', 2},  {13, 28}};
  EXPECT_EQ(keys, expected) << "the euro sign has no CP437 form and is marked as refused";
}

TEST(Cp437, TypographicCharactersTakeTheirNearestForm) {
  struct Case {
    const char* utf8;
    const char* cp437;  // empty: refused
  } cases[] = {
      {"\xE2\x80\x93", "-"},    {"\xE2\x80\x94", "-"},    {"\xE2\x88\x92", "-"},
      {"\xE2\x80\x98", "'"},    {"\xE2\x80\x99", "'"},    {"\xE2\x80\x9C", "\""},
      {"\xE2\x80\x9D", "\""},   {"\xE2\x80\x9E", "\""},   {"\xE2\x80\xA6", "..."},
      {"\xE2\x89\xA4", "\xF3"}, {"\xE2\x89\xA5", "\xF2"}, {"\xC2\xB1", "\xF1"},
      {"\xC3\xB7", "\xF6"},     {"\xE2\x88\x9A", "\xFB"}, {"\xE2\x88\x9E", "\xEC"},
      {"\xC2\xB0", "\xF8"},     {"\xE2\x89\xA0", ""},     {"\xE2\x82\xAC", ""},
  };
  for (const Case& c : cases) {
    const std::u32string cp = DecodeUtf8(c.utf8);
    ASSERT_EQ(cp.size(), 1u) << c.utf8;
    EXPECT_EQ(NearestCp437(cp[0]), c.cp437) << c.utf8;
  }
  // Text input applies the same substitution, so two characters give four keys. The size must be
  // asserted before keys[3] is read.
  const auto keys = TextToKeys("a\xE2\x80\xA6");
  ASSERT_EQ(keys.size(), 4u) << "the ellipsis becomes three dots";
  EXPECT_EQ(keys[3], (KeyStroke{'.', 52}));
}

TEST(Cp437, ConvertsBothWaysAndMarksWhatIsMissing) {
  // Codes 18 and 29 lie in the control range but stand for their arrow glyphs here.
  struct Case {
    std::uint8_t code;
    char32_t unicode;
  } cases[] = {{132, 0xE4},   {148, 0xF6},   {129, 0xFC},  {142, 0xC4},  {153, 0xD6},
               {154, 0xDC},   {225, 0xDF},   {18, 0x2195}, {29, 0x2194}, {223, 0x2580},
               {196, 0x2500}, {201, 0x2554}, {175, 0xBB},  {65, 'A'}};
  for (const Case& c : cases) {
    // The cast makes a failure print the number; a uint8_t would be streamed as a character.
    EXPECT_EQ(Cp437ToUnicode(c.code), c.unicode) << int(c.code);
    EXPECT_EQ(UnicodeToCp437(c.unicode), c.code) << int(c.code);
  }
  EXPECT_FALSE(UnicodeToCp437(0x20AC).has_value());
  const std::string cp437 =
      "Gr\x94\xE1"
      "e \xC9\xCD\xBB";
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(cp437)), cp437);
  // One question mark replaces a whole unknown character, not each of its bytes: the three-byte
  // euro sign gives one, and so does the stray 0xFF.
  EXPECT_EQ(Utf8ToCp437("a\xE2\x82\xAC"
                        "b\xFF"),
            "a?b?")
      << "unknown and malformed";
}

}  // namespace
}  // namespace zelm
