// The escape notation and the placeholders of driver sequences.
#include "print/escapes.h"

#include <gtest/gtest.h>

namespace zelm {
namespace {

// errorPosition counts from 1 and points at the "#" of the number that is too large, so "AB#999"
// gives 3; 0 means success. Texts are string views with an explicit length where a NUL byte
// occurs, since a plain literal would end there.
struct EscapeCase {
  std::string_view text;
  std::string_view bytes;
  int errorPosition;
};

TEST(EscapesTest, ExpandEscapes) {
  const EscapeCase cases[] = {
      {"^[E",
       "\x1B"
       "E",
       0},
      {" ^[E",
       " \x1B"
       "E",
       0},
      {"^M^J", "\r\n", 0},
      {"^@^_", std::string_view("\0\x1F", 2), 0},
      {"^a", "^a", 0},
      {"^^", "^", 0},
      {"^^[", "^[", 0},
      {"^1^ ^", "^1^ ^", 0},
      {"#27#69",
       "\x1B"
       "E",
       0},
      {"#0", std::string_view("\0", 1), 0},
      {"#255", "\xFF", 0},
      {"#x", "#x", 0},
      {"#", "#", 0},
      {"##65", "#A", 0},
      {"#0065", "A", 0},
      {"#256", "", 1},
      {"AB#999", "AB", 3},
      {"#99999999999999999999", "", 1},
  };
  for (const EscapeCase& c : cases) {
    const ExpandedSequence e = ExpandEscapes(c.text);
    EXPECT_EQ(e.errorPosition, c.errorPosition) << c.text;
    // Bytes are compared only where decoding succeeded.
    if (c.errorPosition == 0) {
      EXPECT_EQ(e.bytes, c.bytes) << c.text;
    }
  }
}

// "$$$$" becomes two bytes, low byte first: 300 is 1 * 256 + 44, and 44 is the comma. "&&&&" gives
// plain decimal digits and reads -1 as the unsigned 16-bit value 65535. "%%%%" pads with zeros to
// four digits but does not cut longer numbers.
struct FillCase {
  std::string_view sequence;
  int n;
  std::string_view filled;
};

TEST(EscapesTest, FillPlaceholder) {
  const FillCase cases[] = {
      {"\x1B*b&&&&W", 240, "\x1B*b240W"},
      {"&&&&", 0, "0"},
      {"&&&&", -1, "65535"},
      {"$$$$", 300, ",\x01"},
      {"A$$$$B", 0, std::string_view("A\0\0B", 4)},
      {"%%%%", 7, "0007"},
      {"%%%%", 12345, "12345"},
      {"x####y", 99, "x0.00y"},
      {"&&&&-&&&&", 5, "5-&&&&"},  // only the first occurrence
      {"$$$$&&&&", 1, "$$$$1"},    // "&&&&" is looked for first
      {"%%%%####", 3, "0003####"},
      {"&&&", 5, ""},  // no placeholder: nothing at all
      {"\x1B@", 5, ""},
  };
  for (const FillCase& c : cases)
    EXPECT_EQ(FillPlaceholder(c.sequence, c.n), c.filled) << c.sequence << " " << c.n;
}

}  // namespace
}  // namespace zelm
