#pragma once
// String and number helpers shared by the user interface: code page 437 upper-casing, blank
// trimming, the "|"-separated token reader of message texts, real-number formatting in the fixed
// and scientific forms of the structogram file, and tab expansion for texts drawn in cells.
// Strings hold code page 437 bytes.
#include <string>
#include <string_view>

namespace zelm {

inline constexpr int kMaxStringLength = 255;
inline constexpr int kDefaultTabWidth = 8;
inline constexpr int kMinTabWidth = 2;
inline constexpr int kMaxTabWidth = 20;

// a-z to A-Z and the three umlauts (ü 129 → Ü 154, ä 132 → Ä 142, ö 148 → Ö 153); ß stays.
char UpCaseChar(char c);
std::string UpperCase(std::string_view s);

std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
std::string Trim(std::string_view s);
std::string RepeatChar(int n, char c);

// Collects the characters from the 1-based position up to the next delimiter or the end of s.
// Afterwards position stands behind the delimiter, or at length + 2 when s ended the token; a
// position beyond the end gives an empty token and stays unchanged.
std::string NextToken(std::string_view s, int& position, std::string_view delimiters);

// decimals >= 0: fixed point, right-aligned in width; decimals < 0: scientific notation
// (" d.dddE+dddd") filling width. A longer result is never cut.
std::string FormatReal(double value, int width, int decimals);
// The number format of the structogram file: " 1.00000000000000E+0000".
std::string FormatRealSci(double value);

// Every tab is kept and followed by blanks until the result's length is a multiple of tabWidth;
// the result is cut to 255 characters.
std::string ExpandTabs(std::string_view s, int tabWidth);
// ExpandTabs, then every character below 32 (tabs included) becomes a blank.
std::string PrepareCellText(std::string_view s, int tabWidth);

// The editor tab width that ExpandTabs uses; SetTabWidth accepts only 2..20.
struct TabSettings {
  int tabWidth = kDefaultTabWidth;
};
void SetTabWidth(TabSettings& settings, int n);

}  // namespace zelm
