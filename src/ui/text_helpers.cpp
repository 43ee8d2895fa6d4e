// String and number helpers of the user interface (see text_helpers.h).
#include "ui/text_helpers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zelm {

namespace {

// Works on single-byte strings: changes case, trims, splits into tokens, formats numbers in fixed
// or scientific notation and readies text for display in character cells. The functions keep no
// state between calls; NextToken's progress lives in the caller's position, and the tab width in
// the caller's TabSettings.
constexpr char kBlank = ' ';
constexpr char kTab = '\t';
// Scientific notation: sign, one digit, ".", the fraction, "E", the exponent's sign and four
// exponent digits; everything but the fraction takes nine characters.
constexpr int kSciFixedChars = 9;
constexpr int kSciMaxFraction = 17;

}  // namespace

char UpCaseChar(char c) {
  // Where char is signed, 129 would be negative and match no case.
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 'a' + 'A');
  switch (u) {
    case 129: return static_cast<char>(154);  // ü → Ü
    case 132: return static_cast<char>(142);  // ä → Ä
    case 148: return static_cast<char>(153);  // ö → Ö
    default: return c;
  }
}

std::string UpperCase(std::string_view s) {
  std::string result(s);
  for (char& c : result) c = UpCaseChar(c);
  return result;
}

std::string TrimLeft(std::string_view s) {
  const auto first = s.find_first_not_of(kBlank);
  return first == std::string_view::npos ? std::string() : std::string(s.substr(first));
}

std::string TrimRight(std::string_view s) {
  const auto last = s.find_last_not_of(kBlank);
  return last == std::string_view::npos ? std::string() : std::string(s.substr(0, last + 1));
}

std::string Trim(std::string_view s) { return TrimLeft(TrimRight(s)); }

// A negative n would turn into a huge unsigned length.
std::string RepeatChar(int n, char c) { return n > 0 ? std::string(n, c) : std::string(); }

// position counts from 1. With "a|b" and "|" the calls give "a" (position 3), then "b" (position
// 5), then empty strings with position unchanged. Neighbouring delimiters give an empty token.
std::string NextToken(std::string_view s, int& position, std::string_view delimiters) {
  const int length = static_cast<int>(s.size());
  if (position > length) return {};
  if (position < 1) position = 1;
  std::string token;
  int i = position;
  while (i <= length && delimiters.find(s[i - 1]) == std::string_view::npos) {
    token += s[i - 1];
    ++i;
  }
  // length + 1 means that the text ended with a delimiter, length + 2 that it ran out within a
  // token.
  position = i <= length ? i + 1 : length + 2;
  return token;
}

std::string FormatReal(double value, int width, int decimals) {
  if (!std::isfinite(value)) {
    std::string text = std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
    if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), kBlank);
    return text;
  }
  // The longest fixed output has a sign, 309 digits, a point and 60 decimals, 371 characters
  // before the terminator.
  char buffer[400];
  if (decimals >= 0) {
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals > 60 ? 60 : decimals, value);
    std::string text = buffer;
    // A value that rounds to zero is written without a sign.
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), kBlank);
    return text;
  }
  // A width of 23 leaves 14 fraction digits. Widths below 10 still get one digit, so the result is
  // then longer than width.
  int fraction = width - kSciFixedChars;
  if (fraction < 1) fraction = 1;
  if (fraction > kSciMaxFraction) fraction = kSciMaxFraction;
  std::snprintf(buffer, sizeof buffer, "%.*E", fraction, value);
  std::string printed = buffer;
  const auto e = printed.find('E');
  // The exponent is read back and written anew with four digits: 1.5 at width 12 becomes "
  // 1.500E+0000".
  const int exponent = std::atoi(printed.c_str() + e + 1);
  std::string text = printed.substr(0, e);
  if (text[0] != '-') text.insert(0, 1, kBlank);
  std::snprintf(buffer, sizeof buffer, "E%c%04d", exponent < 0 ? '-' : '+', std::abs(exponent));
  text += buffer;
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), kBlank);
  return text;
}

std::string FormatRealSci(double value) { return FormatReal(value, 23, -1); }

std::string ExpandTabs(std::string_view s, int tabWidth) {
  // Keeps the remainder below from dividing by zero.
  if (tabWidth < 1) tabWidth = 1;
  std::string result;
  for (char c : s) {
    if (static_cast<int>(result.size()) >= kMaxStringLength) break;
    // The tab itself stays as the first cell of its gap: with width 4, "a", tab, "b" puts two
    // blanks after the tab and "b" in the fifth cell.
    result += c;
    if (c == kTab) {
      while (result.size() % tabWidth != 0 && static_cast<int>(result.size()) < kMaxStringLength)
        result += kBlank;
    }
  }
  if (static_cast<int>(result.size()) > kMaxStringLength) result.resize(kMaxStringLength);
  return result;
}

std::string PrepareCellText(std::string_view s, int tabWidth) {
  std::string result = ExpandTabs(s, tabWidth);
  // Must follow the expansion, which needs the tabs; those left in the text become blanks here.
  for (char& c : result) {
    if (static_cast<unsigned char>(c) < 32) c = kBlank;
  }
  return result;
}

void SetTabWidth(TabSettings& settings, int n) {
  // A value out of range leaves the old width in force.
  if (n >= kMinTabWidth && n <= kMaxTabWidth) settings.tabWidth = n;
}

}  // namespace zelm
