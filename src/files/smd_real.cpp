// Parsing checks the syntax itself, because std::from_chars also takes "inf", "nan" and hex
// forms that the file format does not know, and no leading "+".
#include "files/smd_real.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "ui/text_helpers.h"

namespace zelm {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool ParseSmdReal(std::string_view line, double& value) {
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n && line[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (line[i] == '+' || line[i] == '-')) {
    negative = line[i] == '-';
    ++i;
  }
  const std::size_t start = i;
  std::size_t digits = 0;
  while (i < n && IsDigit(line[i])) ++i, ++digits;
  if (i < n && line[i] == '.') {
    ++i;
    while (i < n && IsDigit(line[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < n && (line[i] == 'E' || line[i] == 'e')) {
    ++i;
    if (i < n && (line[i] == '+' || line[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < n && IsDigit(line[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  if (i != n) return false;

  double parsed = 0.0;
  const char* last = line.data() + n;
  auto [ptr, ec] = std::from_chars(line.data() + start, last, parsed, std::chars_format::general);
  if (ec != std::errc() || ptr != last || !std::isfinite(parsed)) return false;
  value = negative ? -parsed : parsed;
  return true;
}

std::string FormatSmdReal(double value) {
  if (std::isnan(value)) value = 0.0;
  // The largest doubles (and infinities) would round up to 15 digits beyond the range of a
  // double; they are written as the largest value whose 15-digit form is still a double.
  constexpr double kLargest = 1.79769313486231e308;
  if (value > kLargest) value = kLargest;
  if (value < -kLargest) value = -kLargest;
  return FormatRealSci(value);
}

}  // namespace zelm
