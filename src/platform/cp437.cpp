// Code page 437 <-> Unicode and UTF-8.
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/cp437_table.h"

namespace zelm {
namespace {

// (code point, CP437 code) sorted by code point, for the reverse lookup.
struct ReverseTable {
  std::array<std::pair<char32_t, std::uint8_t>, 256> entries{};
  // Pairs compare by code point first, which gives the order that the binary search in
  // UnicodeToCp437 relies on.
  constexpr ReverseTable() {
    for (int i = 0; i < 256; ++i) entries[i] = {kCp437ToUnicode[i], std::uint8_t(i)};
    std::sort(entries.begin(), entries.end());
  }
};
constexpr ReverseTable kReverse;

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t c) { return kCp437ToUnicode[c]; }

std::optional<std::uint8_t> UnicodeToCp437(char32_t cp) {
  // Control characters stand for themselves as they do in files.
  if (cp < 0x20 || cp == 0x7F) return std::uint8_t(cp);
  // Paired with code 0, the key sorts before or level with every entry for cp, so the search stops
  // at the first one. If cp is absent it stops at a larger code point or at the end, hence both
  // checks below.
  auto it = std::lower_bound(kReverse.entries.begin(), kReverse.entries.end(),
                             std::pair<char32_t, std::uint8_t>{cp, 0});
  if (it != kReverse.entries.end() && it->first == cp) return it->second;
  return std::nullopt;
}

std::string NearestCp437(char32_t cp) {
  // An exact match wins, and control characters pass through here too. The switch sees only code
  // points the code page lacks.
  if (auto c = UnicodeToCp437(cp)) return std::string(1, char(*c));
  switch (cp) {
    case U'\u2010':  // hyphen
    case U'\u2011':  // non-breaking hyphen
    case U'\u2012':  // figure dash
    case U'\u2013':  // en dash
    case U'\u2014':  // em dash
    case U'\u2015':  // horizontal bar
    case U'\u2212':  // minus sign
      return "-";
    case U'\u2018':
    case U'\u2019':
    case U'\u201A':
    case U'\u201B':
    case U'\u2032':  // prime
      return "'";
    case U'\u201C':
    case U'\u201D':
    case U'\u201E':
    case U'\u201F':
    case U'\u2033':  // double prime
      return "\"";
    case U'\u2026':
      return "...";
    case U'\u2039':
      return "<";
    case U'\u203A':
      return ">";
    case U'\u00D7':  // multiplication sign
      return "x";
    case U'\u2022':  // bullet
      // Already a CP437 byte, the small centred dot, not a Unicode value.
      return "\xF9";
    case U'\u202F':  // narrow no-break space
    case U'\u2009':  // thin space
      return " ";
    default:
      return {};
  }
}

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many continuation bytes follow; -1 marks a byte that cannot start a
    // sequence, such as a stray continuation byte.
    const int extra = b < 0x80             ? 0
                      : (b & 0xE0) == 0xC0 ? 1
                      : (b & 0xF0) == 0xE0 ? 2
                      : (b & 0xF8) == 0xF0 ? 3
                                           : -1;
    // The last continuation byte must lie inside the string, so a sequence cut off at the end
    // fails before anything is read past it.
    bool ok = extra >= 0 && i + extra < s.size();
    char32_t cp = extra == 0 ? b : extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
    for (int k = 1; ok && k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      ok = (c & 0xC0) == 0x80;
      // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      cp = cp << 6 | (c & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Only the lead byte is skipped, so a valid character right after a broken sequence
      // survives. A trailing E2 82 therefore yields two U+FFFD.
      ++i;
    } else {
      out.push_back(cp);
      i += extra + 1;
    }
  }
  return out;
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  for (char ch : cp437) {
    // Control characters stay control characters in UTF-8; the rest maps through the table.
    const auto code = static_cast<std::uint8_t>(ch);
    const char32_t c = code < 0x20 || code == 0x7F ? char32_t(code) : Cp437ToUnicode(code);
    if (c < 0x80) {
      out.push_back(char(c));
    } else if (c < 0x800) {
      // U+00E9 becomes C3 A9: the top bits go into the lead byte, the low six into the second.
      out.push_back(char(0xC0 | c >> 6));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else {
      // Three bytes are enough because code page 437 has no character above U+FFFF; U+2500 becomes
      // E2 94 80.
      out.push_back(char(0xE0 | c >> 12));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::string Utf8ToCp437(std::string_view utf8, char replacement) {
  std::string out;
  for (char32_t cp : DecodeUtf8(utf8)) {
    auto c = UnicodeToCp437(cp);
    out.push_back(c ? char(*c) : replacement);
  }
  return out;
}

}  // namespace zelm
