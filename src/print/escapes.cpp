// The escape notation and the placeholders of driver sequences (see escapes.h).
#include "print/escapes.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace zelm {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// One pass from left to right; decoded bytes are not looked at again, so "^^[" gives the two
// characters "^[". The result may hold zero bytes ("^@", "#0"), so use its length.
ExpandedSequence ExpandEscapes(std::string_view text) {
  ExpandedSequence result;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '^' && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next == '^') {
        result.bytes.push_back('^');
        i += 2;
        continue;
      }
      // "^[" is 91 - 64 = 27. Outside this range only the "^" is copied and the next character is
      // read afresh: "^#65" gives "^A".
      if (next >= 64 && next <= 95) {
        result.bytes.push_back(static_cast<char>(next - 64));
        i += 2;
        continue;
      }
    } else if (c == '#' && i + 1 < text.size() && IsDigit(text[i + 1])) {
      const std::size_t start = i;
      unsigned value = 0;
      ++i;
      while (i < text.size() && IsDigit(text[i])) {
        // Stops adding at 256, so a long run of digits cannot overflow, yet all of it is consumed:
        // "#270" is an error, not 27 and "0".
        if (value < 256) value = value * 10 + unsigned(text[i] - '0');
        ++i;
      }
      if (value >= 256) {
        result.errorPosition = int(start) + 1;
        return result;
      }
      result.bytes.push_back(static_cast<char>(value));
      continue;
    }
    result.bytes.push_back(c);
    ++i;
  }
  return result;
}

std::string FillPlaceholder(std::string_view sequence, int n) {
  static constexpr std::array<std::string_view, 4> kPlaceholders{"&&&&", "$$$$", "%%%%", "####"};
  // Wraps modulo 65536: -1 becomes 65535.
  const auto value = static_cast<std::uint16_t>(n);
  // The order of kinds decides, not the position in the sequence.
  for (std::size_t kind = 0; kind < kPlaceholders.size(); ++kind) {
    const std::size_t at = sequence.find(kPlaceholders[kind]);
    if (at == std::string_view::npos) continue;
    std::string filled;
    switch (kind) {
      case 0:
        filled = std::to_string(value);
        break;
      case 1:
        // Low byte first: 300 gives 2C 01 in hexadecimal.
        filled.push_back(static_cast<char>(value & 0xFF));
        filled.push_back(static_cast<char>(value >> 8));
        break;
      case 2: {
        char digits[8];
        // Four digits are a minimum; 12345 keeps all five.
        std::snprintf(digits, sizeof digits, "%04u", unsigned(value));
        filled = digits;
        break;
      }
      default:
        filled = "0.00";
        break;
    }
    std::string result(sequence.substr(0, at));
    result += filled;
    // Relies on every placeholder being four characters long.
    result += sequence.substr(at + 4);
    return result;
  }
  return {};
}

}  // namespace zelm
