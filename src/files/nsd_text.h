#pragma once
// The text attributes of Structorizer diagrams: a list of lines held in one attribute value,
// each line in double quotes with its quotes doubled, the quoted lines joined by commas
// ("a := 1","say ""hi"""). The empty value is the text without lines.
#include <string>
#include <string_view>
#include <vector>

namespace zelm {

// The lines of an attribute value. Whatever the value holds, a list comes back: a value that is
// not quoted is one line, an unterminated quote ends the line at the end of the value, and
// characters between a closing quote and the next comma are kept in the line. Line breaks inside
// a line split it.
std::vector<std::string> ParseNsdLines(std::string_view value);
// The attribute value of the lines; no lines and a single empty line both give "".
std::string FormatNsdLines(const std::vector<std::string>& lines);

}  // namespace zelm

namespace zelm {

// A header or a call split at its parenthesis: "sort(a: array; n: int)" is the name "sort" with
// the one argument line "a: array; n: int". The first line holds the name (blanks around it
// go); the arguments run from its parenthesis over the further lines, and a closing parenthesis
// at the very end goes.
// Without a parenthesis the further lines come back as arguments, hasArguments false.
struct NsdSignature {
  std::string name;
  bool hasArguments = false;
  std::vector<std::string> arguments;
};
NsdSignature ParseNsdSignature(const std::vector<std::string>& lines);
// The lines of name and arguments (none: the name alone), the exact inverse of the parse for
// every argument text. The closing parenthesis is left out when the arguments close more
// parentheses than they open and do not end in one ("x: real): real"), so that a header with a
// result type reads back as it was.
std::vector<std::string> FormatNsdSignature(std::string_view name,
                                            const std::vector<std::string>* arguments);

}  // namespace zelm
