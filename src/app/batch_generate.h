#pragma once
// Source generation from the command line, without a window and without questions:
//   zelm --generate DEFINITION.SSD --output PATH [--active] FILE.SMD...
// The first structogram file is loaded as a new program, every further one added to it; then
// the same generation as the menu's runs ("Alles", or "Aktives" with --active; tabs become
// blanks) and replaces PATH, whose previous content is kept as the ".BAK" copy. A box that
// cannot be translated is skipped as with "    OK". Any failure writes the German error text
// to `err` and ends with exit code 1.
#include <iosfwd>
#include <string_view>

namespace zelm {

struct CommandLine;

inline constexpr int kBatchFailed = 1;

int RunBatchGenerate(const CommandLine& line, std::string_view programPath, std::ostream& err);

}  // namespace zelm
