#pragma once
// The escape notation of driver sequences and the placeholders that the output code fills in.
//
// Escapes: "^" + a character of code 64..95 other than "^" gives that code minus 64 ("^[" is
// ESC); "^^" gives "^"; any other "^" stays. "#" + decimal digits gives the byte of that value
// (256 or more is an error); a "#" without digits stays.
// Placeholders (the first kind found, its first occurrence): "&&&&" n in decimal, "$$$$" the low
// and the high byte of n, "%%%%" n with leading zeros to four digits, "####" the text 0.00. A
// sequence without a placeholder fills to nothing at all.
#include <string>
#include <string_view>

namespace zelm {

struct ExpandedSequence {
  std::string bytes;
  int errorPosition = 0;  // 1-based position of the failing "#"; 0 means no error
};

ExpandedSequence ExpandEscapes(std::string_view text);

// n is taken as an unsigned 16-bit number.
std::string FillPlaceholder(std::string_view sequence, int n);

}  // namespace zelm
