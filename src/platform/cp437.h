#pragma once
// Conversion between code page 437 (the program's own text) and UTF-8 (the system's: keyboard
// text input, the window title, file names shown from the file system).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelm {

char32_t Cp437ToUnicode(std::uint8_t c);
// The CP437 code of a code point, or nothing when the code page has no such character.
std::optional<std::uint8_t> UnicodeToCp437(char32_t cp);
// The CP437 text that stands for a code point typed or pasted: its own code where the code page
// has it, else the nearest plain form of the common typographic characters (dashes, quotes,
// the ellipsis); empty when there is none, so the caller can refuse the character audibly.
std::string NearestCp437(char32_t cp);

std::string Cp437ToUtf8(std::string_view cp437);
// Characters without a CP437 form become `replacement`; malformed UTF-8 bytes too.
std::string Utf8ToCp437(std::string_view utf8, char replacement = '?');
// Decodes UTF-8 into code points; malformed sequences yield U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);

}  // namespace zelm
