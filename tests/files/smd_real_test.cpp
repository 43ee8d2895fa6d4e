/*
 * Checks the text form of real numbers in both directions: FormatSmdReal writes a fixed width,
 * while ParseSmdReal also takes looser decimal forms and refuses the rest. Written texts are
 * parsed again, including those for values at the edges of the double range.
 */
#include "files/smd_real.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zelm {
namespace {

TEST(SmdReal, WritesTheTwentyThreeCharacterForm) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {1.0, " 1.00000000000000E+0000"},
      {1.5, " 1.50000000000000E+0000"},
      {0.3, " 3.00000000000000E-0001"},
      {-20.0, "-2.00000000000000E+0001"},
      {0.0, " 0.00000000000000E+0000"},
      {123456.789, " 1.23456789000000E+0005"},
      {1e-300, " 1.00000000000000E-0300"},
      // Values that cannot be read back are written as readable ones.
      {std::numeric_limits<double>::quiet_NaN(), " 0.00000000000000E+0000"},
      {std::numeric_limits<double>::infinity(), " 1.79769313486231E+0308"},
      {-std::numeric_limits<double>::max(), "-1.79769313486231E+0308"},
  };
  for (const Case& c : cases) {
    const std::string text = FormatSmdReal(c.value);
    EXPECT_EQ(text, c.text) << c.value;
    // One place for the sign, 16 for the digits and their point, then E, a sign and four exponent
    // digits: 1 + 16 + 6 = 23.
    EXPECT_EQ(text.size(), 23u);
    double back = 0.0;
    EXPECT_TRUE(ParseSmdReal(text, back)) << text;
  }
}

TEST(SmdReal, ReadsWhatTheDecimalConversionAccepts) {
  struct Case {
    const char* line;
    bool valid;
    double value;
  } cases[] = {
      {" 1.50000000000000E+0000", true, 1.5},
      {"-2.00000000000000E+0001", true, -20.0},
      {"4", true, 4.0},
      {"   +2.25", true, 2.25},
      {"5.", true, 5.0},
      {".5", true, 0.5},
      {"1e3", true, 1000.0},
      {"007", true, 7.0},
      {"", false, 0},
      {"   ", false, 0},
      {"gross", false, 0},
      {"1,5", false, 0},
      {"1.5 ", false, 0},
      {"1.5x", false, 0},
      {"1E", false, 0},
      {"1E+", false, 0},
      {"--1", false, 0},
      {".", false, 0},
      {"inf", false, 0},
      {"nan", false, 0},
      {"0x10", false, 0},
      {"1E+9999", false, 0},
  };
  for (const Case& c : cases) {
    // A refused line must leave the variable alone; starting from 0 would hide an overwrite with
    // 0.
    double value = -123.0;
    EXPECT_EQ(ParseSmdReal(c.line, value), c.valid) << '"' << c.line << '"';
    EXPECT_EQ(value, c.valid ? c.value : -123.0) << '"' << c.line << '"';
  }
}

TEST(SmdReal, FifteenDigitsReadBackToTheSameText) {
  const double values[] = {0.1, 2.0 / 3.0, 1234.5678e-200, 9.99999999999999e99, 4.9e-324,
                           -7.25, 3.0e15};
  for (double value : values) {
    const std::string text = FormatSmdReal(value);
    double back = 0.0;
    ASSERT_TRUE(ParseSmdReal(text, back)) << text;
    // Texts are compared, not values: 2.0 / 3.0 comes back as 0.666666666666667, a different
    // double that is written the same way.
    EXPECT_EQ(FormatSmdReal(back), text);
  }
}

}  // namespace
}  // namespace zelm
