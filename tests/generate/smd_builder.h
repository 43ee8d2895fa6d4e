#pragma once
// Structogram files for the generation tests, built from a few calls instead of written out
// line by line: S("text") is a statement, I(cond, yes, no) an IF, and so on; Root and Program
// give the whole file, which test::Program reads as the editor would.
#include <string>
#include <vector>

namespace zelm::test::smd {

using Lines = std::vector<std::string>;

Lines S(const Lines& text);
Lines U();
Lines Call(const std::string& name, const Lines& text, const Lines& parameters);
Lines Exit(const std::string& name);
Lines While(const Lines& condition, const std::vector<Lines>& body);
Lines Repeat(const Lines& condition, const std::vector<Lines>& body);
Lines For(const Lines& upper, const Lines& lower, const std::vector<Lines>& body);
Lines If(const Lines& condition, const std::vector<Lines>& yes, const std::vector<Lines>& no);
struct Branch {
  Lines label;
  std::vector<Lines> body;
};
Lines Case(const Lines& expression, const std::vector<Branch>& branches);
Lines Parallel(const std::vector<std::vector<Lines>>& columns);
Lines Root(const std::string& name, const Lines& text, const Lines& parameters,
           const std::vector<Lines>& body);
// The file: "PROGRAM name" and the structograms, lines ended by CR LF.
std::string File(const std::string& programName, const std::vector<Lines>& roots);

}  // namespace zelm::test::smd
