#pragma once
// Real numbers of the structogram file. Values are written in the 23-character scientific form
// (" 1.50000000000000E+0000"); on reading, a value line is accepted as the standard decimal
// conversion accepts it: leading blanks, a sign, integer, fixed or scientific notation, and
// nothing else on the line.
#include <string>
#include <string_view>

namespace zelm {

// False (value untouched) when the line is not a number or lies outside the range of a double.
bool ParseSmdReal(std::string_view line, double& value);

// The file form of a value. Not-a-number is written as 0, and values beyond 1.79769313486231E+308
// (infinities included) as that value with their sign, so that every written value reads again.
std::string FormatSmdReal(double value);

}  // namespace zelm
